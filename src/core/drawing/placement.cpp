/*
 * Turns entity records of a drawing into placed geometry for export and rendering. Layer helpers
 * clamp group and layer numbers to 0-15 and look up their visibility tables. The shape builders
 * convert radians to normalised degrees and apply a TJwPlace (shift, scale, offset) to text lines.
 * Image texts are parsed into views of the caller's string and resolved either to a bound file in
 * a given folder or to a Windows path relative to the drawing.
 */
#include "drawing/placement.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "attributes/gra_attribute.h"
#include "model/jw_data.h"
#include "support/geometry.h"
#include "support/numbers.h"
#include "support/paths.h"
#include "support/strings.h"

namespace jw {

namespace {

constexpr double kPi = std::numbers::pi;

double Deg(double rad) { return rad * 180 / kPi; }

}  // namespace

// nGLayer is unsigned, so only values above 15 need the fallback to 0.
int32_t JwGroupOf(const TEntJwwAttr& a) {
    const uint16_t g = a.nGLayer;
    return g <= 15 ? g : 0;
}

int32_t JwLayerOf(const TEntJwwAttr& a) {
    const uint16_t l = a.nLayer;
    return l <= 15 ? l : 0;
}

// Entry index is 16 * g + l, so group 2, layer 5 reads entry 37. An entry beyond a table counts as
// shown; only a stored 0 hides.
bool JwLayerShown(const TJwwData& jw, int32_t g, int32_t l) {
    const size_t i = static_cast<size_t>(16 * g + l);
    const bool gShown = static_cast<size_t>(g) >= jw.EntLgrp.size() || jw.EntLgrp[static_cast<size_t>(g)].anGLay != 0;
    const bool lShown = i >= jw.EntLay.size() || jw.EntLay[i].aanLay != 0;
    return gShown && lShown;
}

double JwSafeScale(double s) { return (std::isfinite(s) && s > 0) ? s : 1.0; }

TJwArcShape JwArcShapeOf(double cx, double cy, double r, double h, double tilt, double start, double sweep,
                         bool whole) {
    TJwArcShape a;
    if (!std::isfinite(r) || !(std::fabs(r) > 1e-12) || !std::isfinite(cx) || !std::isfinite(cy)) return a;
    a.ok = true;
    a.cx = cx;
    a.cy = cy;
    a.r = std::fabs(r);
    if (!std::isfinite(h)) h = 1;
    // A flatness within 1e-12 of 1 is snapped to exactly 1.
    if (std::fabs(h - 1) <= 1e-12) h = 1;
    a.h = h;
    double sa = Deg(start), da = Deg(sweep);
    if (whole) {
        sa = 0;
        da = 0;
    }
    // A negative sweep is turned round from its end: start 90, sweep -90 becomes start 0, sweep
    // 90.
    if (da < 0) {
        sa += da;
        da = -da;
    }
    a.sa = JwNormDeg(sa);
    a.da = JwNormDeg(da);
    a.ka = JwNormDeg(Deg(tilt));
    return a;
}

TJwArcShape JwArcShapeOf(const TEntJwwEnko& e) {
    return JwArcShapeOf(e.start_x, e.start_y, e.dHankei, e.dHenpeiRitsu, e.radKatamukiKaku, e.radKaishiKaku,
                        e.radEnkoKaku, e.bZenEnFlg != 0);
}

TJwTextLine JwTextLineOf(const TEntJwwMoji& t, const TJwPlace& p, bool centreColumn) {
    TJwTextLine r;
    const double sx = t.start_x, sy = t.start_y, ex = t.end_x, ey = t.end_y;
    const uint32_t shu = t.nMojiShu;
    const uint16_t flg = t.att.sFlg;
    r.vertical = (flg & 0x20) != 0;
    r.slanted = (shu / 10000) % 2 == 1;
    // Style number from the low two decimal digits: nMojiShu 10003 is slanted (10000s digit odd)
    // with typ 8, and 9 once vertical adds 1.
    r.typ = static_cast<int32_t>(2 * (shu % 100) + 2);
    r.w = t.dSizeX * p.sc;
    r.h = t.dSizeY * p.sc;
    r.d = t.dKankaku * p.sc;
    r.a = JwNormDeg(Deg(std::atan2(ey - sy, ex - sx)));
    r.x1 = p.X(sx);
    r.y1 = p.Y(sy);
    r.x2 = p.X(ex);
    r.y2 = p.Y(ey);
    r.font = t.strFontName;
    if (r.vertical) {
        ++r.typ;
        std::swap(r.w, r.h);
        JwString at(1, u'@');
        at.append(JwFontWithoutAt(r.font));
        r.font = std::move(at);
        if (centreColumn) {
            // The shift runs across the line by half the exchanged height: at angle 0 with h 4, mx
            // is 0 and my is -2, so both ends move 2 down.
            const double rad = r.a * kPi / 180, mx = r.h / 2 * std::sin(rad), my = -r.h / 2 * std::cos(rad);
            r.x1 += mx, r.y1 += my, r.x2 += mx, r.y2 += my;
        }
    }
    r.fl = (r.vertical ? 1 : 0) | (r.slanted ? 2 : 0);
    return r;
}

// Each corner is kept only if it coincides with none kept so far; a solid whose fourth point
// repeats its third yields 3. Slots from n onwards are left untouched.
int JwSolidCorners(const TEntJwwSolid& s, double (&x)[4], double (&y)[4]) {
    const double cx[4] = {s.start_x, s.DPoint2_x, s.DPoint3_x, s.end_x};
    const double cy[4] = {s.start_y, s.DPoint2_y, s.DPoint3_y, s.end_y};
    int n = 0;
    for (int k = 0; k < 4; ++k) {
        bool seen = false;
        for (int j = 0; j < n; ++j) seen = seen || JwCoincide(cx[k], cy[k], x[j], y[j]);
        if (seen) continue;
        x[n] = cx[k];
        y[n] = cy[k];
        ++n;
    }
    return n;
}

// The lowest byte of c is passed to MakeArgb first and bits 16-23 third.
uint32_t JwOwnSolidArgb(uint32_t c) { return MakeArgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

TJwPointMark JwPointMarkOf(const TEntJwwTen& t, const TgraAttribute& ga) {
    TJwPointMark m;
    // A temporary point returns with every other field at its default.
    if (t.bKariten == 1) {
        m.temporary = true;
        return m;
    }
    const uint8_t style = t.att.nPenStyle;
    if (style == 100) {
        m.code = static_cast<int32_t>(t.nCode);
        m.rot = JwNormDeg(Deg(t.radKaitenKaku));
        m.scale = t.dBairitsu;
    }
    // Reached when the style is not 100 or the stored code is 0: pen radius 0.3 with width 2 gives
    // scale 1.3.
    if (m.code == 0) {
        const uint16_t width = t.att.nPenWidth;
        m.scale = ga.GetAttrColten(t.att.nPenColor) + 0.5 * width;
    }
    if (!std::isfinite(m.scale)) m.scale = 1;
    return m;
}

namespace {

bool JwIsBoundImageName(std::u16string_view file) {
    // The "%temp%" prefix is matched without regard to case.
    return file.size() >= 6 && StrLower(file.substr(0, 6)) == u"%temp%";
}

}  // namespace

bool JwIsImageText(std::u16string_view s) {
    return s.size() >= 4 && s.substr(0, 4) == u"^@BM" && s.find(u',') != std::u16string_view::npos;
}

// Values are counted from the first comma: "^@BMa.bmp,100,0,0,0,0,45" gives width 100 and rotation
// 45. file is a view into s, so s must outlive the result.
TJwImageText JwImageTextOf(std::u16string_view s) {
    TJwImageText r;
    const size_t comma = s.find(u',');
    if (s.size() < 4 || s.substr(0, 4) != u"^@BM" || comma == std::u16string_view::npos) return r;
    r.file = s.substr(4, comma - 4);
    r.bound = JwIsBoundImageName(r.file);
    size_t values = 0;
    double w = 0, rot = 0;
    for (size_t start = comma + 1;;) {
        const size_t next = s.find(u',', start);
        // For the last value next is npos, and substr with npos takes the rest of s.
        const std::u16string_view v = s.substr(start, next == std::u16string_view::npos ? next : next - start);
        if (values == 0) w = StrFloatDef0(v);
        if (values == 5) rot = StrFloatDef0(v);
        ++values;
        if (next == std::u16string_view::npos) break;
        start = next + 1;
    }
    // Written as !(w > 0), this also refuses a NaN width.
    if (!(w > 0) || !std::isfinite(w)) return r;
    r.ok = true;
    r.w = w;
    r.rot = std::isfinite(rot) ? rot : 0.0;
    return r;
}

JwString JwImagePath(std::u16string_view file, const JwString& bindFolder, const JwString& drawingFile) {
    if (JwIsBoundImageName(file)) {
        const std::u16string_view name = file.substr(6);
        // Refusing dot names and any separator or colon keeps the name a plain file directly
        // inside bindFolder, which is joined to it as is, with no separator added.
        if (name.empty() || name == u"." || name == u".." || name.find_first_of(u"\\/:") != std::u16string_view::npos ||
            bindFolder.empty())
            return JwString();
        return bindFolder + JwString(name);
    }
    if (StrIsBlank(file)) return JwString();
    const JwString folder = FileDir(drawingFile);
    return FromNativePath(ResolveWindowsPath(file, folder));
}

}  // namespace jw
