// The entity bodies of an entity list, described once: every record's fields
// in file order, the tails that only some records carry, and the parts of a
// dimension that only some versions hold (`io.ver`). The reader
// (entity_reader.cpp, EntityReading) walks a description to fill a record
// from a file, the writer (entity_writer.cpp, EntityWriting) to put a record
// out; the record is const for the writer.
//
// What a side offers the descriptions:
//   ver                  the version of the file read, or the target version
//   Fixed(rec, form)     the fixed part of rec: FixedSizeOf<Rec>() bytes in
//                        the 3.51 layout (two bytes shorter before 3.51), its
//                        attribute mapped by the writer to the ranges of the
//                        target version for the entity kind of the record
//                        (Rec::kKind).
//                        Answers whether the file delivered any byte of it
//                        (the writer: true). A form may say how the file holds
//                        some of its values: Out(io, held, out) changes the
//                        bytes the writer puts out, In(read) the record the
//                        reader keeps.
//   Tail<Offset, Size>(rec, present, absent)
//                        Size more bytes of rec from Offset on, in the file
//                        only when present (a test on the fixed part); the
//                        reader runs absent(rec) where they are not.
//   Attr(att, kind)      an attribute alone (15 bytes, 13 before 3.51).
//   Word(v)              a 16-bit value.
//   Name(s)              a string written cleaned, read without control
//                        characters.
//   Text(s, use)         the string of a text: written cleaned and rewritten
//                        as the save options say for its use, read as a name.
//   Extra(v, present)    the bytes of v, in the file only when present.
//   Derive(rec, derive)  what an older version does not hold: the reader runs
//                        derive(rec), the writer puts nothing out.
//   SavedBlockNo(n)      (writer) the number the definition numbered n is
//                        saved with.
//   Stamped(def)         whether a block definition's time stamp is in the
//                        file: as its dtime announced (reader), or as the
//                        target version keeps it (writer).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "jww/archive.h"
#include "jww/header_io.h"
#include "jww/versions.h"
#include "model/jww_records.h"
#include "support/numbers.h"

namespace jw {

// Bytes of a record's fixed part in the 3.51 layout: the whole record, but
// for the records whose fixed part a tail may follow.
template <class Rec>
constexpr size_t FixedSizeOf() {
    if constexpr (requires { Rec::kFixedBytes; })
        return Rec::kFixedBytes;
    else
        return sizeof(Rec);
}

// The fixed part of a text (the strings follow it).
inline TEntJwwMojiFixed& FixedPart(TEntJwwMoji& m) { return m; }
inline const TEntJwwMojiFixed& FixedPart(const TEntJwwMoji& m) { return m; }

// ---- Forms of fixed parts ----

// A text's sizes: written as their absolute value limited to 1e-10 .. 1e10;
// a size the reader finds not finite becomes 3.0, a spacing 0.0.
struct TextSizes {
    template <class Io, class Bytes>
    void Out(const Io&, const TEntJwwMojiFixed& held, Bytes& out) const {
        out.Put(offsetof(TEntJwwMojiFixed, dSizeX), LimitSize(held.dSizeX));
        out.Put(offsetof(TEntJwwMojiFixed, dSizeY), LimitSize(held.dSizeY));
    }
    void In(TEntJwwMojiFixed& read) const {
        if (!IsFiniteNum(read.dSizeX)) read.dSizeX = 3.0;
        if (!IsFiniteNum(read.dSizeY)) read.dSizeY = 3.0;
        if (!IsFiniteNum(read.dKankaku)) read.dKankaku = 0.0;
    }
};

// A block insert's number: the number its definition is saved with.
struct SavedBlockNumber {
    template <class Io, class Bytes>
    void Out(const Io& io, const TEntJwwBlock& held, Bytes& out) const {
        out.Put(offsetof(TEntJwwBlock, nNumber), io.SavedBlockNo(held.nNumber));
    }
};

// A block definition's number and time: written with the number it is
// saved with, and with bit 31 of dtime announcing a time stamp where one
// follows (dtime then carries the value the file held). The reader keeps
// whether one was announced and the dtime of the file, and dtime becomes the
// definition's position in the list (1 for the first).
template <class Def>
struct DefinitionHead {
    Def& d;
    uint32_t position;

    static constexpr uint32_t kStampBit = 0x80000000u;

    template <class Io, class Bytes>
    void Out(const Io& io, const TEntJwwBlockDefFixed& held, Bytes& out) const {
        out.Put(offsetof(TEntJwwBlockDefFixed, nNumber), io.SavedBlockNo(held.nNumber));
        out.Put(offsetof(TEntJwwBlockDefFixed, dtime),
                io.Stamped(d) ? (d.dtimeFile | kStampBit) : static_cast<uint32_t>(held.dtime & ~kStampBit));
    }
    void In(TEntJwwBlockDefFixed& read) const {
        d.bTime64 = (read.dtime & kStampBit) != 0;
        if (d.bTime64) {
            d.dtimeFile = read.dtime;
            read.dtime = position;
        }
    }
};

// How a point is used: in an entity list (a point without code has the scale
// 1), in a dimension (scale 0), or as one of the two temporary points a
// dimension is split into for an older version (written temporary whatever
// it holds).
struct PointUse {
    double plainScale;
    bool temporary;

    template <class Io, class Bytes>
    void Out(const Io&, const TEntJwwTen&, Bytes& out) const {
        if (temporary) out.Put(offsetof(TEntJwwTen, bKariten), uint32_t{1});
    }
};
inline constexpr PointUse kListPoint{1.0, false};
inline constexpr PointUse kDimensionPoint{0.0, false};
inline constexpr PointUse kTemporaryPoint{1.0, true};

// How a text's string is used: a text of its own, or the text of a
// dimension (the save options that rewrite paths apply to the first alone).
enum class TextUse : uint8_t { Entity, Dimension };

// ---- Bodies ----
// Each answers whether the reads that decide if the entity is kept delivered
// anything (for the writer: true).

template <class Io, class Line>
bool WalkLine(Io& io, Line& e) {
    return io.Fixed(e);
}

template <class Io, class Enko>
bool WalkEnko(Io& io, Enko& e) {
    return io.Fixed(e);
}

// The code, rotation and scale follow only for a point with code (line type
// 100); a point without them has code 0, rotation 0 and the scale of its use.
template <class Io, class Ten>
bool WalkTen(Io& io, Ten& t, const PointUse& use) {
    const bool got = io.Fixed(t, use);
    io.template Tail<kTenFixedSize, kTenTailSize>(t, t.att.nPenStyle == 100, [&use](auto& p) {
        p.nCode = 0;
        p.radKaitenKaku = 0;
        p.dBairitsu = use.plainScale;
    });
    return got;
}

template <class Io, class Moji>
bool WalkMoji(Io& io, Moji& m, TextUse use) {
    const bool got = io.Fixed(FixedPart(m), TextSizes{});
    io.Name(m.strFontName);
    io.Text(m.str, use);
    return got;
}

// A dimension: its attribute, line and text, and from 4.20 on the SXF parts
// (mode, two auxiliary lines, four points). Before 4.20 the reader derives
// the parts from the dimension's attribute. Kept when its text and, where
// the file holds them, its last point were delivered.
template <class Io, class Sunpo>
bool WalkSunpo(Io& io, Sunpo& s) {
    io.Attr(s.att, kEntSunpo);
    WalkLine(io, s.Sen);
    bool got = WalkMoji(io, s.Moji, TextUse::Dimension);
    if (io.ver >= kVerSxf) {
        io.Word(s.bSxfMode);
        WalkLine(io, s.Ho1);
        WalkLine(io, s.Ho2);
        WalkTen(io, s.Te1, kDimensionPoint);
        WalkTen(io, s.Te2, kDimensionPoint);
        WalkTen(io, s.Kt1, kDimensionPoint);
        if (!WalkTen(io, s.Kt2, kDimensionPoint)) got = false;
    } else {
        io.Derive(s, [](auto& d) {
            d.bSxfMode = 0;
            d.Ho1 = TEntJwwLine{};
            d.Ho1.att = d.att;
            d.Ho2 = d.Ho1;
            TEntJwwTen t{};
            t.att = d.att;
            t.att.nPenStyle = 0;
            t.dBairitsu = 0;
            d.Te1 = d.Te2 = d.Kt1 = d.Kt2 = t;
        });
    }
    return got;
}

// The fill colour follows only for a solid of colour 10; otherwise it is 0.
template <class Io, class Solid>
bool WalkSolid(Io& io, Solid& s) {
    const bool got = io.Fixed(s);
    io.template Tail<kSolidFixedSize, sizeof(uint32_t)>(s, s.att.nPenColor == 10, [](auto& r) { r.Color = 0; });
    return got;
}

template <class Io, class Block>
bool WalkBlock(Io& io, Block& b) {
    return io.Fixed(b, SavedBlockNumber{});
}

// What a block definition holds in front of its members: the fixed part,
// the time stamp where dtime announces one, and the name. Answers whether the
// fixed part was delivered.
template <class Io, class Def>
bool WalkDefinitionHead(Io& io, Def& d, uint32_t position) {
    const bool got = io.Fixed(d.Fixed(), DefinitionHead<Def>{d, position});
    io.Extra(d.time64, io.Stamped(d));
    io.Name(d.strName);
    return got;
}

// The body of an entity of a list, by its record.
template <class Io>
bool WalkBody(Io& io, auto& e) {
    using Rec = std::remove_cvref_t<decltype(e)>;
    if constexpr (std::is_same_v<Rec, TEntJwwLine>)
        return WalkLine(io, e);
    else if constexpr (std::is_same_v<Rec, TEntJwwEnko>)
        return WalkEnko(io, e);
    else if constexpr (std::is_same_v<Rec, TEntJwwTen>)
        return WalkTen(io, e, kListPoint);
    else if constexpr (std::is_same_v<Rec, TEntJwwMoji>)
        return WalkMoji(io, e, TextUse::Entity);
    else if constexpr (std::is_same_v<Rec, TEntJwwSunpo>)
        return WalkSunpo(io, e);
    else if constexpr (std::is_same_v<Rec, TEntJwwSolid>)
        return WalkSolid(io, e);
    else {
        static_assert(std::is_same_v<Rec, TEntJwwBlock>);
        return WalkBlock(io, e);
    }
}

}  // namespace jw
