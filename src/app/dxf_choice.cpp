/*
 * Turns the DXF export choice into export settings, keeps it in the settings under the export/dxf
 * keys, and builds the dialog that edits it and reads it back. Loading checks each stored number
 * against its range and keeps the struct's default when the check fails. The dialog's combo boxes
 * and check boxes carry object names, and JwDxfDialogChoice finds them by those same names, so a
 * name changed in one function must be changed in the other.
 */
#include "dxf_choice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSettings>

#include <algorithm>

#include "model/jw_data.h"

namespace jw {

namespace {

// The dialog's texts (translation context "JwDxfDialog").
class JwDxfDialogTexts {
    // Holds no data; Q_DECLARE_TR_FUNCTIONS gives it a static tr with the translation context
    // JwDxfDialog, so the dialog's texts are translated outside any QObject.
    Q_DECLARE_TR_FUNCTIONS(JwDxfDialog)
};

// Settings keys.
constexpr char kRelease[] = "export/dxf/release";
constexpr char kSpace[] = "export/dxf/space";
constexpr char kJoinLines[] = "export/dxf/joinLines";
constexpr char kDimensions[] = "export/dxf/dimensions";
constexpr char kLayerNames[] = "export/dxf/layerNames";
constexpr char kTextStyle[] = "export/dxf/textStyle";

// Returns the integer kept under key when it lies in 0 to max, else fallback. A missing key or a
// non-number makes toInt fail, and with max 2 a kept 3 or -1 also gives fallback.
int32_t Kept(const QSettings& s, const char* key, int32_t fallback, int32_t max) {
    bool ok = false;
    const int v = s.value(QLatin1String(key)).toInt(&ok);
    return ok && v >= 0 && v <= max ? v : fallback;
}

QComboBox* Combo(QDialog* parent, const char* name, const QStringList& items, int index) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    // Clamping keeps a preset outside the list on a valid item: with three items, 5 selects the
    // last and -1 the first.
    box->setCurrentIndex(std::clamp(index, 0, static_cast<int>(items.size()) - 1));
    return box;
}

QCheckBox* Check(QDialog* parent, const char* name, const QString& text, bool on) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(on);
    return box;
}

}  // namespace

// Five fields override the plain export's values; the release is left out of the settings.
TDxfExportSettings JwDxfSettings(const JwDxfChoice& choice, const TJwwData& dwg) {
    TDxfExportSettings s = DxfDefaultExport(dwg);
    s.space = choice.space;
    s.joinLines = choice.joinLines;
    s.dimension = choice.dimensions;
    s.layerNameType = choice.layerNames;
    s.mojiStyle = choice.textStyle;
    return s;
}

JwDxfChoice JwLoadDxfChoice(const QSettings& s) {
    JwDxfChoice c;
    c.release = Kept(s, kRelease, c.release, 2);
    c.space = Kept(s, kSpace, c.space, 2);
    // The two flags are read with toBool and the default as the fallback value, with no range
    // check; only a missing key gives the default.
    c.joinLines = s.value(QLatin1String(kJoinLines), c.joinLines).toBool();
    c.dimensions = s.value(QLatin1String(kDimensions), c.dimensions).toBool();
    c.layerNames = Kept(s, kLayerNames, c.layerNames, 2);
    c.textStyle = Kept(s, kTextStyle, c.textStyle, 2);
    return c;
}

void JwSaveDxfChoice(QSettings& s, const JwDxfChoice& c) {
    s.setValue(QLatin1String(kRelease), c.release);
    s.setValue(QLatin1String(kSpace), c.space);
    s.setValue(QLatin1String(kJoinLines), c.joinLines);
    s.setValue(QLatin1String(kDimensions), c.dimensions);
    s.setValue(QLatin1String(kLayerNames), c.layerNames);
    s.setValue(QLatin1String(kTextStyle), c.textStyle);
}

// The widgets and the layout are children of the dialog, so the returned pointer owns all of them.
// Each combo's item order follows JwDxfChoice's numbering, so a stored value is the item index
// itself.
std::unique_ptr<QDialog> JwDxfDialog(QWidget* parent, const JwDxfChoice& c) {
    auto dlg = std::make_unique<QDialog>(parent);
    dlg->setObjectName(QStringLiteral("DxfDialog"));
    dlg->setWindowTitle(JwDxfDialogTexts::tr("DXF出力"));
    auto* form = new QFormLayout(dlg.get());
    form->addRow(
        JwDxfDialogTexts::tr("バージョン："),
        Combo(dlg.get(), "DxfRelease",
              {QStringLiteral("R12 (AC1009)"), QStringLiteral("2000 (AC1015)"), QStringLiteral("2007 (AC1021)")},
              c.release));
    form->addRow(JwDxfDialogTexts::tr("空間："), Combo(dlg.get(), "DxfSpace",
                                                       {JwDxfDialogTexts::tr("モデル空間のみ"),
                                                        JwDxfDialogTexts::tr("レイヤグループの縮尺ごとにビューポート"),
                                                        JwDxfDialogTexts::tr("図枠ごとにレイアウト")},
                                                       c.space));
    form->addRow(JwDxfDialogTexts::tr("レイヤ名："),
                 Combo(dlg.get(), "DxfLayerNames",
                       {JwDxfDialogTexts::tr("番号（1〜256）"), JwDxfDialogTexts::tr("レイヤ名"),
                        JwDxfDialogTexts::tr("レイヤグループ名-レイヤ名")},
                       c.layerNames));
    form->addRow(
        JwDxfDialogTexts::tr("文字スタイル："),
        Combo(dlg.get(), "DxfTextStyle",
              {JwDxfDialogTexts::tr("文字種ごと"), JwDxfDialogTexts::tr("一組"), JwDxfDialogTexts::tr("フォントごと")},
              c.textStyle));
    form->addRow(
        Check(dlg.get(), "DxfJoinLines", JwDxfDialogTexts::tr("つながる線と円弧をポリラインにする"), c.joinLines));
    form->addRow(Check(dlg.get(), "DxfDimensions", JwDxfDialogTexts::tr("寸法を DIMENSION にする"), c.dimensions));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg.get());
    // OK and Cancel close the dialog through accept and reject, which gives exec its result.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg.get(), &QDialog::reject);
    form->addRow(buttons);
    return dlg;
}

JwDxfChoice JwDxfDialogChoice(const QDialog& dlg) {
    JwDxfChoice c;
    // A combo box that is not found leaves its field at the JwDxfChoice default; a check box that
    // is not found reads as unchecked.
    auto index = [&dlg](const char* name, int32_t fallback) {
        const auto* box = dlg.findChild<QComboBox*>(QLatin1String(name));
        return box != nullptr ? box->currentIndex() : fallback;
    };
    auto checked = [&dlg](const char* name) {
        const auto* box = dlg.findChild<QCheckBox*>(QLatin1String(name));
        return box != nullptr && box->isChecked();
    };
    c.release = index("DxfRelease", c.release);
    c.space = index("DxfSpace", c.space);
    c.layerNames = index("DxfLayerNames", c.layerNames);
    c.textStyle = index("DxfTextStyle", c.textStyle);
    c.joinLines = checked("DxfJoinLines");
    c.dimensions = checked("DxfDimensions");
    return c;
}

}  // namespace jw
