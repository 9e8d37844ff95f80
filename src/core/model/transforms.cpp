// The transforms of a whole drawing: MoveEntALL and ScaleEntALL.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "model/jw_data.h"

namespace jw {

namespace {

// Applies f to every counted entry of v.
template <class T, class F>
void ForEach(std::vector<T>& v, int32_t count, F&& f) {
    const std::size_t n = std::min(v.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < n; ++i) f(v[i]);
}

// Point fields of the packed records are read and written by value: the
// records have no alignment, so no reference to a field is ever taken.
#define ZS_MAP_XY(rec, xf, yf)   \
    do {                         \
        (rec).xf = fx((rec).xf); \
        (rec).yf = fy((rec).yf); \
    } while (0)

template <class FX, class FY>
void MapDrawing(TJwEntities& m, const FX& fx, const FY& fy) {
    ForEach(m.EntLine, m.EntLineN, [&](TEntJwwLine& e) {
        ZS_MAP_XY(e, start_x, start_y);
        ZS_MAP_XY(e, end_x, end_y);
    });
    ForEach(m.EntEnko, m.EntEnkoN, [&](TEntJwwEnko& e) { ZS_MAP_XY(e, start_x, start_y); });
    ForEach(m.EntTen, m.EntTenN, [&](TEntJwwTen& e) { ZS_MAP_XY(e, start_x, start_y); });
    ForEach(m.EntMoji, m.EntMojiN, [&](TEntJwwMoji& e) {
        ZS_MAP_XY(e, start_x, start_y);
        ZS_MAP_XY(e, end_x, end_y);
    });
    ForEach(m.EntSunpo, m.EntSunpoN, [&](TEntJwwSunpo& e) {
        ZS_MAP_XY(e.Sen, start_x, start_y);
        ZS_MAP_XY(e.Sen, end_x, end_y);
        ZS_MAP_XY(e.Moji, start_x, start_y);
        ZS_MAP_XY(e.Moji, end_x, end_y);
        if (e.bSxfMode != 0) {
            ZS_MAP_XY(e.Ho1, start_x, start_y);
            ZS_MAP_XY(e.Ho1, end_x, end_y);
            ZS_MAP_XY(e.Ho2, start_x, start_y);
            ZS_MAP_XY(e.Ho2, end_x, end_y);
            ZS_MAP_XY(e.Te1, start_x, start_y);
            ZS_MAP_XY(e.Te2, start_x, start_y);
            ZS_MAP_XY(e.Kt1, start_x, start_y);
            ZS_MAP_XY(e.Kt2, start_x, start_y);
        }
    });
    ForEach(m.EntSolid, m.EntSolidN, [&](TEntJwwSolid& e) {
        ZS_MAP_XY(e, start_x, start_y);
        // An arc-shaped solid (line type above 100) keeps its radius, angles
        // and mode in the other point fields.
        if (e.att.nPenStyle <= 100) {
            ZS_MAP_XY(e, end_x, end_y);
            ZS_MAP_XY(e, DPoint2_x, DPoint2_y);
            ZS_MAP_XY(e, DPoint3_x, DPoint3_y);
        }
    });
    ForEach(m.EntBlock, m.EntBlockN, [&](TEntJwwBlock& e) { ZS_MAP_XY(e, DPKijunTen_x, DPKijunTen_y); });
}

#undef ZS_MAP_XY

}  // namespace

// ---- whole-drawing transforms ----
// Only the drawing's own entities change; block definitions keep their
// coordinates and follow their inserts.

void TJwEntities::MoveEntALL(double dx, double dy) {
    MapDrawing(
        *this, [dx](double x) { return x + dx; }, [dy](double y) { return y + dy; });
}

void TJwEntities::ScaleEntALL(double cx, double cy, double sc) {
    MapDrawing(
        *this, [cx, sc](double x) { return cx + sc * (x - cx); }, [cy, sc](double y) { return cy + sc * (y - cy); });
    // Sizes that grow with the drawing.
    ForEach(EntEnko, EntEnkoN, [sc](TEntJwwEnko& e) { e.dHankei = e.dHankei * sc; });
    ForEach(EntTen, EntTenN, [sc](TEntJwwTen& e) { e.dBairitsu = e.dBairitsu * sc; });
    ForEach(EntSunpo, EntSunpoN, [sc](TEntJwwSunpo& e) {
        if (e.bSxfMode == 0) return;
        e.Te1.dBairitsu = e.Te1.dBairitsu * sc;
        e.Te2.dBairitsu = e.Te2.dBairitsu * sc;
        e.Kt1.dBairitsu = e.Kt1.dBairitsu * sc;
        e.Kt2.dBairitsu = e.Kt2.dBairitsu * sc;
    });
    ForEach(EntSolid, EntSolidN, [sc](TEntJwwSolid& e) {
        if (e.att.nPenStyle > 100) e.end_x = e.end_x * sc;  // radius of an arc-shaped solid
    });
    ForEach(EntBlock, EntBlockN, [sc](TEntJwwBlock& e) {
        e.dBairitsuX = e.dBairitsuX * sc;
        e.dBairitsuY = e.dBairitsuY * sc;
    });
}

}  // namespace jw
