// Drawing frames of the export with one layout per frame: rectangles of frame
// lines, print-origin texts, the paper fallback, the sort and R12's single
// frame, the box tests, and where the conversion puts the reference group's
// entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "dxf/dxf_model.h"
#include "dxf/export_settings.h"
#include "dxf/frames.h"
#include "dxf/jww_to_dxf.h"
#include "export_fixture.h"
#include "model/jw_data.h"
#include "support/program_values.h"

namespace jw {
namespace {

// One frame as the tests compare it: its number and its box; the defaulted == lets EXPECT_EQ
// compare whole vectors of frames, field by field.
struct Frame {
    int32_t no;
    double x1, y1, x2, y2;
    bool operator==(const Frame&) const = default;
};

// Lets gtest print a frame as "#no (x1, y1)-(x2, y2)" in failure messages.
void PrintTo(const Frame& f, std::ostream* os) {
    *os << "#" << f.no << " (" << f.x1 << ", " << f.y1 << ")-(" << f.x2 << ", " << f.y2 << ")";
}

// Copies the model's frame list in its stored order, so a comparison also checks the order that
// the search or the sort left.
std::vector<Frame> Frames(const TDXFmodel& m) {
    std::vector<Frame> out;
    for (const TJwZumenWakuWork& w : m.zw_w) out.push_back({w.no, w.x1, w.y1, w.x2, w.y2});
    return out;
}

// The paper of the fixture (420 x 297) as the fallback frame.
const Frame kPaper{0, -210, -148.5, 210, 148.5};

// Fixture on the shared export drawing `d` and model `m`; tests change settings and globals before
// calling Find.
class Frames_ : public dxftest::DrawingExport {
protected:
    // Builds the drawing and finds its frames for release ver.
    std::vector<Frame> Find(const std::function<void(TJwwData&)>& build, int32_t ver = kDxf2000) {
        EXPECT_TRUE(d.AddEntPre());
        build(d);
        EXPECT_TRUE(d.AddEntPost());
        // The release is set before the search because it decides how many frames survive: R12
        // keeps one.
        m.SetDXFVer(ver, 2);
        // Settings are read from the globals at this point, so DxfOutPrintX and the like must
        // already be set when Find is called.
        DxfFindFrames(d, DxfExportSettingsFromGlobals(), m);
        return Frames(m);
    }
};

// A frame line: colour 9, line type 16, width 200.
void FrameLine(TJwwData& w, double x1, double y1, double x2, double y2, int32_t co = 9, int32_t lg = 0) {
    w.AddEntLine(0, lg, 0, co, 16, 200, 0, x1, y1, x2, y2);
}

// A rectangle from (x1, y1) to (x2, y2) as four lines running round it, the
// last corner moved by gap.
void Rectangle(TJwwData& w, double x1, double y1, double x2, double y2, double gap = 0) {
    FrameLine(w, x1, y1, x2, y1);
    FrameLine(w, x2, y1, x2, y2);
    FrameLine(w, x2, y2, x1, y2);
    // With gap 0 the last side ends exactly on the first corner; the table shows that 1e-9 still
    // counts as meeting while 1e-6 breaks the rectangle.
    FrameLine(w, x1, y2, x1, y1 + gap);
}

struct LineCase {
    const char* name;
    std::function<void(TJwwData&)> build;
    std::vector<Frame> frames;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class FrameLines : public Frames_, public ::testing::WithParamInterface<LineCase> {};

// Each table row builds its lines and lists the frames expected, in order, or the paper when no
// closed rectangle is found.
TEST_P(FrameLines, RectanglesOfSharedCorners) { EXPECT_EQ(Find(GetParam().build), GetParam().frames); }

INSTANTIATE_TEST_SUITE_P(
    Table, FrameLines,
    ::testing::Values(
        LineCase{"Meet", [](TJwwData& w) { Rectangle(w, -100, -50, 100, 50); }, {{0, -100, -50, 100, 50}}},
        LineCase{
            "MeetWithin1e-9", [](TJwwData& w) { Rectangle(w, -100, -50, 100, 50, 1e-9); }, {{0, -100, -50, 100, 50}}},
        LineCase{"MissBy1e-6", [](TJwwData& w) { Rectangle(w, -100, -50, 100, 50, 1e-6); }, {kPaper}},
        LineCase{"SidesDrawnBackwards",
                 [](TJwwData& w) {
                     FrameLine(w, -100, -50, 100, -50);
                     // This side runs from the top down, the reverse of the others; corners are
                     // matched whichever end of a line they are on.
                     FrameLine(w, 100, 50, 100, -50);
                     FrameLine(w, -100, 50, 100, 50);
                     FrameLine(w, -100, -50, -100, 50);
                 },
                 {{0, -100, -50, 100, 50}}},
        LineCase{"OtherPen",
                 [](TJwwData& w) {
                     // Colour 1 makes this side an ordinary line, so only three frame lines remain
                     // and no rectangle closes: the paper is used.
                     FrameLine(w, -100, -50, 100, -50, 1);
                     FrameLine(w, 100, -50, 100, 50);
                     FrameLine(w, 100, 50, -100, 50);
                     FrameLine(w, -100, 50, -100, -50);
                 },
                 {kPaper}},
        LineCase{"SharedEdgeGoesToTheFirst",
                 [](TJwwData& w) {
                     Rectangle(w, -100, -50, 0, 50);
                     // These three lines reuse the first rectangle's right side as their left one;
                     // that side already belongs to the first frame, so the second rectangle never
                     // closes.
                     FrameLine(w, 0, -50, 100, -50);
                     FrameLine(w, 100, -50, 100, 50);
                     FrameLine(w, 100, 50, 0, 50);
                 },
                 {{0, -100, -50, 0, 50}}},
        LineCase{"TwoRectangles",
                 [](TJwwData& w) {
                     Rectangle(w, 10, 10, 100, 50);
                     // Both frames keep number 0 and the order they were drawn in, not an order by
                     // position.
                     Rectangle(w, -100, -50, -10, -10);
                 },
                 {{0, 10, 10, 100, 50}, {0, -100, -50, -10, -10}}}));

TEST_F(Frames_, HiddenLayersGiveNoFrame) {
    // Layer 0 of group 0 is hidden, so its frame lines are ignored and the paper becomes the
    // frame.
    d.EntLay[0].aanLay = 0;
    EXPECT_EQ(Find([](TJwwData& w) { Rectangle(w, -100, -50, 100, 50); }), std::vector<Frame>{kPaper});
}

// ---- print-origin texts ----

struct TextCase {
    const char* name;
    std::u16string text;
    // prtSet sets the print placement, read from its tens digit in the table below; jwVer is the
    // file version.
    int32_t prtSet, jwVer;
    double x, y;
    Frame frame;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class PrintOrigin : public Frames_, public ::testing::WithParamInterface<TextCase> {};

TEST_P(PrintOrigin, ScaleNumberTurnAndOrigin) {
    const TextCase& c = GetParam();
    // A 400 x 280 print area; the frame is this size divided by the text's scale, and turned when
    // the text asks for it.
    DxfOutPrintX = 400;
    DxfOutPrintY = 280;
    d.Enthd.nPrtSet = c.prtSet;
    d.Enthd.jwVer = c.jwVer;
    EXPECT_EQ(Find([&](TJwwData& w) {
                  w.AddEntMoji(0, 0, 0, 9, 1, 0, 0, 0, c.x, c.y, c.x + 30, c.y, 2, 2, 0, 0, u"", c.text);
              }),
              std::vector<Frame>{c.frame});
}

// Traced with the 400 x 280 area: at 50% the size doubles to 800 x 560 and the turn swaps it,
// giving ±280 by ±400 round the text; 200% halves it to ±100 by ±70; a scale out of range counts
// as 100%; a number not alone or not numeric reads 0; no marker gives 99999999. With the text at
// (10, 20), tens digit 1 puts it at the bottom middle, 2 at the lower right, 8 at the upper right,
// and jwVer 250 centres it.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintOrigin,
    ::testing::Values(
        TextCase{"HalfScaleTurnedNumber3", u"【印刷原点】50% 回転 N=3", 40, 600, 0, 0, {3, -280, -400, 280, 400}},
        TextCase{"NumberNotAloneReadsZero", u"【印刷原点】N=3 回転", 40, 600, 0, 0, {0, -140, -200, 140, 200}},
        TextCase{"NoMarker", u"【印刷原点】", 40, 600, 0, 0, {99999999, -200, -140, 200, 140}},
        TextCase{"MarkerAndLetters", u"【印刷原点】N=abc", 40, 600, 0, 0, {0, -200, -140, 200, 140}},
        TextCase{"FullWidthPercentAndMarker", u"【印刷原点】200％ ｎ：12", 40, 600, 0, 0, {12, -100, -70, 100, 70}},
        TextCase{"ScaleOutOfRangeIs100", u"【印刷原点】0.0001% N:4", 40, 600, 0, 0, {4, -200, -140, 200, 140}},
        TextCase{"ReverseTurn", u"【印刷原点】逆転", 40, 600, 0, 0, {99999999, -140, -200, 140, 200}},
        TextCase{"TensDigit1BottomMiddle", u"【印刷原点】", 12, 600, 10, 20, {99999999, -190, 20, 210, 300}},
        TextCase{"TensDigit2LowerRight", u"【印刷原点】", 125, 600, 10, 20, {99999999, -390, 20, 10, 300}},
        TextCase{"TensDigit8UpperRight", u"【印刷原点】", 80, 600, 10, 20, {99999999, -390, -260, 10, 20}},
        TextCase{"OldFileCentre", u"【印刷原点】", 12, 250, 10, 20, {99999999, -190, -120, 210, 160}}));

// Each text misses one condition of a print-origin text (colour, text type or the bracketed
// marker), so none of them gives a frame.
TEST_F(Frames_, OtherTextsGiveNoFrame) {
    DxfOutPrintX = 400;
    DxfOutPrintY = 280;
    EXPECT_EQ(Find([](TJwwData& w) {
                  w.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 30, 0, 2, 2, 0, 0, u"", u"【印刷原点】N=1");  // colour
                  w.AddEntMoji(0, 0, 0, 9, 1, 0, 0, 3, 0, 0, 30, 0, 2, 2, 0, 0, u"", u"【印刷原点】N=2");  // type 3
                  w.AddEntMoji(0, 0, 0, 9, 1, 0, 0, 0, 0, 0, 30, 0, 2, 2, 0, 0, u"", u"印刷原点 N=3");
              }),
              std::vector<Frame>{kPaper});
}

// ---- sort ----

TEST(FrameSort, NumbersWithExchangesAndR12KeepsTheFirst) {
    TDXFmodel m;
    m.SetDXFVer(kDxf2000, 2);
    // Zw_AddW takes the number and then x1, x2, y1, y2, as the expected frames show: (0, 4, 5, 0,
    // 1) becomes #0 (4, 0)-(5, 1).
    m.Zw_AddW(5, 0, 1, 0, 1);
    m.Zw_AddW(5, 2, 3, 0, 1);
    m.Zw_AddW(0, 4, 5, 0, 1);
    m.Zw_SortN();
    // Traced: [5 at x 0, 5 at x 2, 0 at x 4]; the first pass exchanges the first entry with the 0,
    // giving [0, 5 at x 2, 5 at x 0], and equal numbers are never exchanged, so the two 5s end up
    // reversed from their input order.
    EXPECT_EQ(Frames(m), (std::vector<Frame>{{0, 4, 0, 5, 1}, {5, 2, 0, 3, 1}, {5, 0, 0, 1, 1}}));

    TDXFmodel r12;
    r12.SetDXFVer(kDxfR12, 2);
    r12.Zw_AddW(7, 10, 0, 0, 1);  // the values of a pair come in any order
    r12.Zw_AddW(1, 2, 3, 0, 1);
    r12.Zw_AddW(0, 4, 5, 0, 1);
    r12.Zw_SortN();
    // After the sort, R12 keeps the first frame added, #7, not the lowest number; its x pair 10, 0
    // comes back as 0, 10.
    EXPECT_EQ(Frames(r12), (std::vector<Frame>{{7, 0, 0, 10, 1}}));
}

// The selection sort as plainly as it is stated, against the sort of many frames.
TEST(FrameSort, SameOrderAsThePlainSelectionSort) {
    // A fixed seed keeps the 20 rounds the same on every run.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        TDXFmodel m;
        m.SetDXFVer(kDxf2007, 2);
        const int n = 1 + static_cast<int>(rng() % 300);
        // Numbers 0 to 11 give many ties, and x1 = i records each frame's input position, so
        // comparing x1 shows exactly where each tied frame ended.
        for (int i = 0; i < n; ++i) m.Zw_AddW(static_cast<int32_t>(rng() % 12), i, i + 1, 0, 1);
        std::vector<TJwZumenWakuWork> plain = m.zw_w;
        // For each position p, the smallest number after it is searched from p + 1, keeping the
        // first of equals, and exchanged only when strictly smaller than p's; Zw_SortN must
        // reproduce this order.
        for (size_t p = 0; p + 1 < plain.size(); ++p) {
            size_t q = p + 1;
            for (size_t k = p + 2; k < plain.size(); ++k)
                if (plain[k].no < plain[q].no) q = k;
            if (plain[q].no < plain[p].no) std::swap(plain[p], plain[q]);
        }
        m.Zw_SortN();
        ASSERT_EQ(m.zw_w.size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(m.zw_w[i].x1, plain[i].x1) << "round " << round << " at " << i;
    }
}

// ---- box tests ----

TEST(FrameBoxes, EdgesAreOutsideAndTheFirstFrameWins) {
    TDXFmodel m;
    // The frames are x 0..100 and x 200..300 over y 0..100, and x 50..250 over y 20..80.
    m.Zw_AddW(0, 0, 100, 0, 100);
    m.Zw_AddW(0, 200, 300, 0, 100);
    m.Zw_AddW(0, 50, 250, 20, 80);  // overlaps both
    EXPECT_EQ(m.Zw_ClipTen(50, 50), 0);
    EXPECT_EQ(m.Zw_ClipTen(0, 50), -1);     // on the left edge
    EXPECT_EQ(m.Zw_ClipTen(100, 100), -1);  // on a corner
    // (150, 50) lies only in the third frame (index 2); the point at y 90 below is above that
    // frame's top at 80.
    EXPECT_EQ(m.Zw_ClipTen(150, 50), 2);
    EXPECT_EQ(m.Zw_ClipTen(150, 90), -1);
    EXPECT_EQ(m.Zw_ClipTen(std::nan(""), 50), -1);
    EXPECT_EQ(m.Zw_ClipLine(0, -10, 0, 110), -1);    // along an edge, outside
    EXPECT_EQ(m.Zw_ClipLine(-10, 10, 10, 10), 0);    // crossing into it
    EXPECT_EQ(m.Zw_ClipLine(120, 90, 180, 90), -1);  // between the frames
    // Reaching x 210 enters the second frame; at y 90 the line stays above the third.
    EXPECT_EQ(m.Zw_ClipLine(120, 90, 210, 90), 1);
    EXPECT_EQ(m.Zw_ClipLine(-10, 110, 10, 110), -1);  // above
    // A square round the first frame without touching it belongs to none.
    EXPECT_EQ(m.Zw_ClipSquare(-10, -10, 310, -10, 310, 110, -10, 110), -1);
    EXPECT_EQ(m.Zw_ClipSquare(-10, -10, 10, -10, 10, 10, -10, 10), 0);
    // The triangle also lies wholly inside the third frame, but the second frame comes first in
    // the list and wins.
    EXPECT_EQ(m.Zw_ClipTriangle(190, 50, 210, 40, 210, 60), 1);
    // A whole circle: its centre, or a chord; an arc: chords only.
    EXPECT_EQ(m.Zw_ClipArc(250, 50, 5, 1, 0, 0, 0), 1);
    EXPECT_EQ(m.Zw_ClipArc(50, 50, 1000, 1, 0, 360, 0), 0);
    // The arc of radius 1000 from 0 to 90 degrees passes far outside; for an arc the centre does
    // not count.
    EXPECT_EQ(m.Zw_ClipArc(50, 50, 1000, 1, 0, 90, 0), -1);
    // The centre (-20, 50) is outside, but a chord of the whole circle reaches x 20, inside the
    // first frame.
    EXPECT_EQ(m.Zw_ClipArc(-20, 50, 40, 1, 0, 360, 0), 0);
    EXPECT_EQ(m.Zw_ClipArc(50, 50, 10, 1, 0, 90, 0), 0);
    EXPECT_EQ(m.Zw_ClipArc(50, 150, 60, 1, 180, 180, 0), 0);     // lower half reaches down into the first
    // Flatness 0.1 lowers the bottom only to 150 - 60 × 0.1 = 144, above the first frame's top at
    // 100, while at flatness 1 it reaches 90.
    EXPECT_EQ(m.Zw_ClipArc(50, 150, 60, 0.1, 180, 180, 0), -1);  // flat: stays above
}

// ---- conversion in space mode 2 ----

class FrameLayouts : public Frames_ {
protected:
    void SetUp() override {
        Frames_::SetUp();
        // Space mode 2 is set after the base SetUp has run, so it holds for the conversion.
        DxfOutSpace = 2;
    }
};

TEST_F(FrameLayouts, ReferenceGroupInFramesOneToOneOthersInModelSpace) {
    // Group 0 is drawn 1:1, group 1 at 1:50.
    d.EntLgrp[0].adScale = 1;
    d.EntLgrp[1].adScale = 50;
    d.Enthd.nPrtSet = 40;
    DxfOutPrintX = 100;
    DxfOutPrintY = 80;
    Convert([](TJwwData& w) {
        Rectangle(w, -200, -100, -10, 100);  // frame 1 (number 0)
        // With prtSet 40 and a 100 x 80 print area, the text at (100, 0) centres frame #2 at ±50
        // by ±40, that is (50, -40)-(150, 40).
        w.AddEntMoji(0, 0, 0, 9, 1, 0, 0, 0, 100, 0, 120, 0, 2, 2, 0, 0, u"", u"【印刷原点】N=2");  // frame 2
        w.AddEntLine(0, 0, 1, 1, 1, 0, 0, -150, 0, -100, 0);                                        // in frame 1
        w.AddEntLine(0, 0, 1, 1, 1, 0, 0, 90, 10, 110, 10);                                         // in frame 2
        w.AddEntLine(0, 0, 1, 1, 1, 0, 0, 0, 120, 10, 120);                                         // in none
        w.AddEntLine(0, 1, 1, 1, 1, 0, 0, -150, 0, -100, 0);                                        // another group
        w.AddEntLine(0, 1, 1, 1, 1, 0, 0, -150, 5, -100, 5);
    });
    // Frames come back in number order, 0 then 2.
    ASSERT_EQ(Frames(m), (std::vector<Frame>{{0, -200, -100, -10, 100}, {2, 50, -40, 150, 40}}));
    EXPECT_EQ(m.Ltn, 2);
    ASSERT_EQ(m.de.Line.size(), 4u + 5u);  // the frame lines too
    auto line = [&](size_t i) { return m.de.Line[i + 4]; };
    // Traced: (-150, 0) minus frame 1's corner (-200, -100) gives (50, 100); for line(1), (90, 10)
    // minus frame 2's corner (50, -40) gives (40, 50).
    EXPECT_EQ(line(0).spc, 1);  // 1:1 from the frame's lower-left corner
    EXPECT_DOUBLE_EQ(line(0).x1, 50);
    EXPECT_DOUBLE_EQ(line(0).y1, 100);
    EXPECT_EQ(line(1).spc, 2);
    EXPECT_DOUBLE_EQ(line(1).x1, 40);
    EXPECT_DOUBLE_EQ(line(1).y1, 50);
    // Outside the frames and in other groups: model space at the scale of the
    // busiest group besides the reference one (group 1).
    EXPECT_EQ(line(2).spc, 0);
    // Model space shifts x by 210, half the 420 paper width, before the main group's scale 50 is
    // applied.
    EXPECT_DOUBLE_EQ(line(2).x1, (0 + 210) * 50.0);
    EXPECT_EQ(line(3).spc, 0);
    EXPECT_DOUBLE_EQ(line(3).x1, (-150 + 210) * 50.0);
    // Two viewports per frame, in the frame's layout.
    ASSERT_EQ(m.deVport.size(), 4u);
    EXPECT_EQ(m.deVport[0].spc, 1);
    EXPECT_EQ(m.deVport[1].spc, 1);
    // The second viewport is as wide as frame 1, -10 - (-200) = 190, and looks at the frame's
    // centre x -105 in model-space units: (-105 + 210) × 50.
    EXPECT_DOUBLE_EQ(m.deVport[1].w, 190);
    EXPECT_DOUBLE_EQ(m.deVport[1].vx, 50 * (-105 + 210));
    EXPECT_EQ(m.deVport[2].spc, 2);
    EXPECT_EQ(m.deVport[3].spc, 2);
}

TEST_F(FrameLayouts, R12HasOneFrame) {
    d.Enthd.nPrtSet = 40;
    DxfOutPrintX = 100;
    DxfOutPrintY = 80;
    Convert(
        [](TJwwData& w) {
            w.AddEntMoji(0, 0, 0, 9, 1, 0, 0, 0, -100, 0, -80, 0, 2, 2, 0, 0, u"", u"【印刷原点】N=1");
            w.AddEntMoji(0, 0, 0, 9, 1, 0, 0, 0, 100, 0, 120, 0, 2, 2, 0, 0, u"", u"【印刷原点】N=2");
            w.AddEntLine(0, 0, 1, 1, 1, 0, 0, 90, 10, 110, 10);  // in the second frame
        },
        kDxfR12);
    // The N=1 text at (-100, 0) gives frame #1 (-150, -40)-(-50, 40); the N=2 frame is dropped, so
    // the line drawn inside it stays in model space.
    EXPECT_EQ(Frames(m), (std::vector<Frame>{{1, -150, -40, -50, 40}}));
    ASSERT_EQ(m.de.Line.size(), 1u);
    EXPECT_EQ(m.de.Line[0].spc, 0);
}

TEST_F(FrameLayouts, WithoutFramesThePaperIsOne) {
    Convert([](TJwwData& w) { w.AddEntLine(0, 0, 1, 1, 1, 0, 0, 0, 0, 10, 0); });
    EXPECT_EQ(Frames(m), std::vector<Frame>{kPaper});
    ASSERT_EQ(m.de.Line.size(), 1u);
    EXPECT_EQ(m.de.Line[0].spc, 1);
    // The paper serves as layout 1, and x 0 moves to 210, measured from the paper's left edge.
    EXPECT_DOUBLE_EQ(m.de.Line[0].x1, 210);
}

TEST_F(FrameLayouts, EachKindTestsItsOwnShape) {
    d.EntLgrp[1].adScale = 1;
    Convert([](TJwwData& w) {
        Rectangle(w, 0, 0, 100, 100);
        // Radius 30 round (50, 120) from 200 through 270 degrees reaches down to y 90, below the
        // frame's top at 100; the second arc runs from 20 to 160 degrees and stays above.
        w.AddEntArc(0, 0, 1, 1, 1, 0, 0, 50, 120, 30, 1, 200, 140, 0);                 // arc dips into the frame
        w.AddEntArc(0, 0, 1, 1, 1, 0, 0, 50, 120, 30, 1, 20, 140, 0);                  // the upper part stays out
        // x 100 is on the frame's right edge, which counts as outside.
        w.AddEntTen(0, 0, 1, 1, 1, 0, 0, 100, 50, 0, 1);                               // on the edge
        // The text box starts at y -4 and is 5 high, so it reaches y 1 inside the frame.
        w.AddEntMoji(0, 0, 1, 1, 1, 0, 0, 0, 10, -4, 40, -4, 5, 5, 0, 0, u"", u"上");  // box reaches in
        w.AddEntSolid(0, 0, 1, 1, 1, 0, 0, 0, 90, 90, 110, 90, 110, 110, 90, 110);     // corner overlaps
        w.AddEntBlock(0, 0, 1, 1, 1, 0, 0, 0, 50, 50, 1, 1, 0);                        // no definition: skipped
    });
    ASSERT_EQ(m.de.Arc.size(), 2u);
    EXPECT_EQ(m.de.Arc[0].spc, 1);
    EXPECT_EQ(m.de.Arc[1].spc, 0);
    ASSERT_EQ(m.de.Ten.size(), 1u);
    EXPECT_EQ(m.de.Ten[0].spc, 0);
    ASSERT_EQ(m.de.Moji.size(), 1u);
    EXPECT_EQ(m.de.Moji[0].spc, 1);
    ASSERT_EQ(m.de.Sld4.size(), 1u);
    EXPECT_EQ(m.de.Sld4[0].spc, 1);
}

TEST_F(FrameLayouts, InsertInAFrameKeepsItsContentsPaperSized) {
    d.EntLgrp[0].adScale = 1;
    d.EntLgrp[1].adScale = 100;
    Convert([](TJwwData& w) {
        Rectangle(w, -100, -50, 100, 50);
        // ASSERT_TRUE can be used inside the lambda because the lambda returns void.
        ASSERT_TRUE(w.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 4, u"枠"));
        w.AddBlkLine(0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 10, 0);
        w.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 2, 2, 0);  // in the frame
        w.AddEntBlock(0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 2, 2, 0);  // another group: model space
        w.AddEntLine(0, 1, 0, 1, 1, 0, 0, 0, 0, 10, 0);
        w.AddEntLine(0, 1, 0, 1, 1, 0, 0, 0, 5, 10, 5);
    });
    const int32_t b = m.GetBlockIdx(0);
    ASSERT_GE(b, 0);
    ASSERT_EQ(m.deBlockDef[b].dm.Line.size(), 1u);
    // The definition's line ends at 10 and is stored at the common scale 100, giving 1000.
    EXPECT_DOUBLE_EQ(m.deBlockDef[b].dm.Line[0].x2, 1000);  // block contents at the common scale
    ASSERT_EQ(m.de.Block.size(), 2u);
    EXPECT_EQ(m.de.Block[0].spc, 1);
    EXPECT_DOUBLE_EQ(m.de.Block[0].bx, 0.02);  // 2 x 1/100: 20 mm on paper
    EXPECT_EQ(m.de.Block[1].spc, 0);
    // Outside the frame the insert keeps its own scale of 2.
    EXPECT_DOUBLE_EQ(m.de.Block[1].bx, 2);
}

}  // namespace
}  // namespace jw
