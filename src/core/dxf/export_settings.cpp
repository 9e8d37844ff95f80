#include "dxf/export_settings.h"

#include "model/jw_data.h"
#include "support/program_values.h"

namespace jw {

TDxfExportSettings DxfDefaultExport(const TJwwData& dwg) {
    TDxfExportSettings s;
    dwg.GetPaperSize(s.paperX, s.paperY);
    s.printX = s.paperX;
    s.printY = s.paperY;
    s.scaleGroup = dwg.Enthd.nWriteGLay;
    s.extents = DxfExtentsOf(dwg);
    return s;
}

TDxfExportSettings DxfExportSettingsFromGlobals() {
    TDxfExportSettings s;
    s.space = DxfOutSpace;
    s.appName = DxfOutAppName;
    s.paperX = DxfOutPaperX;
    s.paperY = DxfOutPaperY;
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
