// TJwkData: lifecycle, the JWK reader and the JWK writer.
//
// Reading works like the JWC reader: the file is read into memory once, array
// sizes are capped by what the rest of the file can hold, and a record the
// file cannot deliver at all ends the read with "File I/O Error".
//
// Writing builds the whole file in memory and hands it to an AtomicFileSink,
// which replaces the target only when everything was written.
#include "legacy/jwk_data.h"

#include <cstring>
#include <exception>
#include <utility>

#include "legacy/legacy_io.h"
#include "legacy/legacy_reads.h"
#include "legacy/legacy_records.h"
#include "model/entity_list_view.h"
#include "support/file_io.h"
#include "support/numbers.h"
#include "support/program_values.h"
#include "support/strings.h"
#include "support/text_encoding.h"

namespace jw {

using namespace legacy;

template class legacy::LegacyFile<TJwkData>;

namespace {

// The text record keeps a 16-bit string offset: a string must start below it.
constexpr int64_t kMaxStringStart = 0xFFFF;

}  // namespace

JwString JwkPrepareString(const JwString& s) {
    JwString t = StrNoCtrl(s);
    static const JwString kTemp = u"^@BM%temp%";
    if (t.compare(0, kTemp.size(), kTemp) == 0) t = u"^@BM" + t.substr(kTemp.size());
    return t;
}

TJwkData::TJwkData() { DataInit(); }

TJwkData::~TJwkData() { DataFree(); }

void TJwkData::DataInit() {
    lineN = arcN = tenN = mojiN = 0;
    Enthd = TEntJwkHeader();
    EntLine.clear();
    EntArc.clear();
    EntTen.clear();
    EntMoji.clear();
    LastError.clear();
    EntMjtp.assign(12, TEntJwcMojiType());
    for (int k = 1; k <= 10; ++k) {
        const TJwDefMojiType& d = JwDefMojiType[k - 1];
        TEntJwcMojiType& m = EntMjtp[static_cast<size_t>(k)];
        m.penNo = static_cast<uint16_t>(RoundClamp(d.pen, 0, 0xFFFF));
        m.width = static_cast<uint16_t>(RoundClamp(d.width * 10, 0, 0xFFFF));
        m.height = static_cast<uint16_t>(RoundClamp(d.height * 10, 0, 0xFFFF));
        m.dist = static_cast<uint16_t>(RoundClamp(d.spacing * 10, 0, 0xFFFF));
    }
}

void TJwkData::DataFree() {
    DataInit();
    EntMjtp.clear();
}

void TJwkData::HeaderParse(const uint8_t* data, size_t size, size_t& used) {
    ByteCursor cur(data, size);
    uint8_t blk[kBlockSize];
    TEntJwkHeader& h = Enthd;

    ReadIdentBlock(cur, h);

    // Block 2; a short block is zero-filled, so it never picks up bytes of
    // block 1.
    if (cur.Read(blk, kBlockSize) == 0) Fail("the file ends in header block 2");
    h.para = BlockFields(blk, kBlockSize, 9);
    FieldsReading io(h.para);
    WalkJwkNumbers(io, h);
    h.para.clear();
    used = cur.Pos();
}

void TJwkData::BodyParse(const uint8_t* data, size_t size) {
    ByteCursor cur(data, size);
    const TEntJwkHeader& h = Enthd;
    // Coordinates as stored; the string offset of a text is the Word at bytes
    // 16-17 (bytes 18-19 play no part in reading).
    ReadLineRecords(cur, h.lineCount, std::nullopt, EntLine, lineN);
    ReadArcRecords(cur, h.arcCount, std::nullopt, EntArc, arcN);
    ReadTenRecords(cur, h.tenCount, std::nullopt, EntTen, tenN);
    ReadTextRecords(cur, h.mojiCount, std::nullopt, false, EntMoji, mojiN);
    ReadStringArea(cur, h.strSpace, 0, EntMoji, mojiN);
}

bool TJwkData::BuildBytes(std::vector<uint8_t>& out, std::vector<JwString>& prepared, int32_t& strSpace) {
    const size_t nLine = HeldCount(EntLine, lineN);
    const size_t nArc = HeldCount(EntArc, arcN);
    const size_t nTen = HeldCount(EntTen, tenN);
    const size_t nMoji = HeldCount(EntMoji, mojiN);

    // Strings and the size of the string area.
    prepared.clear();
    prepared.reserve(nMoji);
    std::vector<Bytes> strBytes(nMoji);
    int64_t space = 0;
    for (size_t i = 0; i < nMoji; ++i) {
        prepared.push_back(JwkPrepareString(EntMoji[i].s));
        strBytes[i] = AnsiBytes(prepared.back());
        if (space > kMaxStringStart) {
            LastError = "The texts do not fit the string area of a JWK figure (text " + std::to_string(i + 1) +
                        " would start beyond byte 65535)";
            return false;
        }
        space += static_cast<int64_t>(strBytes[i].size()) + 1;
    }
    strSpace = static_cast<int32_t>(space);

    out.clear();
    out.reserve(kHeaderSize + nLine * kJwcLineSize + nArc * kJwcArcSize + nTen * kJwcTenSize + nMoji * kJwcMojiSize +
                static_cast<size_t>(space));

    LegacyWriting io(out);
    WalkIdentBlock(io, Enthd);

    // Block 2: the numbers of entities held, origin, scales and the new size
    // of the string area.
    TEntJwkHeader numbers = Enthd;
    numbers.lineCount = static_cast<int32_t>(nLine);
    numbers.arcCount = static_cast<int32_t>(nArc);
    numbers.tenCount = static_cast<int32_t>(nTen);
    numbers.mojiCount = static_cast<int32_t>(nMoji);
    numbers.strSpace = strSpace;
    FieldsWriting fields;
    WalkJwkNumbers(fields, std::as_const(numbers));
    Bytes b2 = AnsiBytes(fields.text);
    b2.push_back(0);
    PutBytesField(out, b2, kBlockSize - 1, ' ');
    out.push_back('\n');

    for (size_t i = 0; i < nLine; ++i) WalkLine(io, EntLine[i]);
    for (size_t i = 0; i < nArc; ++i) WalkArc(io, EntArc[i]);
    for (size_t i = 0; i < nTen; ++i) WalkTen(io, EntTen[i]);
    for (size_t i = 0; i < nMoji; ++i) {
        WalkMoji(io, std::as_const(EntMoji[i]));
        io.stringAt += static_cast<int64_t>(strBytes[i].size()) + 1;
    }
    for (size_t i = 0; i < nMoji; ++i) {
        out.insert(out.end(), strBytes[i].begin(), strBytes[i].end());
        out.push_back(0);
    }
    return true;
}

bool TJwkData::FileOut(const JwString& fname) {
    try {
        LastError.clear();
        std::vector<uint8_t> bytes;
        std::vector<JwString> prepared;
        int32_t space = 0;
        if (!BuildBytes(bytes, prepared, space)) return false;
        {
            AtomicFileSink sink(fname);
            sink.Write(bytes.data(), bytes.size());
            sink.Commit();
        }
        Enthd.strSpace = space;
        for (size_t i = 0; i < prepared.size(); ++i) EntMoji[i].s = std::move(prepared[i]);
        return true;
    } catch (const std::exception& e) {
        LastError = e.what();
        return false;
    }
}

}  // namespace jw
