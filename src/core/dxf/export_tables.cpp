// The tables every export writes: the line types (standard, SXF and the
// drawing's own SXF-extended ones), the fixed layers and text styles, the
// point symbol blocks, and the layer usage counter that gives each Jw_cad
// layer its colour and line type.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "drawing/point_symbols.h"
#include "dxf/dxf_model.h"
#include "dxf/dxf_palette.h"
#include "dxf/jww_to_dxf.h"
#include "model/jw_data.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace jw {

// ---------------------------------------------------------------------------
// Line types, layer counter, image size

int32_t PenStyleToLtype(int32_t s) {
    // Pen styles map to line-type indices in four runs: 1-9 stay, 11-19 become 10-18, 32-45 become
    // 19-32 and 47-62 become 33-48; every other style (0, 10, 20-31, 46, negatives) gives 1.
    // Example: 12 gives 11, 47 gives 33.
    if (s >= 1 && s <= 9) return s;
    if (s >= 11 && s <= 19) return s - 1;
    if (s >= 32 && s <= 45) return s - 13;
    if (s >= 47 && s <= 62) return s - 14;
    return 1;
}

void TJwLayerCount::JWW_Init() {
    // One slot per group and layer pair at group*16 + layer; slot 0 means the pair has no record
    // yet. gnmaxr at -1 makes CaluMax skip no group until something sets it.
    cn = 256;
    slot_.fill(0);
    used_.clear();
    gn.fill(0);
    gnmax = -1;
    gnmaxr = -1;
}

const TJwLayerCount_Work& TJwLayerCount::w(int32_t i) const {
    static const TJwLayerCount_Work none;
    // Out-of-range and uncounted layers share one static empty record, so callers can read counts
    // without checking first.
    if (i < 0 || i >= cn) return none;
    const uint16_t s = slot_[static_cast<size_t>(i)];
    return s == 0 ? none : used_[s - 1u];
}

void TJwLayerCount::JWW_CountUp(int32_t lg, int32_t ly, uint32_t co, int32_t lt) {
    // Pairs outside 0-15 are ignored entirely, group tally included.
    if (lg < 0 || lg > 15 || ly < 0 || ly > 15) return;
    uint16_t& s = slot_[static_cast<size_t>(lg * 16 + ly)];
    if (s == 0) {
        used_.emplace_back();
        // Slots hold the 1-based position in used_, leaving 0 to mean unused; at most 256 records
        // are ever made.
        s = static_cast<uint16_t>(used_.size());
    }
    TJwLayerCount_Work& r = used_[s - 1u];
    const int32_t aci = RgbToAci(co);
    // Colour counts sit at the ACI index minus one; indices above coln are dropped.
    if (aci >= 1 && aci <= r.coln) ++r.col[static_cast<size_t>(aci - 1)];
    // A negative style skips the line-type count, yet the group tally below still rises; line
    // types at or beyond ltpn are not counted.
    if (lt >= 0) {
        const int32_t ltype = PenStyleToLtype(lt);
        if (ltype < r.ltpn) ++r.ltp[static_cast<size_t>(ltype)];
    }
    ++gn[static_cast<size_t>(lg)];
}

namespace {

// The largest of the first n counts and the first index holding it; 0 and -1
// when none is above 0.
template <size_t N>
void MostUsed(const std::array<int32_t, N>& counts, int32_t n, int32_t& max, int32_t& index) {
    // Strict > keeps the earliest index among equal counts.
    max = 0;
    index = -1;
    for (int32_t k = 0; k < n; ++k) {
        if (counts[static_cast<size_t>(k)] > max) {
            max = counts[static_cast<size_t>(k)];
            index = k;
        }
    }
}

}  // namespace

void TJwLayerCount::CaluMax() {
    for (TJwLayerCount_Work& r : used_) {
        // colman indexes col, so the ACI it stands for is colman + 1; ltpman is the
        // PenStyleToLtype index itself.
        MostUsed(r.col, r.coln, r.colmax, r.colman);
        MostUsed(r.ltp, r.ltpn, r.ltpmax, r.ltpman);
    }
    // best starts at -1, so a group is chosen even when all counts are 0: then the lowest group
    // other than gnmaxr wins, as ties keep the first.
    int32_t best = -1;
    gnmax = -1;
    for (int32_t g = 0; g < 16; ++g) {
        if (g == gnmaxr) continue;
        if (gn[static_cast<size_t>(g)] > best) {
            best = gn[static_cast<size_t>(g)];
            gnmax = g;
        }
    }
}

// ---------------------------------------------------------------------------
// Tables

namespace {

constexpr double kPi = std::numbers::pi;

void AddDxfLtype(TDXFmodel& m, const char16_t* name, const char16_t* desc, std::initializer_list<double> pat) {
    // The span views the brace list's elements, which live until AddLtype returns.
    m.AddLtype(name, desc, std::span<const double>(pat.begin(), pat.size()));
}

}  // namespace

void DxfAddStdLtypes(TDXFmodel& m) {
    // Patterns follow the DXF convention: positive values are dashes, negative ones gaps, 0 a dot;
    // an empty pattern is solid.
    AddDxfLtype(m, u"Continuous", u"Solid line", {});
    AddDxfLtype(m, u"DOT", u"Dot . . . . . . . . . . . . . . . . . . . . . . . .", {0, -6.35});
    AddDxfLtype(m, u"DASHED", u"Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _", {12.7, -6.35});
    AddDxfLtype(m, u"DASHED2", u"Dashed (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", {6.35, -3.175});
    AddDxfLtype(m, u"CENTER", u"Center ____ _ ____ _ ____ _ ____ _ ____ _ ____", {31.75, -6.35, 6.35, -6.35});
    AddDxfLtype(m, u"CENTER2", u"Center (.5x) ___ _ ___ _ ___ _ ___ _ ___ _ ___", {19.05, -3.175, 3.175, -3.175});
    AddDxfLtype(m, u"PHANTOM", u"Phantom ______  __  __  ______  __  __  ______",
                {31.75, -6.35, 6.35, -6.35, 6.35, -6.35});
    AddDxfLtype(m, u"PHANTOM2", u"Phantom (.5x) ___ _ _ ___ _ _ ___ _ _ ___ _ _",
                {15.875, -3.175, 3.175, -3.175, 3.175, -3.175});
    AddDxfLtype(m, u"DOT2", u"Dot (.5x) ...................................", {0, -3.175});
    static const char16_t* const rand[] = {u"RAND1", u"RAND2", u"RAND3", u"RAND4", u"RAND5"};
    static const char16_t* const randDesc[] = {u"ランダム線1", u"ランダム線2", u"ランダム線3", u"ランダム線4",
                                               u"ランダム線5"};
    // Each RANDk has the pattern k, -(k+1), k+2, -(k+3); RAND2 for example is 2, -3, 4, -5.
    for (int k = 1; k <= 5; ++k)
        AddDxfLtype(m, rand[k - 1], randDesc[k - 1], {double(k), -double(k + 1), double(k + 2), -double(k + 3)});
    AddDxfLtype(m, u"CENTERX2", u"Center (2x) ________  __  ________  __  _____", {63.5, -12.7, 12.7, -12.7});
    AddDxfLtype(m, u"PHANTOMX2", u"Phantom (2x) ____________    ____    ____   _",
                {63.5, -12.7, 12.7, -12.7, 12.7, -12.7});
    AddDxfLtype(m, u"DASHEDX2", u"Dashed (2x) ____  ____  ____  ____  ____  ___", {25.4, -12.7});
    AddDxfLtype(m, u"DASHEDX4", u"Dashed (4x) ________  ________  _______  ____", {50.8, -12.7});
}

void DxfAddSxfLtypes(TDXFmodel& m) {
    AddDxfLtype(m, u"SXF_破線", u"02 dashed -- -- -- -- -- --", {6, -1.5});
    AddDxfLtype(m, u"SXF_跳び破線", u"03 dashed_spaced --  --  --  --", {6, -6});
    AddDxfLtype(m, u"SXF_一点長鎖線", u"04 long_dashed_dotted ---- . ---- . ----", {12, -1.5, 0.25, -1.5});
    AddDxfLtype(m, u"SXF_二点長鎖線", u"05 long_dashed_double-dotted ---- . . ----",
                {12, -1.5, 0.25, -1.5, 0.25, -1.5});
    AddDxfLtype(m, u"SXF_三点長鎖線", u"06 long_dashed_triplicate-dotted ---- ... ----",
                {12, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5});
    AddDxfLtype(m, u"SXF_点線", u"07 dotted . . . . . . . . . . . .", {0.25, -1.5});
    AddDxfLtype(m, u"SXF_一点鎖線", u"08 chain ---- - --- - --- - ---", {12, -1.5, 3.5, -1.5});
    AddDxfLtype(m, u"SXF_二点鎖線", u"09 chain_double_dash ---- - - ---- - - ----", {12, -1.5, 3.5, -1.5, 3.5, -1.5});
    AddDxfLtype(m, u"SXF_一点短鎖線", u"10 dashed_dotted -- . -- . -- . --", {6, -1.5, 0.25, -1.5});
    AddDxfLtype(m, u"SXF_一点二短鎖線", u"11 double-dashed_dotted -- -- . -- --", {6, -1.5, 6, -1.5, 0.25, -1.5});
    AddDxfLtype(m, u"SXF_二点短鎖線", u"12 dashed_double_dotted -- . . -- . . --", {6, -1.5, 0.25, -1.5, 0.25, -1.5});
    AddDxfLtype(m, u"SXF_二点二短鎖線", u"13 double-dashed_double-dotted -- -- . . -- --",
                {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5});
    AddDxfLtype(m, u"SXF_三点短鎖線", u"14 dashed triplicate-dotted -- . . . -- . . . --",
                {6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5});
    AddDxfLtype(m, u"SXF_三点二短鎖線", u"15 double-dashed triplicate-dotted -- -- . . . -- --",
                {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5});
}

void DxfAddStdLayers(TDXFmodel& m) {
    m.AddLayer(u"0", 7, 1, 0, true, true);
    m.AddLayer(u"DEFPOINTS", 7, 1, 0, true, false);
    m.AddLayer(u"HOJO", 6, 9, 0, true, false);
    m.AddLayer(u"VP", 7, 1, 0, false, false);
}

void DxfAddStdStyles(TDXFmodel& m) {
    m.AddStyle(u"Standard", u"txt", u"extfont2.shx", 0, 1, 0, 2.5, false);
    m.AddStyle(u"Annotative", u"txt.shx", u"extfont2.shx", 0, 1, 0, 2.5, false);
}

// Block "_TRANS_TEN" of point transfer types 2-6 (radius r); members ByBlock
// on layer 0.
void DxfAddTenBlock(TDXFmodel& m) {
    // Only point types 2-6 get a block; tenidx is set only when the definition succeeds, so
    // otherwise it keeps its earlier value.
    if (m.tentyp < 2 || m.tentyp > 6) return;
    const int32_t b = m.AddBlockDef(u"_TRANS_TEN", -1);
    if (b < 0) return;
    m.tenidx = b;
    const double r = m.tenrad;
    switch (m.tentyp) {
        case 2:
            // Two concentric circles, radius r and r/2.
            m.AddBlockArc(b, 0, 0, -1, -1, -1, 0, 0, r, 1, 0, 0, 0);
            m.AddBlockArc(b, 0, 0, -1, -1, -1, 0, 0, r / 2, 1, 0, 0, 0);
            break;
        case 3:
            // A circle crossed by its horizontal and vertical diameters.
            m.AddBlockArc(b, 0, 0, -1, -1, -1, 0, 0, r, 1, 0, 0, 0);
            m.AddBlockLine(b, 0, 0, -1, -1, -1, -r, 0, r, 0);
            m.AddBlockLine(b, 0, 0, -1, -1, -1, 0, r, 0, -r);
            break;
        case 4:
            // A diamond outline through (r,0), (0,r), (-r,0) and (0,-r).
            m.AddBlockLine(b, 0, 0, -1, -1, -1, r, 0, 0, r);
            m.AddBlockLine(b, 0, 0, -1, -1, -1, 0, r, -r, 0);
            m.AddBlockLine(b, 0, 0, -1, -1, -1, -r, 0, 0, -r);
            m.AddBlockLine(b, 0, 0, -1, -1, -1, 0, -r, r, 0);
            break;
        case 5: m.AddBlockSolid4(b, 0, 0, -1, r, 0, 0, r, -r, 0, 0, -r); break;
        default:  // 6: a disc of four quarter solids through the 45-degree points
            // Quarter q is a solid from the centre through the circle points at a0, a0+45 degrees
            // and a0+90 degrees; for q=1 these are (0,r), (-0.707r,0.707r) and (-r,0).
            for (int q = 0; q < 4; ++q) {
                const double a0 = q * kPi / 2, a1 = a0 + kPi / 4, a2 = a0 + kPi / 2;
                m.AddBlockSolid4(b, 0, 0, -1, 0, 0, r * std::cos(a0), r * std::sin(a0), r * std::cos(a1),
                                 r * std::sin(a1), r * std::cos(a2), r * std::sin(a2));
            }
            break;
    }
}

void DxfAddTenMarkerBlocks(TDXFmodel& m) {
    for (const TJwPointSymbol& sym : JwPointSymbols()) {
        // Each symbol becomes a block under its own name, built from its parts in their listed
        // order.
        const int32_t b = m.AddBlockDef(JwString(sym.name), -1);
        for (const TJwSymbolPart& p : sym.parts) {
            // White parts get colour 255; the others use -1, as the members of _TRANS_TEN do.
            const int32_t co = p.white ? 255 : -1;
            switch (p.kind) {
                case TJwSymbolPart::Kind::Line:
                    m.AddBlockLine(b, 0, 0, -1, -1, -1, p.x[0], p.y[0], p.x[1], p.y[1]);
                    break;
                case TJwSymbolPart::Kind::Circle:
                    m.AddBlockArc(b, 0, 0, -1, -1, -1, p.x[0], p.y[0], p.r, 1, 0, 0, 0);
                    break;
                case TJwSymbolPart::Kind::Arc:
                    m.AddBlockArc(b, 0, 0, -1, -1, -1, p.x[0], p.y[0], p.r, 1, p.sa, p.da, 0);
                    break;
                case TJwSymbolPart::Kind::Fill:
                    // A fill of three points is a triangle; any other count uses the first four
                    // points.
                    if (p.n == 3)
                        m.AddBlockSolid3(b, 0, 0, co, p.x[0], p.y[0], p.x[1], p.y[1], p.x[2], p.y[2]);
                    else
                        m.AddBlockSolid4(b, 0, 0, co, p.x[0], p.y[0], p.x[1], p.y[1], p.x[2], p.y[2], p.x[3], p.y[3]);
                    break;
                case TJwSymbolPart::Kind::Disc: {
                    // A closed polyline of two half circles as wide as the radius.
                    const TDXF_PLinePoint v[] = {{p.x[0] - p.r / 2, p.y[0], kPi}, {p.x[0] + p.r / 2, p.y[0], kPi}};
                    m.AddBlockPLine(b, 0, 0, co, -1, -1, p.r, p.r, true, v);
                    break;
                }
            }
        }
    }
}

void DxfAddSxfExtLtypes(const TJwwData& jw, TDXFmodel& m) {
    // All sixteen extended types, 17-32, are written even when EntLtpS is shorter; a missing entry
    // keeps an empty name and a two-segment zero pattern.
    for (int32_t i = 17; i <= 32; ++i) {
        JwString name;
        int32_t segs = 2;
        std::array<double, 8> pat{};
        if (static_cast<size_t>(i) < jw.EntLtpS.size()) {
            const TEntJwwLineTypeExNo& t = jw.EntLtpS[static_cast<size_t>(i)];
            name = StrNoSpace(t.astrUDLTypeName);
            const int32_t n = t.anUDLTypeSegment;
            // Segment counts other than 2, 4, 6 or 8 fall back to 2.
            if (n == 2 || n == 4 || n == 6 || n == 8) segs = n;
            for (int32_t j = 0; j < segs; ++j) pat[static_cast<size_t>(j)] = t.aadUDLTypePitch[j];
        }
        for (int32_t j = 0; j < segs; ++j) {
            double v = std::fabs(pat[static_cast<size_t>(j)]);
            // The negated test also catches NaN, so every segment is at least 0.01 long; odd
            // positions then become gaps. Example: pitches 3, 1 give 3, -1, and 0, 0 give 0.01,
            // -0.01.
            if (!(v >= 0.01)) v = 0.01;
            pat[static_cast<size_t>(j)] = j % 2 == 1 ? -v : v;
        }
        const JwString num = IntStr(i);
        // Names are SXF_ plus the space-stripped name, or SXF_LType_ and the number when the name
        // is empty; entry 20 without a name becomes SXF_LType_20, described as "20 SXF-Extended".
        m.AddLtype(u"SXF_" + (name.empty() ? u"LType_" + num : name), num + u" SXF-Extended",
                   std::span<const double>(pat.data(), static_cast<size_t>(segs)));
    }
}

}  // namespace jw
