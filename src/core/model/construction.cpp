// Construction operations: building a drawing (or a figure) in memory entity
// by entity, creating block definitions and filling them (the transforms of
// the whole drawing are in transforms.cpp).
//
// Every operation turns plain parameters into the records of jww_records.h,
// repairs out-of-range layers, colours, line types, codes and scales, and
// keeps the order lists and counts consistent. None of them throws: a failed
// allocation or an invalid index answers false and leaves no half-built entry.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "model/appending.h"
#include "model/block_names.h"
#include "model/jw_data.h"
#include "support/program_values.h"

namespace jw {

using namespace appending;

namespace {

// Turns plain drawing parameters into entity records and appends them either to the drawing or to
// one block definition. The file-local builders (BuildLine, BuildArc, BuildTen, BuildMoji,
// BuildSunpo, BuildSolid, BuildBlock and their variants) produce one finished record each. Each
// public Add method passes such a builder as a lambda to AddToDrawing, to AppendToDefinition or,
// for nested inserts, to AppendToDef. Text and dimension builders read the text type table EntMoj.
// AddEntPre grows every drawing list to its count plus kDrawingStep, and AddEntPost trims the
// lists back to their counts and calls MakeBlockTree. AddBlkDef creates a numbered definition, and
// AddBlkDefPost trims a single definition.
constexpr double kPi = std::numbers::pi;
// Parameters give angles in degrees, while records store radians, except the text angle degKakudo.
// For example, 90 * kDegToRad = pi/2.
constexpr double kDegToRad = kPi / 180.0;
// Any scale below this threshold counts as unset and becomes 1.0. ScaleOrOne compares the signed
// value. BuildBlock compares the absolute value.
constexpr double kMinScale = 1e-10;

// ---- attribute parameters ----

int32_t ClampLayer(int32_t v) { return (v >= 0 && v <= 15) ? v : 0; }

// Any colour outside 1-10 and 101-356 falls back to the default pen colour. For example, 0, 11,
// 100 and 400 are all replaced.
int32_t ValidColor(int32_t co) { return ((co >= 1 && co <= 10) || (co >= 101 && co <= 356)) ? co : JwDefaultPenColor; }

// Three pen style ranges are accepted: 1-9, 11-19 and 31-62. For example, 0, 10, 20 and 63 become
// JwDefaultPenStyle.
int32_t ValidStyle(int32_t tp) {
    return ((tp >= 1 && tp <= 9) || (tp >= 11 && tp <= 19) || (tp >= 31 && tp <= 62)) ? tp : JwDefaultPenStyle;
}

// co and tp are stored as given: callers validate them first.
TEntJwwAttr MakeAttr(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd) {
    // Any layer or group layer outside 0-15 is stored as 0. Width and group are stored as given.
    // sFlg starts at 0, and every caller then overwrites it from its own flag table.
    TEntJwwAttr a;
    a.lGroup = static_cast<uint32_t>(cn);
    a.nPenStyle = static_cast<uint8_t>(tp);
    a.nPenColor = static_cast<uint16_t>(co);
    a.nPenWidth = static_cast<uint16_t>(wd);
    a.nLayer = static_cast<uint16_t>(ClampLayer(ly));
    a.nGLayer = static_cast<uint16_t>(ClampLayer(lg));
    a.sFlg = 0;
    return a;
}

// ---- flag tables: parameter bit -> sFlg bits ----

struct FlagBit {
    // The bit tested in the caller's fl parameter.
    int32_t in;
    // The sFlg bits OR-ed in when the in bit is set.
    uint16_t out;
};

// Each table entry whose in bit is set in fl adds its out bits. Bits of fl that have no entry are
// dropped. For example, fl 0x05 with kLineFlags gives 0x20 | 0x800 = 0x820.
template <std::size_t N>
uint16_t MapFlags(int32_t fl, const FlagBit (&table)[N]) {
    uint16_t f = 0;
    for (const FlagBit& b : table) {
        if (fl & b.in) f = static_cast<uint16_t>(f | b.out);
    }
    return f;
}

// Used only for plain lines. Each of the five parameter bits 0x01-0x10 maps to one sFlg bit.
constexpr FlagBit kLineFlags[] = {{0x01, 0x20}, {0x02, 0x2000}, {0x04, 0x800}, {0x08, 0x8000}, {0x10, 0x1000}};
// Bit 0x08 of arcs and points is not a flag (full circle, temporary point).
constexpr FlagBit kArcFlags[] = {{0x01, 0x20}, {0x02, 0x40}, {0x04, 0x10}, {0x10, 0x80}};
// Shared by solids, block inserts (BuildBlock) and block definitions (AddBlkDef). Parameter bit
// 0x10 has no entry here.
constexpr FlagBit kSolidFlags[] = {{0x01, 0x20}, {0x02, 0x2000}, {0x04, 0x800}, {0x08, 0x1000}};
// Parameter bit 0x01 has no entry and is dropped. Bit 0x02 sets two sFlg bits at once. Bit 0x04
// also marks vertical text for AnchorCorners.
constexpr FlagBit kTextFlags[] = {{0x02, 0x4010},  {0x04, 0x20},    {0x08, 0x40},  {0x10, 0x80},
                                  {0x20, 0x100},   {0x40, 0x200},   {0x80, 0x400}, {0x100, 0x1000},
                                  {0x200, 0x8000}, {0x400, 0x2000}, {0x800, 0x800}};
// Parts of a dimension: its line and extension lines, its text, its points.
constexpr uint16_t kDimLineBase = 0x2000;
// Matches kLineFlags without bit 0x02. That bit's output, 0x2000, is already set on every
// dimension line through kDimLineBase.
constexpr FlagBit kDimLineFlags[] = {{0x01, 0x20}, {0x04, 0x800}, {0x08, 0x8000}, {0x10, 0x1000}};
// Equals the output of text bit 0x02, so every dimension text carries it whatever fl2 says.
constexpr uint16_t kDimTextBase = 0x4010;
// Matches kTextFlags without bit 0x02, because that bit's output is already in kDimTextBase.
constexpr FlagBit kDimTextFlags[] = {{0x04, 0x20},  {0x08, 0x40},    {0x10, 0x80},    {0x20, 0x100},   {0x40, 0x200},
                                     {0x80, 0x400}, {0x100, 0x1000}, {0x200, 0x8000}, {0x400, 0x2000}, {0x800, 0x800}};
// Equals the output of arc/point bit 0x02. kDimPointFlags below is kArcFlags without that bit.
constexpr uint16_t kDimPointBase = 0x40;
constexpr FlagBit kDimPointFlags[] = {{0x01, 0x20}, {0x04, 0x10}, {0x10, 0x80}};

constexpr int32_t kFlagFull = 0x08;        // arc: full circle; point: temporary point
constexpr int32_t kFlagVertical = 0x04;    // text: vertical
constexpr int32_t kFlagBlockStyle = 0x10;  // block insert: bit 0x40 of the line type

// Zero and every negative value also become 1.0. BuildBlock differs: it keeps negative scales.
double ScaleOrOne(double s) { return s < kMinScale ? 1.0 : s; }

// Direction of (dx, dy) in [0, 2pi); 0 for the zero vector.
double Direction(double dx, double dy) {
    // atan2 of a signed zero vector can return pi or -pi. The early return makes every zero vector
    // give 0.
    if (dx == 0.0 && dy == 0.0) return 0.0;
    double a = std::atan2(dy, dx);
    // atan2 returns a value in (-pi, pi]; negative results are moved up by a full turn. For
    // example, (0, -1) gives -pi/2, which becomes 3pi/2.
    if (a < 0.0) a += 2.0 * kPi;
    // Adding 2pi to a tiny negative angle can round to exactly 2pi. Folding that result to 0 keeps
    // the range half-open.
    if (a >= 2.0 * kPi) a = 0.0;
    return a;
}

// ---- record builders ----

TEntJwwLine BuildLine(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl, double px1,
                      double py1, double px2, double py2) {
    TEntJwwLine e;
    // Colour and style are repaired before MakeAttr. The sFlg it leaves at 0 is then replaced by
    // the line flag map.
    e.att = MakeAttr(cn, lg, ly, ValidColor(co), ValidStyle(tp), wd);
    e.att.sFlg = MapFlags(fl, kLineFlags);
    e.start_x = px1;
    e.start_y = py1;
    e.end_x = px2;
    e.end_y = py2;
    return e;
}

// pr and ph are stored unchanged. The three angles arrive in degrees. The tilt is converted in
// every case, but start and sweep are converted only for a partial arc.
TEntJwwEnko BuildArc(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl, double px,
                     double py, double pr, double ph, double psa, double pda, double pka) {
    TEntJwwEnko e;
    e.att = MakeAttr(cn, lg, ly, ValidColor(co), ValidStyle(tp), wd);
    e.att.sFlg = MapFlags(fl, kArcFlags);
    e.start_x = px;
    e.start_y = py;
    e.dHankei = pr;
    e.dHenpeiRitsu = ph;
    e.radKatamukiKaku = pka * kDegToRad;
    // Bit 0x08 has no entry in kArcFlags and acts only here. It discards the given start and sweep
    // angles and stores a whole turn with the full-circle flag set.
    if (fl & kFlagFull) {
        e.radKaishiKaku = 0.0;
        e.radEnkoKaku = 2.0 * kPi;
        e.bZenEnFlg = 1;
    } else {
        // For example, psa 90 and pda 180 are stored as 1.5708 and 3.1416 radians.
        e.radKaishiKaku = psa * kDegToRad;
        e.radEnkoKaku = pda * kDegToRad;
        e.bZenEnFlg = 0;
    }
    return e;
}

// Point code: 0 for a temporary point or a code outside lo..hi.
int32_t PointCode(int32_t code, int32_t fl, int32_t lo, int32_t hi) {
    // With BuildTen's range -7..11, code -3 is kept and code 12 becomes 0. Any code becomes 0 when
    // bit 0x08 is set.
    if ((fl & kFlagFull) || code < lo || code > hi) return 0;
    return code;
}

TEntJwwTen BuildTen(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl, double px,
                    double py, double pa, double pb) {
    // For points, tp carries the point code, not a line type. It is checked against -7..11.
    const int32_t code = PointCode(tp, fl, -7, 11);
    TEntJwwTen e;
    // A non-zero code is stored with pen style 100, and code 0 with pen style 1. The code itself
    // goes to nCode.
    e.att = MakeAttr(cn, lg, ly, ValidColor(co), code != 0 ? 100 : 1, wd);
    e.att.sFlg = MapFlags(fl, kArcFlags);
    e.start_x = px;
    e.start_y = py;
    // The same bit 0x08 that zeroed the code sets the temporary flag.
    e.bKariten = (fl & kFlagFull) ? 1 : 0;
    // A negative code keeps its bit pattern in the unsigned field. For example, -1 is stored as
    // 0xFFFFFFFF.
    e.nCode = static_cast<uint32_t>(code);
    e.radKaitenKaku = pa * kDegToRad;
    // The rotation is converted to radians. A scale below kMinScale, including 0 or any negative
    // scale, becomes 1.
    e.dBairitsu = ScaleOrOne(pb);
    return e;
}

// Text type: ms mod 10000 in 1-10 takes width, height, spacing and colour
// from that text type; otherwise ms is rounded down to whole 10000s. A text
// type missing from the table (a model without settings) keeps the given
// values.
void ApplyTextType(const std::vector<TEntJwwMojiType>& types, int32_t& co, int32_t& ms, double& pw, double& ph,
                   double& pd) {
    // For example, ms 20003 gives r = 3, so types[2] supplies the sizes and colour and ms stays
    // 20003. ms 20015 gives r = 15, so ms becomes 20000.
    const int32_t r = ms % 10000;
    if (r >= 1 && r <= 10) {
        // r - 1 indexes the table. This check skips a type beyond the table's size, leaving the
        // caller's values and ms unchanged.
        if (static_cast<std::size_t>(r) <= types.size()) {
            const TEntJwwMojiType& t = types[static_cast<std::size_t>(r - 1)];
            pw = t.adMojiX;
            ph = t.adMojiY;
            pd = t.adMojiD;
            co = t.anMojiCol;
        }
    } else {
        // Integer division drops the remainder, so 34567 becomes 30000.
        ms = (ms / 10000) * 10000;
    }
}

// Used both as the stored text pen style and as the anchor code. Anything outside 1-9 becomes 1,
// so AnchorCorners always sees 1-9.
int32_t TextStyle(int32_t tp) { return (tp >= 1 && tp <= 9) ? tp : 1; }

TEntJwwMoji BuildMoji(const std::vector<TEntJwwMojiType>& types, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                      int32_t tp, int32_t wd, int32_t fl, int32_t ms, double px1, double py1, double px2, double py2,
                      double pw, double ph, double pd, double pa, const JwString& pf, const JwString& ps) {
    // The text type is applied before MakeAttr, so a colour taken from the type is validated just
    // like a given one.
    ApplyTextType(types, co, ms, pw, ph, pd);
    TEntJwwMoji e;
    e.att = MakeAttr(cn, lg, ly, ValidColor(co), TextStyle(tp), wd);
    e.att.sFlg = MapFlags(fl, kTextFlags);
    e.start_x = px1;
    e.start_y = py1;
    e.end_x = px2;
    e.end_y = py2;
    // After ApplyTextType, ms keeps a remainder only when that remainder is in 1-10.
    e.nMojiShu = static_cast<uint32_t>(ms);
    e.dSizeX = pw;
    e.dSizeY = ph;
    e.dKankaku = pd;
    // Unlike the other builders, the text angle is stored in degrees, unconverted.
    e.degKakudo = pa;
    e.strFontName = pf;
    e.str = ps;
    return e;
}

// The box's base corner (x1, y1) and the far end (x2, y2) of its baseline, len away along the text
// direction. It is not the opposite corner.
struct Corners {
    double x1, y1, x2, y2;
};

// Printable ASCII and the halfwidth katakana block U+FF61-U+FF9F count as half width. Every other
// non-control code unit counts as full width.
bool IsHalfWidth(char16_t c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F); }

// Text box corners of a text placed by its anchor point. The anchor code
// (1-9, as on a numeric keypad turned upside down: 1 bottom left ... 9 top
// right) places (px, py) on the box; sizes are those after the text type.
Corners AnchorCorners(int32_t anchor, bool vertical, std::u16string_view s, double pw, double ph, double pd, double px,
                      double py, double pa) {
    double len = 0.0;
    double height = 0.0;
    if (vertical) {
        const double n = static_cast<double>(s.size());
        // Vertical text counts every code unit, control characters included. For example, 3
        // characters with ph 5 and pd 1 give 3*5 + 2*1 = 17. The box height across the column is
        // pw.
        len = s.empty() ? 0.0 : n * ph + (n - 1.0) * pd;
        height = pw;
    } else {
        // Control characters take no room and are no neighbours.
        bool first = true;
        bool prevHalf = false;
        for (char16_t c : s) {
            if (c < 0x20) continue;
            const bool half = IsHalfWidth(c);
            // The gap after a half-width character is half of pd. For example, with pw 4 and pd 1,
            // "A" followed by a full-width character gives 2 + 0.5 + 4 = 6.5.
            if (!first) len += prevHalf ? pd / 2.0 : pd;
            len += half ? pw / 2.0 : pw;
            first = false;
            prevHalf = half;
        }
        height = ph;
    }
    // For example, anchor 5 gives col 1, row 1, so the box is shifted back by half its length and
    // half its height. Anchor 9 shifts it by the full length and height.
    const int32_t col = (anchor - 1) % 3;
    const int32_t row = (anchor - 1) / 3;
    const double dx = col == 0 ? 0.0 : (col == 1 ? -len / 2.0 : -len);
    const double dy = row == 0 ? 0.0 : (row == 1 ? -height / 2.0 : -height);
    const double a = pa * kDegToRad;
    const double c = std::cos(a);
    const double sn = std::sin(a);
    Corners k;
    // The anchor offset is rotated by pa before it is added, so the anchor stays on the rotated
    // box. For example, anchor 3, len 10, pa 0 and px 0 give x1 = -10 and x2 = 0.
    k.x1 = px + dx * c - dy * sn;
    k.y1 = py + dx * sn + dy * c;
    k.x2 = k.x1 + len * c;
    k.y2 = k.y1 + len * sn;
    return k;
}

TEntJwwMoji BuildMojiAnchored(const std::vector<TEntJwwMojiType>& types, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                              int32_t tp, int32_t wd, int32_t fl, int32_t ms, double px, double py, double pw,
                              double ph, double pd, double pa, const JwString& pf, const JwString& ps) {
    // The style is normalised first so that the anchor code and the stored pen style agree.
    tp = TextStyle(tp);
    // The type is applied here only to size the box. Copies keep co and ms as given, so BuildMoji
    // applies the type itself. pw, ph and pd are changed in place, and BuildMoji overwrites them
    // with the same type values.
    int32_t typeColor = co;
    int32_t typeMs = ms;
    ApplyTextType(types, typeColor, typeMs, pw, ph, pd);
    // Parameter bit 0x04 selects vertical text for the box size.
    const Corners k = AnchorCorners(tp, (fl & kFlagVertical) != 0, ps, pw, ph, pd, px, py, pa);
    return BuildMoji(types, cn, lg, ly, co, tp, wd, fl, ms, k.x1, k.y1, k.x2, k.y2, pw, ph, pd, pa, pf, ps);
}

// Dimension without SXF parts (bSxfMode 0): the line, the text, and the six
// parts derived from the dimension's attribute as for a file before 4.20.
TEntJwwSunpo BuildSunpo(const std::vector<TEntJwwMojiType>& types, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                        int32_t tp, int32_t wd, int32_t fl, int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2,
                        int32_t ms, double px1, double py1, double px2, double py2, double px3, double py3, double px4,
                        double py4, double pw, double ph, double pd, double pa, const JwString& pf,
                        const JwString& ps) {
    // Value-initialisation zeroes every field that the lines below do not set.
    TEntJwwSunpo e{};
    e.att = MakeAttr(cn, lg, ly, ValidColor(co), ValidStyle(tp), wd);
    // The dimension's own attribute takes no bits from fl, only kDimLineBase.
    e.att.sFlg = kDimLineBase;

    e.Sen = TEntJwwLine{};
    // The measured line shares the dimension's group, layers, colour, style and width. Its flags
    // come from fl.
    e.Sen.att = e.att;
    e.Sen.att.sFlg = static_cast<uint16_t>(kDimLineBase | MapFlags(fl, kDimLineFlags));
    e.Sen.start_x = px1;
    e.Sen.start_y = py1;
    e.Sen.end_x = px2;
    e.Sen.end_y = py2;

    // The text uses its own colour, style and width (co2, tp2, wd2) and no flags. Its sFlg is then
    // replaced by the dimension text base plus the fl2 map.
    e.Moji = BuildMoji(types, cn, lg, ly, co2, tp2, wd2, 0, ms, px3, py3, px4, py4, pw, ph, pd, pa, pf, ps);
    e.Moji.att.sFlg = static_cast<uint16_t>(kDimTextBase | MapFlags(fl2, kDimTextFlags));

    e.bSxfMode = 0;
    // The extension lines and points start with zero geometry and the dimension's attribute, and
    // the points get pen style 0. ApplySxf fills only the parts whose ex is non-zero.
    e.Ho1 = TEntJwwLine{};
    e.Ho1.att = e.att;
    e.Ho2 = e.Ho1;
    e.Te1 = TEntJwwTen{};
    e.Te1.att = e.att;
    e.Te1.att.nPenStyle = 0;
    e.Te2 = e.Te1;
    e.Kt1 = e.Te1;
    e.Kt2 = e.Te1;
    return e;
}

TEntJwwSunpo BuildSunpoAnchored(const std::vector<TEntJwwMojiType>& types, int32_t cn, int32_t lg, int32_t ly,
                                int32_t co, int32_t tp, int32_t wd, int32_t fl, int32_t co2, int32_t tp2, int32_t wd2,
                                int32_t fl2, int32_t ms, double px1, double py1, double px2, double py2, double px,
                                double py, double pw, double ph, double pd, double pa, const JwString& pf,
                                const JwString& ps) {
    // The anchor code comes from the text style tp2, and vertical text comes from bit 0x04 of fl2.
    const int32_t anchor = TextStyle(tp2);
    int32_t typeColor = co2;
    int32_t typeMs = ms;
    // Local copies are used because BuildSunpo must receive the original pw, ph and pd. BuildMoji
    // inside it applies the text type again.
    double w = pw, h = ph, sp = pd;
    ApplyTextType(types, typeColor, typeMs, w, h, sp);
    const Corners k = AnchorCorners(anchor, (fl2 & kFlagVertical) != 0, ps, w, h, sp, px, py, pa);
    // The anchored corners become the text's two points (px3, py3) and (px4, py4).
    return BuildSunpo(types, cn, lg, ly, co, tp, wd, fl, co2, tp2, wd2, fl2, ms, px1, py1, px2, py2, k.x1, k.y1, k.x2,
                      k.y2, pw, ph, pd, pa, pf, ps);
}

void FillSxfLine(TEntJwwLine& h, int32_t ex, int32_t co, int32_t tp, int32_t wd, int32_t fl, double x1, double y1,
                 double x2, double y2) {
    // With ex 0, the part stays as BuildSunpo made it. Otherwise its colour, style, width, flags
    // and ends are overwritten, while its group and layers remain the dimension's.
    if (ex == 0) return;
    h.att.nPenColor = static_cast<uint16_t>(ValidColor(co));
    h.att.nPenStyle = static_cast<uint8_t>(ValidStyle(tp));
    h.att.nPenWidth = static_cast<uint16_t>(wd);
    h.att.sFlg = static_cast<uint16_t>(kDimLineBase | MapFlags(fl, kDimLineFlags));
    h.start_x = x1;
    h.start_y = y1;
    h.end_x = x2;
    h.end_y = y2;
}

void FillSxfPoint(TEntJwwTen& t, int32_t ex, int32_t co, int32_t code, int32_t wd, int32_t fl, double pb, double x,
                  double y, double angle, bool temporary) {
    // With ex 0, the point stays as BuildSunpo made it. As in BuildTen, a non-zero code selects
    // pen style 100, and angle is expected in radians.
    if (ex == 0) return;
    t.att.nPenColor = static_cast<uint16_t>(ValidColor(co));
    t.att.nPenStyle = static_cast<uint8_t>(code != 0 ? 100 : 1);
    t.att.nPenWidth = static_cast<uint16_t>(wd);
    t.att.sFlg = static_cast<uint16_t>(kDimPointBase | MapFlags(fl, kDimPointFlags));
    t.start_x = x;
    t.start_y = y;
    t.bKariten = temporary ? 1 : 0;
    t.nCode = static_cast<uint32_t>(code);
    t.radKaitenKaku = angle;
    t.dBairitsu = ScaleOrOne(pb);
}

using SxfLine = TJwEntities::SxfLine;
using SxfTen = TJwEntities::SxfTen;
using SxfKt = TJwEntities::SxfKt;
using SxfLineDist = TJwEntities::SxfLineDist;

// Adds the SXF parts to a dimension built by BuildSunpo; its Sen holds the
// measured line (px1, py1)-(px2, py2).
void ApplySxf(TEntJwwSunpo& e, const SxfLine& ho1, const SxfLine& ho2, const SxfTen& te1, const SxfTen& te2,
              const SxfKt& kt1, const SxfKt& kt2) {
    // The measured line's ends are where the end marks are placed, and they fix the direction
    // those marks point in.
    const double x1 = e.Sen.start_x, y1 = e.Sen.start_y, x2 = e.Sen.end_x, y2 = e.Sen.end_y;
    const bool any = ho1.ex || ho2.ex || te1.ex || te2.ex || kt1.ex || kt2.ex;
    // If every ex is 0, the dimension keeps bSxfMode 0 and its parts are left as BuildSunpo made
    // them.
    e.bSxfMode = any ? 1 : 0;
    auto line = [](TEntJwwLine& l, const SxfLine& h) {
        FillSxfLine(l, h.ex, h.co, h.tp, h.wd, h.fl, h.x1, h.y1, h.x2, h.y2);
    };
    auto end = [](TEntJwwTen& t, const SxfTen& m, double x, double y, double a) {
        // End-mark codes use BuildTen's range -7..11. Bit 0x08 of the part's fl zeroes the code
        // and marks the point temporary.
        FillSxfPoint(t, m.ex, m.co, PointCode(m.tp, m.fl, -7, 11), m.wd, m.fl, m.pb, x, y, a, (m.fl & kFlagFull) != 0);
    };
    auto base = [](TEntJwwTen& t, const SxfKt& k) {
        // Base-point codes must lie in -7..0, so any positive code becomes 0. Base points are
        // always stored temporary, at their own position with angle 0.
        FillSxfPoint(t, k.ex, k.co, PointCode(k.tp, k.fl, -7, 0), k.wd, k.fl, k.pb, k.px, k.py, 0.0, true);
    };
    line(e.Ho1, ho1);
    line(e.Ho2, ho2);
    // The end marks point along the dimension line: outwards with ex 1,
    // inwards with any other non-zero ex.
    end(e.Te1, te1, x1, y1, te1.ex == 1 ? Direction(x1 - x2, y1 - y2) : Direction(x2 - x1, y2 - y1));
    end(e.Te2, te2, x2, y2, te2.ex == 1 ? Direction(x2 - x1, y2 - y1) : Direction(x1 - x2, y1 - y2));
    base(e.Kt1, kt1);
    base(e.Kt2, kt2);
}

// Extension line from the measured point k towards the dimension line end p:
// it starts d1 away from k and ends d2 beyond p.
SxfLine ExtensionLine(const SxfLineDist& h, double kx, double ky, double px, double py, double d1, double d2) {
    // For example, with k = (0,0), p = (0,10), d1 2 and d2 3, the line runs from (0,2) to (0,13).
    // If k equals p, Direction gives 0 and the line runs along +x.
    const double dx = px - kx, dy = py - ky;
    const double dist = std::hypot(dx, dy);
    const double a = Direction(dx, dy);
    const double ux = std::cos(a), uy = std::sin(a);
    // Attributes and ex are copied from h. The computed ends fill x1, y1, x2, y2 as FillSxfLine
    // reads them.
    return SxfLine{
        h.ex, h.co, h.tp, h.wd, h.fl, kx + d1 * ux, ky + d1 * uy, kx + (dist + d2) * ux, ky + (dist + d2) * uy};
}

TEntJwwSolid BuildSolid(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl, int32_t fc,
                        double px1, double py1, double px2, double py2, double px3, double py3, double px4,
                        double py4) {
    // A fill colour outside 0..0xFFFFFF becomes 0. It is stored only when the colour is 10; every
    // other colour stores Color 0.
    if (fc < 0 || fc > 0xFFFFFF) fc = 0;
    co = ValidColor(co);
    // Line types above 100 mark arc-shaped solids and are kept; a value that
    // does not fit the one-byte field is validated like any other.
    if (tp <= 100 || tp > 255) tp = ValidStyle(tp);
    // For example, tp 105 is kept, while tp 100 and tp 300 both become JwDefaultPenStyle.
    TEntJwwSolid e;
    e.att = MakeAttr(cn, lg, ly, co, tp, wd);
    e.att.sFlg = MapFlags(fl, kSolidFlags);
    e.start_x = px1;
    e.start_y = py1;
    e.end_x = px2;
    e.end_y = py2;
    // For arc-shaped solids, these two fields and the mode field hold tilt, start angle, sweep and
    // mode rather than points.
    e.DPoint2_x = px3;
    e.DPoint2_y = py3;
    e.DPoint3_x = px4;
    e.DPoint3_y = py4;
    e.Color = co == 10 ? static_cast<uint32_t>(fc) : 0;
    return e;
}

// Arc-shaped solid: centre, radius, flatness, tilt, start angle, sweep and a
// mode in the fields of the four points.
TEntJwwSolid BuildArcSolid(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t style, int32_t wd, int32_t fl,
                           int32_t fc, double px, double py, double pr, double ph, double pka, double sa, double da,
                           double mode) {
    // The centre goes to start, the radius to end_x and the flatness to end_y. Tilt, start and
    // sweep go, in radians, to DPoint2_x, DPoint2_y and DPoint3_x, and the mode goes to DPoint3_y.
    // Styles 101-255 pass BuildSolid unchanged.
    return BuildSolid(cn, lg, ly, co, style, wd, fl, fc, px, py, pr, ph, pka * kDegToRad, sa * kDegToRad,
                      da * kDegToRad, mode);
}

TEntJwwSolid BuildSolidC(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl, int32_t fc,
                         double px, double py, double pr, double ph, double pka, double psa, double pda) {
    // tp 1, 2 and 3 select modes 0, 5 and -1 and keep the given angles. Any other tp gives mode
    // 100 with a full 0-360 sweep. The style is always 101.
    double mode = 100.0;
    switch (tp) {
        case 1: mode = 0.0; break;
        case 2: mode = 5.0; break;
        case 3: mode = -1.0; break;
        default:
            psa = 0.0;
            pda = 360.0;
            break;
    }
    return BuildArcSolid(cn, lg, ly, co, 101, wd, fl, fc, px, py, pr, ph, pka, psa, pda, mode);
}

TEntJwwSolid BuildSolidD(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl, int32_t fc,
                         double px, double py, double pr, double pri, double ph, double pka, double psa, double pda) {
    // tp 2 selects style 106, and any other value selects 105. The inner radius pri travels in the
    // mode field.
    return BuildArcSolid(cn, lg, ly, co, tp == 2 ? 106 : 105, wd, fl, fc, px, py, pr, ph, pka, psa, pda, pri);
}

TEntJwwBlock BuildBlock(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl, int32_t bn,
                        double px, double py, double pbx, double pby, double pa) {
    // The style is validated before 0x40 is OR-ed in. For example, tp 5 with fl 0x10 stores 0x45.
    int32_t style = ValidStyle(tp);
    if (fl & kFlagBlockStyle) style |= 0x40;
    TEntJwwBlock e;
    e.att = MakeAttr(cn, lg, ly, ValidColor(co), style, wd);
    e.att.sFlg = MapFlags(fl, kSolidFlags);
    e.DPKijunTen_x = px;
    e.DPKijunTen_y = py;
    // Negative scales are kept. Only magnitudes below kMinScale, including 0, become 1.
    e.dBairitsuX = std::fabs(pbx) < kMinScale ? 1.0 : pbx;
    e.dBairitsuY = std::fabs(pby) < kMinScale ? 1.0 : pby;
    e.radKaitenKaku = pa * kDegToRad;
    // The callers check bn with ValidDefIndex before it is stored here.
    e.nNumber = static_cast<uint32_t>(bn);
    return e;
}

}  // namespace

// ---- reserve and finish ----

bool TJwEntities::AddEntPre() {
    // Allocation failures from resize are std::exception subclasses. They are caught and reported
    // as false.
    try {
        auto spare = [](auto& v, int32_t count) {
            // Each list becomes its count plus kDrawingStep entries, with a negative count treated
            // as 0. resize also shrinks a list that is longer than that.
            v.resize(static_cast<std::size_t>(std::max(count, 0)) + static_cast<std::size_t>(kDrawingStep));
        };
        spare(EntNo, Hd().n1);
        spare(EntLine, EntLineN);
        spare(EntEnko, EntEnkoN);
        spare(EntTen, EntTenN);
        spare(EntMoji, EntMojiN);
        spare(EntSunpo, EntSunpoN);
        spare(EntSolid, EntSolidN);
        spare(EntBlock, EntBlockN);
        // Definitions get their room when members are appended (in blocks of
        // 500): reserving 500 entries of every kind for every definition up
        // front would cost about 400 KB per definition.
        const int32_t defN = std::min<int32_t>(EntBlockDefN, static_cast<int32_t>(EntBlockDef.size()));
        for (int32_t i = 0; i < defN; ++i) {
            TEntJwwBlockDef& d = EntBlockDef[static_cast<std::size_t>(i)];
            AtLeast(d.mNo, d.N);
            AtLeast(d.mLine, d.mLineN);
            AtLeast(d.mEnko, d.mEnkoN);
            AtLeast(d.mTen, d.mTenN);
            AtLeast(d.mMoji, d.mMojiN);
            AtLeast(d.mSunpo, d.mSunpoN);
            AtLeast(d.mSolid, d.mSolidN);
            AtLeast(d.mBlock, d.mBlockN);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Two separate try blocks let MakeBlockTree run even when trimming failed. The result is false if
// either step threw.
bool TJwEntities::AddEntPost() {
    bool ok = true;
    try {
        Trim(EntNo, Hd().n1);
        Trim(EntLine, EntLineN);
        Trim(EntEnko, EntEnkoN);
        Trim(EntTen, EntTenN);
        Trim(EntMoji, EntMojiN);
        Trim(EntSunpo, EntSunpoN);
        Trim(EntSolid, EntSolidN);
        Trim(EntBlock, EntBlockN);
        Trim(EntBlockDef, EntBlockDefN);
        // Runs after EntBlockDef has been trimmed to EntBlockDefN, so only the definitions that
        // are kept get trimmed.
        for (TEntJwwBlockDef& d : EntBlockDef) TrimDef(d);
    } catch (const std::exception&) {
        ok = false;
    }
    try {
        MakeBlockTree();
    } catch (const std::exception&) {
        ok = false;
    }
    return ok;
}

bool TJwEntities::AddBlkDefPost(int32_t bdn) {
    // The index is checked before the vector is touched, so an invalid bdn returns false without
    // any change.
    if (!ValidDefIndex(*this, bdn)) return false;
    return NoThrow([&] {
        TrimDef(EntBlockDef[static_cast<std::size_t>(bdn)]);
        return true;
    });
}

// ---- drawing appends ----

bool TJwEntities::AddEntLine(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                             double px1, double py1, double px2, double py2) {
    // The record is built inside the lambda handed to AddToDrawing, together with the entity kind,
    // its list and its count. The lambda captures the parameters by reference.
    return AddToDrawing(*this, kEntLine, EntLine, EntLineN,
                        [&] { return BuildLine(cn, lg, ly, co, tp, wd, fl, px1, py1, px2, py2); });
}

bool TJwEntities::AddEntArc(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                            double px, double py, double pr, double ph, double psa, double pda, double pka) {
    return AddToDrawing(*this, kEntEnko, EntEnko, EntEnkoN,
                        [&] { return BuildArc(cn, lg, ly, co, tp, wd, fl, px, py, pr, ph, psa, pda, pka); });
}

bool TJwEntities::AddEntTen(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                            double px, double py, double pa, double pb) {
    return AddToDrawing(*this, kEntTen, EntTen, EntTenN,
                        [&] { return BuildTen(cn, lg, ly, co, tp, wd, fl, px, py, pa, pb); });
}

// The text's two baseline points are given directly. EntMoj supplies the text types.
bool TJwEntities::AddEntMoji(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                             int32_t ms, double px1, double py1, double px2, double py2, double pw, double ph,
                             double pd, double pa, const JwString& pf, const JwString& ps) {
    return AddToDrawing(*this, kEntMoji, EntMoji, EntMojiN, [&] {
        return BuildMoji(EntMoj, cn, lg, ly, co, tp, wd, fl, ms, px1, py1, px2, py2, pw, ph, pd, pa, pf, ps);
    });
}

// This overload places the text by an anchor point, with tp as the anchor code 1-9. The baseline
// points are computed from the string and the sizes.
bool TJwEntities::AddEntMoji(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                             int32_t ms, double px, double py, double pw, double ph, double pd, double pa,
                             const JwString& pf, const JwString& ps) {
    return AddToDrawing(*this, kEntMoji, EntMoji, EntMojiN, [&] {
        return BuildMojiAnchored(EntMoj, cn, lg, ly, co, tp, wd, fl, ms, px, py, pw, ph, pd, pa, pf, ps);
    });
}

// The measured line and both text points are given directly. The SXF parts stay empty and bSxfMode
// is 0.
bool TJwEntities::AddEntSunpo(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                              int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px1, double py1,
                              double px2, double py2, double px3, double py3, double px4, double py4, double pw,
                              double ph, double pd, double pa, const JwString& pf, const JwString& ps) {
    return AddToDrawing(*this, kEntSunpo, EntSunpo, EntSunpoN, [&] {
        return BuildSunpo(EntMoj, cn, lg, ly, co, tp, wd, fl, co2, tp2, wd2, fl2, ms, px1, py1, px2, py2, px3, py3, px4,
                          py4, pw, ph, pd, pa, pf, ps);
    });
}

// The text is placed by the anchor (px, py), with tp2 as the anchor code and fl2 bit 0x04 for
// vertical text.
bool TJwEntities::AddEntSunpo(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                              int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px1, double py1,
                              double px2, double py2, double px, double py, double pw, double ph, double pd, double pa,
                              const JwString& pf, const JwString& ps) {
    return AddToDrawing(*this, kEntSunpo, EntSunpo, EntSunpoN, [&] {
        return BuildSunpoAnchored(EntMoj, cn, lg, ly, co, tp, wd, fl, co2, tp2, wd2, fl2, ms, px1, py1, px2, py2, px,
                                  py, pw, ph, pd, pa, pf, ps);
    });
}

// The SXF parts are given explicitly. ApplySxf sets bSxfMode from their ex values.
bool TJwEntities::AddEntSunpo(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                              int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px1, double py1,
                              double px2, double py2, double px3, double py3, double px4, double py4, double pw,
                              double ph, double pd, double pa, const JwString& pf, const JwString& ps,
                              const SxfLine& ho1, const SxfLine& ho2, const SxfTen& te1, const SxfTen& te2,
                              const SxfKt& kt1, const SxfKt& kt2) {
    return AddToDrawing(*this, kEntSunpo, EntSunpo, EntSunpoN, [&] {
        TEntJwwSunpo e = BuildSunpo(EntMoj, cn, lg, ly, co, tp, wd, fl, co2, tp2, wd2, fl2, ms, px1, py1, px2, py2, px3,
                                    py3, px4, py4, pw, ph, pd, pa, pf, ps);
        ApplySxf(e, ho1, ho2, te1, te2, kt1, kt2);
        return e;
    });
}

// Anchored text combined with explicitly given SXF parts.
bool TJwEntities::AddEntSunpo(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                              int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px1, double py1,
                              double px2, double py2, double px, double py, double pw, double ph, double pd, double pa,
                              const JwString& pf, const JwString& ps, const SxfLine& ho1, const SxfLine& ho2,
                              const SxfTen& te1, const SxfTen& te2, const SxfKt& kt1, const SxfKt& kt2) {
    return AddToDrawing(*this, kEntSunpo, EntSunpo, EntSunpoN, [&] {
        TEntJwwSunpo e = BuildSunpoAnchored(EntMoj, cn, lg, ly, co, tp, wd, fl, co2, tp2, wd2, fl2, ms, px1, py1, px2,
                                            py2, px, py, pw, ph, pd, pa, pf, ps);
        ApplySxf(e, ho1, ho2, te1, te2, kt1, kt2);
        return e;
    });
}

// The extension lines are computed: from base point kt1 towards (px1, py1), and from kt2 towards
// (px2, py2). Both use the same offset d1 and overshoot d2, while ho1 and ho2 supply only ex and
// attributes.
bool TJwEntities::AddEntSunpo(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                              int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px1, double py1,
                              double px2, double py2, double px, double py, double pw, double ph, double pd, double pa,
                              const JwString& pf, const JwString& ps, double d1, double d2, const SxfLineDist& ho1,
                              const SxfLineDist& ho2, const SxfTen& te1, const SxfTen& te2, const SxfKt& kt1,
                              const SxfKt& kt2) {
    return AddToDrawing(*this, kEntSunpo, EntSunpo, EntSunpoN, [&] {
        TEntJwwSunpo e = BuildSunpoAnchored(EntMoj, cn, lg, ly, co, tp, wd, fl, co2, tp2, wd2, fl2, ms, px1, py1, px2,
                                            py2, px, py, pw, ph, pd, pa, pf, ps);
        ApplySxf(e, ExtensionLine(ho1, kt1.px, kt1.py, px1, py1, d1, d2),
                 ExtensionLine(ho2, kt2.px, kt2.py, px2, py2, d1, d2), te1, te2, kt1, kt2);
        return e;
    });
}

// A solid given by four corner points.
bool TJwEntities::AddEntSolid(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                              int32_t fc, double px1, double py1, double px2, double py2, double px3, double py3,
                              double px4, double py4) {
    return AddToDrawing(*this, kEntSolid, EntSolid, EntSolidN, [&] {
        return BuildSolid(cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px3, py3, px4, py4);
    });
}

// With two points, point 2 is repeated as points 3 and 4.
bool TJwEntities::AddEntSolid(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                              int32_t fc, double px1, double py1, double px2, double py2) {
    return AddEntSolid(cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px2, py2, px2, py2);
}

// With three points, point 1 is repeated as point 4.
bool TJwEntities::AddEntSolid(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                              int32_t fc, double px1, double py1, double px2, double py2, double px3, double py3) {
    return AddEntSolid(cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px3, py3, px1, py1);
}

// An arc solid with style 111, a full 0-360 sweep and mode 100.
bool TJwEntities::AddEntSolidA(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd, int32_t fl, int32_t fc,
                               double px, double py, double pr, double ph, double pka) {
    return AddToDrawing(*this, kEntSolid, EntSolid, EntSolidN, [&] {
        return BuildArcSolid(cn, lg, ly, co, 111, wd, fl, fc, px, py, pr, ph, pka, 0.0, 360.0, 100.0);
    });
}

// The same style, 111, but with the given start and sweep angles and mode 0.
bool TJwEntities::AddEntSolidA(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd, int32_t fl, int32_t fc,
                               double px, double py, double pr, double ph, double pka, double psa, double pda) {
    return AddToDrawing(*this, kEntSolid, EntSolid, EntSolidN, [&] {
        return BuildArcSolid(cn, lg, ly, co, 111, wd, fl, fc, px, py, pr, ph, pka, psa, pda, 0.0);
    });
}

bool TJwEntities::AddEntSolidC(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                               int32_t fc, double px, double py, double pr, double ph, double pka, double psa,
                               double pda) {
    return AddToDrawing(*this, kEntSolid, EntSolid, EntSolidN,
                        [&] { return BuildSolidC(cn, lg, ly, co, tp, wd, fl, fc, px, py, pr, ph, pka, psa, pda); });
}

bool TJwEntities::AddEntSolidD(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                               int32_t fc, double px, double py, double pr, double pri, double ph, double pka,
                               double psa, double pda) {
    return AddToDrawing(*this, kEntSolid, EntSolid, EntSolidN, [&] {
        return BuildSolidD(cn, lg, ly, co, tp, wd, fl, fc, px, py, pr, pri, ph, pka, psa, pda);
    });
}

// The inserted definition index bn is checked first. An invalid index returns false and nothing is
// built.
bool TJwEntities::AddEntBlock(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                              int32_t bn, double px, double py, double pbx, double pby, double pa) {
    if (!ValidDefIndex(*this, bn)) return false;
    return AddToDrawing(*this, kEntBlock, EntBlock, EntBlockN,
                        [&] { return BuildBlock(cn, lg, ly, co, tp, wd, fl, bn, px, py, pbx, pby, pa); });
}

// ---- block definitions ----

bool TJwEntities::AddBlkDef(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                            int32_t bf, const JwString& ps) {
    // A count of INT32_MAX is rejected because newN = count + 1 would overflow. A negative count
    // is rejected as well.
    if (EntBlockDefN < 0 || EntBlockDefN == INT32_MAX) return false;
    return NoThrow([&] {
        // Any bf outside 1-4 becomes 4.
        if (bf < 1 || bf > 4) bf = 4;
        JwString name = ps;
        // A name with no suffix found by BlkNameSuffixPos gets the marker plus the digit of bf.
        // For example, bf 2 appends the character '2'.
        if (BlkNameSuffixPos(name) == std::u16string_view::npos) {
            name += u"@@SfigorgFlag@@";
            name += static_cast<char16_t>(u'0' + bf);
        }
        name = GetBlkName(name);

        // Next number: one above the largest in use; should that overflow,
        // the smallest free number, so that numbers stay unique.
        const int32_t defN = std::min<int32_t>(EntBlockDefN, static_cast<int32_t>(EntBlockDef.size()));
        // With no definitions, numbering starts at 0.
        uint32_t number = 0;
        if (defN > 0) {
            uint32_t largest = 0;
            for (int32_t i = 0; i < defN; ++i) {
                const uint32_t n = EntBlockDef[i].nNumber;
                if (n > largest) largest = n;
            }
            // For example, numbers {3, 7} give 8.
            if (largest < UINT32_MAX) {
                number = largest + 1;
            } else {
                // This branch runs only when UINT32_MAX is in use. The sorted numbers are scanned
                // upward from 0, so {0, 1, 3, UINT32_MAX} gives 2. A duplicate smaller than the
                // current candidate changes nothing.
                std::vector<uint32_t> used;
                used.reserve(static_cast<std::size_t>(defN));
                for (int32_t i = 0; i < defN; ++i) {
                    const uint32_t n = EntBlockDef[i].nNumber;
                    used.push_back(n);
                }
                std::sort(used.begin(), used.end());
                for (uint32_t u : used) {
                    if (u == number)
                        ++number;
                    else if (u > number)
                        break;
                }
            }
        }

        TEntJwwBlockDef d;
        // The definition's own attribute is built like a block insert's: validated colour and
        // style, with flags from kSolidFlags.
        d.att = MakeAttr(cn, lg, ly, ValidColor(co), ValidStyle(tp), wd);
        d.att.sFlg = MapFlags(fl, kSolidFlags);
        d.nNumber = number;
        d.bRefferd = 0;
        d.dtime = 0;
        d.strName = std::move(name);
        d.ref_flag = false;
        d.ref_no = -1;

        const int32_t newN = EntBlockDefN + 1;
        // The vector grows only when it is too short. Otherwise the existing entry at index
        // EntBlockDefN is overwritten.
        if (static_cast<std::size_t>(newN) > EntBlockDef.size()) {
            try {
                EntBlockDef.resize(static_cast<std::size_t>(newN));
            } catch (const std::exception&) {
                // If the vector cannot grow, the count and the header stay unchanged.
                return false;
            }
        }
        EntBlockDef[static_cast<std::size_t>(newN - 1)] = std::move(d);
        // The count and Hd().n2 rise only after the record is in place.
        EntBlockDefN = newN;
        Hd().n2 = Hd().n2 + 1;
        return true;
    });
}

// ---- definition appends ----

bool TJwEntities::AddBlkLine(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                             int32_t fl, double px1, double py1, double px2, double py2) {
    // Definition appends name the member list and count of definition bdn through member pointers.
    // The record is again built inside the lambda.
    return AppendToDefinition(*this, bdn, kEntLine, &TEntJwwBlockDef::mLine, &TEntJwwBlockDef::mLineN,
                              [&] { return BuildLine(cn, lg, ly, co, tp, wd, fl, px1, py1, px2, py2); });
}

bool TJwEntities::AddBlkArc(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                            int32_t fl, double px, double py, double pr, double ph, double psa, double pda,
                            double pka) {
    return AppendToDefinition(*this, bdn, kEntEnko, &TEntJwwBlockDef::mEnko, &TEntJwwBlockDef::mEnkoN,
                              [&] { return BuildArc(cn, lg, ly, co, tp, wd, fl, px, py, pr, ph, psa, pda, pka); });
}

bool TJwEntities::AddBlkTen(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                            int32_t fl, double px, double py, double pa, double pb) {
    return AppendToDefinition(*this, bdn, kEntTen, &TEntJwwBlockDef::mTen, &TEntJwwBlockDef::mTenN,
                              [&] { return BuildTen(cn, lg, ly, co, tp, wd, fl, px, py, pa, pb); });
}

// The text's two baseline points are given directly.
bool TJwEntities::AddBlkMoji(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                             int32_t fl, int32_t ms, double px1, double py1, double px2, double py2, double pw,
                             double ph, double pd, double pa, const JwString& pf, const JwString& ps) {
    return AppendToDefinition(*this, bdn, kEntMoji, &TEntJwwBlockDef::mMoji, &TEntJwwBlockDef::mMojiN, [&] {
        return BuildMoji(EntMoj, cn, lg, ly, co, tp, wd, fl, ms, px1, py1, px2, py2, pw, ph, pd, pa, pf, ps);
    });
}

// This overload places the text by an anchor point, with tp as the anchor code.
bool TJwEntities::AddBlkMoji(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                             int32_t fl, int32_t ms, double px, double py, double pw, double ph, double pd, double pa,
                             const JwString& pf, const JwString& ps) {
    return AppendToDefinition(*this, bdn, kEntMoji, &TEntJwwBlockDef::mMoji, &TEntJwwBlockDef::mMojiN, [&] {
        return BuildMojiAnchored(EntMoj, cn, lg, ly, co, tp, wd, fl, ms, px, py, pw, ph, pd, pa, pf, ps);
    });
}

// A dimension inside a definition, with the text's points given and no SXF parts.
bool TJwEntities::AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                              int32_t fl, int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px1,
                              double py1, double px2, double py2, double px3, double py3, double px4, double py4,
                              double pw, double ph, double pd, double pa, const JwString& pf, const JwString& ps) {
    return AppendToDefinition(*this, bdn, kEntSunpo, &TEntJwwBlockDef::mSunpo, &TEntJwwBlockDef::mSunpoN, [&] {
        return BuildSunpo(EntMoj, cn, lg, ly, co, tp, wd, fl, co2, tp2, wd2, fl2, ms, px1, py1, px2, py2, px3, py3, px4,
                          py4, pw, ph, pd, pa, pf, ps);
    });
}

// The dimension text is placed by the anchor (px, py), with tp2 as the anchor code.
bool TJwEntities::AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                              int32_t fl, int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px1,
                              double py1, double px2, double py2, double px, double py, double pw, double ph, double pd,
                              double pa, const JwString& pf, const JwString& ps) {
    return AppendToDefinition(*this, bdn, kEntSunpo, &TEntJwwBlockDef::mSunpo, &TEntJwwBlockDef::mSunpoN, [&] {
        return BuildSunpoAnchored(EntMoj, cn, lg, ly, co, tp, wd, fl, co2, tp2, wd2, fl2, ms, px1, py1, px2, py2, px,
                                  py, pw, ph, pd, pa, pf, ps);
    });
}

// The SXF parts are given explicitly and applied after the dimension is built.
bool TJwEntities::AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                              int32_t fl, int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px1,
                              double py1, double px2, double py2, double px3, double py3, double px4, double py4,
                              double pw, double ph, double pd, double pa, const JwString& pf, const JwString& ps,
                              const SxfLine& ho1, const SxfLine& ho2, const SxfTen& te1, const SxfTen& te2,
                              const SxfKt& kt1, const SxfKt& kt2) {
    return AppendToDefinition(*this, bdn, kEntSunpo, &TEntJwwBlockDef::mSunpo, &TEntJwwBlockDef::mSunpoN, [&] {
        TEntJwwSunpo e = BuildSunpo(EntMoj, cn, lg, ly, co, tp, wd, fl, co2, tp2, wd2, fl2, ms, px1, py1, px2, py2, px3,
                                    py3, px4, py4, pw, ph, pd, pa, pf, ps);
        ApplySxf(e, ho1, ho2, te1, te2, kt1, kt2);
        return e;
    });
}

// Anchored text combined with explicitly given SXF parts.
bool TJwEntities::AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                              int32_t fl, int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px1,
                              double py1, double px2, double py2, double px, double py, double pw, double ph, double pd,
                              double pa, const JwString& pf, const JwString& ps, const SxfLine& ho1, const SxfLine& ho2,
                              const SxfTen& te1, const SxfTen& te2, const SxfKt& kt1, const SxfKt& kt2) {
    return AppendToDefinition(*this, bdn, kEntSunpo, &TEntJwwBlockDef::mSunpo, &TEntJwwBlockDef::mSunpoN, [&] {
        TEntJwwSunpo e = BuildSunpoAnchored(EntMoj, cn, lg, ly, co, tp, wd, fl, co2, tp2, wd2, fl2, ms, px1, py1, px2,
                                            py2, px, py, pw, ph, pd, pa, pf, ps);
        ApplySxf(e, ho1, ho2, te1, te2, kt1, kt2);
        return e;
    });
}

// The extension lines are computed from the base points towards the dimension ends, using d1 and
// d2 as in the drawing overload.
bool TJwEntities::AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                              int32_t fl, int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px1,
                              double py1, double px2, double py2, double px, double py, double pw, double ph, double pd,
                              double pa, const JwString& pf, const JwString& ps, double d1, double d2,
                              const SxfLineDist& ho1, const SxfLineDist& ho2, const SxfTen& te1, const SxfTen& te2,
                              const SxfKt& kt1, const SxfKt& kt2) {
    return AppendToDefinition(*this, bdn, kEntSunpo, &TEntJwwBlockDef::mSunpo, &TEntJwwBlockDef::mSunpoN, [&] {
        TEntJwwSunpo e = BuildSunpoAnchored(EntMoj, cn, lg, ly, co, tp, wd, fl, co2, tp2, wd2, fl2, ms, px1, py1, px2,
                                            py2, px, py, pw, ph, pd, pa, pf, ps);
        ApplySxf(e, ExtensionLine(ho1, kt1.px, kt1.py, px1, py1, d1, d2),
                 ExtensionLine(ho2, kt2.px, kt2.py, px2, py2, d1, d2), te1, te2, kt1, kt2);
        return e;
    });
}

// A four-point solid appended to definition bdn.
bool TJwEntities::AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                              int32_t fl, int32_t fc, double px1, double py1, double px2, double py2, double px3,
                              double py3, double px4, double py4) {
    return AppendToDefinition(*this, bdn, kEntSolid, &TEntJwwBlockDef::mSolid, &TEntJwwBlockDef::mSolidN, [&] {
        return BuildSolid(cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px3, py3, px4, py4);
    });
}

// With two points, point 2 is repeated as points 3 and 4.
bool TJwEntities::AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                              int32_t fl, int32_t fc, double px1, double py1, double px2, double py2) {
    return AddBlkSolid(bdn, cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px2, py2, px2, py2);
}

// With three points, point 1 is repeated as point 4.
bool TJwEntities::AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                              int32_t fl, int32_t fc, double px1, double py1, double px2, double py2, double px3,
                              double py3) {
    return AddBlkSolid(bdn, cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px3, py3, px1, py1);
}

// A full-sweep arc solid with style 111 and mode 100.
bool TJwEntities::AddBlkSolidA(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd, int32_t fl,
                               int32_t fc, double px, double py, double pr, double ph, double pka) {
    return AppendToDefinition(*this, bdn, kEntSolid, &TEntJwwBlockDef::mSolid, &TEntJwwBlockDef::mSolidN, [&] {
        return BuildArcSolid(cn, lg, ly, co, 111, wd, fl, fc, px, py, pr, ph, pka, 0.0, 360.0, 100.0);
    });
}

// An arc solid with style 111, the given angles and mode 0.
bool TJwEntities::AddBlkSolidA(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd, int32_t fl,
                               int32_t fc, double px, double py, double pr, double ph, double pka, double psa,
                               double pda) {
    return AppendToDefinition(*this, bdn, kEntSolid, &TEntJwwBlockDef::mSolid, &TEntJwwBlockDef::mSolidN, [&] {
        return BuildArcSolid(cn, lg, ly, co, 111, wd, fl, fc, px, py, pr, ph, pka, psa, pda, 0.0);
    });
}

// The mode and sweep are chosen from tp as in BuildSolidC.
bool TJwEntities::AddBlkSolidC(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                               int32_t fl, int32_t fc, double px, double py, double pr, double ph, double pka,
                               double psa, double pda) {
    return AppendToDefinition(*this, bdn, kEntSolid, &TEntJwwBlockDef::mSolid, &TEntJwwBlockDef::mSolidN, [&] {
        return BuildSolidC(cn, lg, ly, co, tp, wd, fl, fc, px, py, pr, ph, pka, psa, pda);
    });
}

// Style 105 or 106 is chosen from tp, and the inner radius goes in the mode field.
bool TJwEntities::AddBlkSolidD(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                               int32_t fl, int32_t fc, double px, double py, double pr, double pri, double ph,
                               double pka, double psa, double pda) {
    return AppendToDefinition(*this, bdn, kEntSolid, &TEntJwwBlockDef::mSolid, &TEntJwwBlockDef::mSolidN, [&] {
        return BuildSolidD(cn, lg, ly, co, tp, wd, fl, fc, px, py, pr, pri, ph, pka, psa, pda);
    });
}

bool TJwEntities::AddBlkBlock(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                              int32_t fl, int32_t bn, double px, double py, double pbx, double pby, double pa) {
    // Both the target definition bdn and the inserted definition bn must be valid indices.
    if (!ValidDefIndex(*this, bdn) || !ValidDefIndex(*this, bn)) return false;
    return NoThrow([&] {
        TEntJwwBlockDef& d = EntBlockDef[static_cast<std::size_t>(bdn)];
        // The definition is looked up here, and the insert record is built before AppendToDef is
        // called.
        return AppendToDef(d, kEntBlock, d.mBlock, d.mBlockN,
                           BuildBlock(cn, lg, ly, co, tp, wd, fl, bn, px, py, pbx, pby, pa));
    });
}

}  // namespace jw
