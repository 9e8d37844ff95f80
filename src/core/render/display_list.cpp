/*
 * Records canvas calls and plays them back for a view. Each call stores its geometry in an array
 * of its kind (polys_ with points_, arcs_, texts_ with strings_, images_) and adds an Item holding
 * colour, an index into that array and a float box, while extents_ grows over all boxes. Finish
 * then builds a grid over extents_ that Replay uses to find the items a view meets. IndexStrips
 * builds a second index, of horizontal strips of a frame, for ReplayStrip. Finish must run after
 * the last recorded call and before Replay, and IndexStrips before ReplayStrip.
 */
#include "render/display_list.h"

#include <algorithm>
#include <cmath>

#include "render/text_cells.h"
#include "support/file_io.h"

namespace jw {

namespace {

// About this many entries per grid cell.
constexpr double kItemsPerCell = 8;
// Upper bound on the number of cells along each side of the grid.
constexpr int32_t kMaxGrid = 1024;
// An entry that covers more cells than this is kept on the list of big ones.
constexpr int64_t kBigCells = 64;

// Entries are kept only where their boxes fit in single precision with room
// to spare: anything beyond is left out (the renderer never reaches so far).
constexpr double kFar = 1e30;
// The most a text is taken to reach beyond its box, mm.
constexpr double kMaxTextReach = 50;

// True for a finite value below kFar in magnitude; NaN and infinities fail.
bool Near(double v) { return std::isfinite(v) && std::fabs(v) < kFar; }

// The box of points; empty when one of them is not a usable number.
TJwBox BoxOf(std::span<const TJwPoint> points) {
    // Returns an empty box at the first unusable coordinate, so one bad point drops the whole
    // figure.
    TJwBox b;
    for (const TJwPoint& p : points) {
        if (!Near(p.x) || !Near(p.y)) return TJwBox();
        b.Add(p);
    }
    return b;
}

// The grid cell of coordinate v (cells of size cell from origin, n of them).
int32_t CellOf(double v, double origin, double cell, int32_t n) {
    // Example with origin 0, cell 10 and n 5: v 23 gives 2.3 and cell 2, v 60 is clamped to cell 4
    // and v -5 to cell 0, so values outside the grid fall into its edge cells.
    const double c = (v - origin) / cell;
    return c >= n - 1 ? n - 1 : c > 0 ? static_cast<int32_t>(c) : 0;  // NaN lands in cell 0
}

}  // namespace

// Turns a pen into its stored form: the width and the index of its dash pattern in dashes_, -1 for
// a solid line. Every pen widens reach_ to at least half its width, and IndexStrips adds reach_ to
// each box.
TJwDisplayList::PenRec TJwDisplayList::PenOf(const TJwPen& pen) {
    reach_ = std::max(reach_, pen.width / 2);
    PenRec r{pen.width, -1};
    if (pen.dash.empty()) return r;
    // A pattern with the same storage and length as the previous call reuses the previous index
    // without comparing values; this relies on that storage keeping its values while the list is
    // recorded.
    if (pen.dash.data() == lastDash_ && pen.dash.size() == lastDashN_) {
        r.dash = lastDashIndex_;
        return r;
    }
    // Otherwise stored patterns are compared by value, so equal patterns from different storage
    // share one entry. A new pattern is copied into dashes_, so the list keeps its own copy.
    int32_t found = -1;
    for (size_t i = 0; i < dashes_.size() && found < 0; ++i)
        if (std::equal(dashes_[i].begin(), dashes_[i].end(), pen.dash.begin(), pen.dash.end()))
            found = static_cast<int32_t>(i);
    if (found < 0) {
        dashes_.emplace_back(pen.dash.begin(), pen.dash.end());
        found = static_cast<int32_t>(dashes_.size() - 1);
    }
    lastDash_ = pen.dash.data();
    lastDashN_ = pen.dash.size();
    lastDashIndex_ = found;
    r.dash = found;
    return r;
}

// Rebuilds a pen for playback, with the dash span pointing into the list's own copy of the
// pattern.
TJwPen TJwDisplayList::PenFrom(const PenRec& r, uint32_t argb) const {
    TJwPen p;
    p.argb = argb;
    p.width = r.width;
    if (r.dash >= 0) p.dash = dashes_[static_cast<size_t>(r.dash)];
    return p;
}

// Appends the Item that makes a stored record reachable. Boxes that are empty or reach beyond kFar
// are dropped, because their corners are narrowed to float.
void TJwDisplayList::Add(Kind kind, uint32_t argb, uint32_t index, const TJwBox& box) {
    if (box.Empty() || !Near(box.x1) || !Near(box.y1) || !Near(box.x2) || !Near(box.y2)) return;
    GrowLarge(items_);
    items_.push_back(Item{kind, argb, index, static_cast<float>(box.x1), static_cast<float>(box.y1),
                          static_cast<float>(box.x2), static_cast<float>(box.y2)});
    extents_.Add(box);
}

void TJwDisplayList::Polyline(const TJwPen& pen, std::span<const TJwPoint> points, bool closed) {
    const TJwBox box = BoxOf(points);
    // Fewer than two points, or an unusable coordinate or width, records nothing. The points go
    // into the shared points_ array, and the PolyRec keeps their first position and count.
    if (points.size() < 2 || box.Empty() || !Near(pen.width)) return;
    GrowLarge(polys_);
    GrowLarge(points_, points.size());
    polys_.push_back(PolyRec{PenOf(pen), static_cast<uint32_t>(points_.size()), static_cast<uint32_t>(points.size())});
    points_.insert(points_.end(), points.begin(), points.end());
    Add(closed ? kClosed : kPolyline, pen.argb, static_cast<uint32_t>(polys_.size() - 1), box);
}

void TJwDisplayList::Arc(const TJwPen& pen, const TJwArc& arc) {
    const TJwAffine& m = arc.m;
    // rx and ry are the largest x and y offsets of m(cos t, sin t) from the centre (e, f), since a
    // cos t + c sin t peaks at hypot(a, c). The box therefore covers the whole ellipse even for a
    // short arc. A circle of radius 5 at (10, 20) gives a box from 5 to 15 by 15 to 25.
    const double rx = std::hypot(m.a, m.c), ry = std::hypot(m.b, m.d);
    if (!Near(rx) || !Near(ry) || !Near(m.e) || !Near(m.f) || !Near(arc.start) || !Near(arc.sweep) || !Near(pen.width))
        return;
    TJwBox box;
    box.Add(m.e - rx, m.f - ry);
    box.Add(m.e + rx, m.f + ry);
    if (box.Empty()) return;
    GrowLarge(arcs_);
    arcs_.push_back(ArcRec{PenOf(pen), arc});
    Add(kArc, pen.argb, static_cast<uint32_t>(arcs_.size() - 1), box);
}

// A fill stores PenRec{0, -1}, zero width and no dash, because Draw never reads the pen of a fill.
// At least three points are needed.
void TJwDisplayList::FillPolygon(uint32_t argb, std::span<const TJwPoint> points) {
    const TJwBox box = BoxOf(points);
    if (points.size() < 3 || box.Empty()) return;
    GrowLarge(polys_);
    GrowLarge(points_, points.size());
    polys_.push_back(
        PolyRec{PenRec{0, -1}, static_cast<uint32_t>(points_.size()), static_cast<uint32_t>(points.size())});
    points_.insert(points_.end(), points.begin(), points.end());
    Add(kFill, argb, static_cast<uint32_t>(polys_.size() - 1), box);
}

void TJwDisplayList::Text(const TJwTextRun& run) {
    TJwPoint c[4];
    // The box is that of the run's four corners from JwTextCorners, not of the glyphs. How far
    // glyphs can reach beyond it is added to reach_ below.
    JwTextCorners(run, c);
    const TJwBox box = BoxOf(c);
    if (box.Empty() || !Near(run.w) || !Near(run.h) || !Near(run.d) || !Near(run.a) || !Near(run.x1) || !Near(run.y1) ||
        !Near(run.x2) || !Near(run.y2))
        return;
    TextRec r;
    r.run = run;
    // The run's views point into the caller's storage, so they are cleared and the font name and
    // text are copied into strings_. The record keeps each one's offset and length, and Draw
    // rebuilds the views from them.
    r.run.font = {};
    r.run.text = {};
    r.font = static_cast<uint32_t>(strings_.size());
    r.fontN = static_cast<uint32_t>(run.font.size());
    strings_.append(run.font);
    r.text = static_cast<uint32_t>(strings_.size());
    r.textN = static_cast<uint32_t>(run.text.size());
    strings_.append(run.text);
    GrowLarge(texts_);
    texts_.push_back(r);
    const double height = JwTextHeight(run);
    // (Glyphs as tall as a sheet are not drawn: such texts show their
    // outline, which stays in the box.)
    if (Near(height)) reach_ = std::max(reach_, std::min(height / 4, kMaxTextReach));
    Add(kText, run.argb, static_cast<uint32_t>(texts_.size() - 1), box);
}

void TJwDisplayList::Image(const TJwImage& image) {
    const TJwPoint c[4] = {image.m.Map(0, 0), image.m.Map(1, 0), image.m.Map(1, 1), image.m.Map(0, 1)};
    const TJwBox box = BoxOf(c);
    if (box.Empty()) return;
    GrowLarge(images_);
    images_.push_back(image);
    // The box is that of the unit square's four mapped corners. The grey colour is never read,
    // because Draw never turns an image into a dot.
    Add(kImage, 0xFF808080u, static_cast<uint32_t>(images_.size() - 1), box);
}

void TJwDisplayList::Dot(uint32_t argb, TJwPoint at) {
    const TJwBox box = BoxOf(std::span<const TJwPoint>(&at, 1));
    if (box.Empty()) return;
    GrowLarge(points_);
    // The item's index is the dot's position in points_, which Draw reads back for kDot.
    points_.push_back(at);
    Add(kDot, argb, static_cast<uint32_t>(points_.size() - 1), box);
}

void TJwDisplayList::Finish() {
    cellStart_.clear();
    cellItems_.clear();
    big_.clear();
    const size_t n = items_.size();
    if (n == 0 || extents_.Empty()) {
        gx_ = gy_ = 0;
        return;
    }
    // The 1e-9 floor keeps side above zero when all boxes share one x or one y, as with a single
    // dot.
    const double w = std::max(extents_.Width(), 1e-9), h = std::max(extents_.Height(), 1e-9);
    const double cells = std::max(1.0, static_cast<double>(n) / kItemsPerCell);
    const double side = std::sqrt(w * h / cells);
    // Both in 1 ... kMaxGrid before they become integers (w / side may be
    // anything for a very long, thin drawing).
    gx_ = static_cast<int32_t>(std::clamp(std::ceil(w / side), 1.0, double(kMaxGrid)));
    gy_ = static_cast<int32_t>(std::clamp(std::ceil(h / side), 1.0, double(kMaxGrid)));
    cw_ = w / gx_;
    ch_ = h / gy_;
    auto range = [&](const Item& it, int32_t& cx1, int32_t& cy1, int32_t& cx2, int32_t& cy2) {
        cx1 = CellOf(it.x1, extents_.x1, cw_, gx_);
        cx2 = CellOf(it.x2, extents_.x1, cw_, gx_);
        cy1 = CellOf(it.y1, extents_.y1, ch_, gy_);
        cy2 = CellOf(it.y2, extents_.y1, ch_, gy_);
    };
    // Counting pass, then filling (compressed rows), so that the grid takes
    // two arrays whatever the number of entries.
    const size_t ncell = static_cast<size_t>(gx_) * static_cast<size_t>(gy_);
    std::vector<uint32_t> count(ncell + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        int32_t cx1, cy1, cx2, cy2;
        range(items_[i], cx1, cy1, cx2, cy2);
        // An item spanning more than kBigCells cells, such as 9 x 8 = 72, is left out of the cells
        // and goes onto big_ in the next pass. Both passes apply the same test, so the counts
        // match the slots that get filled.
        if (int64_t(cx2 - cx1 + 1) * (cy2 - cy1 + 1) > kBigCells) continue;
        for (int32_t y = cy1; y <= cy2; ++y)
            for (int32_t x = cx1; x <= cx2; ++x) ++count[static_cast<size_t>(y) * gx_ + x];
    }
    cellStart_.assign(ncell + 1, 0);
    // These are prefix sums: cell c owns cellItems_ from cellStart_[c] up to, but not including,
    // cellStart_[c + 1].
    for (size_t c = 0; c < ncell; ++c) cellStart_[c + 1] = cellStart_[c] + count[c];
    cellItems_.resize(cellStart_[ncell]);
    // fill holds the next free slot of each cell, starting at that cell's first slot.
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        int32_t cx1, cy1, cx2, cy2;
        range(items_[i], cx1, cy1, cx2, cy2);
        if (int64_t(cx2 - cx1 + 1) * (cy2 - cy1 + 1) > kBigCells) {
            big_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        for (int32_t y = cy1; y <= cy2; ++y)
            for (int32_t x = cx1; x <= cx2; ++x)
                cellItems_[fill[static_cast<size_t>(y) * gx_ + x]++] = static_cast<uint32_t>(i);
    }
}

void TJwDisplayList::Draw(TJwCanvas& cv, const Item& it, double pixel) const {
    // When pixel is above zero, an item smaller than a pixel in both directions is drawn as one
    // dot at its box centre. Images are always drawn in full.
    if (pixel > 0 && it.x2 - it.x1 < pixel && it.y2 - it.y1 < pixel && it.kind != kImage) {
        cv.Dot(it.argb, TJwPoint{(it.x1 + it.x2) / 2.0, (it.y1 + it.y2) / 2.0});
        return;
    }
    switch (it.kind) {
        case kPolyline:
        case kClosed: {
            const PolyRec& r = polys_[it.index];
            cv.Polyline(PenFrom(r.pen, it.argb), std::span<const TJwPoint>(points_.data() + r.first, r.count),
                        it.kind == kClosed);
            break;
        }
        case kFill: {
            const PolyRec& r = polys_[it.index];
            cv.FillPolygon(it.argb, std::span<const TJwPoint>(points_.data() + r.first, r.count));
            break;
        }
        case kArc: {
            const ArcRec& r = arcs_[it.index];
            cv.Arc(PenFrom(r.pen, it.argb), r.arc);
            break;
        }
        case kText: {
            const TextRec& r = texts_[it.index];
            TJwTextRun run = r.run;
            run.font = std::u16string_view(strings_).substr(r.font, r.fontN);
            run.text = std::u16string_view(strings_).substr(r.text, r.textN);
            cv.Text(run);
            break;
        }
        case kImage: cv.Image(images_[it.index]); break;
        case kDot: cv.Dot(it.argb, points_[it.index]); break;
    }
}

// Draws the items that meet view and returns how many were drawn. Without a grid, or when the view
// covers the whole extent, every item is tested in recording order.
size_t TJwDisplayList::Replay(TJwCanvas& cv, const TJwBox& view, double pixel, const std::atomic<bool>* cancel) const {
    if (items_.empty() || view.Empty() || !view.Meets(extents_)) return 0;
    auto meets = [&](const Item& it) {
        return it.x1 <= view.x2 && view.x1 <= it.x2 && it.y1 <= view.y2 && view.y1 <= it.y2;
    };
    // Looked at every so many entries.
    constexpr size_t kCancelStride = 1024;
    // The flag is read only when k is a multiple of kCancelStride. A cancel therefore stops the
    // replay at the next such point, and the count drawn so far is returned.
    auto cancelled = [&](size_t k) {
        return cancel != nullptr && k % kCancelStride == 0 && cancel->load(std::memory_order_relaxed);
    };
    const bool all = gx_ == 0 || (view.x1 <= extents_.x1 && view.y1 <= extents_.y1 && view.x2 >= extents_.x2 &&
                                  view.y2 >= extents_.y2);
    size_t drawn = 0;
    if (all) {
        for (size_t k = 0; k < items_.size(); ++k) {
            if (cancelled(k)) break;
            const Item& it = items_[k];
            if (!meets(it)) continue;
            Draw(cv, it, pixel);
            ++drawn;
        }
        return drawn;
    }
    // The view's corners are clamped to the grid's edge cells, so a view reaching beyond the
    // extents still visits the border cells.
    const int32_t cx1 = CellOf(view.x1, extents_.x1, cw_, gx_), cx2 = CellOf(view.x2, extents_.x1, cw_, gx_);
    const int32_t cy1 = CellOf(view.y1, extents_.y1, ch_, gy_), cy2 = CellOf(view.y2, extents_.y1, ch_, gy_);
    std::vector<uint32_t> found;
    for (int32_t y = cy1; y <= cy2; ++y)
        for (int32_t x = cx1; x <= cx2; ++x) {
            const size_t c = static_cast<size_t>(y) * gx_ + x;
            for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k)
                if (meets(items_[cellItems_[k]])) found.push_back(cellItems_[k]);
        }
    // Items on big_ belong to no cell, so they are tested here one by one.
    for (uint32_t i : big_)
        if (meets(items_[i])) found.push_back(i);
    // An item is listed in every cell it covers. Sorting and removing duplicates draws it once and
    // restores recording order, so later items still paint over earlier ones.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (size_t k = 0; k < found.size(); ++k) {
        if (cancelled(k)) break;
        Draw(cv, items_[found[k]], pixel);
        ++drawn;
    }
    return drawn;
}

// Builds the strip index. Strip k runs from frame.y2 - k * height down to frame.y2 - (k + 1) *
// height, with strip 0 at the top. Each box is widened by reach_, so strokes and glyphs crossing a
// strip border are listed in both strips.
void TJwDisplayList::IndexStrips(const TJwBox& frame, double height, int32_t strips) {
    stripStart_.assign(static_cast<size_t>(std::max(strips, 0)) + 1, 0);
    stripItems_.clear();
    if (strips <= 0 || !(height > 0) || frame.Empty()) return;
    const double r = reach_;
    // The strips an item meets, or false when it lies beside the frame.
    auto range = [&](const Item& it, int32_t& k1, int32_t& k2) {
        if (it.x2 + r < frame.x1 || it.x1 - r > frame.x2) return false;
        // Example with frame.y2 297, height 100 and reach_ 0.5: an item from y 150 to 180 gives
        // top 1.165 and bottom 1.475, both in strip 1; an item from 90 to 210 gives 0.865 and
        // 2.075, strips 0 to 2.
        const double top = (frame.y2 - (it.y2 + r)) / height, bottom = (frame.y2 - (it.y1 - r)) / height;
        // A negative bottom means the item lies above the frame; a top of strips or more means it
        // lies below the last strip.
        if (bottom < 0 || top >= strips) return false;
        k1 = CellOf(top, 0, 1, strips);
        k2 = CellOf(bottom, 0, 1, strips);
        return true;
    };
    // Counting pass, then filling, as the grid does.
    for (const Item& it : items_) {
        int32_t k1, k2;
        if (!range(it, k1, k2)) continue;
        for (int32_t k = k1; k <= k2; ++k) ++stripStart_[static_cast<size_t>(k) + 1];
    }
    for (size_t k = 1; k < stripStart_.size(); ++k) stripStart_[k] += stripStart_[k - 1];
    stripItems_.resize(stripStart_.back());
    std::vector<uint32_t> fill(stripStart_.begin(), stripStart_.end() - 1);
    for (size_t i = 0; i < items_.size(); ++i) {
        int32_t k1, k2;
        if (!range(items_[i], k1, k2)) continue;
        for (int32_t k = k1; k <= k2; ++k) stripItems_[fill[static_cast<size_t>(k)]++] = static_cast<uint32_t>(i);
    }
}

// Draws the items of strip k in recording order, because the fill pass walks items by ascending
// index, and returns their count. A k outside the built strips draws nothing.
size_t TJwDisplayList::ReplayStrip(TJwCanvas& cv, int32_t k, double pixel) const {
    if (k < 0 || static_cast<size_t>(k) + 1 >= stripStart_.size()) return 0;
    const size_t from = stripStart_[static_cast<size_t>(k)], to = stripStart_[static_cast<size_t>(k) + 1];
    for (size_t j = from; j < to; ++j) Draw(cv, items_[stripItems_[j]], pixel);
    return to - from;
}

}  // namespace jw
