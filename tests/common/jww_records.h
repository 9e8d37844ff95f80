// Entity records of JWW/JWS drawings built field by field for tests, and
// their bytes as a file of a given version holds them (written out by hand
// here, so that reader and writer tests check the code against the layout
// and not against itself).
#pragma once

#include <cstdint>
#include <vector>

#include "common/jww_attr.h"
#include "model/jww_records.h"

namespace jw::test {

// ---- records ----

inline TEntJwwLine MakeLine(double x1, double y1, double x2, double y2, const TEntJwwAttr& a) {
    return TEntJwwLine{.att = a, .start_x = x1, .start_y = y1, .end_x = x2, .end_y = y2};
}

// A point without code (scale 1), or with code, rotation and scale.
inline TEntJwwTen MakePoint(double x, double y, const TEntJwwAttr& a, uint32_t kariten = 0, uint32_t code = 0,
                            double rot = 0, double scale = 1) {
    return TEntJwwTen{.att = a,
                      .start_x = x,
                      .start_y = y,
                      .bKariten = kariten,
                      .nCode = code,
                      .radKaitenKaku = rot,
                      .dBairitsu = scale};
}

inline TEntJwwBlock MakeInsert(uint32_t number, double x, double y, const TEntJwwAttr& a, double sx = 1, double sy = 1,
                               double rot = 0) {
    return TEntJwwBlock{.att = a,
                        .DPKijunTen_x = x,
                        .DPKijunTen_y = y,
                        .dBairitsuX = sx,
                        .dBairitsuY = sy,
                        .radKaitenKaku = rot,
                        .nNumber = number};
}

// ---- bytes, little-endian ----

template <class... T>
void AppendValues(std::vector<uint8_t>& out, T... v) {
    const auto one = [&out](const auto& x) {
        const auto* p = reinterpret_cast<const uint8_t*>(&x);
        out.insert(out.end(), p, p + sizeof x);
    };
    (one(v), ...);
}

// The attribute: 15 bytes from version 351 on, before that 13 (no width).
inline void AppendAttr(std::vector<uint8_t>& out, int ver, const TEntJwwAttr& a) {
    AppendValues(out, a.lGroup, a.nPenStyle, a.nPenColor);
    if (ver >= 351) AppendValues(out, a.nPenWidth);
    AppendValues(out, a.nLayer, a.nGLayer, a.sFlg);
}

inline void AppendLine(std::vector<uint8_t>& out, int ver, const TEntJwwLine& l) {
    AppendAttr(out, ver, l.att);
    AppendValues(out, l.start_x, l.start_y, l.end_x, l.end_y);
}

inline void AppendArc(std::vector<uint8_t>& out, int ver, const TEntJwwEnko& e) {
    AppendAttr(out, ver, e.att);
    AppendValues(out, e.start_x, e.start_y, e.dHankei, e.radKaishiKaku, e.radEnkoKaku, e.radKatamukiKaku,
                 e.dHenpeiRitsu, e.bZenEnFlg);
}

// A point; code, rotation and scale follow for line type 100 only.
inline void AppendPoint(std::vector<uint8_t>& out, int ver, const TEntJwwTen& t) {
    AppendAttr(out, ver, t.att);
    AppendValues(out, t.start_x, t.start_y, t.bKariten);
    if (t.att.nPenStyle == 100) AppendValues(out, t.nCode, t.radKaitenKaku, t.dBairitsu);
}

// A text's fixed part (its strings follow it).
inline void AppendTextFixed(std::vector<uint8_t>& out, int ver, const TEntJwwMojiFixed& m) {
    AppendAttr(out, ver, m.att);
    AppendValues(out, m.start_x, m.start_y, m.end_x, m.end_y, m.nMojiShu, m.dSizeX, m.dSizeY, m.dKankaku, m.degKakudo);
}

// A solid; the fill colour follows for colour 10 only.
inline void AppendSolid(std::vector<uint8_t>& out, int ver, const TEntJwwSolid& s) {
    AppendAttr(out, ver, s.att);
    AppendValues(out, s.start_x, s.start_y, s.end_x, s.end_y, s.DPoint2_x, s.DPoint2_y, s.DPoint3_x, s.DPoint3_y);
    if (s.att.nPenColor == 10) AppendValues(out, s.Color);
}

inline void AppendInsert(std::vector<uint8_t>& out, int ver, const TEntJwwBlock& b) {
    AppendAttr(out, ver, b.att);
    AppendValues(out, b.DPKijunTen_x, b.DPKijunTen_y, b.dBairitsuX, b.dBairitsuY, b.radKaitenKaku, b.nNumber);
}

}  // namespace jw::test
