// The DXF writer: exact entity records, section and table layout, handles,
// the space filter, name and text encoding, and the file operation.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "dxf/dxf_model.h"
#include "dxf/writer/group_codes.h"
#include "dxf_test_util.h"
#include "support/text_encoding.h"

namespace jw {
namespace {

using dxftest::Crlf;
using dxftest::Group;
using dxftest::ParseGroups;
using dxftest::SectionText;
using dxftest::Values;

namespace fs = std::filesystem;

// Two line types, layers 0 (colour 7, Continuous) and L1 (colour 3, DASHED),
// one style. First entity handle: E in R12, 2B in 2000/2007 (model space
// block record 22, paper space 23).
void SmallTables(TDXFmodel& m, int32_t ver) {
    // Each case is built through this helper, so the expected handles below (E, 2B, owners 22 and
    // 23) hold only while these tables and their order stay as they are.
    m.SetDXFVer(ver, 0);
    // R12 writes this name as CONTINUOUS, as the LineR12 case expects, while 2000 and 2007 keep
    // its case.
    m.AddLtype(u"Continuous", u"Solid line", {});
    const double dash[] = {12.7, -6.35};
    m.AddLtype(u"DASHED", u"Dashed", dash);
    m.AddLayer(u"0", 7, 1, 0, true, true);
    // Layer names keep their case in every release, so L1 appears unchanged in the R12 records.
    m.AddLayer(u"L1", 3, 2, 0, true, true);
    // R12 writes the style as STANDARD, as the VerticalTextR12 case expects; 2000 keeps Standard.
    m.AddStyle(u"Standard", u"txt", u"extfont2.shx", 0, 1, 0, 2.5, false);
}

// One parameterised entity case: fill runs after SmallTables on a fresh model, and expected must
// equal the whole ENTITIES section, so a single extra or missing group fails the case.
struct EntityCase {
    const char* name;
    int32_t ver;
    std::function<void(TDXFmodel&)> fill;
    const char* expected;  // the ENTITIES section content, lines separated by \n
};

// Readable test output: the case's name instead of its bytes.
void PrintTo(const EntityCase& c, std::ostream* os) { *os << c.name << " (DXF version " << c.ver << ")"; }

// The fixture holds no state; each parameter builds its own model in the test body.
class EntityRecords : public ::testing::TestWithParam<EntityCase> {};

TEST_P(EntityRecords, ExactText) {
    const EntityCase& c = GetParam();
    TDXFmodel m;
    SmallTables(m, c.ver);
    c.fill(m);
    // The text is built in memory and only its ENTITIES section is compared, so header, tables and
    // objects are left to the other tests.
    const std::string text = m.SaveDXFText(u"");
    // Crlf turns the \n-separated expectation into the writer's CRLF line breaks before the
    // comparison.
    EXPECT_EQ(SectionText(text, "ENTITIES"), Crlf(c.expected));
}

// R12 records carry only the handle and plain groups with upper-cased names. The 2000 and 2007
// records add the owner 330, 100 subclass markers and, where set, the 370 lineweight. In
// ArcNegativeSweep2000 the arc starts at 30 degrees with a sweep of -60, so it runs clockwise to
// -30. It is written counter-clockwise from 330 to 30, and its -1 arguments give ByBlock, colour 0
// and lineweight -2. SlantedText2000 shows that the CR LF in "A\r\nB" is dropped from the written
// text.
const EntityCase kEntityCases[] = {
    {"LineR12", kDxfR12, [](TDXFmodel& m) { m.AddLine(0, 1, 5, 1, 30, 1, 2, 3, 4.5); }, R"(
  0
LINE
  5
E
  8
L1
  6
CONTINUOUS
 62
     5
 10
1.0
 20
2.0
 30
0.0
 11
3.0
 21
4.5
 31
0.0)"},
    {"Line2000", kDxf2000, [](TDXFmodel& m) { m.AddLine(0, 1, 5, 1, 30, 1, 2, 3, 4.5); }, R"(
  0
LINE
  5
2B
330
22
100
AcDbEntity
  8
L1
100
AcDbLine
  6
Continuous
 62
     5
370
30
 10
1.0
 20
2.0
 30
0.0
 11
3.0
 21
4.5
 31
0.0)"},
    {"ArcNegativeSweep2000", kDxf2000, [](TDXFmodel& m) { m.AddArc(0, 0, -1, -1, -1, 1, 2, 3, 1, 30, -60, 0); },
     R"(
  0
ARC
  5
2B
330
22
100
AcDbEntity
  8
0
100
AcDbCircle
  6
ByBlock
 62
     0
370
-2
 10
1.0
 20
2.0
 30
0.0
 40
3.0
100
AcDbArc
 50
330.0
 51
30.0)"},
    {"ArcR12", kDxfR12, [](TDXFmodel& m) { m.AddArc(0, 0, 7, 1, 0, 1, 2, 3, 1, 30, 60, 0); }, R"(
  0
ARC
  5
E
  8
0
 10
1.0
 20
2.0
 30
0.0
 40
3.0
 50
30.0
 51
90.0)"},
    {"FullEllipse2007", kDxf2007, [](TDXFmodel& m) { m.AddArc(0, 0, 7, 1, 0, 1, 2, 10, 0.5, 0, 360, 90); }, R"(
  0
ELLIPSE
  5
2B
330
22
100
AcDbEntity
  8
0
100
AcDbEllipse
 10
1.0
 20
2.0
 30
0.0
 11
0.0
 21
10.0
 31
0.0
210
0.0
220
0.0
230
1.0
 40
0.5
 41
0.0
 42
6.28318530717959)"},
    {"SolidFourCorners2000", kDxf2000, [](TDXFmodel& m) { m.AddSolid4(0, 0, 5, 0, 0, 1, 0, 1, 1, 0, 1); }, R"(
  0
SOLID
  5
2B
330
22
100
AcDbEntity
  8
0
100
AcDbTrace
 62
     5
 10
0.0
 20
0.0
 30
0.0
 11
1.0
 21
0.0
 31
0.0
 12
0.0
 22
1.0
 32
0.0
 13
1.0
 23
1.0
 33
0.0)"},
    {"VerticalTextR12", kDxfR12,
     [](TDXFmodel& m) { m.AddMojiA(0, 1, 3, 0, 0, 1, 1, 2, 1, -8, 2.5, 5, 0, 90, u"", u"Wall a"); }, R"(
  0
TEXT
  5
E
  8
L1
 10
1.0
 20
2.0
 30
0.0
 40
5.0
  1
Wall a
 50
90.0
 41
0.5
  7
STANDARD
 72
     3
 11
1.0
 21
-8.0
 31
0.0)"},
    {"SlantedText2000", kDxf2000,
     [](TDXFmodel& m) { m.AddMojiA(0, 0, 2, 7, 0, 2, 0, 0, 10, 0, 2, 2, 0, 0, u"", u"A\r\nB"); }, R"(
  0
TEXT
  5
2B
330
22
100
AcDbEntity
  8
0
100
AcDbText
 62
     2
 10
0.0
 20
0.0
 30
0.0
 40
2.0
  1
AB
 50
0.0
 41
1.0
 51
28.0
  7
Standard
 72
     5
 11
10.0
 21
0.0
 31
0.0
100
AcDbText)"},
    {"PaperSpacePolyline2000", kDxf2000,
     [](TDXFmodel& m) {
         // The first vertex's third value, pi, comes out as group 42 bulge 1.0, which is tan(pi /
         // 4). The second vertex's zero writes no 42 group at all.
         const TDXF_PLinePoint v[] = {{0, 0, 3.141592653589793}, {5, 0, 0}};
         // The leading 1 puts the polyline in paper space: every record gets 67 1 and owner 23.
         // VERTEX and SEQEND take the handles 2C to 2E that follow the POLYLINE, and they name 2B
         // as their owner.
         m.AddPLine(1, 0, 7, 1, 0, 0.5, 0, true, v);
     },
     R"(
  0
POLYLINE
  5
2B
330
23
100
AcDbEntity
 67
     1
  8
0
100
AcDb2dPolyline
 66
     1
 10
0.0
 20
0.0
 30
0.0
 70
     1
 40
0.5
  0
VERTEX
  5
2C
330
2B
100
AcDbEntity
 67
     1
  8
0
100
AcDbVertex
100
AcDb2dVertex
 10
0.0
 20
0.0
 30
0.0
 42
1.0
  0
VERTEX
  5
2D
330
2B
100
AcDbEntity
 67
     1
  8
0
100
AcDbVertex
100
AcDb2dVertex
 10
5.0
 20
0.0
 30
0.0
  0
SEQEND
  5
2E
330
2B
100
AcDbEntity
 67
     1
  8
0)"},
    {"InsertR12", kDxfR12,
     [](TDXFmodel& m) {
         // The block definition uses up handles E and F, so the INSERT gets 10; R12 writes the
         // block name as BLK.
         m.AddBlockDef(u"blk", 1);
         m.AddBlock(0, 1, 3, 2, 0, 0, 5, 6, 30, 2, 1);
     },
     R"(
  0
INSERT
  5
10
  8
L1
  2
BLK
 10
5.0
 20
6.0
 30
0.0
 41
2.0
 50
30.0)"},
    {"ViewportR12", kDxfR12,
     [](TDXFmodel& m) {
         m.AddVPort(0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1);  // model space: skipped, handle E consumed
         // Groups 10/20 take the centre 210, 148.5 and groups 40/41 the size 420 by 297. The
         // values 297, 210 and 148.5 reappear among the 1040 groups of the ACAD MVIEW xdata.
         m.AddVPort(1, 1, 0, 0, 210, 148.5, 420, 297, 210, 148.5, 297);
     },
     R"(
  0
VIEWPORT
  5
F
 67
     1
  8
VP
 10
210.0
 20
148.5
 30
0.0
 40
420.0
 41
297.0
 68
     2
 69
     2
1001
ACAD
1000
MVIEW
1002
{
1070
    16
1010
0.0
1020
0.0
1030
0.0
1010
0.0
1020
0.0
1030
1.0
1040
0.0
1040
297.0
1040
210.0
1040
148.5
1040
50.0
1040
0.0
1040
0.0
1070
    16
1070
   100
1070
     0
1070
     3
1070
     0
1070
     0
1070
     0
1070
     0
1040
0.0
1040
0.0
1040
0.0
1040
1.0
1040
1.0
1040
0.0
1040
0.0
1070
     0
1002
{
1002
}
1002
})"},
    {"PointKinds2000", kDxf2000,
     [](TDXFmodel& m) {
         m.AddBlockDef(u"_TRANS_TMARKER_2", -1);  // first entity handle moves to 2E
         m.AddTen(0, 0, 7, 0, 0, 1, 2, 0, 1);     // plain point
         // The -2 picks the block _TRANS_TMARKER_2; its 2 becomes both 41 and 42 scales and its 45
         // the rotation.
         m.AddTen(0, 0, 1, 0, -2, 3, 4, 45, 2);   // marker insert
         m.AddTen(0, 0, 1, 0, 3, 5, 6, 0, 1);     // marker 3 is missing: skipped, 30 consumed
         // This point gets handle 31, not 30, because the skipped marker above still used up 30.
         m.AddTen(0, 0, 1, 0, 0, 7, 8, 0, 1);
     },
     R"(
  0
POINT
  5
2E
330
22
100
AcDbEntity
  8
0
100
AcDbPoint
 10
1.0
 20
2.0
 30
0.0
  0
INSERT
  5
2F
330
22
100
AcDbEntity
  8
0
100
AcDbBlockReference
  2
_TRANS_TMARKER_2
  6
Continuous
 62
     1
 10
3.0
 20
4.0
 30
0.0
 41
2.0
 42
2.0
 50
45.0
  0
POINT
  5
31
330
22
100
AcDbEntity
  8
0
100
AcDbPoint
 62
     1
 10
7.0
 20
8.0
 30
0.0)"},
};

// Each instance is named after its case, so case names must stay unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(Dxf, EntityRecords, ::testing::ValuesIn(kEntityCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DxfWriter, ImageRecordAndObjects) {
    TDXFmodel m;
    SmallTables(m, kDxf2000);
    // The image file is registered with its output folder before AddImage refers to it.
    m.AddFList(u"/nowhere/pic.png", u"/nowhere/out/", 4, 2, 40, 10, 0);
    m.AddImage(0, 0, 10, 20, 4, 2, 40, 10, 0, u"/nowhere/PIC.png");  // registered ignoring case
    const std::string text = m.SaveDXFText(u"");
    // The 11 and 22 vectors, 10 and 5, equal 40 / 4 and 10 / 2 from the image arguments, matching
    // the IMAGEDEF's 4 by 2 size and 10 by 5 pixel size. The clip boundary runs from -0.5, -0.5 to
    // 3.5, 1.5, half a pixel outside the 4 by 2 grid. The record points at the definition (340 31)
    // and its reactor (360 2C).
    EXPECT_EQ(SectionText(text, "ENTITIES"), Crlf(R"(
  0
IMAGE
  5
2B
330
22
100
AcDbEntity
  8
0
 92
        0
100
AcDbRasterImage
 90
        0
 10
10.0
 20
20.0
 30
0.0
 11
10.0
 21
0.0
 31
0.0
 12
0.0
 22
5.0
 32
0.0
 13
4.0
 23
2.0
340
31
 70
     7
280
     0
281
    50
282
    50
283
     0
360
2C
 71
     1
 91
        2
 14
-0.5
 24
-0.5
 14
3.5
 24
1.5)"));
    const std::string objects = SectionText(text, "OBJECTS");
    // The reactor takes the handle right after the image it is owned by (2B) and names it twice:
    // once as owner and once in its 330 group.
    EXPECT_NE(objects.find(Crlf(R"(
  0
IMAGEDEF_REACTOR
  5
2C
330
2B
100
AcDbRasterImageDefReactor
 90
        2
330
2B
)")),
              std::string::npos);
    // Image dictionary 6 (Ltn + 4), raster variables 7, the definition 31
    // after the four dictionaries 2D to 30 that follow the last entity.
    EXPECT_NE(objects.find(Crlf(R"(
  3
ACAD_IMAGE_DICT
350
6
  3
ACAD_IMAGE_VARS
350
7
)")),
              std::string::npos);
    // The definition's reactor list names both the image dictionary 6 and the reactor 2C. Its file
    // name is the registered destination name pic.png, not the PIC.png spelling passed to
    // AddImage.
    EXPECT_NE(objects.find(Crlf(R"(
  0
IMAGEDEF
  5
31
102
{ACAD_REACTORS
330
6
330
2C
102
}
330
6
100
AcDbRasterImageDef
 90
        0
  1
pic.png
 10
4.0
 20
2.0
 11
10.0
 21
5.0
280
     1
281
     0
)")),
              std::string::npos);
    // The seed is one past the IMAGEDEF's handle 31, the largest handle written.
    EXPECT_NE(text.find(Crlf("  9\n$HANDSEED\n  5\n32\n")), std::string::npos);
    // The 2000 file declares the IMAGEDEF_REACTOR class, so the section must be present whenever
    // images are written.
    EXPECT_NE(SectionText(text, "CLASSES").find("IMAGEDEF_REACTOR"), std::string::npos);
}

// Section names, table names and counts, block names and $HANDSEED of an
// empty model.
TEST(DxfWriter, EmptyModelInEachRelease) {
    struct Case {
        int32_t ver;
        std::vector<std::string> sections;
        std::vector<std::string> tables;  // name:count
        std::vector<std::string> blocks;
        std::string seed;
        std::string acadver;
    };
    // R12 has no CLASSES, OBJECTS or BLOCK_RECORD table and starts its seed at E. 2000 and 2007
    // share the same layout and seed 2A, differing only in $ACADVER.
    const Case cases[] = {
        {kDxfR12,
         {"HEADER", "TABLES", "BLOCKS", "ENTITIES"},
         {"VPORT:1", "LTYPE:0", "LAYER:0", "STYLE:0", "VIEW:0", "UCS:0", "APPID:7", "DIMSTYLE:2"},
         {"*MODEL_SPACE", "*PAPER_SPACE", "*PAPER_SPACE0"},
         "E",
         "AC1009"},
        {kDxf2000,
         {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"},
         {"VPORT:1", "LTYPE:0", "LAYER:0", "STYLE:0", "VIEW:0", "UCS:0", "APPID:7", "DIMSTYLE:2", "BLOCK_RECORD:2"},
         {"*Model_Space", "*Paper_Space", "*Paper_Space0"},
         "2A",
         "AC1015"},
        {kDxf2007,
         {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"},
         {"VPORT:1", "LTYPE:0", "LAYER:0", "STYLE:0", "VIEW:0", "UCS:0", "APPID:7", "DIMSTYLE:2", "BLOCK_RECORD:2"},
         {"*Model_Space", "*Paper_Space", "*Paper_Space0"},
         "2A",
         "AC1021"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ver);
        TDXFmodel m;
        m.SetDXFVer(c.ver, 0);
        // The source path does not exist; the header dates below depend on that.
        const std::string text = m.SaveDXFText(u"/no/such/file.jww");
        bool ok = false;
        const std::vector<Group> g = ParseGroups(text, ok);
        ASSERT_TRUE(ok);
        ASSERT_GE(g.size(), 2u);
        // The file must open with a 999 comment group and end with EOF.
        EXPECT_EQ(g.front().code, "999");
        EXPECT_EQ(g.back().value, "EOF");
        std::vector<std::string> sections, tables, blocks;
        // The walk stops one short of the end, because each test reads the group after the current
        // one.
        for (size_t i = 0; i + 1 < g.size(); ++i) {
            if (g[i].value == "SECTION") sections.push_back(g[i + 1].value);
            if (g[i].value == "TABLE" && i + 1 < g.size()) {
                size_t k = i + 1;
                while (g[k].Code() != 70) ++k;
                // The count is the first 70 group after the TABLE's name. stoi drops the
                // right-aligned padding, so "     1" becomes 1.
                tables.push_back(g[i + 1].value + ":" + std::to_string(std::stoi(g[k].value)));
            }
            // Only code-0 groups start a BLOCK record, so a value "BLOCK" in some other group is
            // not taken as one.
            if (g[i].code == "  0" && g[i].value == "BLOCK") {
                size_t k = i + 1;
                while (g[k].Code() != 2) ++k;
                blocks.push_back(g[k].value);
            }
        }
        EXPECT_EQ(sections, c.sections);
        EXPECT_EQ(tables, c.tables);
        EXPECT_EQ(blocks, c.blocks);
        // An empty model writes an ENTITIES section with nothing inside it.
        EXPECT_EQ(SectionText(text, "ENTITIES"), "");
        EXPECT_NE(text.find(Crlf("  9\n$HANDSEED\n  5\n" + c.seed)), std::string::npos);
        EXPECT_NE(text.find(Crlf("  9\n$ACADVER\n  1\n" + c.acadver)), std::string::npos);
        // A source file that does not exist gives day 0 as both dates.
        EXPECT_NE(text.find(Crlf("  9\n$TDCREATE\n 40\n2444240.0")), std::string::npos);
    }
}

// $HANDSEED follows the largest handle written. R12 ends with its last
// written entity (a text left out after it does not count) or, with none, the
// last ENDBLK; 2000 with the four dictionaries that follow the entities.
TEST(DxfWriter, HandleSeedFollowsTheLargestHandleWritten) {
    struct Case {
        int32_t ver;
        bool line, blankText;
        const char* seed;
    };
    const Case cases[] = {
        {kDxfR12, true, false, "F"},   // the line is E
        {kDxfR12, true, true, "F"},    // the text (F) is left out
        {kDxfR12, false, true, "E"},   // the last ENDBLK is D
        {kDxf2000, true, true, "31"},  // line 2B, text 2C, dictionaries 2D to 30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.seed));
        TDXFmodel m;
        SmallTables(m, c.ver);
        if (c.line) m.AddLine(0, 0, 1, 1, 0, 0, 0, 1, 1);
        // Text of spaces only is left out of the file, but it still takes a handle.
        if (c.blankText) m.AddMojiA(0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, u"", u"  ");
        const std::string text = m.SaveDXFText(u"");
        // The trailing line break keeps a seed like F from matching the start of a longer value
        // such as F0.
        EXPECT_NE(text.find(Crlf("  9\n$HANDSEED\n  5\n" + std::string(c.seed) + "\n")), std::string::npos);
    }
}

// Every handle is unique and below $HANDSEED, and every owner (330) and
// dictionary entry (350, 360) points at a written object.
TEST(DxfWriter, HandlesAreUniqueAndReferencesResolve) {
    for (int32_t ver : {kDxfR12, kDxf2000, kDxf2007}) {
        for (int32_t spa : {0, 1, 2}) {
            // The trace shows version and space together, for example 2000 * 10 + 2, for each of
            // the nine combinations.
            SCOPED_TRACE(ver * 10 + spa);
            TDXFmodel m;
            m.SetDXFVer(ver, spa);
            dxftest::FillRichModel(m, u"/nowhere/a.png", u"/nowhere/out/");
            for (int i = 0; i < 16; ++i) m.deLgp[i].sc = i == 0 ? 100 : 50;
            if (spa == 2) {  // twelve frames, so twelve layouts with content in each
                for (int k = 0; k < 12; ++k) {
                    m.zw_w.push_back({k + 1, k * 100.0, 0, k * 100.0 + 90, 60});
                    m.AddLine(k + 1, 0, 1, 1, 0, 0, 0, k, k);
                }
            }
            m.SetLgp(0, 1);
            if (spa == 2) {
                // Twelve frames give twelve layouts; the test counts on 24 viewports for them.
                EXPECT_EQ(m.Ltn, 12);
                EXPECT_EQ(m.deVport.size(), 24u);
            }
            const std::string text = m.SaveDXFText(u"");
            bool ok = false;
            const std::vector<Group> g = ParseGroups(text, ok);
            ASSERT_TRUE(ok);
            std::set<long> handles;
            long seed = 0;
            for (size_t i = 0; i + 1 < g.size(); ++i) {
                // The seed is read as hexadecimal, like every handle.
                if (g[i].value == "$HANDSEED") seed = std::stol(g[i + 1].value, nullptr, 16);
            }
            // The header is skipped because its $HANDSEED value is itself a code-5 group and would
            // otherwise count as a handle.
            bool inHeader = true;
            for (const Group& x : g) {
                // The first ENDSEC closes the HEADER section; everything after it is scanned.
                if (x.value == "ENDSEC") inHeader = false;
                if (inHeader) continue;
                // (R12's DIMSTYLE has an empty group 5: its arrow block name.)
                if ((x.Code() == 5 || x.Code() == 105) && !x.value.empty()) {
                    const long h = std::stol(x.value, nullptr, 16);
                    EXPECT_TRUE(handles.insert(h).second) << "duplicate handle " << x.value;
                    EXPECT_LT(h, seed);
                }
            }
            ASSERT_FALSE(handles.empty());
            // The seed must be exactly one past the largest handle, not merely above it.
            EXPECT_EQ(seed, *handles.rbegin() + 1);  // the handle after the largest one written
            // R12 records carry no owner or dictionary references, as the R12 entity cases show,
            // so only 2000 and 2007 are checked.
            if (ver == kDxfR12) continue;
            for (const Group& x : g) {
                const int c = x.Code();
                // An owner of "0" means no owner and is not looked up.
                if ((c == 330 || c == 350 || c == 360) && x.value != "0") {
                    EXPECT_TRUE(handles.contains(std::stol(x.value, nullptr, 16))) << c << " -> " << x.value;
                }
            }
        }
    }
}

TEST(DxfWriter, SpaceFilterKeepsHandlesAcrossReleases) {
    // Three lines: one in model space (0), one in the second layout (2) and one in the first paper
    // space (1).
    auto build = [](int32_t ver) {
        TDXFmodel m;
        SmallTables(m, ver);
        m.AddLine(0, 0, 1, 1, 0, 0, 0, 1, 1);
        m.AddLine(2, 0, 1, 1, 0, 0, 0, 2, 2);  // the second layout
        m.AddLine(1, 0, 1, 1, 0, 0, 0, 3, 3);  // the first paper space
        return m.SaveDXFText(u"");
    };
    struct Seen {
        std::vector<long> paper0;     // handles inside *Paper_Space0, relative to its BLOCK
        std::vector<long> entities;   // handles in ENTITIES, relative to that BLOCK
        std::vector<std::string> xs;  // end x of the written lines
    };
    auto scan = [](const std::string& text) {
        bool ok = false;
        const std::vector<Group> g = ParseGroups(text, ok);
        EXPECT_TRUE(ok);
        Seen s;
        // base stays -1 until the *Paper_Space0 BLOCK is seen. Every release writes that block, so
        // LINE handles are measured from it.
        long base = -1;
        int where = 0;  // 1 inside *Paper_Space0, 2 in ENTITIES
        for (size_t i = 0; i + 1 < g.size(); ++i) {
            if (g[i].code == "  0" && g[i].value == "BLOCK") {
                size_t k = i;
                while (g[k].Code() != 2) ++k;
                const bool p0 = g[k].value == "*Paper_Space0" || g[k].value == "*PAPER_SPACE0";
                // The group after BLOCK is its handle, which all later LINE handles are measured
                // from.
                if (p0) base = std::stol(g[i + 1].value, nullptr, 16);
                where = p0 ? 1 : 0;
            } else if (g[i].value == "ENDBLK") {
                where = 0;
            } else if (g[i].code == "  2" && g[i].value == "ENTITIES") {
                where = 2;
            } else if (g[i].value == "ENDSEC") {
                where = 0;
            } else if (g[i].code == "  0" && g[i].value == "LINE") {
                // Handles relative to the block make R12 and 2000 comparable, even though their
                // absolute handles start at E and 2B.
                const long h = std::stol(g[i + 1].value, nullptr, 16) - base;
                (where == 1 ? s.paper0 : s.entities).push_back(h);
            } else if (g[i].code == " 11" && where != 0) {
                s.xs.push_back(g[i].value);
            }
        }
        return s;
    };
    const Seen r12 = scan(build(kDxfR12));
    const Seen v2000 = scan(build(kDxf2000));
    const Seen v2007 = scan(build(kDxf2007));
    // In 2000 the second-layout line is written into *Paper_Space0, one handle after its BLOCK.
    EXPECT_EQ(v2000.paper0, std::vector<long>{1});
    // R12 drops the line in the second layout, but the handle it would have had is still used up.
    EXPECT_TRUE(r12.paper0.empty());
    EXPECT_EQ(v2000.entities, (std::vector<long>{3, 4}));
    EXPECT_EQ(r12.entities, v2000.entities);  // same handles after the skipped line
    // Blocks come before ENTITIES, so the layout line's x 2.0 is read first, then the model line
    // and the paper-space line.
    EXPECT_EQ(v2000.xs, (std::vector<std::string>{"2.0", "1.0", "3.0"}));
    EXPECT_EQ(r12.xs, (std::vector<std::string>{"1.0", "3.0"}));
    // 2000 and 2007 use the same handles throughout.
    bool ok = false;
    // The same Values call over group 5 compares every handle in the file between 2000 and 2007.
    EXPECT_EQ(Values(ParseGroups(build(kDxf2000), ok), 5), Values(ParseGroups(build(kDxf2007), ok), 5));
}

TEST(DxfWriter, R12UpperCasesNamesButNotLayersOrTexts) {
    for (int32_t ver : {kDxfR12, kDxf2000}) {
        TDXFmodel m;
        m.SetDXFVer(ver, 0);
        m.AddLtype(u"Continuous", u"Solid", {});
        const double dash[] = {1, -1};
        m.AddLtype(u"Dashed_1", u"Dashed line", dash);
        m.AddLayer(u"abc", 7, 1, 0, true, true);
        m.AddStyle(u"Standard", u"txt", u"extfont2.shx", 0, 1, 0, 2.5, false);
        m.AddLine(0, 0, 1, 2, 0, 0, 0, 1, 1);
        m.AddMojiA(0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, u"", u"text");
        const std::string text = m.SaveDXFText(u"");
        const bool r12 = ver == kDxfR12;
        // R12 upper-cases line type names; 2000 keeps Dashed_1.
        const std::string lt = r12 ? "DASHED_1" : "Dashed_1";
        // The LTYPE record: its name, flag 0 and the description, which keeps its case in both
        // releases.
        EXPECT_NE(SectionText(text, "TABLES").find(Crlf("  2\n" + lt + "\n 70\n     0\n  3\nDashed line")),
                  std::string::npos);
        EXPECT_NE(SectionText(text, "ENTITIES").find(Crlf("  6\n" + lt + "\n")), std::string::npos);
        // The layer abc is not upper-cased, even in R12.
        EXPECT_NE(SectionText(text, "TABLES").find(Crlf("  2\nabc\n")), std::string::npos);
        EXPECT_NE(SectionText(text, "ENTITIES").find(Crlf("  1\ntext\n")), std::string::npos);
        EXPECT_NE(text.find(Crlf(std::string("$TEXTSTYLE\n  7\n") + (r12 ? "STANDARD" : "Standard"))),
                  std::string::npos);
        // The TEXT record's 7 group names the style in the same case as the header's $TEXTSTYLE.
        EXPECT_NE(text.find(Crlf(std::string("  7\n") + (r12 ? "STANDARD" : "Standard") + "\n 72")), std::string::npos);
    }
}

TEST(DxfWriter, TextEncodingByRelease) {
    const JwString layer = u"壁";
    const JwString outside = u"𠮷";  // not in code page 932
    auto write = [&](int32_t ver) {
        TDXFmodel m;
        m.SetDXFVer(ver, 0);
        m.AddLtype(u"Continuous", u"", {});
        m.AddLayer(layer, 7, 1, 0, true, true);
        m.AddStyle(u"Standard", u"txt", u"", 0, 1, 0, 2.5, false);
        m.AddMojiA(0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, u"", outside + u"x");
        return m.SaveDXFText(u"");
    };
    // The expected 2000 layer name is the code page 932 bytes of the same string.
    const Bytes sjis = AnsiBytes(layer);
    const std::string sjisName(sjis.begin(), sjis.end());
    const std::string t2000 = write(kDxf2000);
    const std::string t2007 = write(kDxf2007);
    // 2000 writes the layer name as code page bytes, 2007 as UTF-8.
    EXPECT_NE(t2000.find("\r\n  8\r\n" + sjisName + "\r\n"), std::string::npos);
    EXPECT_NE(t2007.find("\r\n  8\r\n" + ToUtf8(layer) + "\r\n"), std::string::npos);
    // 2007 keeps a character that code page 932 lacks; 2000 cannot.
    EXPECT_NE(t2007.find("\r\n  1\r\n" + ToUtf8(outside) + "x\r\n"), std::string::npos);
    // The character outside the code page becomes a single '?', and the following x is kept.
    EXPECT_NE(t2000.find("\r\n  1\r\n?x\r\n"), std::string::npos);
    // Layout names are user text too.
    EXPECT_NE(SectionText(t2007, "OBJECTS").find(ToUtf8(u"レイアウト1")), std::string::npos);
}

TEST(DxfWriter, BlankTextIsLeftOutButTakesItsHandle) {
    TDXFmodel m;
    SmallTables(m, kDxf2000);
    // Plain spaces and the ideographic space U+3000 both count as blank.
    m.AddMojiA(0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, u"", u" \u3000 ");
    m.AddLine(0, 0, 1, 1, 0, 0, 0, 1, 1);
    bool ok = false;
    const std::vector<Group> g = ParseGroups(SectionText(m.SaveDXFText(u""), "ENTITIES"), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Values(g, 0), std::vector<std::string>{"LINE"});
    // The line gets 2C because the left-out text used up 2B.
    EXPECT_EQ(Values(g, 5), std::vector<std::string>{"2C"});
}

TEST(DxfWriter, EllipseForms) {
    // R12 has no ELLIPSE: a polyline through 72 points (closed) or 73.
    for (const double sweep : {0.0, 90.0}) {
        TDXFmodel m;
        SmallTables(m, kDxfR12);
        // A sweep of 0 is drawn as the whole ellipse; the last argument, 90, tilts the major axis.
        m.AddArc(0, 0, 7, 1, 0, 1, 2, 10, 0.5, 0, sweep, 90);
        bool ok = false;
        const std::vector<Group> g = ParseGroups(SectionText(m.SaveDXFText(u""), "ENTITIES"), ok);
        ASSERT_TRUE(ok);
        const std::vector<std::string> kinds = Values(g, 0);
        // The vertex count plus the POLYLINE and the SEQEND: 72 + 2 for the closed form, 73 + 2
        // for the 90-degree arc.
        ASSERT_EQ(kinds.size(), sweep == 0 ? 74u : 75u);
        EXPECT_EQ(kinds.front(), "POLYLINE");
        EXPECT_EQ(kinds.back(), "SEQEND");
        EXPECT_EQ(Values(g, 5), std::vector<std::string>{"E"});  // only the POLYLINE has a handle
        // The closed form alone carries the 70 flag 1.
        EXPECT_EQ(Values(g, 70), sweep == 0 ? std::vector<std::string>{"     1"} : std::vector<std::string>{});
        const std::vector<std::string> xs = Values(g, 10), ys = Values(g, 20);
        // Index 0 is the POLYLINE's own 10/20 point, so index 1 is the first vertex. The centre
        // (1, 2) plus the major axis of 10 turned 90 degrees gives (1, 12).
        EXPECT_EQ(xs[1] + "," + ys[1], "1.0,12.0");  // the major axis points up (tilt 90)
        if (sweep != 0) {
            // At 90 degrees the point lies on the minor axis, 0.5 * 10 = 5 along -x from the
            // centre, which gives (-4, 2).
            EXPECT_EQ(xs.back() + "," + ys.back(), "-4.0,2.0");
        }
    }
    // A clockwise sweep is written as the same arc counter-clockwise.
    TDXFmodel m;
    SmallTables(m, kDxf2000);
    // Starting at 90 with a sweep of -90 covers 0 to 90 degrees, so it is written with parameters
    // 0 and pi / 2.
    m.AddArc(0, 0, 7, 1, 0, 0, 0, 10, 0.5, 90, -90, 0);
    bool ok = false;
    const std::vector<Group> g = ParseGroups(SectionText(m.SaveDXFText(u""), "ENTITIES"), ok);
    EXPECT_EQ(Values(g, 41), std::vector<std::string>{"0.0"});
    EXPECT_EQ(Values(g, 42), std::vector<std::string>{"1.5707963267949"});
}

// An ellipse whose minor axis is the longer one (flatness above 1) is
// written with the longer axis as the major one: the same curve, with the
// ratio at most 1 as DXF wants it. R12's polyline is the curve as it is.
TEST(DxfWriter, EllipseFlatnessAboveOne) {
    for (const int32_t ver : {kDxf2000, kDxfR12}) {
        TDXFmodel m;
        SmallTables(m, ver);
        m.AddArc(0, 0, 7, 1, 0, 0, 0, 10, 2, 0, 90, 0);  // (10 cos t, 20 sin t), t from 0 to 90 degrees
        bool ok = false;
        const std::vector<Group> g = ParseGroups(SectionText(m.SaveDXFText(u""), "ENTITIES"), ok);
        ASSERT_TRUE(ok);
        if (ver == kDxfR12) {
            const std::vector<std::string> xs = Values(g, 10), ys = Values(g, 20);
            EXPECT_EQ(xs[1] + "," + ys[1], "10.0,0.0");
            EXPECT_EQ(xs.back() + "," + ys.back(), "0.0,20.0");
            continue;
        }
        // The 20-long minor axis becomes the major axis (0, 20), so the ratio is 10 / 20 = 0.5.
        EXPECT_EQ(Values(g, 11), std::vector<std::string>{"0.0"});
        EXPECT_EQ(Values(g, 21), std::vector<std::string>{"20.0"});
        EXPECT_EQ(Values(g, 40), std::vector<std::string>{"0.5"});
        EXPECT_EQ(Values(g, 41), std::vector<std::string>{"-1.5707963267949"});  // (10, 0)
        EXPECT_EQ(Values(g, 42), std::vector<std::string>{"0.0"});               // (0, 20)
    }
}

// The paper-space limits are the paper in millimetres.
TEST(DxfWriter, PaperLimitsAreThePaper) {
    for (const int32_t ver : {kDxfR12, kDxf2000, kDxf2007}) {
        TDXFmodel m;
        SmallTables(m, ver);
        // The last two values, 594 and 420, are the ones expected as $PLIMMAX.
        m.SetPap(0, 0, 10, 10, 594, 420);
        EXPECT_NE(m.SaveDXFText(u"").find(Crlf("$PLIMMAX\n 10\n594.0\n 20\n420.0\n")), std::string::npos) << ver;
    }
}

// The dimension styles name the text style "Standard" by its record's handle.
TEST(DxfWriter, DimensionStylesUseTheStandardTextStyle) {
    for (const int32_t ver : {kDxf2000, kDxf2007}) {
        TDXFmodel m;
        SmallTables(m, ver);
        // A renamed copy goes first, so the writer must find Standard by its name and not by its
        // place in the list.
        m.msts.insert(m.msts.begin(), m.msts.front());  // Standard second
        m.msts.front().nam = u"First";
        bool ok = false;
        const std::vector<Group> g = ParseGroups(SectionText(m.SaveDXFText(u""), "TABLES"), ok);
        ASSERT_TRUE(ok);
        std::map<std::string, std::string> styleHandle;
        std::vector<std::string> dimStyleText;
        std::string record, handle;
        for (const Group& x : g) {
            // Each code-0 group starts a new record and forgets the previous record's handle.
            if (x.Code() == 0) record = x.value, handle.clear();
            // Table records may carry their handle in group 105 instead of 5, and both are read.
            if (x.Code() == 5 || x.Code() == 105) handle = x.value;
            if (record == "STYLE" && x.Code() == 2) styleHandle[x.value] = handle;
            // Only 340 groups seen after a handle inside a DIMSTYLE record are collected.
            if (record == "DIMSTYLE" && !handle.empty() && x.Code() == 340) dimStyleText.push_back(x.value);
        }
        ASSERT_TRUE(styleHandle.contains("Standard"));
        // Both dimension styles must point at Standard's handle.
        EXPECT_EQ(dimStyleText, std::vector<std::string>(2, styleHandle["Standard"]));
    }
}

class DxfFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own fresh folder, named after the test, under the build directory.
        dir = dxftest::FreshDir(fs::path(ZS_BINARY_DIR) / "dxf_test_files" /
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Widens each byte to one UTF-16 unit, which keeps ASCII paths intact.
    static JwString U(const fs::path& p) {
        const std::string s = p.string();
        return JwString(s.begin(), s.end());
    }
    // The file is read in binary, so CR LF line breaks are compared as written.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};

TEST_F(DxfFiles, SaveWritesTheTextAndCopiesImages) {
    fs::create_directories(dir / "src1");
    fs::create_directories(dir / "src2");
    fs::create_directories(dir / "out");
    std::ofstream(dir / "src1" / "Pic.PNG", std::ios::binary) << "image one";
    std::ofstream(dir / "src2" / "pic.png", std::ios::binary) << "image two";
    TDXFmodel m;
    SmallTables(m, kDxf2000);
    const JwString out = U(dir / "out") + u"/";
    // AddFList returns the index of the entry; the first file becomes entry 0.
    EXPECT_EQ(m.AddFList(U(dir / "src1" / "Pic.PNG"), out, 4, 3, 4, 3, 0), 0);
    // The same path, differing only in case, is found as entry 0 and is not added again.
    EXPECT_EQ(m.AddFList(U(dir / "src1" / "PIC.png"), out, 4, 3, 4, 3, 0), 0);  // already listed
    // The same name in another folder is a new file and gets entry 1.
    EXPECT_EQ(m.AddFList(U(dir / "src2" / "pic.png"), out, 4, 3, 4, 3, 0), 1);
    // The destination keeps the base name Pic but lower-cases the extension.
    EXPECT_EQ(m.deFList[0].dst, out + u"Pic.png");
    // A second file of the same destination name gets _1 before the extension.
    EXPECT_EQ(m.deFList[1].dst, out + u"pic_1.png");  // a different file of the same name
    m.AddImage(0, 0, 0, 0, 4, 3, 4, 3, 0, U(dir / "src1" / "Pic.PNG"));
    const fs::path dst = dir / "out" / "drawing.dxf";
    ASSERT_TRUE(m.SaveDXF(u"", U(dst)));
    // The saved file holds exactly the text SaveDXFText builds.
    EXPECT_EQ(Read(dst), m.SaveDXFText(u""));
    EXPECT_EQ(Read(dir / "out" / "Pic.png"), "image one");
    EXPECT_EQ(Read(dir / "out" / "pic_1.png"), "image two");
    // No temporary file is left beside the result.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir / "out")) files += e.is_regular_file();
    // Only the DXF and the two copied images are in the folder.
    EXPECT_EQ(files, 3);
}

TEST_F(DxfFiles, FailedSaveLeavesNothingAndKeepsWhatWasThere) {
    TDXFmodel m;
    SmallTables(m, kDxfR12);
    // A save into a missing folder fails without creating that folder.
    EXPECT_FALSE(m.SaveDXF(u"", U(dir / "missing" / "a.dxf")));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    fs::create_directories(dir / "a.dxf");  // a folder where the file should go
    // The existing folder is not replaced by the file.
    EXPECT_FALSE(m.SaveDXF(u"", U(dir / "a.dxf")));
    EXPECT_TRUE(fs::is_directory(dir / "a.dxf"));
    // Writing over an existing file replaces it.
    std::ofstream(dir / "b.dxf") << "old";
    ASSERT_TRUE(m.SaveDXF(u"", U(dir / "b.dxf")));
    // The new text replaces "old" completely and opens with the 999 comment group.
    EXPECT_EQ(Read(dir / "b.dxf").substr(0, 5), "999\r\n");
}

// A failed save keeps its reason: a DXF that cannot be created leaves
// nothing; an image that cannot be copied fails the save by name, while the
// DXF and the other images are written. A good save clears the reason.
TEST_F(DxfFiles, FailuresKeepTheirReason) {
    TDXFmodel m;
    SmallTables(m, kDxf2000);
    EXPECT_FALSE(m.SaveDXF(u"", U(dir / "missing" / "a.dxf")));
    // The reason names the full target path.
    EXPECT_NE(m.LastError.find("cannot create " + (dir / "missing" / "a.dxf").string()), std::string::npos)
        << m.LastError;

    std::ofstream(dir / "good.png", std::ios::binary) << "image";
    fs::create_directories(dir / "out");
    const JwString out = U(dir / "out") + u"/";
    // gone.png does not exist; only good.png can be copied.
    m.AddFList(U(dir / "gone.png"), out, 4, 3, 4, 3, 0);
    m.AddFList(U(dir / "good.png"), out, 4, 3, 4, 3, 0);
    EXPECT_FALSE(m.SaveDXF(u"", U(dir / "out" / "b.dxf")));
    // The reason names both the source and the destination of the failed copy.
    EXPECT_EQ(m.LastError, "cannot copy the image " + (dir / "gone.png").string() + " to " +
                               (dir / "out" / "gone.png").string() + ": not a readable file");
    // The DXF is still written in full, even though the save reports failure.
    EXPECT_EQ(Read(dir / "out" / "b.dxf"), m.SaveDXFText(u""));
    EXPECT_EQ(Read(dir / "out" / "good.png"), "image");
    EXPECT_FALSE(fs::exists(dir / "out" / "gone.png"));

    std::ofstream(dir / "gone.png", std::ios::binary) << "back";
    // Once the image exists again, the same save succeeds and LastError is emptied.
    EXPECT_TRUE(m.SaveDXF(u"", U(dir / "out" / "b.dxf")));
    EXPECT_EQ(m.LastError, "");
}

TEST_F(DxfFiles, HeaderDatesComeFromTheSourceFile) {
    const fs::path src = dir / "src.jww";
    std::ofstream(src) << "x";
    TDXFmodel m;
    SmallTables(m, kDxf2000);
    bool ok = false;
    const std::vector<Group> g = ParseGroups(m.SaveDXFText(U(src)), ok);
    ASSERT_TRUE(ok);
    std::map<std::string, double> v;
    for (size_t i = 0; i + 1 < g.size(); ++i)
        if (g[i].code == "  9" && g[i].value.starts_with("$TD")) v[g[i].value] = std::stod(g[i + 1].value);
    // Today's day number on the scale where day 0 is 2444240, as in the empty-model test.
    const double now = 2444240 + (std::time(nullptr) / 86400.0 + 25569);
    EXPECT_NEAR(v["$TDUPDATE"], now, 1.0);  // local time, within a day of UTC
    // The source file was just created, so its creation date lies within an hour of the update
    // date.
    EXPECT_NEAR(v["$TDCREATE"], v["$TDUPDATE"], 1.0 / 24);
    // $TDUUPDATE is exactly 0.375 of a day, nine hours, before $TDUPDATE.
    EXPECT_NEAR(v["$TDUUPDATE"], v["$TDUPDATE"] - 0.375, 1e-6);
}

// The group writer hands the sink exactly the groups written, however they
// fall on its buffer: many short groups across several flushes, values
// around the length that goes in one step, one longer than the buffer,
// handles of every size, and user text without its control characters.
TEST(DxfGroupWriterTest, SinkGetsEveryGroupWhateverTheBuffer) {
    // The sink keeps every byte it is handed and counts its Write calls, so more than five calls
    // prove the buffer flushed several times.
    struct Pieces : OutputSink {
        std::string text;
        size_t writes = 0;
        void Write(const uint8_t* data, size_t n) override {
            text.append(reinterpret_cast<const char*>(data), n);
            ++writes;
        }
    } sink;
    std::string want;
    // Builds the expected text: the code, CR LF, the value and CR LF again.
    auto group = [&want](const char* code, std::string_view value) {
        want += code;
        want += "\r\n";
        want += value;
        want += "\r\n";
    };
    {
        DxfGroupWriter w(sink, true);
        for (int i = 0; i < 40000; ++i) {
            w.Str(8, "LAYER-" + std::to_string(i));
            group("  8", "LAYER-" + std::to_string(i));
            w.FlushFull();
        }
        // Values of 255, 256 and 257 bytes fall around the one-step length; 300000 is longer than
        // the buffer.
        for (const size_t n : {size_t{255}, size_t{256}, size_t{257}, size_t{300000}}) {
            const std::string v(n, 'x');
            w.Str(1, v);
            group("  1", v);
        }
        // Hex writes upper-case digits with no padding, and a '-' before the magnitude of a
        // negative handle.
        const std::pair<int64_t, const char*> handles[] = {{0, "0"},
                                                           {0xA, "A"},
                                                           {0x2B, "2B"},
                                                           {0x7FFFFFFF, "7FFFFFFF"},
                                                           {INT64_MAX, "7FFFFFFFFFFFFFFF"},
                                                           {-0x1F, "-1F"},
                                                           {INT64_MIN, "-8000000000000000"}};
        for (const auto& [h, text] : handles) {
            w.Hex(5, h);
            group("  5", text);
        }
        // The tab and the \x01 are dropped, and U+3042 is written as its three UTF-8 bytes E3 81
        // 82.
        w.Text(1, u"a\tb\u3042\x01");
        group("  1", "ab\xE3\x81\x82");
        // The final Flush hands over what is still buffered; the inner block also ends the writer
        // before the checks.
        w.Flush();
    }
    EXPECT_GT(sink.writes, 5u);
    // Sizes are compared first, so a length mismatch shows up as a short message.
    EXPECT_EQ(sink.text.size(), want.size());
    EXPECT_TRUE(sink.text == want);
}

}  // namespace
}  // namespace jw
