// The JWW to DXF conversion (TJwwData::FileOutDXF, dxf/jww_to_dxf.cpp) and
// the pieces of it that stand on their own: the DXF layer of an entity, the
// layer usage counter and the line-type mapping.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/placement.h"
#include "dxf/export_settings.h"

namespace jw {

using JwString = std::u16string;
class TJwwData;
class TDXFmodel;

// The conversion itself is declared with its settings (dxf/export_settings.h).

// ---- the tables every export writes (dxf/export_tables.cpp) ----
// The standard line types, the SXF line types and the drawing's own
// SXF-extended line types 17-32.
void DxfAddStdLtypes(TDXFmodel& m);
void DxfAddSxfLtypes(TDXFmodel& m);
void DxfAddSxfExtLtypes(const TJwwData& jw, TDXFmodel& m);
// The layers "0", "DEFPOINTS", "HOJO" and "VP" and the styles "Standard" and
// "Annotative".
void DxfAddStdLayers(TDXFmodel& m);
void DxfAddStdStyles(TDXFmodel& m);
// Block "_TRANS_TEN" of point transfer types 2-6 (radius m.tenrad); members
// ByBlock on layer 0.
void DxfAddTenBlock(TDXFmodel& m);
// The point symbol blocks "_TRANS_TMARKER1" ... "_TRANS_TMARKER11" and
// "_TRANS_TMARKER_1" ... "_TRANS_TMARKER_7": the symbols of
// drawing/point_symbols.h, centred on the origin, lengths in mm.
void DxfAddTenMarkerBlocks(TDXFmodel& m);

// The DXF layer index of an entity: 16 x group + layer + 4, or 2 (HOJO) for
// an auxiliary entity (JwIsAuxiliary).
inline int32_t DxfLayerIndex(const TEntJwwAttr& a) { return 16 * JwGroupOf(a) + JwLayerOf(a) + 4; }
inline int32_t DxfLayerFor(const TEntJwwAttr& a, bool ltypeCounts) {
    return JwIsAuxiliary(a, ltypeCounts) ? 2 : DxfLayerIndex(a);
}

// DXF line-type index of a Jw_cad line type: 1-9 the standard types, 11-19
// RAND1 ... DASHEDX4 (10-18), 32-45 the SXF types (19-32), 47-62 the extended
// SXF types (33-48); anything else 1 (Continuous).
int32_t PenStyleToLtype(int32_t nPenStyle);

// Tallies of one Jw_cad layer: col[k - 1] counts colour index k, ltp[i]
// counts DXF line type i; colman / ltpman are the entries of the first
// largest tally (-1 when nothing was counted).
struct TJwLayerCount_Work {
    static constexpr int32_t kColors = 265;
    static constexpr int32_t kLtypes = 49;
    int32_t coln = kColors;
    std::array<int32_t, kColors> col{};
    int32_t colmax = 0, colman = -1;
    int32_t ltpn = kLtypes;
    std::array<int32_t, kLtypes> ltp{};
    int32_t ltpmax = 0, ltpman = -1;
};

// How often each colour and line type is used per Jw_cad layer (entry 16 x
// group + layer), and the entity totals of the 16 layer groups.
class TJwLayerCount {
public:
    int32_t cn = 256;
    // The tallies of entry i (0 to cn - 1); all zero for an entry that
    // nothing was counted on. Only such entries take memory: a tally is a
    // kilobyte and a drawing uses few of its 256 layers.
    const TJwLayerCount_Work& w(int32_t i) const;
    std::array<int32_t, 16> gn{};
    int32_t gnmax = -1;   // group with the largest total (CaluMax)
    int32_t gnmaxr = -1;  // group left out of that choice

    TJwLayerCount() { JWW_Init(); }
    // Sizes and zeroes every tally; gnmax and gnmaxr := -1.
    void JWW_Init();
    // Counts colour RgbToAci(co) (an ARGB colour) and, when lt >= 0, line type
    // PenStyleToLtype(lt) on layer ly of group lg; nothing outside 0-15.
    void JWW_CountUp(int32_t lg, int32_t ly, uint32_t co, int32_t lt);
    void CaluMax();

private:
    std::array<uint16_t, 256> slot_{};      // 1 + index into used_, 0 for none
    std::vector<TJwLayerCount_Work> used_;  // the entries counted on
};

}  // namespace jw
