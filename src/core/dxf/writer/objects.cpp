// OBJECTS (2000/2007): the root dictionary, the image reactors, the
// dictionaries of colours, groups, layouts and plot styles, the layouts, and
// the image dictionary, raster variables and image definitions.
#include <vector>

#include "dxf/writer/writer.h"
#include "support/numbers.h"
#include "support/paths.h"

namespace jw::dxfwriter {

namespace {

// Name of the i-th paper-space layout (i >= 1; at most Ltn, an int32_t).
JwString LayoutName(int64_t i) { return u"レイアウト" + IntStr(static_cast<int32_t>(i)); }

}  // namespace

// The owner's handle is written twice: once inside the ACAD_REACTORS braces and once as the owner
// pointer after them.
void DxfWriter::ObjHead(std::string_view type, int64_t handle, int64_t owner) {
    Str(0, type);
    Hex(5, handle);
    Str(102, "{ACAD_REACTORS");
    Hex(330, owner);
    Str(102, "}");
    Hex(330, owner);
}

// Group 281 is written as a fixed string with its leading spaces rather than through Int.
void DxfWriter::DictHead(std::string_view type, int64_t handle, int64_t owner) {
    ObjHead(type, handle, owner);
    Str(100, "AcDbDictionary");
    Str(281, "     1");
}

void DxfWriter::DictEntry(std::string_view key, int64_t handle) {
    Str(3, key);
    Hex(350, handle);
}

// Keys that are not plain ASCII, such as the layout names, take this overload so that they are
// encoded through Text.
void DxfWriter::DictEntry(std::u16string_view key, int64_t handle) {
    Text(3, key);
    Hex(350, handle);
}

// Handles come from two places. Handles 1 to Ltn+5 are reserved: 1 is the placeholder, layout i is
// i+2 with Model at 2, then come the root dictionary, the image dictionary and the raster
// variables. The rest start at objects_, which PlanHandles set: H0 to H0+3 are the four
// dictionaries. For example, Ltn 2 gives layouts 2 to 4, root 5, image dictionary 6 and raster
// variables 7.
void DxfWriter::Objects() {
    const int64_t H0 = objects_;
    const int64_t ltn = Ltn();
    const int64_t root = ltn + 3, imageDict = ltn + 4, imageVars = ltn + 5;
    // hn_blk is the BLOCK_RECORD table handle that Tables stores, so Objects must run after
    // Tables.
    const int32_t hb = m_.hn_blk;
    Section("OBJECTS");

    // The root dictionary is written by hand because its owner is "0" and it has no reactor
    // braces, which ObjHead would add.
    Str(0, "DICTIONARY");
    Hex(5, root);
    Str(330, "0");
    Str(100, "AcDbDictionary");
    Str(281, "     1");
    DictEntry("ACAD_COLOR", H0);
    DictEntry("ACAD_GROUP", H0 + 1);
    DictEntry("ACAD_LAYOUT", H0 + 2);
    DictEntry("ACAD_PLOTSTYLENAME", H0 + 3);
    // Without image files the reserved handles for the image dictionary and the raster variables
    // stay unused.
    if (HasImages()) {
        DictEntry("ACAD_IMAGE_DICT", imageDict);
        DictEntry("ACAD_IMAGE_VARS", imageVars);
    }

    // The reactor of every written image, block definitions first, then the
    // top level; the images are noted per file for their IMAGEDEF.
    std::vector<std::vector<int32_t>> perFile(m_.deFList.size());
    // An image whose hnd is still 0 after Prepare cleared it has no handle in this save and gets
    // no reactor. Each image takes two handles: its own and, one above, its reactor's. An image
    // whose file is not in deFList still gets its reactor, but no IMAGEDEF lists it.
    auto reactors = [&](const TDXF_Entities& e) {
        for (const TDXF_Image& im : e.Imag) {
            if (im.hnd == 0) continue;
            const int32_t f = m_.GetFList(im.fna);
            if (f >= 0) perFile[f].push_back(im.hnd);
            Str(0, "IMAGEDEF_REACTOR");
            Hex(5, im.hnd + 1);
            Hex(330, im.hnd);
            Str(100, "AcDbRasterImageDefReactor");
            Int(90, 2, kWide);
            Hex(330, im.hnd);
        }
    };
    if (HasImages()) {
        // This order sets the order of the reactor handles in each IMAGEDEF.
        for (const TDXF_BlockDef& b : m_.deBlockDef) reactors(b.dm);
        reactors(m_.de);
    }

    DictHead("DICTIONARY", H0, root);      // ACAD_COLOR
    DictHead("DICTIONARY", H0 + 1, root);  // ACAD_GROUP
    DictHead("DICTIONARY", H0 + 2, root);  // ACAD_LAYOUT
    // The handles here match the LAYOUT objects written below and the group 340 of each block
    // record, which is spc+2.
    DictEntry("Model", 2);
    for (int64_t i = 1; i <= ltn; ++i) DictEntry(LayoutName(i), i + 2);
    // The entry "Normal" and the default (340) both name handle 1, the ACDBPLACEHOLDER written
    // next.
    DictHead("ACDBDICTIONARYWDFLT", H0 + 3, root);  // ACAD_PLOTSTYLENAME
    DictEntry("Normal", 1);
    Str(100, "AcDbDictionaryWithDefault");
    Str(340, "1");

    Str(0, "ACDBPLACEHOLDER");
    Str(5, "1");
    Hex(330, H0 + 3);

    // Layouts: Model, then 1 .. Ltn.
    for (int64_t i = 0; i <= ltn; ++i) {
        // Model space and layout 1 use papx and papy. With Spa 1, layout 2 gets a zero size. With
        // Spa 2, layout i takes the extent of zw_w[i-1], for example x1 0 and x2 420 give px 420,
        // and zero once past that list.
        double px = m_.papx, py = m_.papy;
        if (i > 0) {
            if (m_.Spa == 1 && i == 2) {
                px = py = 0;
            } else if (m_.Spa == 2) {
                if (i <= static_cast<int64_t>(m_.zw_w.size())) {
                    const TJwZumenWakuWork& f = m_.zw_w[i - 1];
                    px = f.x2 - f.x1;
                    py = f.y2 - f.y1;
                } else {
                    px = py = 0;
                }
            }
        }
        ObjHead("LAYOUT", i + 2, H0 + 2);
        Str(100, "AcDbPlotSettings");
        Str(1, "");
        Str(2, "none_device");
        Str(4, "");
        Str(6, "");
        Reals({{40, 0},
               {41, 0},
               {42, 0},
               {43, 0},
               {44, px},
               {45, py},
               {46, 0},
               {47, 0},
               {48, 0},
               {49, 0},
               {140, 0},
               {141, 0},
               {142, 1},
               {143, 1}});
        Str(70, i == 0 ? " 11952" : "   688");
        Ints({{72, 1}, {73, 0}, {74, i == 0 ? 0 : 5}});
        Str(7, "");
        Int(75, 16);
        Reals({{147, 1}, {148, 0}, {149, 0}});
        Str(100, "AcDbLayout");
        if (i == 0) {
            Str(1, "Model");
        } else {
            Text(1, LayoutName(i));
        }
        // Group 71 is the tab order: Model 0, then 1 to Ltn.
        Ints({{70, 1}, {71, i}});
        XY(10, 0, 0);
        XY(11, m_.papx, m_.papy);
        XYZ(12, 0, 0, 0);
        XYZ(14, m_.MinWx, m_.MinWy, 0);
        XYZ(15, m_.MaxWx, m_.MaxWy, 0);
        Real(146, 0);
        XYZ(13, 0, 0, 0);
        XYZ(16, 1, 0, 0);
        XYZ(17, 0, 1, 0);
        Int(76, 0);
        // Tables writes the space records right after the table head, so space i's record is
        // hb+i+1.
        Hex(330, hb + i + 1);
    }

    if (HasImages()) {
        DictHead("DICTIONARY", imageDict, root);
        // Each key is the bare file name of the copy, naming the IMAGEDEF handle that PlanHandles
        // assigned from H0+4 on.
        for (const TDXF_FileNameList& f : m_.deFList) DictEntry(FileNameOnly(f.dst), f.hnd);
        ObjHead("RASTERVARIABLES", imageVars, root);
        Str(100, "AcDbRasterVariables");
        Int(90, 0, kWide);
        Ints({{70, 1}, {71, 1}, {72, 1}});
        for (size_t k = 0; k < m_.deFList.size(); ++k) {
            const TDXF_FileNameList& f = m_.deFList[k];
            Str(0, "IMAGEDEF");
            Hex(5, f.hnd);
            Str(102, "{ACAD_REACTORS");
            Hex(330, imageDict);
            // Each reactor is the image handle plus one, as written above.
            for (int32_t h : perFile[k]) Hex(330, h + 1);
            Str(102, "}");
            Hex(330, imageDict);
            Str(100, "AcDbRasterImageDef");
            Int(90, 0, kWide);
            Text(1, FileNameOnly(f.dst));
            XY(10, f.ix, f.iy);
            // Pixel size is image size over pixel count; for example, sx 100 with ix 200 gives
            // 0.5.
            XY(11, f.sx / f.ix, f.sy / f.iy);
            Ints({{280, 1}, {281, 0}});
        }
    }
    EndSection();
}

}  // namespace jw::dxfwriter
