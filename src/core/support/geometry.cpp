/*
 * Normalises angles and clips segments, polygons and polylines to an axis-aligned box.
 * JwClipPolyline feeds each edge through JwClipSegment and joins clipped pieces whose ends meet
 * exactly into runs, each handed to the callback. JwClipPolygon runs one pass per box side, and
 * each pass consumes the previous pass's output.
 */
#include "support/geometry.h"

#include <algorithm>

namespace jw {

double JwNormDeg(double a) {
    if (!std::isfinite(a)) return 0;
    a = std::fmod(a, 360.0);  // same result as repeated +-360, without a loop
    if (a < 0) a += 360;
    // Adding 360 to a tiny negative rest can round to exactly 360: -1e-14 + 360 gives 360.0, which
    // this turns into 0.
    if (a >= 360) a -= 360;
    if (std::fabs(a) <= 1e-10 || std::fabs(a - 360) <= 1e-10) return 0;
    return a;
}

// Liang-Barsky.
bool JwClipSegment(TJwPoint& a, TJwPoint& b, const TJwBox& w) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    // Each edge keeps p*t <= q. When p is 0 the segment runs parallel to that edge and lies wholly
    // inside or outside by the sign of q. Otherwise r is where it crosses: entering (p < 0) raises
    // t0, leaving lowers t1, and t0 > t1 means nothing is left. Example: a=(-5,0), b=(5,0), box x
    // 0..10 gives t0 = 0.5, so a becomes (0,0).
    auto edge = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!edge(-dx, a.x - w.x1) || !edge(dx, w.x2 - a.x) || !edge(-dy, a.y - w.y1) || !edge(dy, w.y2 - a.y))
        return false;
    // Both new ends are computed from the unclipped start.
    const TJwPoint from = a;
    if (t1 < 1) b = {from.x + t1 * dx, from.y + t1 * dy};
    if (t0 > 0) a = {from.x + t0 * dx, from.y + t0 * dy};
    return true;
}

// Sutherland-Hodgman, one edge of the box after the other.
void JwClipPolygon(std::span<const TJwPoint> in, const TJwBox& w, std::vector<TJwPoint>& out) {
    std::vector<TJwPoint> a(in.begin(), in.end()), b;
    auto pass = [&](auto inside, auto cross) {
        b.clear();
        for (size_t i = 0; i < a.size(); ++i) {
            // The modulo closes the ring from the last point back to the first; empty input never
            // reaches it.
            const TJwPoint p = a[i], q = a[(i + 1) % a.size()];
            const bool pin = inside(p), qin = inside(q);
            if (pin) b.push_back(p);
            if (pin != qin) b.push_back(cross(p, q));
        }
        a.swap(b);
    };
    auto atX = [](double x) {
        // Only called when p and q lie on opposite sides, so q.x - p.x is not zero.
        return [x](TJwPoint p, TJwPoint q) { return TJwPoint{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
    };
    auto atY = [](double y) {
        return [y](TJwPoint p, TJwPoint q) { return TJwPoint{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
    };
    pass([&](TJwPoint p) { return p.x >= w.x1; }, atX(w.x1));
    pass([&](TJwPoint p) { return p.x <= w.x2; }, atX(w.x2));
    pass([&](TJwPoint p) { return p.y >= w.y1; }, atY(w.y1));
    pass([&](TJwPoint p) { return p.y <= w.y2; }, atY(w.y2));
    out = std::move(a);
}

void JwClipPolyline(std::span<const TJwPoint> points, bool closed, const TJwBox& w,
                    const std::function<void(std::span<const TJwPoint>)>& part) {
    std::vector<TJwPoint> run;
    auto flush = [&] {
        if (run.size() >= 2) part(run);
        run.clear();
    };
    // A closed line of three or more points gets one extra edge, from the last point back to
    // points[0].
    const size_t n = points.size() + (closed && points.size() > 2 ? 1 : 0);
    for (size_t i = 1; i < n; ++i) {
        TJwPoint a = points[i - 1], b = points[i % points.size()];
        const TJwPoint to = b;
        if (!JwClipSegment(a, b, w)) {
            flush();
            continue;
        }
        // A new run starts unless this piece begins exactly where the previous one ended.
        if (run.empty() || run.back().x != a.x || run.back().y != a.y) {
            flush();
            run.push_back(a);
        }
        run.push_back(b);
        // A clipped end means the line leaves the box here, so the run ends.
        if (b.x != to.x || b.y != to.y) flush();
    }
    flush();
}

}  // namespace jw
