// The choices of the window's DXF export (its dialog: release, space, joined
// lines, dimensions, layer names, text styles), kept between runs in the
// settings, and the one place that hands them to the export.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "dxf/export_settings.h"

class QDialog;
class QSettings;
class QWidget;

namespace jw {

struct JwDxfChoice {
    int32_t release = 2;      // 0 R12, 1 2000, 2 2007 (kDxfR12, kDxf2000, kDxf2007)
    int32_t space = 0;        // 0 model space, 1 a viewport per layer-group scale, 2 a layout per frame
    bool joinLines = false;   // curve groups as polylines
    bool dimensions = false;  // dimensions as DIMENSION entities
    int32_t layerNames = 0;   // 0 numbers, 1 the layer names, 2 group name-layer name
    int32_t textStyle = 0;    // 0 one per text type, 1 one pair, 2 one per font
    bool operator==(const JwDxfChoice&) const = default;
};

// The export settings of dwg with the choice: those of a plain export
// (DxfDefaultExport), then what was chosen. The release goes to DxfExport.
TDxfExportSettings JwDxfSettings(const JwDxfChoice& choice, const TJwwData& dwg);

// The choice kept in settings (the defaults where nothing, or nothing
// usable, is kept), and keeping it.
JwDxfChoice JwLoadDxfChoice(const QSettings& settings);
void JwSaveDxfChoice(QSettings& settings, const JwDxfChoice& choice);

// The export dialog preset to choice; JwDxfDialogChoice reads what it shows.
std::unique_ptr<QDialog> JwDxfDialog(QWidget* parent, const JwDxfChoice& choice);
JwDxfChoice JwDxfDialogChoice(const QDialog& dialog);

}  // namespace jw
