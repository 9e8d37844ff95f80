// The export on damaged drawings: counts that disagree with the arrays, order
// entries that name nothing, layer numbers out of range, missing tables,
// broken numbers and codes, and real samples with damaged bytes. Nothing may
// crash; whatever can be converted is written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "common/samples.h"
#include "dxf/dxf_model.h"
#include "dxf/jww_to_dxf.h"
#include "export_fixture.h"
#include "model/jw_data.h"
#include "support/text_encoding.h"

namespace jw {
namespace {

namespace fs = std::filesystem;

// Hostile inherits ExportFixture's setup and restoring of the program-wide values, so the broken
// drawings change no setting another test reads.
class Hostile : public dxftest::ExportFixture {
protected:
    // Converts and writes d into memory in every release and both space
    // modes; answers the size of the 2007 text.
    size_t ExportAll(TJwwData& d) {
        // Each pass overwrites size, so the answer is the text size from the last pass, space mode
        // 1 in release 2007.
        size_t size = 0;
        for (int32_t space : {0, 1}) {
            DxfOutSpace = space;
            for (int32_t ver : {kDxfR12, kDxf2000, kDxf2007}) {
                // The extent is recomputed before each conversion because the previous pass may
                // have changed DxfOutSpace.
                d.GetMinMaxZahyo();
                TDXFmodel m;
                // The target folder does not exist, so any image copy the conversion makes beside
                // the DXF has nowhere to go.
                JwwToDxfModel(d, m, ver, u"/nonexistent-folder/out.dxf", DxfExportSettingsFromGlobals());
                const std::string text = m.SaveDXFText(u"");
                // A text that reaches EOF shows the writer ran to the end instead of stopping
                // partway on a broken entity.
                EXPECT_NE(text.find("EOF"), std::string::npos);
                size = text.size();
            }
        }
        return size;
    }
};

TEST_F(Hostile, InconsistentModel) {
    // Text expansion and point type 6 are turned on so that those paths also run over the broken
    // texts and points below.
    DxfOutMojiExp1 = DxfOutMojiExp2 = true;
    DxfOutTenType = 6;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    TJwwData d;
    d.DataDefaultSet();
    ASSERT_TRUE(d.AddEntPre());
    d.AddEntLine(0, 0, 0, 1, 1, 0, 0, 0, 0, 10, 10);
    d.AddEntLine(0, 0, 0, 1, 1, 0, 0, nan, 0, inf, 10);
    d.AddEntArc(0, 0, 0, 1, 1, 0, 0, 0, 0, -5, nan, 0, 90, 0);
    d.AddEntArc(0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 90, 0);
    d.AddEntTen(0, 0, 0, 1, 11, 0, 0, 1, 1, nan, 1);
    // Text forms that begin like image or variable codes but are cut short, empty, too long or
    // point at device files.
    for (const JwString& s :
         std::initializer_list<JwString>{u"^@BM,", u"^@BM%temp%,", u"^@BM%temp%x.png", u"^@BM%TEMP%a/b.png,5", u"^u",
                                         u"AB^u", u"AB^$", u"^*AB", u"･･･", u"・・・", u"^3^3", u"%f", u"=GＧＥＥ",
                                         u"&j9", u"%%", u"^@BM/dev/zero,5", u"^@BM" + JwString(300, u'x') + u",5"})
        d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 10, 0, 2, 2, 0, 0, u"", s);
    d.AddEntSolid(0, 0, 0, 10, 1, 0, 0, 0x123456, 0, 0, 1, 1, 2, 2, 3, 3);
    d.AddEntSolidC(0, 0, 0, 1, 3, 0, 0, 0, 0, 0, 5, 1, 0, 0, 90);
    d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"");
    d.AddBlkLine(0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1);
    d.AddBlkBlock(0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0);  // a definition holding itself
    d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 5, 5, 1, 1, 0);
    ASSERT_TRUE(d.AddEntPost());

    // Now break it.
    d.EntLine[1].att.nGLayer = 500;
    d.EntLine[0].att.nLayer = 77;
    d.EntLine[0].att.nPenStyle = 250;
    d.EntLine[0].att.nPenColor = 60000;
    d.EntTen[0].nCode = 0x80000000u;
    d.EntTen[0].dBairitsu = nan;
    d.EntMoji[0].nMojiShu = 0xFFFFFFFFu;
    d.EntMoji[1].dSizeX = nan;
    d.EntMoji[2].att.sFlg = 0xFFFF;
    d.EntBlock[0].dBairitsuX = nan;
    // These order entries name a line past the array, an unknown type 9, and a negative text
    // index.
    d.EntNo.push_back({kEntLine, 5000});
    d.EntNo.push_back({9, 0});
    d.EntNo.push_back({kEntMoji, -1});
    // The header count is set 100 above the real order list, and the line count below is set far
    // above the line array.
    d.Enthd.n1 = static_cast<int32_t>(d.EntNo.size()) + 100;
    d.EntLineN = 1000;
    d.EntBlockDef[0].N = 99;
    d.EntBlockDef[0].mLineN = -3;
    // This copies the first tree entry, or uses an empty one when the tree is empty, then points
    // it at a definition and parent that do not exist.
    d.EntBlockTree.push_back(d.EntBlockTree.empty() ? TEntJwwBlockTree{} : d.EntBlockTree[0]);
    d.EntBlockTree.back().defno = 77;
    d.EntBlockTree.back().parent = 12345;
    d.EntBlockTreeN = static_cast<int32_t>(d.EntBlockTree.size()) + 5;
    d.EntLgrp.resize(3);
    d.EntLgrp[0].adScale = nan;
    d.EntLgrp[1].adScale = -4;
    // The layer and text tables are emptied, so every lookup into them finds nothing.
    d.EntLay.clear();
    d.EntMoj.clear();
    d.EntLtpS.resize(20);
    d.EntLtpS[18].anUDLTypeSegment = 1000;
    d.EntLtpS[19].aadUDLTypePitch[0] = nan;
    d.Enthd.dPrtBairitsu = 0;
    d.Enthd.strMemo = JwString(u"\r\n") + JwString(1, u'\0');
    // A nonzero size shows something was still written after all this damage.
    EXPECT_GT(ExportAll(d), 0u);
    // A second run with text style 2 takes the style path over the same broken texts.
    DxfOutMojiStyle = 2;
    EXPECT_GT(ExportAll(d), 0u);
    // The extent stays finite even though the NaN and infinite coordinates above feed into it.
    EXPECT_TRUE(std::isfinite(ZahyoMinX) && std::isfinite(ZahyoMaxY));
}

TEST_F(Hostile, DamagedSamples) {
    ZS_NEED_SAMPLES();
    DxfOutMojiExp1 = DxfOutMojiExp2 = true;
    const fs::path images = fs::path(ZS_BINARY_DIR) / "dxf_hostile_images";
    fs::create_directories(images);
    for (const char* name : {"jww600-points-texts.jww", "jww700-utf16-2blocks.jww", "jww700-sjis-blocks.jww"}) {
        std::ifstream f(test::SamplePath(name), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), {});
        ASSERT_FALSE(bytes.empty()) << name;
        // A fixed seed damages the same bytes on every run, so a failing round can be repeated.
        uint32_t seed = 12345;
        for (int round = 0; round < 24; ++round) {
            std::string b = bytes;
            // A few bytes changed after the header, sometimes the end cut off.
            for (int k = 0; k < 4; ++k) {
                seed = seed * 1103515245u + 12345u;
                // The position falls in [600, size): for a size of 1000, seed % 400 gives an
                // offset between 600 and 999. Each sample must be longer than 600 bytes.
                const size_t at = 600 + seed % (b.size() - 600);
                b[at] = static_cast<char>(seed >> 24);
            }
            // Rounds 0, 3, …, 21 (8 of the 24) also cut the file to a length between 600 and size
            // − 1.
            if (round % 3 == 0) b.resize(600 + seed % (b.size() - 600));
            TJwwData d;
            d.BindImageExp = d.BindImageExr = true;
            d.BindImageFolder = FromUtf8(images.string()) + u"/";
            d.BufferIn(reinterpret_cast<const uint8_t*>(b.data()), b.size(), u"/samples/damaged.jww");
            DxfOutSpace = round % 2;
            d.GetMinMaxZahyo();
            TDXFmodel m;
            // round % 3 is passed directly as the release number.
            JwwToDxfModel(d, m, round % 3, u"/nonexistent-folder/out.dxf", DxfExportSettingsFromGlobals());
            EXPECT_NE(m.SaveDXFText(u"").find("EOF"), std::string::npos) << name << " round " << round;
            // The images extracted in this round are removed, so the next round starts with an
            // empty folder.
            d.BindImageDeleteGzFile();
            d.BindImageDeleteNonGzFile();
        }
    }
}

}  // namespace
}  // namespace jw
