// Round trips over the real samples: read, write, read again.
#include <cmath>
#include <type_traits>
#include "model_compare.h"

#include "common/samples.h"
#include "jww/save_losses.h"
#include "support/paths.h"
#include "support/strings.h"
#include "write_helpers.h"

namespace {

using namespace jwt;
using jw::TJwsData;
using jw::TJwwData;
namespace fs = std::filesystem;

// A file name inside the samples directory, and whether it is read as JWS.
struct Sample {
    std::string name;
    bool jws;
};

// Sorting by name keeps the order of the samples, and of their printed results, independent of the
// directory's iteration order.
std::vector<Sample> Samples() {
    std::vector<Sample> out;
    for (const auto& e : fs::directory_iterator(jw::test::SamplesDir())) {
        std::string ext = e.path().extension().string();
        // Lower-casing the extension lets ".JWW" and ".Jws" count as samples too.
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".jww" || ext == ".jws") out.push_back({e.path().filename().string(), ext == ".jws"});
    }
    std::sort(out.begin(), out.end(), [](const Sample& a, const Sample& b) { return a.name < b.name; });
    return out;
}

// Goes through the path's narrow string, converted from UTF-8.
JwString U(const fs::path& p) { return jw::FromUtf8(p.string()); }

// A JWW model that extracts bound images into `images` (made here), so that
// they can be written again.
void Prepare(TJwwData& m, const fs::path& images) {
    // The folder is created before use and stored with a trailing slash.
    fs::create_directories(images);
    m.BindImageFolder = U(images) + u"/";
    m.BindImageExp = true;
    m.BindImageExr = true;
}

// What a save with PurgeUnusedBlocks keeps of the block definitions: only
// the referenced ones, numbered 0, 1, 2 ... in their order, with every insert
// renumbered.
void KeepReferencedDefinitions(jw::TJwEntities& m) {
    // Inserts are renumbered through ChangeBlockNo while the model still holds its full list of
    // definitions. Each kept definition then has its nested inserts renumbered, and its own number
    // is set to its ref_no.
    for (int i = 0; i < m.EntBlockN; ++i) m.EntBlock[i].nNumber = m.ChangeBlockNo(m.EntBlock[i].nNumber);
    std::vector<jw::TEntJwwBlockDef> kept;
    for (int i = 0; i < m.EntBlockDefN; ++i) {
        if (!m.EntBlockDef[i].ref_flag) continue;
        jw::TEntJwwBlockDef d = m.EntBlockDef[i];
        for (int k = 0; k < d.mBlockN; ++k) d.mBlock[k].nNumber = m.ChangeBlockNo(d.mBlock[k].nNumber);
        d.nNumber = static_cast<uint32_t>(d.ref_no);
        kept.push_back(std::move(d));
    }
    m.EntBlockDef = std::move(kept);
    // The definition count is set both in the model and in the header's n2. The block tree is then
    // rebuilt for the shortened list.
    m.EntBlockDefN = m.Hd().n2 = static_cast<int32_t>(m.EntBlockDef.size());
    m.MakeBlockTree();
}

// The header values a save normalises (pens, text types, the extended tables
// and their default names).
void NormaliseHeaderAsSaved(TJwwData& m, int ver) {
    // A name counts as blank when nothing remains after removing break marks (for non-empty names
    // only) and spaces.
    auto blank = [](const JwString& s) { return jw::StrNoSpace(s.empty() ? s : jw::StrNoBreakMark(s)).empty(); };
    auto number = [](const char* prefix, int i) { return jw::FromUtf8(prefix + std::to_string(i)); };
    // Takes the absolute value and clamps it to [1e-10, 1e10]. For example, -3 gives 3, 0 gives
    // 1e-10, and 5e12 gives 1e10.
    auto limit = [](double v) { return std::min(std::max(std::fabs(v), 1e-10), 1e10); };
    for (int i = 0; i < 10; ++i) {
        auto& c = m.EntCol[i];
        if (c.aPenColor < 0 || c.aPenColor > 0xFFFFFF) c.aPenColor = 0;
        c.anPenWidth = std::clamp(c.anPenWidth, 1, 16);
        // The print colour of pen 0 always becomes 0xFFFFFF. On any other pen, an out-of-range
        // print colour becomes 0.
        if (c.aPrtPenColor < 0 || c.aPrtPenColor > 0xFFFFFF || i == 0) c.aPrtPenColor = i == 0 ? 0xFFFFFF : 0;
        c.anPrtPenWidth = std::clamp(c.anPrtPenWidth, 1, 500);
        c.adPrtTenHankei = std::clamp(c.adPrtTenHankei, 0.1, 10.0);
        m.EntMoj[i].adMojiX = limit(m.EntMoj[i].adMojiX);
        m.EntMoj[i].adMojiY = limit(m.EntMoj[i].adMojiY);
    }
    m.Enthd.dMojiSizeX = limit(m.Enthd.dMojiSizeX);
    m.Enthd.dMojiSizeY = limit(m.Enthd.dMojiSizeY);
    // Below 4.20 the extended tables are not kept. Expected are 257 default colours and 33 default
    // line types.
    if (ver < 420) {
        m.EntColS.assign(257, {});
        m.EntLtpS.assign(33, {});
        return;
    }
    for (int i = 0; i < 257; ++i) {
        auto& c = m.EntColS[i];
        if (blank(c.astrUDColorName)) c.astrUDColorName = number("Color_", i);
        // From entry 17 onward, the print colour always equals the screen colour.
        if (i >= 17) c.aPrtPenColor = c.aPenColor;
    }
    for (int k = 0; k < 33; ++k) {
        auto& t = m.EntLtpS[k];
        const bool valid =
            t.anUDLTypeSegment == 2 || t.anUDLTypeSegment == 4 || t.anUDLTypeSegment == 6 || t.anUDLTypeSegment == 8;
        // From entry 17 onward, a line type whose segment count is not 2, 4, 6 or 8 is replaced
        // whole by a default two-segment pattern named "LType_k". Other entries only get a zero
        // type turned into -1 and a default name when the name is blank.
        if (k >= 17 && !valid) {
            t = {};
            t.alLType = static_cast<int32_t>(0xC3C3C3C3u);
            t.anTokushuSenUintDot = 8;
            t.anTokushuSenPich = 1;
            t.anPrtTokushuSenPich = 8;
            t.astrUDLTypeName = number("LType_", k);
            t.anUDLTypeSegment = 2;
            t.aadUDLTypePitch[0] = t.aadUDLTypePitch[1] = 1.0;
            continue;
        }
        if (t.alLType == 0) t.alLType = -1;
        if (blank(t.astrUDLTypeName)) t.astrUDLTypeName = number("LType_", k);
    }
}

// Header length of a model as written (its entity lists left out).
template <class M>
size_t HeaderLength(const M& m, int ver, const TempDir& dir) {
    // Works on a copy with no order list, definitions or images. The written size then lacks only
    // what such an empty file still writes after its header: 4 bytes, plus 4 more for a JWW file
    // at 7.00 or later.
    M e = m;
    e.EntNo.clear();
    e.Hd().n1 = e.Hd().n2 = 0;
    e.EntBlockDef.clear();
    e.EntBlockDefN = e.EntBlockNum = 0;
    e.BindImage.clear();
    e.BindImageN = 0;
    EXPECT_TRUE(e.FileOut(dir / "header_only", ver));
    return ReadFileBytes(dir.path() / "header_only").size() - 4 - (ver >= 700 && std::is_same_v<M, TJwwData> ? 4 : 0);
}

// Read a sample, write it at its own version and encoding, read it again: the
// models agree apart from what a save normalises, and everything after the
// header is written byte for byte as read.
TEST(RoundTrip, SamplesAtTheirOwnVersionAndEncoding) {
    ZS_NEED_SAMPLES();
    TempDir dir;
    int identical = 0;
    const auto samples = Samples();
    ASSERT_FALSE(samples.empty());
    std::string why;
    for (const auto& s : samples) {
        const fs::path src = jw::test::SamplePath(s.name);
        const fs::path out = dir.path() / ("out_" + s.name);
        ModelDiff diff;
        int ver = 0;
        size_t header = 0;
        if (s.jws) {
            TJwsData a, b;
            ASSERT_TRUE(a.FileIn(U(src))) << s.name << ": " << a.LastError;
            ver = a.Enthd.jwVer;
            // Option 0x20 is chosen exactly when the sample was read as UTF-16, so the rewrite
            // keeps the sample's encoding.
            a.SetFileOutOption(a.MojiEncode ? 0x20 : 0);
            ASSERT_TRUE(a.FileOut(U(out), ver)) << a.LastError;
            ASSERT_TRUE(b.FileIn(U(out))) << s.name << ": " << b.LastError;
            header = HeaderLength(a, ver, dir);
            diff.Jws(a, b);
        } else {
            TJwwData a, b;
            Prepare(a, dir.path() / "img_a");
            Prepare(b, dir.path() / "img_b");
            ASSERT_TRUE(a.FileIn(U(src))) << s.name << ": " << a.LastError;
            ver = a.Enthd.jwVer;
            a.SetFileOutOption(a.MojiEncode ? 0x20 : 0);
            // A copy taken before the save shows whether FileOut changed the model it wrote.
            const TJwwData before = a;
            ASSERT_TRUE(a.FileOut(U(out), ver)) << a.LastError;
            {
                ModelDiff unchanged;  // saving leaves the model as it was
                unchanged.Jww(before, a);
                EXPECT_TRUE(unchanged.Same()) << unchanged.Text();
            }
            ASSERT_TRUE(b.FileIn(U(out))) << s.name << ": " << b.LastError;
            // The images extracted while reading the sample and while reading the rewrite must be
            // identical, file by file.
            for (int i = 0; i < std::min(a.BindImageN, b.BindImageN); ++i)
                EXPECT_EQ(ReadFileBytes(dir.path() / "img_a" / jw::ToUtf8(a.BindImage[i].Fname)),
                          ReadFileBytes(dir.path() / "img_b" / jw::ToUtf8(b.BindImage[i].Fname)));
            header = HeaderLength(a, ver, dir);
            // Only the in-memory model is normalised, so it can be compared with what was read
            // back. The file was already written from the model as read.
            NormaliseHeaderAsSaved(a, ver);
            diff.Jww(a, b);
        }
        EXPECT_TRUE(diff.Same()) << s.name << " at " << ver << ":\n" << diff.Text();

        const Bytes original = ReadFileBytes(src);
        const Bytes written = ReadFileBytes(out);
        if (original == written) {
            ++identical;
            continue;
        }
        // What differs: a JWS header is written as held; a JWW header gets the
        // 56 reserved bytes as spaces and default names for blank extended
        // colours and line types. The body is the same: every block
        // definition is kept, used or not.
        if (s.jws) {
            EXPECT_TRUE(std::equal(written.begin(), written.begin() + header, original.begin())) << s.name;
        }
        // The written file must end with the original's tail. For example, an original of 10000
        // bytes, a written file of 9990 bytes and a header of 500 give a 9490-byte body, which is
        // compared with the original's last 9490 bytes; the header is then reported as 510 -> 500.
        const size_t body = written.size() - header;
        // This keeps original.end() - body inside the original.
        ASSERT_LE(body, original.size());
        const bool sameBody = std::equal(written.begin() + header, written.end(), original.end() - body);
        EXPECT_TRUE(sameBody) << s.name;
        if (sameBody)
            why += s.name + ": header " + std::to_string(original.size() - body) + " -> " + std::to_string(header) +
                   " bytes, the rest identical\n";
    }
    std::cout << identical << " of " << samples.size() << " samples written byte for byte as read\n" << why;
}

// Asked to, a save leaves out exactly the definitions no insert reaches (a
// definition that only definitions in use use is kept), renumbers the rest,
// and the save's losses name how many.
TEST(RoundTrip, PurgeLeavesOutTheUnusedDefinitionsOfTheSamples) {
    ZS_NEED_SAMPLES();
    TempDir dir;
    int purged = 0;
    for (const auto& s : Samples()) {
        const fs::path out = dir.path() / ("out_" + s.name);
        auto check = [&](auto& a, auto& b) {
            ASSERT_TRUE(a.FileIn(U(jw::test::SamplePath(s.name)))) << s.name << ": " << a.LastError;
            // The number of definitions beyond the EntBlockNum that are referenced. A sample with
            // none is skipped; returning from the lambda moves on to the next sample.
            const int unused = a.EntBlockDefN - a.EntBlockNum;
            if (unused == 0) return;
            ++purged;
            a.PurgeUnusedBlocks = true;
            a.SetFileOutOption(a.MojiEncode ? 0x20 : 0);
            int reported = 0;
            // The count of the last UnusedBlockDefinitions loss is kept, and 0 if none is listed.
            for (const jw::JwSaveLoss& loss : jw::SaveLosses(a, a.Enthd.jwVer, a.MojiEncode))
                if (loss.kind == jw::JwLossKind::UnusedBlockDefinitions) reported = loss.count;
            EXPECT_EQ(reported, unused) << s.name;
            ASSERT_TRUE(a.FileOut(U(out), a.Enthd.jwVer)) << a.LastError;
            ASSERT_TRUE(b.FileIn(U(out))) << s.name << ": " << b.LastError;
            EXPECT_EQ(b.EntBlockDefN, a.EntBlockNum) << s.name;
            // The expected model is derived from a only after the save, by applying the same purge
            // to it in memory.
            KeepReferencedDefinitions(a);
            ModelDiff diff;
            // The generic lambda is instantiated once per model type. This branch picks the
            // matching comparison at compile time.
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, TJwsData>) {
                diff.Jws(a, b);
            } else {
                NormaliseHeaderAsSaved(a, a.Enthd.jwVer);
                diff.Jww(a, b);
            }
            EXPECT_TRUE(diff.Same()) << s.name << ":\n" << diff.Text();
        };
        if (s.jws) {
            TJwsData a, b;
            check(a, b);
        } else {
            TJwwData a, b;
            Prepare(a, dir.path() / "img_a");
            Prepare(b, dir.path() / "img_b");
            check(a, b);
        }
    }
    std::cout << purged << " samples hold block definitions no insert uses\n";
}

// What a save at version `ver` keeps of the entities: attributes mapped into
// the version's ranges (no line width below 3.51), text sizes limited, strings
// cleaned (and through code page 932 unless UTF-16), dimensions without their
// SXF part below 4.20 (derived again on reading).
class SavedForm {
public:
    // ver is the version actually written. For JWS the caller passes the adjusted version, such as
    // 230 for 220 or 351 for 300.
    SavedForm(int ver, bool utf16) : ver_(ver), utf16_(utf16) {}

    // Turns a model as read into the one expected after writing at ver_ and reading back. A model
    // whose SXF dimensions would be split is rejected, since splitting changes the entity lists.
    void Apply(jw::TJwEntities& m) const {
        ASSERT_FALSE(HasSxfSplit(m)) << "the split of SXF dimensions is not modelled here";
        for (auto& g : m.EntLgrp) g.aStrGLayName = Text(g.aStrGLayName);
        for (auto& t : m.EntMoj) {
            t.adMojiX = Limit(t.adMojiX);
            t.adMojiY = Limit(t.adMojiY);
        }
        Entities(m.EntLine, m.EntEnko, m.EntTen, m.EntMoji, m.EntSunpo, m.EntSolid, m.EntBlock);
        for (auto& d : m.EntBlockDef) {
            Att(d.att, 8);
            d.strName = Text(d.strName);
            Entities(d.mLine, d.mEnko, d.mTen, d.mMoji, d.mSunpo, d.mSolid, d.mBlock);
        }
        // A figure without texts, dimensions and definitions holds no string.
        const bool anyString =
            dynamic_cast<const TJwwData*>(&m) != nullptr || m.EntMojiN > 0 || m.EntSunpoN > 0 || !m.EntBlockDef.empty();
        m.MojiEncode = utf16_ && anyString;
        // Below 7.00 no bound image is expected back.
        if (ver_ < 700) {
            m.BindImage.clear();
            m.BindImageN = 0;
        }
    }

private:
    int ver_;
    bool utf16_;

    // True only when a model read at 4.20 or later, with an SXF-mode dimension in the drawing or
    // in any definition, is written below 4.20.
    bool HasSxfSplit(const jw::TJwEntities& m) const {
        if (ver_ >= 420 || m.Hd().jwVer < 420) return false;
        for (const auto& d : m.EntSunpo)
            if (d.bSxfMode) return true;
        for (const auto& b : m.EntBlockDef)
            for (const auto& d : b.mSunpo)
                if (d.bSxfMode) return true;
        return false;
    }
    static double Limit(double v) { return std::min(std::max(std::fabs(v), 1e-10), 1e10); }
    // Break marks are removed from non-empty strings. Unless the file is UTF-16, the string then
    // goes through the ANSI byte conversion and back, so the expected text is whatever survives
    // that conversion.
    JwString Text(const JwString& s) const {
        const JwString c = s.empty() ? s : jw::StrNoBreakMark(s);
        return utf16_ ? c : jw::AnsiBytesStr(jw::AnsiBytes(c));
    }
    // The kind numbers follow Entities and Apply: 1 line, 2 arc, 3 point, 4 text, 5 dimension, 6
    // solid, 7 insert, 8 definition. Below 3.51 the pen width is also expected as 0.
    void Att(jw::TEntJwwAttr& a, int kind) const {
        a = jw::NormalizeAttrForOutput(ver_, a, kind);
        if (ver_ < 351) a.nPenWidth = 0;
    }
    void Moji(jw::TEntJwwMoji& t) const {
        Att(t.att, 4);
        t.dSizeX = Limit(t.dSizeX);
        t.dSizeY = Limit(t.dSizeY);
        t.strFontName = Text(t.strFontName);
        t.str = Text(t.str);
    }
    void Entities(std::vector<jw::TEntJwwLine>& line, std::vector<jw::TEntJwwEnko>& enko,
                  std::vector<jw::TEntJwwTen>& ten, std::vector<jw::TEntJwwMoji>& moji,
                  std::vector<jw::TEntJwwSunpo>& sunpo, std::vector<jw::TEntJwwSolid>& solid,
                  std::vector<jw::TEntJwwBlock>& block) const {
        for (auto& e : line) Att(e.att, 1);
        for (auto& e : enko) Att(e.att, 2);
        for (auto& e : ten) Att(e.att, 3);
        for (auto& e : moji) Moji(e);
        for (auto& e : solid) Att(e.att, 6);
        for (auto& e : block) Att(e.att, 7);
        // From 4.20 the SXF lines and points keep their data, and only their attributes are
        // mapped. Below 4.20 they are expected cleared: the lines carry the dimension's attribute,
        // the four points carry it with pen style 0 and factor 0, and the SXF flag is 0.
        for (auto& d : sunpo) {
            Att(d.att, 5);
            Att(d.Sen.att, 1);
            Moji(d.Moji);
            if (ver_ >= 420) {
                Att(d.Ho1.att, 1);
                Att(d.Ho2.att, 1);
                for (auto* t : {&d.Te1, &d.Te2, &d.Kt1, &d.Kt2}) Att(t->att, 3);
                continue;
            }
            d.bSxfMode = 0;
            d.Ho1 = d.Ho2 = jw::TEntJwwLine{};
            d.Ho1.att = d.Ho2.att = d.att;
            for (auto* t : {&d.Te1, &d.Te2, &d.Kt1, &d.Kt2}) {
                *t = jw::TEntJwwTen{};
                t->att = d.att;
                t->att.nPenStyle = 0;
                t->dBairitsu = 0;
            }
        }
    }
};

// Every sample written in all nine versions and both encodings reads back
// without error, with the same entities apart from the documented losses.
TEST(RoundTrip, SamplesInEveryVersionAndEncoding) {
    ZS_NEED_SAMPLES();
    TempDir dir;
    const int versions[] = {220, 223, 225, 230, 300, 351, 420, 600, 700};
    for (const auto& s : Samples()) {
        const fs::path src = jw::test::SamplePath(s.name);
        for (int ver : versions) {
            for (int opt : {0, 0x20}) {
                const std::string label = s.name + " as " + std::to_string(ver) + (opt ? " UTF-16" : " Shift-JIS");
                // One output file per model type, overwritten by each version and encoding.
                const JwString out = dir / (s.jws ? "v.jws" : "v.jww");
                ModelDiff diff;
                if (s.jws) {
                    TJwsData a, b;
                    ASSERT_TRUE(a.FileIn(U(src))) << label;
                    a.SetFileOutOption(opt);
                    ASSERT_TRUE(a.FileOut(out, ver)) << label << ": " << a.LastError;
                    ASSERT_TRUE(b.FileIn(out)) << label << ": " << b.LastError;
                    // JWS files store only some versions: 220 to 230 come back as 230, 300 as 351,
                    // and the rest as asked. A JWW file is expected back at exactly the version
                    // asked.
                    const int written = ver <= 230 ? 230 : ver == 300 ? 351 : ver;
                    EXPECT_EQ(b.Enthd.jwVer, written) << label;
                    SavedForm(written, opt != 0).Apply(a);
                    diff.Common(a, b);
                } else {
                    TJwwData a, b;
                    a.BindImageExr = b.BindImageExr = true;
                    ASSERT_TRUE(a.FileIn(U(src))) << label;
                    a.SetFileOutOption(opt);
                    ASSERT_TRUE(a.FileOut(out, ver)) << label << ": " << a.LastError;
                    ASSERT_TRUE(b.FileIn(out)) << label << ": " << b.LastError;
                    EXPECT_EQ(b.Enthd.jwVer, ver) << label;
                    SavedForm(ver, opt != 0).Apply(a);
                    diff.Common(a, b);
                }
                EXPECT_TRUE(diff.Same()) << label << ":\n" << diff.Text();
            }
        }
    }
}

}  // namespace
