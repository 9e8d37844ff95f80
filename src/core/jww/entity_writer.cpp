// Entity-list writer shared by JWW and JWS: the drawing's entities in the
// order of EntNo, then the block definitions with their members,
// each entity preceded by its class record or class tag.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "jww/archive.h"
#include "jww/entity_bodies.h"
#include "model/entity_list_view.h"
#include "model/jw_data.h"
#include "support/paths.h"
#include "support/program_values.h"
#include "support/strings.h"

namespace jw {

namespace {

bool StartsWith(std::u16string_view s, std::u16string_view p) { return s.substr(0, p.size()) == p; }

// True when the output cleaning would change s.
bool NeedsClean(const JwString& s) {
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x20) return true;
        if (i + 1 < n && ((c == u'^' && s[i + 1] == u'm') || (c == u'\\' && s[i + 1] == u'n'))) return true;
    }
    return false;
}

// The writing side of the entity bodies (entity_bodies.h): puts a record out
// in the form of the target version.
class EntityWriting {
public:
    EntityWriting(const TJwEntities& m, ArchiveWriter& aw, int32_t version, const std::vector<int64_t>& numbers)
        : ver(version), m_(m), aw_(aw), opt_(aw.fileOutOpt), numbers_(numbers) {}

    // The target version.
    const int32_t ver;

    // A fixed part is copied once into a buffer with its attribute
    // normalised, changed there by its form, and written in the layout of the
    // target version. The sizes are constants so that the copies compile to a
    // few moves.
    template <size_t Size>
    struct FixedBuf {
        uint8_t b[Size];
        template <class V>
        void Put(size_t offset, V v) {
            std::memcpy(b + offset, &v, sizeof v);
        }
    };

    template <class Rec, class Form = AsHeld>
    bool Fixed(const Rec& rec, const Form& form = {}) {
        constexpr size_t kSize = FixedSizeOf<Rec>();
        static_assert(kSize > sizeof(TEntJwwAttr));
        FixedBuf<kSize> f;
        const TEntJwwAttr a = NormalizeAttrForOutput(ver, rec.att, Rec::kKind);
        std::memcpy(f.b, &rec, kSize);
        std::memcpy(f.b, &a, sizeof a);
        if constexpr (requires { form.Out(*this, rec, f); }) form.Out(*this, rec, f);
        aw_.WriteFixed(f.b);
        return true;
    }
    template <size_t Offset, size_t Size, class Rec, class Absent>
    void Tail(const Rec& rec, bool present, Absent&&) {
        if (present) aw_.WriteBytes(reinterpret_cast<const uint8_t*>(&rec) + Offset, Size);
    }
    template <class T>
    void Extra(const T& v, bool present) {
        if (present) aw_.WriteBytes(&v, sizeof v);
    }
    void Attr(const TEntJwwAttr& att, int kind) { aw_.AttrOut(ver, att, kind); }
    void Word(uint16_t v) { aw_.WriteWord(v); }
    void Name(const JwString& s) {
        if (!NeedsClean(s)) return aw_.StrOut(s);
        work_ = StrOutClean(s);
        aw_.StrOut(work_);
    }
    void Text(const JwString& s, TextUse use) { aw_.StrOut(TextString(s, use == TextUse::Dimension)); }
    template <class Rec, class F>
    void Derive(const Rec&, F&&) {}

    uint32_t SavedBlockNo(uint32_t n) const { return m_.SavedBlockNo(numbers_, n); }
    // The time stamp read with a definition goes back to the versions that
    // hold one: 7.00, and any version from that of the file it came from on.
    // Elsewhere bit 31 would announce a stamp that is not there.
    bool Stamped(const TEntJwwBlockDef& d) const {
        return d.bTime64 && ver >= std::min(m_.Hd().jwVer, kVerBlockTime64);
    }

private:
    const TJwEntities& m_;
    ArchiveWriter& aw_;
    const int32_t opt_;
    const std::vector<int64_t>& numbers_;
    JwString work_;  // reused for rewritten strings

    // The string of a text: cleaned, then the optional rewrites.
    const JwString& TextString(const JwString& held, bool dimension) {
        const bool subst = dimension || (opt_ & 0x10);
        const bool tempCut = !dimension && (opt_ & 0x08);
        const bool nameOnly = !dimension && (opt_ & 0x01);
        const bool clean = NeedsClean(held);
        if (!clean && !(subst && StartsWith(held, u"%%")) && !((tempCut || nameOnly) && StartsWith(held, u"^@BM")))
            return held;
        if (clean)
            work_ = StrOutClean(held);
        else
            work_.assign(held);
        if (subst) RefVarLookup(work_);
        if (tempCut && StartsWith(work_, u"^@BM%temp%")) work_.erase(4, 6);
        if (nameOnly && StartsWith(work_, u"^@BM")) {
            const size_t c = work_.find(u',');
            if (c != JwString::npos) {
                JwString rebuilt = u"^@BM";
                rebuilt += FileNameOnly(std::u16string_view(work_).substr(4, c - 4));
                rebuilt.append(work_, c, JwString::npos);
                work_.swap(rebuilt);
            }
        }
        return work_;
    }
};

class EntityListWriter {
public:
    EntityListWriter(const TJwEntities& m, ArchiveWriter& aw, int32_t ver)
        : m_(m),
          aw_(aw),
          splitSxf_(ver < kVerSxf && m.Hd().jwVer >= kVerSxf),
          numbers_(m.SavedBlockNumbers(HeldCount(HeldCount(m.EntBlockDef, m.EntBlockDefN), m.Hd().n2))),
          io_(m, aw, ver, numbers_) {
        aw_.version = ver;
    }

    // Every definition, or those in use when unused ones are purged; the
    // inserts refer to them by the numbers they are saved with.
    void Run() {
        const EntityListView drawing = EntityListOf(m_);
        aw_.CountOut(CountOf(drawing));
        WriteList(drawing);

        // The count states what follows.
        const int32_t written =
            static_cast<int32_t>(std::count_if(numbers_.begin(), numbers_.end(), [](int64_t v) { return v >= 0; }));
        aw_.CountOut(written);
        for (size_t i = 0; i < numbers_.size(); ++i)
            if (numbers_[i] >= 0) WriteDefinition(m_.EntBlockDef[i]);
    }

private:
    const TJwEntities& m_;
    ArchiveWriter& aw_;
    const bool splitSxf_;  // SXF dimensions become dimension + 2 lines + 4 points
    uint32_t objectIndex_ = 1;
    int32_t classIndex_[9] = {};
    const std::vector<int64_t> numbers_;  // the saved number of each definition, -1 left out
    EntityWriting io_;

    bool Splits(const TEntJwwSunpo& d) const { return splitSxf_ && d.bSxfMode != 0; }

    // An insert of a number no definition has is left out: written, it
    // would refer to whichever definition the reader numbers 0.
    bool Dropped(const EntityListView& l, int32_t kind, size_t i) const {
        return kind == kEntBlock && !m_.HasBlkDef(l.block[i].nNumber);
    }

    // Objects written for a list: a split dimension is seven of them.
    int32_t CountOf(const EntityListView& l) const {
        uint32_t n = 0;
        l.ForEach([&](int32_t kind, size_t i) {
            if (!Dropped(l, kind, i)) n += (kind == kEntSunpo && Splits(l.sunpo[i])) ? 7 : 1;
        });
        return static_cast<int32_t>(n);
    }

    void ClassInfo(int kind) {
        if (classIndex_[kind] == 0) {
            aw_.NewClassOut(io_.ver, kClassNames[kind]);
            classIndex_[kind] = static_cast<int32_t>(objectIndex_);
            ++objectIndex_;
        } else {
            aw_.ClassOut(classIndex_[kind]);
        }
    }

    // One object: its class information, its body, the next object index.
    template <class Rec, class Walk>
    void Object(const Rec& e, Walk&& body) {
        ClassInfo(Rec::kKind);
        body(e);
        ++objectIndex_;
    }
    template <class Rec>
    void Object(const Rec& e) {
        Object(e, [this](const Rec& r) { WalkBody(io_, r); });
    }

    // A dimension, and for an older version the two lines and four points of
    // its SXF parts as objects of their own after it.
    void SunpoObjects(const TEntJwwSunpo& d) {
        Object(d);
        if (!Splits(d)) return;
        Object(d.Ho1);
        Object(d.Ho2);
        Object(d.Te1);
        Object(d.Te2);
        const auto temporary = [this](const TEntJwwTen& t) { WalkTen(io_, t, kTemporaryPoint); };
        Object(d.Kt1, temporary);
        Object(d.Kt2, temporary);
    }

    void WriteEntity(const EntityListView& l, int32_t kind, size_t i) {
        switch (kind) {
            case kEntLine: return Object(l.line[i]);
            case kEntEnko: return Object(l.enko[i]);
            case kEntTen: return Object(l.ten[i]);
            case kEntMoji: return Object(l.moji[i]);
            case kEntSunpo: return SunpoObjects(l.sunpo[i]);
            case kEntSolid: return Object(l.solid[i]);
            case kEntBlock: return Object(l.block[i]);
            default: return;
        }
    }

    void WriteList(const EntityListView& l) {
        l.ForEach([&](int32_t kind, size_t i) {
            if (!Dropped(l, kind, i)) WriteEntity(l, kind, i);
        });
    }

    void WriteDefinition(const TEntJwwBlockDef& d) {
        ClassInfo(kEntBlockDef);
        WalkDefinitionHead(io_, d, 0);
        const EntityListView members = EntityListOf(d);
        aw_.CountOut(CountOf(members));
        ++objectIndex_;
        WriteList(members);
    }
};

}  // namespace

void TJwEntities::WriteEntityLists(ArchiveWriter& aw, int32_t Ver) { EntityListWriter(*this, aw, Ver).Run(); }

}  // namespace jw
