// Polyline joining: the chains of a curve group (direction, bulge sign,
// closed outlines, branches, attributes), what the conversion hands over and
// what it never joins, the output in every space mode and in block
// definitions, and the indexed chaining against the chaining as plainly as it
// is stated, on random groups.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "dxf/dxf_model.h"
#include "dxf/jww_to_dxf.h"
#include "dxf/writer/group_codes.h"
#include "dxf_test_util.h"
#include "export_fixture.h"
#include "model/jw_data.h"
#include "support/program_values.h"

namespace jw {
namespace {

constexpr double kPi = std::numbers::pi;

// A chain vertex as the tests compare it: a point and the angle stored on it. The defaulted ==
// compares exactly, so expected chains must match the joined values bit for bit, including sign
// flips such as -kH.
struct V {
    double x, y, a;
    bool operator==(const V&) const = default;
};

// gtest calls this when printing a vertex in a failure message, instead of dumping raw bytes.
void PrintTo(const V& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << " | " << v.a << ")"; }

// Flattens the joined chains in dpw2 into plain vertex lists, one list per chain in dpw2's order,
// so a whole result can be compared with one EXPECT_EQ.
std::vector<std::vector<V>> Chains(const TDXFmodel& m) {
    std::vector<std::vector<V>> out;
    for (const TDXF_PolyWorkSub& c : m.dpw2) {
        out.emplace_back();
        for (const TDXF_PLinePoint& p : c.v) out.back().push_back({p.x, p.y, p.a});
    }
    return out;
}

// A member: group, colour, points, sweep.
struct In {
    int32_t group, col;
    // A zero da makes the test add a straight member; any other value is an arc sweep whose sign
    // follows the direction from (x1, y1) to (x2, y2).
    double x1, y1, x2, y2, da;
};

struct ChainCase {
    const char* name;
    std::vector<In> in;
    std::vector<std::vector<V>> chains;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class Chaining : public ::testing::TestWithParam<ChainCase> {};

// Each member gets type 1 when its sweep is zero and type 2 otherwise, with an increasing number.
// The other arguments stay fixed, so the case decides only the group, colour, end points and
// sweep.
TEST_P(Chaining, ChainsVerticesAndAngles) {
    TDXFmodel m;
    int32_t no = 0;
    for (const In& e : GetParam().in)
        m.Pw_AddEnt(e.group, no++, e.da == 0 ? 1 : 2, 3, e.col, 1, 0, e.x1, e.y1, e.x2, e.y2, e.da);
    // dpw2 is filled only by Pw_Sort, so the chains must be read after this call.
    m.Pw_Sort();
    EXPECT_EQ(Chains(m), GetParam().chains);
}

// A quarter turn, used as the arc sweep in the table.
const double kH = kPi / 2;

// Traced with the plain chaining below for ClosedTriangleAttachesAtTheFront: the seed (0,0)-(10,0)
// sets the front to (0,0) and the back to (10,0). The second member joins the back, which moves
// the back to (5,8). The third member (5,8)-(0,0) touches both ends, but the front is tried first.
// It therefore joins the front by its far end and gets a negated angle, which is why the chain
// starts and ends at (5,8).
INSTANTIATE_TEST_SUITE_P(
    Table, Chaining,
    ::testing::Values(
        ChainCase{"TwoLinesEndToEnd",
                  {{1, 1, 0, 0, 10, 0, 0}, {1, 1, 10, 0, 10, 10, 0}},
                  {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}}},
        ChainCase{"OtherColourStaysApart",
                  {{1, 1, 0, 0, 10, 0, 0}, {1, 2, 10, 0, 10, 10, 0}},
                  {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}}},
        ChainCase{"OneLine", {{1, 1, 0, 0, 10, 0, 0}}, {{{0, 0, 0}, {10, 0, 0}}}},
        ChainCase{"ClosedTriangleAttachesAtTheFront",
                  {{1, 1, 0, 0, 10, 0, 0}, {1, 1, 10, 0, 5, 8, 0}, {1, 1, 5, 8, 0, 0, 0}},
                  {{{5, 8, 0}, {0, 0, 0}, {10, 0, 0}, {5, 8, 0}}}},
        // A line, then an arc entered from its far end: its segment runs the
        // other way, so its angle changes sign.
        ChainCase{"ArcEnteredBackwards",
                  {{1, 1, 0, 0, 10, 0, 0}, {1, 1, 20, 0, 10, 0, kH}},
                  {{{0, 0, 0}, {10, 0, -kH}, {20, 0, kH}}}},
        ChainCase{"ArcAtTheFront",
                  {{1, 1, 0, 0, 10, 0, 0}, {1, 1, -10, 0, 0, 0, kH}},
                  {{{-10, 0, kH}, {0, 0, 0}, {10, 0, 0}}}},
        ChainCase{"TJunctionGivesTwo",
                  {{1, 1, 0, 0, 10, 0, 0}, {1, 1, 10, 0, 20, 0, 0}, {1, 1, 10, 0, 10, 10, 0}},
                  {{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}}},
        ChainCase{"TouchingGroupsStayApart",
                  {{1, 1, 0, 0, 10, 0, 0}, {2, 1, 10, 0, 10, 10, 0}},
                  {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}}},
        ChainCase{"WithinTheTolerance",
                  {{1, 1, 0, 0, 10, 0, 0}, {1, 1, 10 + 1e-9, 0, 10, 10, 0}, {1, 1, 10, 10 + 1e-7, 0, 10, 0}},
                  {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {{10, 10 + 1e-7, 0}, {0, 10, 0}}}},
        // Members taken out of order: the later pass picks up what an earlier
        // front or back could not reach yet.
        ChainCase{"LaterPasses",
                  {{1, 1, 20, 0, 30, 0, 0}, {1, 1, 30, 0, 40, 0, 0}, {1, 1, 0, 0, 10, 0, 0}, {1, 1, 10, 0, 20, 0, 0}},
                  {{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}}}}));

// The sweeps are reduced by whole turns while keeping their sign: -5π + 4π gives -π, and 2.5π - 2π
// gives π/2. Both members share group 7, so they land in one dpw1 entry, and asking for a group
// that was never added gives -1.
TEST(Chaining, SweepReducedBelowOneTurnWithItsSign) {
    TDXFmodel m;
    m.Pw_AddEnt(7, 0, 2, 0, 1, 1, 0, 0, 0, 1, 0, -5 * kPi);
    m.Pw_AddEnt(7, 1, 2, 0, 1, 1, 0, 0, 0, 1, 0, 2.5 * kPi);
    ASSERT_EQ(m.Pw_GetIdx(7), 0);
    EXPECT_EQ(m.Pw_GetIdx(8), -1);
    EXPECT_NEAR(m.dpw1[0].e[0].da, -kPi, 1e-12);
    EXPECT_NEAR(m.dpw1[0].e[1].da, kPi / 2, 1e-12);
}

// ---- the chaining as plainly as it is stated ----

void PlainSort(std::vector<TDXF_PolyWorkMain> groups, std::vector<TDXF_PolyWorkSub>& out) {
    // Two end points meet when both coordinates differ by at most 1e-8, bounds included. So 1e-9
    // apart meets, and 1e-7 or 1e-6 apart does not.
    auto touch = [](double x1, double y1, double x2, double y2) {
        return std::fabs(x1 - x2) <= 1e-8 && std::fabs(y1 - y2) <= 1e-8;
    };
    // A vertex reached while growing one end, with the angle of the segment as it was walked
    // outward from the seed.
    struct E {
        double x, y, a;
    };
    // Takes the groups by value, so clearing etp here never touches the model's own dpw1. Chains
    // never cross groups, because each group is walked alone.
    for (TDXF_PolyWorkMain& g : groups) {
        auto& e = g.e;
        const size_t en = e.size();
        for (size_t s = 0; s < en; ++s) {
            // A zero etp marks a member already taken into a chain, so only untaken members seed a
            // new chain.
            if (e[s].etp == 0) continue;
            TDXF_PolyWorkSub c;
            c.lay = e[s].lay, c.col = e[s].col, c.ltp = e[s].ltp, c.wid = e[s].wid;
            // The seed is marked as taken before scanning, so a later pass can never join it to
            // itself.
            e[s].etp = 0;
            double fx = e[s].x1, fy = e[s].y1, bx = e[s].x2, by = e[s].y2;
            std::vector<E> front, back;
            // Every pass scans all members, and there are as many passes as members, with no early
            // stop. This lets a member that could not reach either end in one pass join once an
            // earlier member has moved that end toward it.
            for (size_t pass = 0; pass < en; ++pass) {
                for (size_t l = 0; l < en; ++l) {
                    TDXF_PolyWorkEntity& x = e[l];
                    // Besides being untaken, a member must match the seed's lay, col, ltp and wid
                    // to join.
                    if (l == s || x.etp == 0 || x.lay != c.lay || x.col != c.col || x.ltp != c.ltp || x.wid != c.wid)
                        continue;
                    // A member entered at its first point keeps its da. A member entered at its
                    // second point is walked backwards, so its da is negated.
                    if (touch(x.x1, x.y1, fx, fy)) {
                        front.push_back({x.x2, x.y2, x.da}), fx = x.x2, fy = x.y2, x.etp = 0;
                    } else if (touch(x.x2, x.y2, fx, fy)) {
                        front.push_back({x.x1, x.y1, -x.da}), fx = x.x1, fy = x.y1, x.etp = 0;
                    }
                    // A member just joined at the front is not also tried at the back.
                    if (x.etp == 0) continue;
                    if (touch(x.x1, x.y1, bx, by)) {
                        back.push_back({x.x2, x.y2, x.da}), bx = x.x2, by = x.y2, x.etp = 0;
                    } else if (touch(x.x2, x.y2, bx, by)) {
                        back.push_back({x.x1, x.y1, -x.da}), bx = x.x1, by = x.y1, x.etp = 0;
                    }
                }
            }
            // The front was grown outward from the seed, so it is reversed here. Each angle is
            // negated and stored on the outer vertex, where that segment now starts.
            for (size_t k = front.size(); k-- > 0;) c.v.push_back({front[k].x, front[k].y, -front[k].a});
            // Both seed vertices carry the seed's da. The end vertex keeps it only while no back
            // member follows, as in OneLine, where both vertices hold 0.
            c.v.push_back({e[s].x1, e[s].y1, e[s].da});
            c.v.push_back({e[s].x2, e[s].y2, e[s].da});
            for (const E& b : back) {
                // Each vertex holds the angle of the segment that leaves it. So the previous last
                // vertex takes the joined member's angle, and the new last vertex holds its
                // negation. In ArcEnteredBackwards, this gives (10, 0, -kH) followed by (20, 0,
                // kH).
                c.v.back().a = b.a;
                c.v.push_back({b.x, b.y, -b.a});
            }
            out.push_back(std::move(c));
        }
    }
}

TEST(Chaining, SameChainsAsThePlainChainingOnRandomGroups) {
    // A fixed seed makes every round repeatable, so the round number printed on failure is enough
    // to replay it.
    std::mt19937 rng(12345);
    for (int round = 0; round < 200; ++round) {
        TDXFmodel m;
        const int groups = 1 + static_cast<int>(rng() % 4);
        const int n = 1 + static_cast<int>(rng() % 60);
        // With at most 6 grid values per axis, end points often coincide. This produces T
        // junctions, closed loops and members that need several passes.
        const int grid = 2 + static_cast<int>(rng() % 5);  // few points: many meetings
        for (int i = 0; i < n; ++i) {
            auto coord = [&] {
                double v = static_cast<double>(rng() % grid) * 10;
                if (rng() % 8 == 0) v += (rng() % 2 ? 1 : -1) * 1e-9;  // within the tolerance
                if (rng() % 16 == 0) v += 1e-6;                        // outside it
                return v;
            };
            // About one member in three gets a sweep from -6 to 5.98 in steps of 0.02. A drawn 300
            // gives zero, and that member is added as a line.
            const double da = rng() % 3 == 0 ? (static_cast<double>(rng() % 600) - 300) / 50 : 0;
            m.Pw_AddEnt(1 + static_cast<int32_t>(rng() % groups), i, da == 0 ? 1 : 2, static_cast<int32_t>(rng() % 2),
                        1 + static_cast<int32_t>(rng() % 2), 1, 0, coord(), coord(), coord(), coord(), da);
        }
        std::vector<TDXF_PolyWorkSub> plain;
        // The plain chaining works on its own copy of dpw1, which is taken before Pw_Sort runs on
        // the model.
        PlainSort(m.dpw1, plain);
        m.Pw_Sort();
        // The order of the chains must match as well: chain c is compared with chain c, and every
        // coordinate and angle is compared exactly.
        ASSERT_EQ(m.dpw2.size(), plain.size()) << "round " << round;
        for (size_t c = 0; c < plain.size(); ++c) {
            const TDXF_PolyWorkSub &a = m.dpw2[c], &b = plain[c];
            ASSERT_EQ(a.lay, b.lay);
            ASSERT_EQ(a.col, b.col);
            ASSERT_EQ(a.v.size(), b.v.size()) << "round " << round << " chain " << c;
            for (size_t k = 0; k < a.v.size(); ++k) {
                ASSERT_EQ(a.v[k].x, b.v[k].x) << "round " << round << " chain " << c << " vertex " << k;
                ASSERT_EQ(a.v[k].y, b.v[k].y);
                ASSERT_EQ(a.v[k].a, b.v[k].a);
            }
        }
    }
}

// ---- conversion ----

class JoinConvert : public dxftest::DrawingExport {
protected:
    void SetUp() override {
        DrawingExport::SetUp();
        // Turns on the joining of lines for every conversion in these tests.
        DxfOutJoinLines = true;
    }
    // One letter per exported entity, in export order, skipping viewports. Kinds the tests do not
    // expect show as "?".
    std::string Kinds(const TDXF_Entities& e) const {
        std::string s;
        for (const TDXF_EntNo& n : e.No) {
            if (n.tp == kDxfVport) continue;
            s += n.tp == kDxfLine      ? "L"
                 : n.tp == kDxfArc     ? "A"
                 : n.tp == kDxfCircle  ? "C"
                 : n.tp == kDxfEllipse ? "E"
                 : n.tp == kDxfPLine   ? "P"
                 : n.tp == kDxfMoji    ? "T"
                                       : "?";
        }
        return s;
    }
};

TEST_F(JoinConvert, WhatIsNeverJoined) {
    // Read against the expected string: the three lines that stay apart come first, then the
    // elliptical arc. The full circle, the zero sweep and the whole turn all come out as circles,
    // and the flagged arc stays an arc.
    Convert([](TJwwData& w) {
        w.AddEntLine(5, 0, 0, 1, 1, 0, 0, 0, 0, 10, 0);             // joined (a polyline of its own)
        w.AddEntLine(0, 0, 0, 1, 1, 0, 0, 10, 0, 20, 0);            // no curve group
        w.AddEntLine(5, 0, 0, 1, 1, 0, 1, 20, 0, 30, 0);            // flag 0x20
        w.AddEntLine(5, 0, 0, 1, 1, 0, 2, 30, 0, 40, 0);            // flag 0x2000
        w.AddEntArc(5, 0, 0, 1, 1, 0, 0, 0, 0, 10, 0.5, 0, 90, 0);  // elliptical
        w.AddEntArc(5, 0, 0, 1, 1, 0, 8, 0, 0, 10, 1, 0, 0, 0);     // full circle
        w.AddEntArc(5, 0, 0, 1, 1, 0, 0, 0, 0, 10, 1, 0, 0, 0);     // zero sweep
        w.AddEntArc(5, 0, 0, 1, 1, 0, 0, 0, 0, 10, 1, 0, 360, 0);   // a whole turn
        w.AddEntArc(5, 0, 0, 1, 1, 0, 2, 0, 0, 10, 1, 0, 90, 0);    // flag 0x40
        w.AddEntSunpo(5, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 40, 0, 50, 0, 45, 1, 2, 2, 0, 0, u"", u"10");
    });
    // The exploded dimension (line, text) comes before the one chain.
    EXPECT_EQ(Kinds(m.de), "LLLECCCALTP");
    // Only the first line is joined, and with nothing to meet it, its chain has just its two end
    // points.
    ASSERT_EQ(m.de.PLin.size(), 1u);
    EXPECT_EQ(m.de.PLin[0].v.size(), 2u);
}

TEST_F(JoinConvert, OutlineWithArcBecomesOnePolylineWithBulges) {
    DxfOutPaperX = DxfOutPaperY = 0;  // no shift: points as drawn
    // Group 0 is drawn at scale 2, so each joined point is doubled: the third vertex (20, 10)
    // becomes (40, 20).
    d.EntLgrp[0].adScale = 2;
    Convert([](TJwwData& w) {
        w.AddEntLine(3, 0, 0, 2, 1, 0, 0, 0, 0, 10, 0);
        // Counter-clockwise quarter from (10, 0) about (10, 10) to (20, 10), entered backwards.
        w.AddEntArc(3, 0, 0, 2, 1, 0, 0, 10, 10, 10, 1, 0, -90, 0);
        w.AddEntLine(3, 0, 0, 2, 1, 0, 0, 20, 20, 20, 10);
        w.AddEntLine(3, 0, 0, 3, 1, 0, 0, 20, 20, 0, 20);  // another colour
    });
    // The outline and the line of another colour give two separate polylines.
    ASSERT_EQ(m.de.PLin.size(), 2u);
    const TDXF_PLine& p = m.de.PLin[0];
    ASSERT_EQ(p.v.size(), 4u);
    EXPECT_EQ(p.lay, 4);
    EXPECT_DOUBLE_EQ(p.v[0].x, 0);
    EXPECT_NEAR(p.v[2].x, 40, 1e-9);  // scaled by the group
    EXPECT_NEAR(p.v[2].y, 20, 1e-9);
    // The arc was drawn from (10, 0) with sweep -90 but is walked from (10, 0) to (20, 10). Its
    // segment's angle is therefore π/2 and sits on the vertex where the segment starts.
    EXPECT_NEAR(p.v[1].a, kPi / 2, 1e-12);  // (10, 0) to (20, 10) turning left
    EXPECT_EQ(p.v[0].a, 0);
    EXPECT_EQ(p.v[2].a, 0);
    // The writer's bulge: tan(a / 4).
    const std::string text = m.SaveDXFText(u"");
    // With a of π/2, the bulge tan(π/8) must be written after group code 42.
    EXPECT_NE(text.find(" 42\r\n" + DxfRealStr(std::tan(kPi / 8)) + "\r\n"), std::string::npos);
}

TEST_F(JoinConvert, ChainsInBlocksAndEverySpaceMode) {
    auto build = [](TJwwData& w) {
        ASSERT_TRUE(w.AddBlkDef(0, 1, 0, 1, 1, 0, 0, 4, u"部品"));
        w.AddBlkLine(0, 4, 1, 0, 1, 1, 0, 0, 0, 0, 1, 0);
        w.AddBlkLine(0, 4, 1, 0, 1, 1, 0, 0, 1, 0, 1, 1);
        w.AddEntBlock(0, 1, 0, 1, 1, 0, 0, 0, 50, 50, 1, 1, 0);
        w.AddEntLine(2, 0, 0, 1, 1, 0, 0, 0, 0, 10, 0);  // reference group
        w.AddEntLine(2, 0, 0, 1, 1, 0, 0, 10, 0, 10, 10);
        w.AddEntLine(3, 1, 0, 1, 1, 0, 0, 0, 0, 10, 0);  // group 1
    };
    struct Mode {
        int32_t space;
        int32_t refSpace;  // space of the reference group's chain
        double refX2;      // its second vertex
        double otherX2;    // group 1's second vertex
    };
    // Space 0 keeps both chains in space 0 with a second vertex at x 220, despite group 1's scale
    // of 10. In modes 1 and 2, the reference group's chain goes to space 1 and group 1's vertex
    // becomes 2200.
    for (const Mode& mode :
         {Mode{0, 0, (10 + 210) * 1.0, (10 + 210) * 1.0}, Mode{1, 1, 220, 2200}, Mode{2, 1, 220, 2200}}) {
        SCOPED_TRACE(mode.space);
        DxfOutSpace = mode.space;
        Fresh();
        d.EntLgrp[0].adScale = 1;
        d.EntLgrp[1].adScale = 10;
        Convert(build);
        ASSERT_EQ(m.de.PLin.size(), 2u);
        EXPECT_EQ(m.de.PLin[0].spc, mode.refSpace);
        EXPECT_DOUBLE_EQ(m.de.PLin[0].v[1].x, mode.refX2);
        EXPECT_EQ(m.de.PLin[1].spc, 0);
        EXPECT_DOUBLE_EQ(m.de.PLin[1].v[1].x, mode.otherX2);
        const int32_t b = m.GetBlockIdx(0);
        ASSERT_GE(b, 0);
        // The two block lines join into one three-vertex chain inside the block definition, apart
        // from the drawing's own two chains.
        ASSERT_EQ(m.deBlockDef[b].dm.PLin.size(), 1u);  // the block's own chain, at the block's scale
        EXPECT_EQ(m.deBlockDef[b].dm.PLin[0].v.size(), 3u);
        // The block's end point (1, 1) keeps y 1 in space mode 0 and comes out at 10 in the other
        // modes.
        EXPECT_DOUBLE_EQ(m.deBlockDef[b].dm.PLin[0].v[2].y, mode.space == 0 ? 1.0 : 10.0);
    }
}

}  // namespace
}  // namespace jw
