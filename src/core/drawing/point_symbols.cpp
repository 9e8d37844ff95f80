/*
 * Builds the table of point-symbol shapes once, on first use, and looks shapes up by code.
 * MakeSymbols drives a Builder. Each Symbol call appends a new symbol, and each later Line,
 * Circle, Arc, Fill or Disc call adds a part to the symbol appended last, so every part call must
 * follow a Symbol call. JwPointSymbols keeps the finished vector in a function-local static, and
 * JwPointSymbolOf searches it by code. JwTenMarkerName gives each symbol its block name, looked up
 * in one of two fixed tables by the code or by its negation.
 */
#include "drawing/point_symbols.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

namespace jw {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kQ = 1.25;     // half the size of the small symbols
constexpr double kT = 5.0 / 3;  // corner distance of the triangle
// Negative so that each arrow's tip sits at the origin and its tail runs back along -x.
constexpr double kTail = -7.5;  // length of the arrow symbols

using Pt = std::pair<double, double>;

// Keeps a reference to the output vector, which must outlive the builder. Every method returns
// *this so that calls can be chained.
class Builder {
public:
    explicit Builder(std::vector<TJwPointSymbol>& out) : out_(out) {}

    Builder& Symbol(int32_t code) {
        // The name is taken from the code at this point, so a code with no table entry gets an
        // empty name.
        out_.push_back({code, JwTenMarkerName(code), {}});
        return *this;
    }
    Builder& Line(double x1, double y1, double x2, double y2) {
        TJwSymbolPart p;
        p.kind = TJwSymbolPart::Kind::Line;
        p.n = 2;
        p.x[0] = x1, p.y[0] = y1, p.x[1] = x2, p.y[1] = y2;
        return Add(p);
    }
    // A line of length 2 * h through the origin at angle a (degrees).
    Builder& Cross(double h, double a) {
        // Example: Cross(kQ, 90) gives c = 0 and s = 1.25, so it draws a vertical line from (0,
        // 1.25) to (0, -1.25).
        const double c = std::cos(a * kPi / 180) * h, s = std::sin(a * kPi / 180) * h;
        return Line(c, s, -c, -s);
    }
    // The closed outline through pts.
    Builder& Outline(std::initializer_list<Pt> pts) {
        const Pt* p = pts.begin();
        for (size_t i = 0; i < pts.size(); ++i) {
            const Pt& a = p[i];
            // The wrapping index closes the shape. With three points, the third line runs from
            // point 2 back to point 0.
            const Pt& c = p[(i + 1) % pts.size()];
            Line(a.first, a.second, c.first, c.second);
        }
        return *this;
    }
    Builder& Circle(double r) {
        TJwSymbolPart p;
        p.kind = TJwSymbolPart::Kind::Circle;
        p.r = r;
        return Add(p);
    }
    Builder& Arc(double cx, double cy, double r, double sa, double da) {
        TJwSymbolPart p;
        p.kind = TJwSymbolPart::Kind::Arc;
        p.x[0] = cx, p.y[0] = cy;
        p.r = r, p.sa = sa, p.da = da;
        return Add(p);
    }
    Builder& Fill(bool white, std::initializer_list<Pt> pts) {
        TJwSymbolPart p;
        p.kind = TJwSymbolPart::Kind::Fill;
        p.white = white;
        // n counts the corners as they are copied. The calls in MakeSymbols pass three or four
        // corners.
        for (const Pt& c : pts) {
            p.x[p.n] = c.first;
            p.y[p.n] = c.second;
            ++p.n;
        }
        return Add(p);
    }
    Builder& Disc(bool white, double r) {
        TJwSymbolPart p;
        p.kind = TJwSymbolPart::Kind::Disc;
        p.white = white;
        p.r = r;
        return Add(p);
    }

private:
    Builder& Add(const TJwSymbolPart& p) {
        // Calls back() on the vector, so a symbol must already exist. The part joins the symbol
        // appended last.
        out_.back().parts.push_back(p);
        return *this;
    }
    std::vector<TJwPointSymbol>& out_;
};

std::vector<TJwPointSymbol> MakeSymbols() {
    std::vector<TJwPointSymbol> v;
    Builder b(v);
    // Gives a corner on a circle of radius kT. The angles 90, 210 and 330 give an equilateral
    // triangle whose top corner is at (0, 5/3).
    const auto at = [](double deg) { return Pt{kT * std::cos(deg * kPi / 180), kT * std::sin(deg * kPi / 180)}; };
    // s is about 1.768. For symbol 8, the arc centred at (s, 0) with radius s runs from (s, s) at
    // 90 degrees to the origin at 180 degrees. The arc centred at (-s, 0) runs from (-s, -s) at
    // 270 degrees to the origin, so together they form one S-shaped curve through the point.
    const double s = kQ * std::numbers::sqrt2;
    // Three lines through the origin at 90, 30 and 150 degrees, which make a six-armed star.
    b.Symbol(-1).Cross(kQ, 90).Cross(kQ, 30).Cross(kQ, 150);
    b.Symbol(-2).Circle(kQ);
    b.Symbol(-4).Line(0, kQ, 0, -kQ).Line(-kQ, 0, kQ, 0);
    b.Symbol(-5).Outline({{kQ, kQ}, {-kQ, kQ}, {-kQ, -kQ}, {kQ, -kQ}});
    b.Symbol(-6).Outline({at(90), at(210), at(330)});
    b.Symbol(-7).Cross(kQ, 45).Cross(kQ, 135);
    // A white-filled arrow: the tip is at the origin and the base lies at x = -7.5 between y =
    // 1.25 and y = -1.25. The fill comes first in parts and the outline second.
    b.Symbol(1).Fill(true, {{0, 0}, {kTail, kQ}, {kTail, -kQ}}).Outline({{0, 0}, {kTail, kQ}, {kTail, -kQ}});
    b.Symbol(2)
        .Fill(true, {{kQ, kQ}, {-kQ, kQ}, {-kQ, -kQ}, {kQ, -kQ}})
        .Outline({{kQ, kQ}, {-kQ, kQ}, {-kQ, -kQ}, {kQ, -kQ}});
    b.Symbol(3).Disc(true, kQ).Circle(kQ);
    b.Symbol(4).Circle(kQ);
    // Symbols 5 to 7 are filled with the point's own colour (white is false), and none of them has
    // an outline part.
    b.Symbol(5).Fill(false, {{kQ, kQ}, {-kQ, kQ}, {-kQ, -kQ}, {kQ, -kQ}});
    b.Symbol(6).Fill(false, {{0, 0}, {kTail, kQ}, {kTail, -kQ}});
    b.Symbol(7).Disc(false, kQ);
    b.Symbol(8).Arc(s, 0, s, 90, 90).Arc(-s, 0, s, 270, 90);
    b.Symbol(9).Line(0, 0, kTail, kQ).Line(0, 0, kTail, -kQ);
    // One diagonal line of length 5 through the point.
    b.Symbol(10).Cross(2.5, 45);
    b.Symbol(11).Outline({{0, 0}, {kTail, kQ}, {kTail, -kQ}});
    return v;
}

}  // namespace

const std::vector<TJwPointSymbol>& JwPointSymbols() {
    // A function-local static is initialised only once, even when the first calls run at the same
    // time. The returned reference stays valid for the rest of the program.
    static const std::vector<TJwPointSymbol> symbols = MakeSymbols();
    return symbols;
}

const TJwPointSymbol* JwPointSymbolOf(int32_t code) {
    // A linear search. The pointer it returns points into the static vector, so it stays valid.
    for (const TJwPointSymbol& s : JwPointSymbols())
        if (s.code == code) return &s;
    return nullptr;
}

std::u16string_view JwTenMarkerName(int32_t code) {
    // Slot 0 is never read, because only codes 1-11 index this table.
    static constexpr std::u16string_view kFilled[] = {u"",
                                                      u"_TRANS_TMARKER1",
                                                      u"_TRANS_TMARKER2",
                                                      u"_TRANS_TMARKER3",
                                                      u"_TRANS_TMARKER4",
                                                      u"_TRANS_TMARKER5",
                                                      u"_TRANS_TMARKER6",
                                                      u"_TRANS_TMARKER7",
                                                      u"_TRANS_TMARKER8",
                                                      u"_TRANS_TMARKER9",
                                                      u"_TRANS_TMARKER10",
                                                      u"_TRANS_TMARKER11"};
    // Indexed by -code, so it covers -1 to -7. Slot 3 is empty, so code -3 has no name.
    static constexpr std::u16string_view kOutlined[] = {u"",
                                                        u"_TRANS_TMARKER_1",
                                                        u"_TRANS_TMARKER_2",
                                                        u"",
                                                        u"_TRANS_TMARKER_4",
                                                        u"_TRANS_TMARKER_5",
                                                        u"_TRANS_TMARKER_6",
                                                        u"_TRANS_TMARKER_7"};
    if (code >= 1 && code <= 11) return kFilled[code];
    if (code <= -1 && code >= -7) return kOutlined[-code];
    return {};
}

}  // namespace jw
