/*
 * Lays out a text run as character cells and finds its outline and its height on paper. FrameOf
 * gives a unit direction along the run's angle, the perpendicular to its left, and a stretch that
 * scales the laid-out length to the stored x1,y1 to x2,y2 span. JwTextCells and JwTextCorners both
 * use that frame, so the cells always fit inside the corners. Each cell frame maps the unit square
 * onto one character cell and is then passed through the run's matrix m.
 */
#include "render/text_cells.h"

#include <cmath>
#include <numbers>

#include "drawing/text_variables.h"
#include "support/strings.h"

namespace jw {

namespace {

constexpr double kPi = std::numbers::pi;
// Slant of a slanted text: 15 degrees.
const double kSlant = std::tan(15 * kPi / 180);

struct RunFrame {
    double ux = 1, uy = 0;  // along the line
    double vx = 0, vy = 1;  // across it (to the left)
    double stretch = 1;     // stored length / laid-out length
};

RunFrame FrameOf(const TJwTextRun& run) {
    RunFrame f;
    const double rad = run.a * kPi / 180;
    f.ux = std::cos(rad);
    f.uy = std::sin(rad);
    f.vx = -f.uy;
    f.vy = f.ux;
    const double laid = JwMojiLength(run.text, run.vertical, run.w, run.d);
    const double stored = std::hypot(run.x2 - run.x1, run.y2 - run.y1);
    // With laid 20 and stored 30 the stretch is 1.5. A near-zero or non-finite length leaves it at
    // 1, so there is never a division by zero.
    if (laid > 1e-9 && stored > 1e-9 && std::isfinite(stored)) f.stretch = stored / laid;
    return f;
}

}  // namespace

void JwTextCells(const TJwTextRun& run,
                 const std::function<void(std::u16string_view ch, bool half, const TJwAffine& frame)>& cell) {
    const RunFrame f = FrameOf(run);
    const std::u16string_view s = run.text;
    double pos = 0;
    bool first = true, prevHalf = false;
    for (size_t i = 0; i < s.size();) {
        const size_t u = CharUnits(s, i);
        const std::u16string_view ch = s.substr(i, u);
        i += u;
        // Control characters below U+0020 get no cell and no advance.
        if (u == 1 && ch[0] < 0x20) continue;
        const bool half = !run.vertical && u == 1 && IsHalfWidthChar(ch[0]);
        // The gap before each character except the first is d, halved after a half-width
        // character; vertical runs always use the full d. For example, with w 4 and d 1, a
        // half-width character takes pos 0 to 2, and the next one starts at 2.5.
        if (!first) pos += run.vertical ? run.d : (prevHalf ? run.d / 2 : run.d);
        const double cw = run.vertical ? run.w : (half ? run.w / 2 : run.w);
        TJwAffine frame;
        if (run.vertical) {
            // Upright characters: the bottom of a cell lies further down the
            // column, its width spans the column.
            const double along = (pos + cw) * f.stretch;
            // In a vertical cell the first axis spans the column (v times h). The second points
            // back up the column, from an origin at the cell's far end (pos plus cw).
            frame = {f.vx * run.h,           f.vy * run.h,          -f.ux * cw * f.stretch,
                     -f.uy * cw * f.stretch, run.x1 + f.ux * along, run.y1 + f.uy * along};
        } else {
            const double along = pos * f.stretch, w = cw * f.stretch;
            // Horizontal cells put the width along u and the height along v. A slanted run shears
            // the top forward by h times tan 15°.
            double cx = f.vx * run.h, cy = f.vy * run.h;
            if (run.slanted) {
                cx += f.ux * run.h * kSlant;
                cy += f.uy * run.h * kSlant;
            }
            frame = {f.ux * w, f.uy * w, cx, cy, run.x1 + f.ux * along, run.y1 + f.uy * along};
        }
        // The run's matrix is applied after the cell frame, so it also transforms the stretch and
        // the slant.
        cell(ch, half, run.m * frame);
        // pos counts unstretched lengths; the stretch is applied only where a frame is built.
        pos += cw;
        prevHalf = half;
        first = false;
    }
}

// The corners are the start, the end of the baseline, the top of the end and the top of the start.
// The top edge is shifted by the slant only for horizontal slanted runs.
void JwTextCorners(const TJwTextRun& run, TJwPoint (&c)[4]) {
    const RunFrame f = FrameOf(run);
    const double len = JwMojiLength(run.text, run.vertical, run.w, run.d) * f.stretch;
    const double sl = run.slanted && !run.vertical ? run.h * kSlant : 0;
    const TJwPoint p{run.x1, run.y1};
    c[0] = run.m.Map(p);
    c[1] = run.m.Map(p.x + f.ux * len, p.y + f.uy * len);
    c[2] = run.m.Map(p.x + f.ux * (len + sl) + f.vx * run.h, p.y + f.uy * (len + sl) + f.vy * run.h);
    c[3] = run.m.Map(p.x + f.ux * sl + f.vx * run.h, p.y + f.uy * sl + f.vy * run.h);
}

double JwTextHeight(const TJwTextRun& run) {
    const double rad = run.a * kPi / 180;
    const double vx = -std::sin(rad) * run.h, vy = std::cos(rad) * run.h;
    // The across vector, of length h, is mapped by m's linear part. Its length is the height on
    // paper.
    const double across = std::hypot(run.m.a * vx + run.m.c * vy, run.m.b * vx + run.m.d * vy);
    // For vertical runs the result is capped by the column width |w|, scaled by the length of m's
    // first column.
    return run.vertical ? std::fmin(across, std::fabs(run.w) * std::hypot(run.m.a, run.m.b)) : across;
}

}  // namespace jw
