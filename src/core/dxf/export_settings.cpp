/*
 * Assembles TDxfExportSettings from three sources: a drawing's paper, write layer group and
 * extents; a caller's drawing-independent choices merged with that drawing; and the program's
 * DxfOut... and Zahyo... values. DxfSettingsFor reads the drawing through DxfDefaultExport, so
 * both agree on what a drawing supplies.
 */
#include "dxf/export_settings.h"

#include "model/jw_data.h"
#include "support/program_values.h"

namespace jw {

TDxfExportSettings DxfDefaultExport(const TJwwData& dwg) {
    TDxfExportSettings s;
    dwg.GetPaperSize(s.paperX, s.paperY);
    // The printable area starts equal to the paper.
    s.printX = s.paperX;
    s.printY = s.paperY;
    s.scaleGroup = dwg.Enthd.nWriteGLay;
    s.extents = DxfExtentsOf(dwg);
    return s;
}

TDxfExportSettings DxfSettingsFor(const TJwwData& dwg, const TDxfExportSettings& chosen,
                                  const std::optional<std::pair<double, double>>& paper,
                                  const std::optional<int32_t>& scaleGroup) {
    const TDxfExportSettings d = DxfDefaultExport(dwg);
    TDxfExportSettings s = chosen;
    // Paper and printable area always move together, and the extents come from dwg whatever chosen
    // held.
    s.paperX = s.printX = paper ? paper->first : d.paperX;
    s.paperY = s.printY = paper ? paper->second : d.paperY;
    s.scaleGroup = scaleGroup ? *scaleGroup : d.scaleGroup;
    s.extents = d.extents;
    return s;
}

TDxfExportSettings DxfExportSettingsFromGlobals() {
    TDxfExportSettings s;
    s.space = DxfOutSpace;
    s.appName = DxfOutAppName;
    s.paperX = DxfOutPaperX;
    s.paperY = DxfOutPaperY;
    // Braced in the struct's field order: minX, minY, maxX, maxY.
    s.extents = {ZahyoMinX, ZahyoMinY, ZahyoMaxX, ZahyoMaxY};
    s.scaleGroup = DxfOutScaleGroup;
    s.layerNameType = DxfOutLayerNameType;
    s.tenType = DxfOutTenType;
    s.tenRadius = DxfOutTenRadius;
    s.mojiStyle = DxfOutMojiStyle;
    s.mojiExp1 = DxfOutMojiExp1;
    s.mojiExp2 = DxfOutMojiExp2;
    s.joinLines = DxfOutJoinLines;
    s.dimension = DxfOutDimension;
    s.noLinkedImages = DxfOutNoLinkedImages;
    s.printX = DxfOutPrintX;
    s.printY = DxfOutPrintY;
    return s;
}

}  // namespace jw
