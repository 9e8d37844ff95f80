// Written DXF files read back by other programs: Debian's ezdxf audits and
// counts them, LibreCAD renders one to PDF. Skipped when the program is not
// installed.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "dxf/dxf_model.h"
#include "dxf_test_util.h"

namespace jw {
namespace {

namespace fs = std::filesystem;

using dxftest::U;

using dxftest::RunCommand;

// Each check gets its own directory under the build tree, emptied first so that files from an
// earlier run cannot be counted; the files stay there afterwards.
fs::path RealityDir(const char* name) { return dxftest::FreshDir(fs::path(ZS_BINARY_DIR) / "dxf_reality" / name); }

// Writes the model of every kind in release ver and space mode spa.
fs::path WriteRich(const fs::path& dir, int32_t ver, int32_t spa) {
    const fs::path image = dir / "photo.png";
    // Writes only the eight-byte PNG signature, and only when the file is absent, so the image
    // entities have a real source file; its path and the copies directory, with a trailing slash,
    // go to FillRichModel.
    if (!fs::exists(image)) std::ofstream(image, std::ios::binary) << "\x89PNG\r\n\x1a\n";
    fs::create_directories(dir / "copies");
    TDXFmodel m;
    m.SetDXFVer(ver, spa);
    dxftest::FillRichModel(m, U(image), U(dir / "copies") + u"/");
    // Sets the sc field of all 16 deLgp entries: entry 0 gets 100 and entries 1 to 15 get 50.
    for (int i = 0; i < 16; ++i) m.deLgp[i].sc = i == 0 ? 100 : 50;
    m.SetLgp(0, 1);
    // Called with the corners (0,0) and then (420,297), which match the 420 by 297 paper that
    // FillRichModel sets, before SetVPortArea.
    m.SetVPortMinMax(1, 0, 0);
    m.SetVPortMinMax(1, 420, 297);
    m.SetVPortArea();
    // The name carries both arguments, e.g. rich_<ver>_1.dxf; the test loop rebuilds the same name
    // to find the file's entry in the ezdxf report.
    const fs::path out = dir / ("rich_" + std::to_string(ver) + "_" + std::to_string(spa) + ".dxf");
    // EXPECT rather than ASSERT, so the path is still returned on failure and the later ezdxf run
    // reports what is wrong with the file.
    EXPECT_TRUE(m.SaveDXF(u"", U(out)));
    return out;
}

TEST(DxfReality, EzdxfReadsEveryReleaseWithoutAuditErrors) {
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 is not installed";
    const fs::path dir = RealityDir("ezdxf");
    std::string files;
    for (int32_t ver : {kDxfR12, kDxf2000, kDxf2007})
        for (int32_t spa : {0, 1}) files += " '" + WriteRich(dir, ver, spa).string() + "'";
    std::string out;
    const int rc = dxftest::RunEzdxfCheck(files, out);
    // Exit status 2 together with "ezdxf missing" means the Python module is absent, so the test
    // is skipped; any other nonzero status fails and prints the script output.
    if (rc == 2 && out.find("ezdxf missing") != std::string::npos) GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(rc, 0) << out;

    // Facts per file.
    dxftest::EzdxfReport report = dxftest::ParseEzdxfReport(out);
    for (int32_t ver : {kDxfR12, kDxf2000, kDxf2007}) {
        for (int32_t spa : {0, 1}) {
            const std::string name = "rich_" + std::to_string(ver) + "_" + std::to_string(spa) + ".dxf";
            const std::string path = (dir / name).string();
            SCOPED_TRACE(name);
            // The report is keyed by the path exactly as it was passed on the command line, so the
            // key must be built the same way WriteRich built it.
            ASSERT_TRUE(report.facts.contains(path)) << out;
            auto& f = report.facts[path];
            const auto& errors = report.errors[path];
            EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
            const bool r12 = ver == kDxfR12;
            // AC1009, AC1015 and AC1021 are the DXF version strings of R12, 2000 and 2007.
            EXPECT_EQ(f["version"], r12 ? "AC1009" : (ver == kDxf2000 ? "AC1015" : "AC1021"));
            // Model space: everything but the skipped point, text, image and
            // insert; R12 has no image.
            EXPECT_EQ(f["modelspace"], r12 ? "15" : "16");
            // The order follows FillRichModel's top-level calls. The two elliptical arcs (ratio
            // 0.5) come back as ELLIPSE from 2000 on and as POLYLINE in R12. The point and the
            // marker point give POINT and INSERT. IMAGE appears only after R12.
            EXPECT_EQ(f["types"], r12 ? "LINE LINE CIRCLE ARC POLYLINE POLYLINE POINT INSERT SOLID SOLID TEXT TEXT "
                                        "POLYLINE DIMENSION INSERT"
                                      : "LINE LINE CIRCLE ARC ELLIPSE ELLIPSE POINT INSERT SOLID SOLID TEXT TEXT "
                                        "IMAGE POLYLINE DIMENSION INSERT");
            // The first layout: one line plus the two viewports of space mode 1.
            const std::string first = r12 ? "layout:Layout1" : "layout:レイアウト1";
            // In space mode 1 the first layout holds its line plus two viewports, 3 entities;
            // otherwise it holds only the line from AddLine(1, ...).
            EXPECT_EQ(f[first], spa == 1 ? "3" : "1");
            if (!r12) {
                EXPECT_EQ(f["layout:レイアウト2"], "1");
            }
            EXPECT_EQ(f["block:_TRANS_TMARKER_2"], "1");
            // 部品 holds a line, two arcs, a solid, a text, a point, a polyline, an insert and an
            // image, 9 entities; R12 drops the image, giving 8.
            EXPECT_EQ(f["block:部品"], r12 ? "8" : "9");
            EXPECT_EQ(f["block:*D1"], "1");
        }
    }
}

// Counts the path segments ("x y l") of every deflated stream of a PDF.
int PdfLineSegments(const fs::path& pdf) {
    std::ifstream in(pdf, std::ios::binary);
    // Reads the whole PDF as raw bytes.
    const std::string d((std::istreambuf_iterator<char>(in)), {});
    int segments = 0;
    size_t pos = 0;
    while ((pos = d.find("stream", pos)) != std::string::npos) {
        size_t start = pos + 6;
        // Stream data begins after the end-of-line that follows the keyword, either CR LF or LF.
        if (d.compare(start, 2, "\r\n") == 0)
            start += 2;
        else if (d[start] == '\n')
            start += 1;
        const size_t end = d.find("endstream", start);
        if (end == std::string::npos) break;
        // The output buffer is 1 MiB. A stream that does not inflate with Z_OK, for example one
        // that is not zlib data or would need a larger buffer, is skipped and adds nothing to the
        // count.
        std::string plain(1 << 20, '\0');
        uLongf size = plain.size();
        if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &size, reinterpret_cast<const Bytef*>(d.data() + start),
                       end - start) == Z_OK) {
            plain.resize(size);
            // Counts each " l" lineto operator at a line end; ++p steps past the match so the same
            // one is not found again.
            for (size_t p = 0; (p = plain.find(" l\n", p)) != std::string::npos; ++p) ++segments;
        }
        pos = end + 9;
    }
    return segments;
}

TEST(DxfReality, LibreCadRendersA2000File) {
    if (!fs::exists("/usr/bin/librecad") || !fs::exists("/usr/bin/xvfb-run"))
        GTEST_SKIP() << "librecad or xvfb-run is not installed";
    const fs::path dir = RealityDir("librecad");
    const fs::path dxf = WriteRich(dir, kDxf2000, 0);
    // The single-line file gives the segment count LibreCAD produces for a minimal drawing, the
    // baseline for the rich file.
    TDXFmodel one;  // a single line, for comparison
    one.SetDXFVer(kDxf2000, 0);
    one.AddLtype(u"Continuous", u"", {});
    one.AddLayer(u"0", 7, 1, 0, true, true);
    one.AddLine(0, 0, 1, 1, 0, 0, 0, 100, 100);
    const fs::path single = dir / "single.dxf";
    ASSERT_TRUE(one.SaveDXF(u"", U(single)));
    std::string out;
    for (const fs::path& f : {dxf, single}) {
        const fs::path pdf = fs::path(f).replace_extension(".pdf");
        // timeout stops a hung renderer after 300 seconds, and xvfb-run -a provides a display for
        // the GUI program; stderr is merged into out for the failure message.
        const int rc = RunCommand("timeout 300 xvfb-run -a /usr/bin/librecad dxf2pdf -a -p 420x297 -o '" +
                                      pdf.string() + "' '" + f.string() + "' 2>&1",
                                  out);
        ASSERT_EQ(rc, 0) << out;
        ASSERT_TRUE(fs::exists(pdf)) << out;
    }
    const int rich = PdfLineSegments(fs::path(dxf).replace_extension(".pdf"));
    const int base = PdfLineSegments(dir / "single.pdf");
    EXPECT_GT(base, 0);
    // The rich drawing must yield more than 100 segments beyond the single-line baseline.
    EXPECT_GT(rich, base + 100) << "LibreCAD drew " << rich << " segments, a single line " << base;
}

}  // namespace
}  // namespace jw
