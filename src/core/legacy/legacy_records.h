// The records of the legacy JWC drawings and JWK figures, described once:
// the fields of the first header block, the number fields of a JWK figure's
// second block, and the line, arc, point and text records, in file order.
// The readers (legacy_reads.cpp, jwc_data.cpp, jwk_data.cpp) walk a
// description with a reading side to fill a model, the JWK writer
// (jwk_data.cpp) with a writing side to put one out; the record is const for
// the writer.
//
// What a side offers the record descriptions:
//   Coords(v...)        Singles; the reader of a drawing converts them to
//                       millimetres.
//   Scaled<T>(v, per)   a Single held as a whole number T of 1/per units.
//   Byte(v, form)       a byte; a form's Out(held) is the byte the writer puts
//                       out.
//   Bytes(v...)         bytes as they are.
//   StringAddress(p)    where a text's string starts in the string area, in
//                       two Words.
// and the header descriptions:
//   Text(s, width)      a Shift-JIS text in a field of width bytes.
//   Pad(n, byte)        n bytes that mean nothing to the reader.
//   Int(v, form), Single(v, form), Ints(v...), Singles(v...)
//                       number fields of a text block, in turn; a form's
//                       In(read) is the value the reader keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "legacy/jwc_data.h"
#include "legacy/legacy_io.h"
#include "support/numbers.h"
#include "support/program_values.h"
#include "support/text_encoding.h"

namespace jw::legacy {

// ---- Forms ----

// A field written and kept as it is.
struct AsStored {};

// Colours outside 1-6 are written as the default colour of legacy files.
struct LegacyColor {
    uint8_t Out(uint8_t col) const { return (col >= 1 && col <= 6) ? col : static_cast<uint8_t>(JwLegacyDefaultColor); }
};

// Line types other than 1-9 and 11-18 are written as the default line type
// of legacy files.
struct LegacyLineType {
    uint8_t Out(uint8_t typ) const {
        const bool ok = (typ >= 1 && typ <= 9) || (typ >= 11 && typ <= 18);
        return ok ? typ : static_cast<uint8_t>(JwLegacyDefaultLineType);
    }
};

// A figure's scale: one of 1e-14 or less (zero and negative ones included)
// is read as 1.
struct PositiveScale {
    float In(float read) const { return read <= 1e-14 ? 1.0f : read; }
};

// ---- Records ----

// The line type, colour, layer and three flags that end a line or an arc.
template <class Io, class Rec>
void WalkStyle(Io& io, Rec& e) {
    io.Byte(e.typ, LegacyLineType{});
    io.Byte(e.col, LegacyColor{});
    io.Bytes(e.lay, e.flg1, e.flg2, e.flg3);
}

// 22 bytes: start and end point, style.
template <class Io, class Line>
void WalkLine(Io& io, Line& e) {
    io.Coords(e.x1, e.y1, e.x2, e.y2);
    WalkStyle(io, e);
}

// 32 bytes: centre and radius; flatness in 1/10000; start, end and tilt
// angle in 1/65536; style.
template <class Io, class Arc>
void WalkArc(Io& io, Arc& e) {
    io.Coords(e.x, e.y, e.r);
    io.template Scaled<uint16_t>(e.h, 10000.0);
    io.template Scaled<int32_t>(e.st, 65536.0);
    io.template Scaled<int32_t>(e.et, 65536.0);
    io.template Scaled<int32_t>(e.tt, 65536.0);
    WalkStyle(io, e);
}

// 12 bytes: the point, layer, colour and two flags.
template <class Io, class Ten>
void WalkTen(Io& io, Ten& e) {
    io.Coords(e.x, e.y);
    io.Byte(e.lay);
    io.Byte(e.col, LegacyColor{});
    io.Bytes(e.flg1, e.flg2);
}

// 24 bytes: start and end point, the string's address, text type, layer and
// two flags. The string itself lies in the string area.
template <class Io, class Moji>
void WalkMoji(Io& io, Moji& e) {
    io.Coords(e.x1, e.y1, e.x2, e.y2);
    io.StringAddress(e.p);
    io.Bytes(e.no, e.lay, e.flg1, e.flg2);
}

// ---- Header blocks ----

// Block 1 of both formats (200 bytes): the identification and the two
// comment lines; the rest is spaces and a line feed.
template <class Io, class Header>
void WalkIdentBlock(Io& io, Header& h) {
    io.Text(h.jwID, 40);
    io.Text(h.comment1, 32);
    io.Text(h.comment2, 32);
    io.Pad(kBlockSize - 40 - 32 - 32 - 1, ' ');
    io.Pad(1, '\n');
}

// The nine number fields of a figure's block 2.
template <class Io, class Header>
void WalkJwkNumbers(Io& io, Header& h) {
    io.Ints(h.lineCount, h.arcCount, h.tenCount, h.mojiCount);
    io.Singles(h.org_x, h.org_y, h.dispScale);
    io.Int(h.strSpace);
    io.Single(h.scale, PositiveScale{});
}

// ---- Reading ----

// Reads one record from its bytes. Coordinates are multiplied by unit when
// it is given (a JWC drawing) and kept as stored otherwise (a JWK figure). A
// text's string address is segment * 16 + offset (the Words at its bytes
// 18-19 and 16-17) when segmented (JWC), else the Word at bytes 16-17 (JWK).
class RecordReading {
public:
    RecordReading(const uint8_t* rec, std::optional<float> unit, bool segmented)
        : p_(rec), unit_(unit), segmented_(segmented) {}

    template <class... F>
    void Coords(F&... v) {
        (Coord(v), ...);
    }
    template <class T>
    void Scaled(float& v, double per) {
        v = static_cast<float>(Take<T>() / per);
    }
    template <class Form = AsStored>
    void Byte(uint8_t& v, Form = {}) {
        v = *p_++;
    }
    template <class... B>
    void Bytes(B&... v) {
        (Byte(v), ...);
    }
    void StringAddress(int32_t& a) {
        const uint16_t offset = Take<uint16_t>();
        const uint16_t segment = Take<uint16_t>();
        a = segmented_ ? segment * 16 + offset : offset;
    }

private:
    template <class T>
    T Take() {
        T v;
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    void Coord(float& v) {
        v = Take<float>();
        if (unit_) v *= *unit_;
    }

    const uint8_t* p_;
    std::optional<float> unit_;
    bool segmented_;
};

// Reads the fields of header block 1 from its bytes.
class IdentReading {
public:
    explicit IdentReading(const uint8_t* block) : p_(block) {}

    void Text(JwString& s, size_t width) {
        s = AnsiBytesStr(p_, width);
        p_ += width;
    }
    void Pad(size_t n, uint8_t) { p_ += n; }

private:
    const uint8_t* p_;
};

// Reads the number fields of a text block, split at its commas, in turn.
class FieldsReading {
public:
    explicit FieldsReading(const std::vector<JwString>& fields) : fields_(fields) {}

    template <class Form = AsStored>
    void Int(int32_t& v, Form form = {}) {
        v = FieldInt(fields_[k_++]);
        if constexpr (requires { form.In(v); }) v = form.In(v);
    }
    template <class Form = AsStored>
    void Single(float& v, Form form = {}) {
        v = FieldSingle(fields_[k_++]);
        if constexpr (requires { form.In(v); }) v = form.In(v);
    }
    template <class... I>
    void Ints(I&... v) {
        (Int(v), ...);
    }
    template <class... F>
    void Singles(F&... v) {
        (Single(v), ...);
    }
    // A segment:offset address (SegOfsAddress).
    void Address(int32_t& v) { v = SegOfsAddress(fields_[k_++]); }

private:
    const std::vector<JwString>& fields_;
    size_t k_ = 0;
};

// ---- Writing ----

// Appends records and header fields to out. A text's string address is
// stringAt, the position of the string the writer puts into the area for it.
class LegacyWriting {
public:
    explicit LegacyWriting(std::vector<uint8_t>& out) : out_(out) {}

    int64_t stringAt = 0;

    template <class... F>
    void Coords(const F&... v) {
        (Put(v), ...);
    }
    template <class T>
    void Scaled(const float& v, double per) {
        Put(static_cast<T>(
            RoundClamp(ToSingle(v * per), std::numeric_limits<T>::min(), std::numeric_limits<T>::max())));
    }
    template <class Form = AsStored>
    void Byte(const uint8_t& v, Form form = {}) {
        if constexpr (requires { form.Out(v); })
            out_.push_back(form.Out(v));
        else
            out_.push_back(v);
    }
    template <class... B>
    void Bytes(const B&... v) {
        (Byte(v), ...);
    }
    void StringAddress(const int32_t&) {
        Put(static_cast<uint16_t>(stringAt & 0xFFFF));
        Put(static_cast<uint16_t>(stringAt >> 16));
    }

    void Text(const JwString& s, size_t width) { PutAnsiField(out_, s, width, 0); }
    void Pad(size_t n, uint8_t byte) { out_.insert(out_.end(), n, byte); }

private:
    template <class T>
    void Put(T v) {
        uint8_t b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        out_.insert(out_.end(), b, b + sizeof v);
    }

    std::vector<uint8_t>& out_;
};

// The number fields of a text block: decimal integers and Singles as
// FloatStr writes them, separated by commas.
class FieldsWriting {
public:
    JwString text;

    void Int(const int32_t& v) { Next(IntStr(v)); }
    template <class Form = AsStored>
    void Single(const float& v, Form = {}) {
        Next(FloatStr(v));
    }
    template <class... I>
    void Ints(const I&... v) {
        (Int(v), ...);
    }
    template <class... F>
    void Singles(const F&... v) {
        (Single(v), ...);
    }

private:
    void Next(const JwString& f) {
        if (!first_) text += u',';
        first_ = false;
        text += f;
    }
    bool first_ = true;
};

}  // namespace jw::legacy
