// The settings of one DXF export, as one value: what TJwwData::FileOutDXF
// reads from this thread's DxfOut... values (support/program_values.h), and
// what every other caller (the command line, the window, the tests) passes
// to DxfExport directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace jw {

using JwString = std::u16string;
class TJwwData;
class TDXFmodel;

// Extents of a drawing in Jw_cad coordinates (paper mm, origin at the paper
// centre), as GetMinMaxZahyo finds them.
struct TDxfExtents {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

struct TDxfExportSettings {
    int32_t space = 0;                 // 0 model space only, 1 a viewport per layer-group scale, 2 a layout per frame
    JwString appName = u"zumenscope";  // comment on the first line of the DXF
    double paperX = 0, paperY = 0;     // paper, mm
    TDxfExtents extents;
    int32_t scaleGroup = 0;         // reference layer group 0-15 (model-space scale)
    int32_t layerNameType = 0;      // layer naming rule 0, 1, 2
    int32_t tenType = 0;            // point transfer type 0-6
    double tenRadius = 0.5;         // point symbol radius, mm
    int32_t mojiStyle = 0;          // text-style mode 0, 1, 2
    bool mojiExp1 = true;           // expand text variables ("%f", "=y", "%%name", ...)
    bool mojiExp2 = true;           // lay out texts with "^" codes
    bool joinLines = false;         // join curve groups into polylines
    bool dimension = false;         // rebuild dimension groups as DIMENSIONs
    bool noLinkedImages = false;    // leave out images the drawing links to (bound ones stay)
    double printX = 0, printY = 0;  // printable area, mm (frames of print-origin texts)
};

// The plain export of dwg: the defaults above on dwg's paper (also the
// printable area), its write layer group as the reference and its extents.
TDxfExportSettings DxfDefaultExport(const TJwwData& dwg);

// The settings of an export of dwg with the choices of `chosen` that do not
// depend on a drawing (space, comment, layer names, points, texts, joining,
// dimensions, images); paper (also the printable area) and reference group
// are dwg's unless given.
TDxfExportSettings DxfSettingsFor(const TJwwData& dwg, const TDxfExportSettings& chosen,
                                  const std::optional<std::pair<double, double>>& paper,
                                  const std::optional<int32_t>& scaleGroup);

// The settings this thread's DxfOut... and Zahyo... values hold.
TDxfExportSettings DxfExportSettingsFromGlobals();

// Extents of jw as GetMinMaxZahyo finds them; layerScale (when given)
// receives the scale of the layer group of the last placed block.
TDxfExtents DxfExtentsOf(const TJwwData& jw, double* layerScale = nullptr);

// Exports jw as DXF release Ver (0 R12, 1 2000, 2 2007) to FName with the
// settings s, as FileOutDXF does: false, with the reason in jw.LastError,
// when the file could not be written; what was left out in jw.DxfWarnings.
// mainGroup (when given) receives the busiest layer group besides the
// reference one.
bool DxfExport(TJwwData& jw, const JwString& FName, int32_t Ver, const TDxfExportSettings& s,
               int32_t* mainGroup = nullptr);

// Fills m (emptied first) with jw as DxfExport exports it to FName (whose
// folder receives the image copies); answers the main group.
int32_t JwwToDxfModel(TJwwData& jw, TDXFmodel& m, int32_t Ver, const JwString& FName, const TDxfExportSettings& s);

}  // namespace jw
