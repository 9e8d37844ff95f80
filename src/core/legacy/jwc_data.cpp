// TJwcData: lifecycle and the JWC reader.
//
// The whole file is read into memory once and parsed from the buffer. Entity
// arrays are sized by what the header states, but never larger than the rest
// of the file can hold, so absurd counts cost no memory; the read then ends
// with "File I/O Error" at the first record the file cannot deliver.
#include "legacy/jwc_data.h"

#include "legacy/legacy_io.h"
#include "legacy/legacy_reads.h"
#include "legacy/legacy_records.h"
#include "model/file_formats.h"
#include "support/strings.h"
#include "support/text_encoding.h"

namespace jw {

using namespace legacy;

template class legacy::LegacyFile<TJwcData>;

namespace {

constexpr size_t kVtenN = 101;
constexpr size_t kMjtpFileN = 11;
constexpr size_t kGroupN = 16;
constexpr size_t kLayerN = 256;

// The drawing width: 0 stands for the usual 518.
struct DrawWidth {
    int32_t In(int32_t read) const { return read == 0 ? 518 : read; }
};

}  // namespace

TJwcData::TJwcData() { DataInit(); }

TJwcData::~TJwcData() { DataFree(); }

void TJwcData::DataInit() {
    lineN = arcN = mojiN = tenN = 0;
    Enthd = TEntJwcHeader();
    EntVten.clear();
    EntMjtp.clear();
    EntLgrp.clear();
    EntLay.clear();
    EntLine.clear();
    EntArc.clear();
    EntMoji.clear();
    EntTen.clear();
    LastError.clear();
}

void TJwcData::DataFree() { DataInit(); }

void TJwcData::HeaderParse(const uint8_t* data, size_t size, size_t& used) {
    ByteCursor cur(data, size);
    uint8_t blk[kBlockSize];
    TEntJwcHeader& h = Enthd;

    // Block 1: identification and the two comment lines.
    ReadIdentBlock(cur, h);
    h.scaleF = h.jwID.size() >= 23 && h.jwID[22] == u'f';

    // Block 2: counts, current settings, plotting, grid and drawing width.
    if (cur.Read(blk, kBlockSize) == 0) Fail("the file ends in header block 2");
    h.para = BlockFields(blk, kBlockSize, 32);
    {
        FieldsReading io(h.para);
        io.Ints(h.lineCount, h.arcCount, h.mojiCount, h.tenCount, h.vtenCount, h.curFno, h.curMfno, h.curMlcol,
                h.curMpcol);
        io.Single(h.wLayScale);
        io.Ints(h.wLayNo, h.psize, h.lcol, h.ltyp);
        io.Singles(h.plotOrgX, h.plotOrgY, h.lpitch1, h.lpitch2);
        io.Int(h.drawtime);
        for (int32_t& w : h.penWidth) io.Int(w);
        io.Singles(h.gridX, h.gridY, h.gridOrgX, h.gridOrgY, h.gridScale);
        io.Int(h.drawWidth, DrawWidth{});
        io.Int(h.flgPthin);
    }

    // Block 3: dimension and text settings, screen position.
    if (cur.Read(blk, kBlockSize) == 0) Fail("the file ends in header block 3");
    h.para = BlockFields(blk, kBlockSize, 28);
    {
        FieldsReading io(h.para);
        io.Singles(h.mvDist, h.mtDist, h.arLen, h.arAng);
        io.Ints(h.locMR, h.flgMconma, h.flgMzeros, h.typLside, h.mvUnit, h.mvKeta);
        io.Singles(h.sOfsetXL, h.sOfsetXM, h.sOfsetXR, h.sOfsetYD, h.sOfsetYM, h.sOfsetYT);
        io.Ints(h.s1len, h.sOrgXm, h.sOrgYm);
        io.Single(h.dlinDistB);
        for (float& d : h.dlinDist) io.Single(d);
        io.Singles(h.svScrnOX, h.svScrnOY, h.svScrnScl);
    }

    // Block 4: the string area's addresses, the sub-zooms, sun-shadow
    // settings.
    if (cur.Read(blk, kBlockSize) == 0) Fail("the file ends in header block 4");
    h.para = BlockFields(blk, kBlockSize, 22);
    {
        FieldsReading io(h.para);
        io.Address(h.sBufAdr1);
        io.Address(h.sBufAdr2);
        io.Singles(h.subZm0X, h.subZm0Y, h.subZm0S, h.subZm1X, h.subZm1Y, h.subZm1S, h.subZm2X, h.subZm2Y, h.subZm2S,
                   h.subZm3X, h.subZm3Y, h.subZm3S, h.subZm4X, h.subZm4Y, h.subZm4S);
        io.Singles(h.hiIdo, h.hiHi, h.hiTaka);
        io.Ints(h.flgHok, h.flg25Dm);
    }
    h.para.clear();

    int32_t width = PaperWidth(h.psize);
    if (width == 0) width = h.drawWidth;
    h.dataUnit = ToSingle(static_cast<double>(width) / h.drawWidth);

    used = cur.Pos();
}

void TJwcData::BodyParse(const uint8_t* data, size_t size) {
    ByteCursor cur(data, size);
    TEntJwcHeader& h = Enthd;
    const float du = h.dataUnit;

    EntVten.assign(kVtenN, TEntJwcVten());
    EntMjtp.assign(12, TEntJwcMojiType());
    EntLgrp.assign(kGroupN, TEntJwcLayerGroup());
    EntLay.assign(kLayerN, TEntJwcLayer());

    // Temporary points, text types, group scales and flags: a short file
    // leaves zeros here; the entity reads below report it.
    uint8_t buf[kLayerN * 4];
    cur.Read(buf, kVtenN * 4);
    for (size_t i = 0; i < kVtenN; ++i) EntVten[i].x = GetSingle(buf + 4 * i) * du;
    cur.Read(buf, kVtenN * 4);
    for (size_t i = 0; i < kVtenN; ++i) EntVten[i].y = GetSingle(buf + 4 * i) * du;
    cur.Read(buf, kVtenN);
    for (size_t i = 0; i < kVtenN; ++i) EntVten[i].lay = buf[i];

    uint16_t TEntJwcMojiType::*mjtp[] = {&TEntJwcMojiType::penNo, &TEntJwcMojiType::width, &TEntJwcMojiType::height,
                                         &TEntJwcMojiType::dist};
    for (auto field : mjtp) {
        cur.Read(buf, kMjtpFileN * 2);
        for (size_t i = 0; i < kMjtpFileN; ++i) EntMjtp[i].*field = GetWord(buf + 2 * i);
    }

    if (h.scaleF) {
        cur.Read(buf, kGroupN * 4);
        for (size_t i = 0; i < kGroupN; ++i) EntLgrp[i].scale = GetSingle(buf + 4 * i);
    } else {
        cur.Read(buf, kGroupN * 2);
        for (size_t i = 0; i < kGroupN; ++i) EntLgrp[i].scale = GetWord(buf + 2 * i);
    }
    cur.Read(buf, kGroupN);
    for (size_t i = 0; i < kGroupN; ++i) EntLgrp[i].srchF = buf[i];
    cur.Read(buf, kLayerN);
    for (size_t i = 0; i < kLayerN; ++i) EntLay[i].srchF = buf[i];
    cur.Read(buf, kGroupN);
    for (size_t i = 0; i < kGroupN; ++i) EntLgrp[i].dispF = buf[i];
    cur.Read(buf, kLayerN);
    for (size_t i = 0; i < kLayerN; ++i) EntLay[i].dispF = buf[i];
    cur.Read(buf, kGroupN);
    for (size_t i = 0; i < kGroupN; ++i) EntLgrp[i].w_lay = buf[i];

    // Lines, arcs and texts (the string address segment * 16 + offset), the
    // string area between the two addresses of header block 4, points.
    ReadLineRecords(cur, h.lineCount, du, EntLine, lineN);
    ReadArcRecords(cur, h.arcCount, du, EntArc, arcN);
    ReadTextRecords(cur, h.mojiCount, du, true, EntMoji, mojiN);
    ReadStringArea(cur, static_cast<int64_t>(h.sBufAdr2) - h.sBufAdr1, h.sBufAdr1, EntMoji, mojiN);
    ReadTenRecords(cur, h.tenCount, du, EntTen, tenN);

    // Names.
    uint8_t rec[16];
    for (size_t i = 0; i < kLayerN; ++i) {
        TakeRecord(cur, rec, 8, "layer names", static_cast<int32_t>(i), static_cast<int32_t>(kLayerN));
        EntLay[i].name = StrNoCtrl(AnsiBytesStr(rec, 8));
    }
    for (size_t i = 0; i < kGroupN; ++i) {
        TakeRecord(cur, rec, 16, "layer-group names", static_cast<int32_t>(i), static_cast<int32_t>(kGroupN));
        EntLgrp[i].name = StrNoCtrl(AnsiBytesStr(rec, 16));
    }
}

}  // namespace jw
