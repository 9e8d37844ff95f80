/*
 * Builds and runs the main window: a command row (path field, open and save buttons, version and
 * encoding lists), a report page, one table page per core grid, and a drawing page with a dockable
 * layer panel. A file comes in through OpenChosenFile, which checks the path first, then clears
 * the display, has the session read the file, and refills the report, tables and layer panel. The
 * drawing is marked stale and drawn by ShowDrawing only once its page is in view. Save, picture,
 * DXF, CSV and print commands read the models the session holds, with the panel's layer ticks
 * applied for the duration of a draw by WithLayersShown. QSettings keeps the geometry, recent
 * files, last folder, language and DXF choice.
 */
#include "main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

#include "attributes/gra_attribute.h"
#include "drawing_view.h"
#include "dxf/dxf_model.h"
#include "dxf/export_settings.h"
#include "dxf/jww_to_dxf.h"
#include "grid_model.h"
#include "grid_view.h"
#include "jww/save_losses.h"
#include "language.h"
#include "model/file_formats.h"
#include "qt_canvas.h"
#include "qt_text.h"
#include "render/renderer.h"
#include "render_file.h"
#include "report/file_report.h"
#include "support/file_io.h"
#include "support/numbers.h"
#include "support/paths.h"
#include "support/strings.h"
#include "support/text_encoding.h"

// The resources of zumenscope.qrc live in the static window library, whose
// initialiser is kept only when something calls it.
static void InitIconResource() { Q_INIT_RESOURCE(zumenscope); }

namespace jw {

namespace {

// The size the window opens at the first time (later: as it was left), at
// least what shows every page's tab without scroll arrows.
constexpr int kStartWidth = 1024;
constexpr int kStartHeight = 720;
// Fixed pixel sizes of the command row: its panel's height, the path field's width, the status
// line's height and each row control's height.
constexpr int kPanelHeight = 57;
constexpr int kEditWidth = 417;
constexpr int kStatusHeight = 22;
constexpr int kRowHeight = 24;  // command row controls

// Resolution of a PNG of the view.
constexpr double kPictureDpi = 150;

// Settings keys.
constexpr char kGeometryKey[] = "window/geometry";
// Both path keys store the native bytes of a path (a QByteArray), so a file name that is not UTF-8
// comes back from the settings byte for byte.
constexpr char kFolderKey[] = "files/lastFolder";  // native bytes
constexpr char kRecentKey[] = "files/recent";      // native bytes, newest first

// The kinds of file the window saves, draws and exports: drawings and
// figures. It opens the legacy JWC and JWK files too (their report).
bool WindowKind(JwFileKind kind) { return kind == JwFileKind::Jww || kind == JwFileKind::Jws; }

// The kinds of the open dialog's filters, in order (the first: every kind).
constexpr JwFileKind kOpenFilterKinds[] = {JwFileKind::Jww, JwFileKind::Jww, JwFileKind::Jws, JwFileKind::Jwc,
                                           JwFileKind::Jwk};

namespace fs = std::filesystem;

// A regular file, and any entry at all, at path (also one whose name has
// control characters or bytes that are not UTF-8).
bool IsFile(const JwString& path) {
    // The error_code overload makes an unreadable or missing path answer false instead of
    // throwing.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(NativePath(path), ec);
}
bool Exists(const JwString& path) { return !path.empty() && PathEntryExists(path); }

// A name the Qt file dialog answered: Qt decodes names as UTF-8 and puts
// U+FFFD for bytes that are not, so such a name names no file. The entry of
// its folder whose name Qt decodes the same way, when there is exactly one,
// is the file chosen.
JwString DialogName(const JwString& path) {
    // Nothing to recover when the name has no U+FFFD or already names an entry as given.
    if (path.find(u'\uFFFD') == JwString::npos || Exists(path)) return path;
    const fs::path native = NativePath(path);
    // The wanted name is the dialog's answer as Qt decodes it; each folder entry is decoded the
    // same way and compared with it.
    const QString want = QFile::decodeName(QByteArray::fromStdString(native.filename().native()));
    std::error_code ec;
    fs::path found;
    int matches = 0;
    // A folder that cannot be listed, or an error midway, stops the scan with what was counted so
    // far.
    for (fs::directory_iterator it(native.parent_path(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().native();  // a copy: filename() is a temporary
        if (QFile::decodeName(QByteArray::fromStdString(name)) != want) continue;
        found = it->path();
        ++matches;
    }
    // Two or more entries that decode alike are ambiguous, as is none, so the dialog's name is
    // kept and the open then fails with "no such file".
    return matches == 1 ? FromNativePath(found) : path;
}

// Text for a label or a message: control characters and bytes that are not
// UTF-8 escaped ("\x1B", "\x93").
QString Shown(const QString& text) { return ToQ(FromUtf8(EscapeControls(ToNativeBytes(FromQ(text))))); }

// Paths go to and from the settings as native bytes, the same conversion in both directions.
QByteArray NativeBytes(const JwString& path) { return QByteArray::fromStdString(ToNativeBytes(path)); }
JwString FromBytes(const QByteArray& bytes) { return FromNativeBytes(bytes.toStdString()); }

// A translation of a text of the core's tables (UTF-16 in the core); a
// page's caption is told apart from a column of the same name ("page").
QString TableText(const JwString& text, const char* disambiguation = nullptr) {
    // The core's text, as UTF-8, is the translation key in the "JwTables" context; with no
    // translation installed the text comes back as it is.
    return QCoreApplication::translate("JwTables", ToUtf8(text).c_str(), disambiguation);
}
QString PageCaption(int grid) { return TableText(JwTableSource::Caption(grid), "page"); }

// Index of ver in the version list; -1 when it is none of its items.
int IndexOfVersion(int32_t ver) {
    // Linear search of the format list; its order is the order of ComboBox1's items.
    for (size_t i = 0; i < kJwFormatVersions.size(); ++i)
        if (kJwFormatVersions[i].ver == ver) return static_cast<int>(i);
    return -1;
}

// Version for the selected index of the version list (whose items are the
// format versions in order); 0 = no selection.
int32_t VersionOfIndex(int index) {
    // With N versions, any index from N - 1 up gives the last version's number, so an index past
    // the end never reads outside the list; -1 (no item chosen) gives 0.
    if (index < 0) return 0;
    if (index >= static_cast<int>(kJwFormatVersions.size()) - 1) return kJwFormatVersions.back().ver;
    return kJwFormatVersions[index].ver;
}

// Runs draw with the layer states of dwg set so that the layers shown in the
// layer panel (shown[group × 16 + layer]) are drawn and no others; the
// drawing's own states are put back after. A group hidden by the drawing is
// shown for a layer ticked in it; its other layers stay hidden.
template <class F>
void WithLayersShown(const TJwwData& dwg, const std::array<bool, 256>& shown, F draw) {
    // The drawing is changed in place only for the call to draw; the copies taken next are put
    // back after it.
    auto& m = const_cast<TJwwData&>(dwg);
    const auto groups = m.EntLgrp;
    const auto layers = m.EntLay;
    // Only layers that have both a state and a group are touched: 16 groups and 256 layers give
    // 256; 8 groups give 128, and layers past that keep their state.
    const size_t n = std::min<size_t>({256, m.EntLay.size(), m.EntLgrp.size() * 16});
    for (size_t i = 0; i < n; ++i) {
        int32_t& state = m.EntLay[i].aanLay;
        // An unticked layer gets state 0 for the draw.
        if (!shown[i]) {
            state = 0;
        } else {
            // A ticked layer whose state is 0 is raised to 2, and so is its group's state when
            // that is 0, so the layer draws even in a group the drawing hides.
            if (state == 0) state = 2;
            if (m.EntLgrp[i / 16].anGLay == 0) m.EntLgrp[i / 16].anGLay = 2;
        }
    }
    // The draw sees the changed states; afterwards both whole arrays are restored from the copies,
    // which also undoes the group changes.
    draw();
    m.EntLgrp = groups;
    m.EntLay = layers;
}

// The path of a local file URL with its bytes as they are (a name that is
// not UTF-8 arrives percent-encoded byte by byte).
JwString LocalFileOf(const QUrl& url) {
    // The path is taken fully percent-encoded and decoded to raw bytes, so "%93" becomes the
    // single byte 0x93 rather than U+FFFD.
    return FromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

// The path of a dropped file: the first file the window reads, else the
// first local file (which the window then names as one it cannot open);
// empty when the drop holds no local file.
JwString DroppedFile(const QMimeData* mime) {
    // A drop without URLs, or no mime data at all, names no file.
    if (mime == nullptr || !mime->hasUrls()) return JwString();
    JwString first;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) continue;
        const JwString path = LocalFileOf(url);
        // The first URL whose extension the window reads and which is a regular file wins; remote
        // URLs are skipped altogether.
        if (FileKindOf(path) != JwFileKind::Unsupported && IsFile(path)) return path;
        if (first.empty()) first = path;
    }
    return first;
}

}  // namespace

// Picks the first installed family of the list, set fixed-pitch at 10 points, else the system's
// fixed font.
QFont JwReportFont() {
    const QStringList families = QFontDatabase::families();
    for (const QString& name :
         {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")}) {
        if (families.contains(name)) {
            QFont font(name);
            font.setStyleHint(QFont::TypeWriter);
            font.setFixedPitch(true);
            font.setPointSize(10);
            return font;
        }
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

// The caption passes through tr(), so the English translation replaces it.
QString JwWindowCaption() { return TForm1::tr("ＳＣＯＰＥ　テスト16"); }

QIcon JwWindowIcon() {
    // The resource must be registered before the ":/" path can be read.
    InitIconResource();
    return QIcon(QStringLiteral(":/zumenscope.svg"));
}

// Without an injected dialogs object the window uses its own qtDialogs_, so every dialog call goes
// through dialogs_ and can be replaced.
TForm1::TForm1(JwDialogs* dialogs, const JwString& appFolder, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs ? dialogs : &qtDialogs_), appFolder_(appFolder) {
    setObjectName(QStringLiteral("Form1"));
    // Before any file every one of the 256 layers counts as shown.
    layerShown_.fill(true);
    // Controls and menus come first because Retranslate sets the text of both.
    BuildControls();
    BuildMenus();
    Retranslate();
    setWindowIcon(JwWindowIcon());
    const QSettings settings;
    // The DXF dialog starts from the choice saved last time.
    dxfChoice_ = JwLoadDxfChoice(settings);
    // No saved geometry (a first start): the window is at least 1024 wide, wider when the tab bar
    // needs more, plus 16 pixels of margin.
    if (!restoreGeometry(settings.value(QLatin1String(kGeometryKey)).toByteArray())) {
        // Every page's tab in view, the drawing page's too.
        resize(std::max(kStartWidth, TabControl1->tabBar()->sizeHint().width() + 16), kStartHeight);
    }
    // The window itself takes drops; child widgets that would take them are turned off below.
    setAcceptDrops(true);
}

TForm1::~TForm1() {
    // A window destroyed without a close event still ends its session.
    if (running_) FormClose();
}

void TForm1::BuildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Command row.
    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kPanelHeight);
    auto* panelRows = new QVBoxLayout(Panel1);
    panelRows->setContentsMargins(4, 3, 4, 3);
    panelRows->setSpacing(3);

    auto* row1 = new QHBoxLayout;
    row1->setSpacing(4);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedSize(kEditWidth, kRowHeight);
    Edit1->setAcceptDrops(false);  // a dropped file opens it (the window takes the drop)
    Button1 = new QPushButton(Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedHeight(kRowHeight);
    row1->addWidget(Edit1);
    row1->addWidget(Button1);
    row1->addStretch(1);

    auto* row2 = new QHBoxLayout;
    row2->setSpacing(4);
    Button2 = new QPushButton(Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFixedHeight(kRowHeight);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFixedHeight(kRowHeight);
    // The items are the format versions in list order, so an item's index is what IndexOfVersion
    // and VersionOfIndex convert.
    for (const JwFormatVersion& v : kJwFormatVersions) ComboBox1->addItem(QString::fromLatin1(v.text));
    ComboBox1->setCurrentIndex(0);
    Label2 = new QLabel(Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setFixedHeight(kRowHeight);
    // Item 0 is Shift-JIS and item 1 UTF-16; LossQuestion and FileOutput read index 1 as UTF-16.
    ComboBox2->addItem(QStringLiteral("ANSI (Shift-JIS)"));
    ComboBox2->addItem(QStringLiteral("Unicode (UTF-16)"));
    ComboBox2->setCurrentIndex(0);
    // The buddies give the labels' mnemonics their target.
    Label1->setBuddy(ComboBox1);
    Label2->setBuddy(ComboBox2);
    // Button3 is never shown; its handler shows counts and bytes of the path field's text.
    Button3 = new QPushButton(QStringLiteral("Button3"), Panel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setVisible(false);
    row2->addWidget(Button2);
    row2->addSpacing(12);
    row2->addWidget(Label1);
    row2->addWidget(ComboBox1);
    row2->addSpacing(12);
    row2->addWidget(Label2);
    row2->addWidget(ComboBox2);
    row2->addWidget(Button3);
    row2->addStretch(1);

    panelRows->addLayout(row1);
    panelRows->addLayout(row2);
    outer->addWidget(Panel1);

    // The find row, shown by View > Find.
    findBar_ = new QWidget(central);
    findBar_->setObjectName(QStringLiteral("FindBar"));
    auto* findRow = new QHBoxLayout(findBar_);
    findRow->setContentsMargins(4, 0, 4, 3);
    findLabel_ = new QLabel(findBar_);
    findEdit_ = new QLineEdit(findBar_);
    findEdit_->setObjectName(QStringLiteral("FindEdit"));
    findEdit_->setClearButtonEnabled(true);
    findLabel_->setBuddy(findEdit_);
    findRow->addWidget(findLabel_);
    findRow->addWidget(findEdit_, 1);
    findBar_->hide();
    outer->addWidget(findBar_);
    // Enter searches again from the current place.
    connect(findEdit_, &QLineEdit::returnPressed, this, [this] { FindNext(findEdit_->text()); });
    // Escape hides the find row only while its field has the focus (WidgetShortcut).
    auto* closeFind = new QAction(findEdit_);
    closeFind->setShortcut(Qt::Key_Escape);
    closeFind->setShortcutContext(Qt::WidgetShortcut);
    connect(closeFind, &QAction::triggered, findBar_, &QWidget::hide);
    findEdit_->addAction(closeFind);

    // Pages.
    TabControl1 = new QTabWidget(central);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setDocumentMode(true);
    TabControl1->setUsesScrollButtons(true);

    // The report is page 0; the table pages follow at 1 + grid.
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(JwReportFont());
    Memo1->setAcceptDrops(false);
    Memo1->viewport()->setAcceptDrops(false);
    TabControl1->addTab(Memo1, QString());

    // Each model reads the shared tables_, which FileInput points at the session's model.
    for (int g = 0; g < kGridCount; ++g) {
        auto* model = new JwGridModel(tables_, g, this);
        auto* view = new QTableView;
        view->setObjectName(QString::fromLatin1(JwTableSource::GridName(g)));
        view->setModel(model);
        SetUpGridView(view);
        models_[g] = model;
        grids_[g] = view;
        // The grid view may offer a CSV action; when it does, it saves that grid's table.
        if (auto* csv = view->findChild<QAction*>(QStringLiteral("ExportCsv")))
            connect(csv, &QAction::triggered, this, [this, g] { CsvClick(g); });
        TabControl1->addTab(view, QString());
    }
    // The drawing itself, after the pages of tables and texts.
    drawingPage_ = new QWidget;
    drawingPage_->setObjectName(QStringLiteral("DrawingPage"));
    auto* drawingRows = new QVBoxLayout(drawingPage_);
    drawingRows->setContentsMargins(0, 0, 0, 0);
    drawingRows->setSpacing(0);
    auto* drawingBar = new QHBoxLayout;
    drawingBar->setContentsMargins(4, 2, 4, 2);
    drawingBar->setSpacing(4);
    fitButton_ = new QPushButton(drawingPage_);
    fitButton_->setObjectName(QStringLiteral("FitButton"));
    saveViewButton_ = new QPushButton(drawingPage_);
    saveViewButton_->setObjectName(QStringLiteral("SaveViewButton"));
    dxfButton_ = new QPushButton(drawingPage_);
    dxfButton_->setObjectName(QStringLiteral("DxfButton"));
    drawingBar->addWidget(fitButton_);
    drawingBar->addWidget(saveViewButton_);
    drawingBar->addWidget(dxfButton_);
    drawingBar->addStretch(1);
    drawingView_ = new JwDrawingView(drawingPage_);
    drawingRows->addLayout(drawingBar);
    drawingRows->addWidget(drawingView_, 1);
    // The drawing page is the last tab, at index 1 + kGridCount.
    TabControl1->addTab(drawingPage_, QString());

    outer->addWidget(TabControl1, 1);
    setCentralWidget(central);

    // Status line.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(kStatusHeight);
    LabelMess = new QLabel(StatusBar1);
    LabelMess->setObjectName(QStringLiteral("LabelMess"));
    LabelMess->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatusBar1->addWidget(LabelMess, 1);
    cursorLabel_ = new QLabel(StatusBar1);
    cursorLabel_->setObjectName(QStringLiteral("CursorLabel"));
    StatusBar1->addPermanentWidget(cursorLabel_);
    setStatusBar(StatusBar1);

    // Drawing is lazy: a page switch renders only when the drawing page becomes current and
    // something made it stale.
    connect(TabControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (TabControl1->currentWidget() == drawingPage_ && drawingStale_) ShowDrawing();
    });
    connect(fitButton_, &QPushButton::clicked, drawingView_, &JwDrawingView::FitToWindow);
    connect(saveViewButton_, &QPushButton::clicked, this, &TForm1::SaveViewClick);
    connect(dxfButton_, &QPushButton::clicked, this, &TForm1::DxfClick);
    connect(drawingView_, &JwDrawingView::CursorMoved, this, [this](double x, double y) {
        // Two decimals in millimetres, as in "X 12.50 mm  Y -3.00 mm".
        cursorLabel_->setText(QStringLiteral("X %1 mm  Y %2 mm").arg(x, 0, 'f', 2).arg(y, 0, 'f', 2));
    });
    // Leaving the view blanks the coordinates.
    connect(drawingView_, &JwDrawingView::CursorLeft, cursorLabel_, &QLabel::clear);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    // Enter in the path opens the file named there; Ctrl+O and Ctrl+S are
    // "参照" and "保存".
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { OpenFromOutside(FieldPath()); });
}

void TForm1::BuildMenus() {
    // Menu and action texts are kept untranslated in actionTexts_ (QT_TR_NOOP only marks them for
    // extraction), so Retranslate can pass each through tr() again on a language change.
    auto menu = [this](const char* name, const char* text, QMenu* parent = nullptr) {
        QMenu* m = parent != nullptr ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
        m->setObjectName(QLatin1String(name));
        actionTexts_.emplace_back(m->menuAction(), text);
        return m;
    };
    // Shared by every menu command: object name, shortcut, slot and untranslated text in one call.
    auto action = [this](QMenu* m, const char* name, const char* text, QKeySequence key, auto slot) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        // Also on the window, so that the key works whether the menu bar
        // is shown or not.
        if (!key.isEmpty()) addAction(a);
        connect(a, &QAction::triggered, this, slot);
        actionTexts_.emplace_back(a, text);
        return a;
    };
    fileMenu_ = menu("FileMenu", QT_TR_NOOP("ファイル(&F)"));
    action(fileMenu_, "ActionOpen", QT_TR_NOOP("開く(&O)…"), QKeySequence::Open, [this] { Button1Click(); });
    recentMenu_ = menu("RecentMenu", QT_TR_NOOP("最近使ったファイル(&R)"), fileMenu_);
    // The recent list is read from the settings each time the menu opens, so other windows'
    // changes show too.
    connect(recentMenu_, &QMenu::aboutToShow, this, &TForm1::FillRecentMenu);
    fileMenu_->addSeparator();
    action(fileMenu_, "ActionSave", QT_TR_NOOP("上書き保存(&S)"), QKeySequence::Save, [this] { SaveInPlace(); });
    action(fileMenu_, "ActionSaveAs", QT_TR_NOOP("名前を付けて保存(&A)…"),
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { Button2Click(); });
    fileMenu_->addSeparator();
    // The picture needs a drawing in the view, so a stale one is rendered first, even from another
    // page.
    action(fileMenu_, "ActionExportPicture", QT_TR_NOOP("図を保存(&I)…"), QKeySequence(), [this] {
        if (drawingStale_) ShowDrawing();
        SaveViewClick();
    });
    action(fileMenu_, "ActionExportDxf", QT_TR_NOOP("DXF出力(&D)…"), QKeySequence(), [this] { DxfClick(); });
    action(fileMenu_, "ActionPrint", QT_TR_NOOP("印刷(&P)…"), QKeySequence::Print, [this] { PrintClick(); });
    fileMenu_->addSeparator();
    action(fileMenu_, "ActionQuit", QT_TR_NOOP("終了(&Q)"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });

    viewMenu_ = menu("ViewMenu", QT_TR_NOOP("表示(&V)"));
    // Both commands switch to the drawing page first, which renders it if stale.
    action(viewMenu_, "ActionFit", QT_TR_NOOP("全体表示(&F)"), QKeySequence(), [this] {
        TabControl1->setCurrentWidget(drawingPage_);
        drawingView_->FitToWindow();
    });
    action(viewMenu_, "ActionZoomWindow", QT_TR_NOOP("範囲を拡大(&Z)"), QKeySequence(), [this] {
        TabControl1->setCurrentWidget(drawingPage_);
        drawingView_->StartZoomWindow();
    });
    // The layer panel, docked at the left and hidden until asked for.
    layerDock_ = new QDockWidget(this);
    layerDock_->setObjectName(QStringLiteral("LayerPanel"));
    layerTree_ = new QTreeWidget(layerDock_);
    layerTree_->setObjectName(QStringLiteral("LayerTree"));
    layerTree_->setHeaderHidden(true);
    layerDock_->setWidget(layerTree_);
    addDockWidget(Qt::LeftDockWidgetArea, layerDock_);
    layerDock_->hide();
    // Changes made by the code itself (fillingLayers_ set) are ignored; only a click by the user
    // reaches the drawing.
    connect(layerTree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (fillingLayers_) return;
        // UserRole holds the layer number 0 to 255 on a layer item and -1 on a group item.
        const int layer = item->data(0, Qt::UserRole).toInt();
        if (layer >= 0) {
            ShowLayer(layer, item->checkState(0) == Qt::Checked);
            return;
        }
        // A group's box ticks or unticks all its layers.
        const bool on = item->checkState(0) == Qt::Checked;
        // The guard keeps each child's change from redrawing; one redraw follows for the whole
        // group.
        fillingLayers_ = true;
        for (int i = 0; i < item->childCount(); ++i) {
            item->child(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
            layerShown_[static_cast<size_t>(item->child(i)->data(0, Qt::UserRole).toInt())] = on;
        }
        fillingLayers_ = false;
        // Layer -1 changes no tick and just redraws with the states already set.
        ShowLayer(-1, on);
    });
    // The toggle's text is the dock's title, which Retranslate sets.
    QAction* layers = layerDock_->toggleViewAction();
    layers->setObjectName(QStringLiteral("ActionLayers"));
    viewMenu_->addAction(layers);  // named after the panel
    action(viewMenu_, "ActionFind", QT_TR_NOOP("検索(&S)…"), QKeySequence::Find, [this] { StartFind(); });
    viewMenu_->addSeparator();
    languageMenu_ = menu("LanguageMenu", QT_TR_NOOP("言語(&L)"), viewMenu_);
    // The group makes the language items exclusive: one tick at a time.
    auto* languages = new QActionGroup(this);
    // Each language by its own name, the same in every language.
    const std::pair<const char*, QString> names[] = {{"ja", QStringLiteral("日本語")},
                                                     {"en", QStringLiteral("English")}};
    for (const auto& [code, name] : names) {
        QAction* a = languageMenu_->addAction(name);
        a->setObjectName(QStringLiteral("Language_") + QLatin1String(code));
        a->setCheckable(true);
        // The code in data is what Retranslate compares with the current language to tick one
        // item.
        a->setData(QLatin1String(code));
        languages->addAction(a);
        const QString language = QLatin1String(code);
        connect(a, &QAction::triggered, this, [this, language] { ChooseLanguage(language); });
    }

    helpMenu_ = menu("HelpMenu", QT_TR_NOOP("ヘルプ(&H)"));
    action(helpMenu_, "ActionAbout", QT_TR_NOOP("バージョン情報(&A)…"), QKeySequence(), [this] {
        // Application name, version and the Qt version at run time fill the three placeholders.
        dialogs_->ShowMessage(
            this, tr("%1 %2\n\nJw_cad の図面（.jww）・図形（.jws）と旧形式のファイル（.jwc・.jwk）の中身を表示し、"
                     "保存し直し、DXF・PNG・SVG・PDF に書き出します。\n\nQt %3")
                      .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                           QString::fromLatin1(qVersion())));
    });
}

// Runs once from the constructor, then on every LanguageChange and from ChooseLanguage; it sets
// every visible text from its untranslated source.
void TForm1::Retranslate() {
    Button1->setText(tr("参照"));
    Button2->setText(tr("保存"));
    Label1->setText(tr("バージョン："));
    Label2->setText(tr("文字コード："));
    TabControl1->setTabText(0, tr("ヘッダ"));
    for (int g = 0; g < kGridCount; ++g) {
        // Table tabs sit at 1 + g, after the report.
        TabControl1->setTabText(1 + g, PageCaption(g));
        models_[g]->Retranslate();
        // Only actions the grid view offers by these names are retitled.
        for (const char* name : {"FitColumns", "CopyCells", "ExportCsv"})
            if (auto* a = grids_[g]->findChild<QAction*>(QLatin1String(name)))
                a->setText(JwGridActionText(a->objectName()));
    }
    TabControl1->setTabText(1 + kGridCount, tr("図面"));
    fitButton_->setText(tr("全体表示"));
    fitButton_->setToolTip(tr("図面をページに合わせる（Home）"));
    saveViewButton_->setText(tr("図を保存…"));
    saveViewButton_->setToolTip(tr("表示中の範囲を PNG・SVG・PDF で保存"));
    dxfButton_->setText(tr("DXF出力…"));
    dxfButton_->setToolTip(tr("図面を DXF で書き出す（バージョン・空間などを選んで）"));
    // Every menu and command text recorded by the helpers in BuildMenus.
    for (const auto& [a, text] : actionTexts_) a->setText(tr(text));
    layerDock_->setWindowTitle(tr("レイヤ一覧"));
    // The layer labels are built with tr(), so the tree is rebuilt; ticks come back from
    // layerShown_.
    FillLayerPanel();
    findLabel_->setText(tr("検索："));
    findEdit_->setPlaceholderText(tr("表または報告の中の文字（Enter で次へ）"));
    for (QAction* a : languageMenu_->actions()) a->setChecked(a->data().toString() == JwCurrentLanguage());
    UpdateTitle();
    // A longer language keeps every tab in view.
    const int need = TabControl1->tabBar()->sizeHint().width() + 16;
    if (isVisible() && !isMaximized() && !isFullScreen() && width() < need) resize(need, height());
}

void TForm1::changeEvent(QEvent* event) {
    // Qt sends this when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QMainWindow::changeEvent(event);
}

void TForm1::ChooseLanguage(const QString& language) {
    // An unknown code changes nothing and is not saved.
    if (!JwSetLanguage(language)) return;
    QSettings().setValue(QLatin1String(kLanguageKey), language);
    // Installing the translation posts the change; the window follows at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    Retranslate();
}

void TForm1::UpdateTitle() {
    // With no file the caption stands alone; otherwise it is "name - caption".
    if (openedPath_.empty()) {
        setWindowTitle(JwWindowCaption());
        return;
    }
    // Only the file name, escaped like every shown path.
    const JwString name = FromNativePath(NativePath(openedPath_).filename());
    setWindowTitle(tr("%1 - %2").arg(Shown(ToQ(name)), JwWindowCaption()));
}

// The field shows an escaped form of the path; FileNameFromShown turns it back into the real path.
JwString TForm1::FieldPath() const { return FileNameFromShown(FromQ(Edit1->text())); }

void TForm1::SetFieldPath(const JwString& path) { Edit1->setText(ToQ(ShownFileName(path))); }

QList<JwString> TForm1::RecentFiles() const {
    // Empty entries are skipped and at most kRecentFiles are returned, newest first.
    QList<JwString> files;
    for (const QVariant& v : QSettings().value(QLatin1String(kRecentKey)).toList()) {
        const QByteArray bytes = v.toByteArray();
        if (!bytes.isEmpty() && files.size() < kRecentFiles) files << FromBytes(bytes);
    }
    return files;
}

void TForm1::Remember(const JwString& path) {
    QSettings settings;
    // The path goes first and its older copy is dropped: remembering B in [A, B, C] gives [B, A,
    // C]; the list is cut at kRecentFiles.
    const QByteArray bytes = NativeBytes(path);
    QVariantList list{bytes};
    for (const QVariant& v : settings.value(QLatin1String(kRecentKey)).toList())
        if (v.toByteArray() != bytes && list.size() < kRecentFiles) list << v;
    settings.setValue(QLatin1String(kRecentKey), list);
    // The next open dialog starts in this file's folder.
    settings.setValue(QLatin1String(kFolderKey), NativeBytes(FileDir(path)));
}

void TForm1::FillRecentMenu() {
    // Rebuilt on every show; entries are numbered &1, &2 … as mnemonics.
    recentMenu_->clear();
    const QList<JwString> files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const JwString path = files[i];
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(Shown(ToQ(path))));
        a->setObjectName(QStringLiteral("Recent%1").arg(i));
        connect(a, &QAction::triggered, this, [this, path] { OpenFromOutside(path); });
    }
    // An empty list shows one disabled placeholder, and the clear item is disabled.
    if (files.isEmpty()) recentMenu_->addAction(tr("（なし）"))->setEnabled(false);
    recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(tr("一覧を消去"));
    clear->setObjectName(QStringLiteral("RecentClear"));
    clear->setEnabled(!files.isEmpty());
    // Only the settings key is removed; the menu is rebuilt the next time it opens.
    connect(clear, &QAction::triggered, this, [] { QSettings().remove(QLatin1String(kRecentKey)); });
}

// ---- lifecycle ----

void TForm1::showEvent(QShowEvent* event) {
    // The session starts on the first show, and again after a close ended it.
    QMainWindow::showEvent(event);
    if (!running_) FormShow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Geometry is saved on every close, before the session ends.
    QSettings().setValue(QLatin1String(kGeometryKey), saveGeometry());
    if (running_) FormClose();
    QMainWindow::closeEvent(event);
}

void TForm1::FormShow() {
    // The session has to start before any file is read; the field and pages start empty.
    session_.Start(appFolder_);
    running_ = true;
    Edit1->clear();
    DisplayClear();
}

void TForm1::FormClose() {
    // The grids stop looking at the models before the session frees them.
    ChangeTables([this] { tables_.Clear(); });
    session_.Close();
    running_ = false;
}

// ---- views ----

template <typename F>
void TForm1::ChangeTables(F change) {
    // Every model is between begin and end reset for the whole change, so no view reads the tables
    // while they point at freed or half-replaced data.
    for (JwGridModel* m : models_) m->BeginReset();
    change();
    for (JwGridModel* m : models_) m->EndReset();
}

// Clears the status, cursor, drawing, report and tables, and scrolls each grid back to its top.
void TForm1::DisplayClear() {
    LabelMess->clear();
    cursorLabel_->clear();
    drawingView_->Clear();
    drawingStale_ = true;
    Memo1->clear();
    ChangeTables([this] { tables_.Clear(); });
    // Each grid scrolls back to the top for the next file.
    for (QTableView* view : grids_) view->scrollToTop();
}

void TForm1::ShowReport(const std::vector<JwString>& lines) {
    // Reserves the whole text at once: each line plus one newline.
    size_t total = 0;
    for (const JwString& line : lines) total += line.size() + 1;
    QString text;
    text.reserve(static_cast<qsizetype>(total));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += QLatin1Char('\n');
        text += ToQ(lines[i]);
    }
    // A file memo may hold CR LF (or a lone CR): each starts a new visual line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Memo1->setPlainText(text);
}

// File names and reasons inside a message are shown with their control
// characters and bytes that are not UTF-8 escaped, as on the command line.
void TForm1::SetMessage(const JwString& text) { SetMessage(ToQ(text)); }

// Every status text is escaped by Shown before it is displayed.
void TForm1::SetMessage(const QString& text) { LabelMess->setText(Shown(text)); }

QString TForm1::FileMessage(JwFileKind kind, const char* drawing, const char* figure, const char* other,
                            const JwString& path) const {
    // The kind picks one of three untranslated texts, which is translated before the path fills
    // %1; legacy files use the third.
    const char* text = kind == JwFileKind::Jww ? drawing : kind == JwFileKind::Jws ? figure : other;
    return tr(text).arg(ToQ(path));
}

// The label's text as shown, escapes included.
QString TForm1::StatusText() const { return LabelMess->text(); }

// ---- open command ----

void TForm1::Button1Click() {
    // The filters' order matches kOpenFilterKinds: the chosen index tells which extension a bare
    // name gets.
    JwFileRequest request;
    request.filters = {tr("すべての対応ファイル(*.jww *.jws *.jwc *.jwk *.JWW *.JWS *.JWC *.JWK)"),
                       tr("Jw_cad 図面データ(*.jww)"), tr("Jw_cad 図形データ(*.jws)"),
                       tr("Jw_cad 旧形式の図面データ(*.jwc)"), tr("Jw_cad 旧形式の図形データ(*.jwk)")};
    // The filter chosen last is offered again within the run.
    request.filterIndex = openFilterIndex_;
    const JwString current = FieldPath();
    // An existing file in the field opens the dialog at that file; otherwise the saved last
    // folder.
    if (!current.empty() && FileExistsEx(current)) {
        request.initialFolder = ToQ(FileDir(current));
        request.fileName = ToQ(FileNameOnly(current));
    } else {
        // The folder of the file opened or saved last, in this run or before.
        request.initialFolder = ToQ(FromBytes(QSettings().value(QLatin1String(kFolderKey)).toByteArray()));
    }
    const std::optional<JwFileAnswer> answer = dialogs_->OpenFile(this, request);
    // A cancelled dialog changes nothing.
    if (!answer) return;
    openFilterIndex_ = answer->filterIndex;
    OpenChosenFile(answer->path, answer->filterIndex);
}

QString TForm1::OpenProblem(const JwString& path, JwFileKind kind) const {
    // Checked in order: missing, not a regular file, unsupported extension, then the file's
    // signature; an empty result means the file can be read.
    if (!Exists(path)) return QStringLiteral("no such file");
    if (!IsFile(path)) return QStringLiteral("not a file");
    if (kind == JwFileKind::Unsupported) return QString::fromLatin1(kUnsupportedFileType);
    return QString::fromStdString(SignatureProblem(kind, path));
}

bool TForm1::OpenChosenFile(const QString& chosen, int filterIndex) {
    // The dialog's name is recovered first; a name without extension gets the chosen filter's,
    // e.g. "plan" with index 2 becomes "plan.jws", and index 0 (every kind) gives .jww; an index
    // out of range is clamped to the list.
    JwString path = DialogName(FromQ(chosen));
    if (FileExtLower(path).empty())
        path += KindExtension(
            kOpenFilterKinds[std::clamp(filterIndex, 0, static_cast<int>(std::size(kOpenFilterKinds)) - 1)]);
    const JwFileKind kind = FileKindOf(path);
    // A file that cannot be opened at all changes nothing but the status
    // line: the file open before stays.
    const QString problem = OpenProblem(path, kind);
    if (!problem.isEmpty()) {
        SetMessage(FileMessage(kind, QT_TR_NOOP("図面ファイル「%1」の読み込みに失敗しました（%2）"),
                               QT_TR_NOOP("図形ファイル「%1」の読み込みに失敗しました（%2）"),
                               QT_TR_NOOP("ファイル「%1」の読み込みに失敗しました（%2）"), path)
                       .arg(problem));
        return false;
    }
    // The old file is cleared only once the new one passes the checks.
    DisplayClear();
    SetFieldPath(path);
    // A read that fails partway still replaces the display and is remembered, so what was read can
    // be inspected.
    const bool ok = FileInput(kind, path);
    openedPath_ = path;
    Remember(path);
    UpdateTitle();
    if (ok) {
        // The version and encoding lists take the file's own values as the default for saving.
        PresetLists(kind);
        QString text =
            FileMessage(kind, QT_TR_NOOP("図面ファイル「%1」を開きました」"),
                        QT_TR_NOOP("図形ファイル「%1」を開きました」"), QT_TR_NOOP("ファイル「%1」を開きました"), path);
        // Bound images that could not be extracted are named.
        for (const std::string& e : session_.LastRead.imageErrors) text += tr("（%1）").arg(QString::fromStdString(e));
        SetMessage(text);
    } else {
        // What was read is shown, and why the rest was not.
        SetMessage(FileMessage(kind, QT_TR_NOOP("図面ファイル「%1」の読み込みに失敗しました（%2）"),
                               QT_TR_NOOP("図形ファイル「%1」の読み込みに失敗しました（%2）"),
                               QT_TR_NOOP("ファイル「%1」の読み込みに失敗しました（%2）"), path)
                       .arg(QString::fromStdString(ReadFailureText(session_.LastRead))));
    }
    return ok;
}

bool TForm1::OpenFromOutside(const QString& path) { return OpenFromOutside(FromQ(path)); }

bool TForm1::OpenFromOutside(const JwString& path) {
    JwString absolute = path;
    // An empty path stays empty; any other becomes absolute and normalised, or stays as given when
    // that fails.
    if (!path.empty()) {
        std::error_code ec;
        const fs::path full = fs::absolute(NativePath(path), ec).lexically_normal();
        if (!ec) absolute = FromNativePath(full);
    }
    const JwFileKind kind = FileKindOf(absolute);
    // The filter index follows the kind: .jws gives 2, .jwc 3, .jwk 4, anything else 1, so a name
    // with no extension gets .jww in OpenChosenFile.
    const int filter = kind == JwFileKind::Jws ? 2 : kind == JwFileKind::Jwc ? 3 : kind == JwFileKind::Jwk ? 4 : 1;
    return OpenChosenFile(ToQ(absolute), filter);
}

void TForm1::PresetLists(JwFileKind kind) {
    // Legacy files leave the lists as they are.
    if (!WindowKind(kind)) return;
    const TJwEntities* model = kind == JwFileKind::Jww ? static_cast<const TJwEntities*>(session_.JWW1.get())
                                                       : static_cast<const TJwEntities*>(session_.JWS.get());
    if (model == nullptr) return;
    // A version missing from the list leaves the list's choice unchanged.
    const int version = IndexOfVersion(model->Hd().jwVer);
    if (version >= 0) ComboBox1->setCurrentIndex(version);
    // A nonzero MojiEncode selects the UTF-16 item.
    ComboBox2->setCurrentIndex(model->MojiEncode ? 1 : 0);
}

bool TForm1::JwwFileInput(const JwString& FName) { return FileInput(JwFileKind::Jww, FName); }

bool TForm1::JwsFileInput(const JwString& FName) { return FileInput(JwFileKind::Jws, FName); }

// Reads a file of any kind through the session; the return value is the session's result, and the
// views are refilled either way.
bool TForm1::FileInput(JwFileKind kind, const JwString& FName) {
    // The session replaces the models; the grids must not look at the old ones.
    ChangeTables([this] { tables_.Clear(); });
    const bool ok = session_.FileInput(kind, FName);
    // The kind is kept even after a failed read, so the save commands see what was attempted.
    openedKind_ = kind;
    // The report comes from the session's record of the read.
    ShowReport(FileReport(session_.LastRead, session_, FName));
    // A legacy file has its report only.
    ChangeTables([this, kind] {
        if (kind == JwFileKind::Jww)
            tables_.SetJww(session_.JWW1.get());
        else if (kind == JwFileKind::Jws)
            tables_.SetJws(session_.JWS.get());
    });
    // The page shows the layers the drawing shows.
    TJwwData figure;
    const TJwwData* dwg = OpenedDrawing(figure);
    // A layer starts ticked unless its combined state is 3; layers or groups the drawing lacks, or
    // no drawing at all, count as shown. Layer 37 is layer 5 of group 2.
    for (int n = 0; n < 256; ++n) {
        const size_t g = static_cast<size_t>(n / 16);
        layerShown_[static_cast<size_t>(n)] =
            dwg == nullptr || g >= dwg->EntLgrp.size() || static_cast<size_t>(n) >= dwg->EntLay.size() ||
            JwLayerState(dwg->EntLgrp[g].anGLay, dwg->EntLay[static_cast<size_t>(n)].aanLay) != 3;
    }
    // The panel, the drawing and (when its page is current) the picture follow the new ticks.
    FillLayerPanel();
    drawingView_->Clear();
    drawingStale_ = true;
    if (TabControl1->currentWidget() == drawingPage_) ShowDrawing();
    return ok;
}

// ---- save command ----

void TForm1::Button2Click() {
    // Save as: asks for a name beside the file in the path field, then writes the open model.
    LabelMess->clear();
    if (!WindowKind(openedKind_)) {
        SetMessage(openedKind_ == JwFileKind::Unsupported
                       ? tr("保存する図面がありません（先に「参照」で図面を開いてください）")
                       : tr("旧形式のファイル（.jwc・.jwk）はここでは保存できません"));
        return;
    }
    const JwString path = FieldPath();
    // The field must still name an existing file of a kind the window writes; otherwise nothing
    // happens.
    if (path.empty() || !IsFile(path)) return;
    const JwFileKind kind = FileKindOf(path);
    if (!WindowKind(kind)) return;
    const JwString ext = KindExtension(kind);

    JwFileRequest request;
    request.initialFolder = ToQ(FileDir(path));
    // The suggested name has no extension; defaultSuffix takes it without the dot ("jww").
    request.fileName = ToQ(FileNameOnly(FileExtChange(path, u"")));
    request.defaultSuffix = ToQ(ext.substr(1));
    if (kind == JwFileKind::Jww) {
        request.filters = {tr("Jw_cad図面ファイル(*.jww)")};
        // No model for that kind: nothing to save.
        if (!session_.JWW1) return;
    } else {
        request.filters = {tr("Jw_cad図形ファイル(*.jws)")};
        if (!session_.JWS) return;
    }
    const std::optional<JwFileAnswer> answer = dialogs_->SaveFile(this, request);
    if (!answer) return;

    JwString out = FromQ(answer->path);
    // A name typed without extension gets the current file's (the dialog's
    // default extension; some platform dialogs leave that to the caller).
    if (!out.empty() && FileExtLower(out).empty() && !FileNameOnly(out).empty()) out += ext;
    // A drawing is only ever saved under its own kind of extension.
    if (FileKindOf(out) != kind) return;
    // From here saving is the same as for Save in place.
    WriteOpened(kind, out);
}

// Writes the open model back to the path it was opened from or last saved to.
void TForm1::SaveInPlace() {
    LabelMess->clear();
    if (!WindowKind(openedKind_)) {
        SetMessage(openedKind_ == JwFileKind::Unsupported
                       ? tr("保存する図面がありません（先に「参照」で図面を開いてください）")
                       : tr("旧形式のファイル（.jwc・.jwk）はここでは保存できません"));
        return;
    }
    // Only when the opened path still has the extension of the opened kind.
    if (FileKindOf(openedPath_) != openedKind_) return;
    WriteOpened(openedKind_, openedPath_);
}

void TForm1::WriteOpened(JwFileKind kind, const JwString& out) {
    // The user's answer to the loss question comes first; refusing writes nothing.
    if (!ConfirmLosses(kind)) {
        SetMessage(tr("保存を取りやめました"));
        return;
    }
    // The field shows the target before the write, so it is there whether the write succeeds or
    // fails.
    SetFieldPath(out);
    if (kind == JwFileKind::Jww) {
        JwwFileOutput(out);
    } else {
        JwsFileOutput(out);
    }
}

// Returns an empty string when nothing would be lost and no block definition is unused, i.e.
// nothing to ask.
QString TForm1::LossQuestion(JwFileKind kind) const {
    const int32_t ver = VersionOfIndex(ComboBox1->currentIndex());
    const int encoding = ComboBox2->currentIndex();
    // No version or encoding chosen: no question, and FileOutput will write nothing.
    if (ver == 0 || encoding < 0) return QString();
    const bool utf16 = encoding == 1;
    // Losses for the chosen version and encoding, from the model of the given kind.
    const std::vector<JwSaveLoss> losses =
        kind == JwFileKind::Jww ? SaveLosses(*session_.JWW1, ver, utf16) : SaveLosses(*session_.JWS, ver, utf16);
    const int32_t unused = UnusedBlocks(kind);
    if (losses.empty() && unused == 0) return QString();
    QString text;
    if (!losses.empty()) {
        text = tr("バージョン %1・%2 で保存すると、次のものは保存されません。\n")
                   .arg(ComboBox1->currentText(), ComboBox2->currentText());
        // Japanese gets each loss's Japanese text; any other language the English one.
        const bool japanese = JwCurrentLanguage() == QStringLiteral("ja");
        for (const JwSaveLoss& loss : losses)
            text += tr("\n・") + (japanese ? ToQ(SaveLossTextJa(loss)) : QString::fromStdString(SaveLossText(loss)));
        text += QStringLiteral("\n\n");
    }
    if (unused > 0)
        text += tr("どの挿入にも使われていないブロック定義が %1 個あります。そのまま保存されます。\n\n").arg(unused);
    text += tr("保存しますか？");
    return text;
}

// No unused definitions gives an option with empty text, which ConfirmLosses reads as "no
// checkbox".
JwQuestionOption TForm1::PurgeOption(JwFileKind kind) const {
    // Kept unless the user asks: a definition no insert uses is still part
    // of the drawing's library.
    const int32_t unused = UnusedBlocks(kind);
    if (unused == 0) return {};
    return {tr("使われていないブロック定義 %1 個を削除する").arg(unused), false};
}

// A missing model counts zero unused definitions.
int32_t TForm1::UnusedBlocks(JwFileKind kind) const {
    if (kind == JwFileKind::Jww) return session_.JWW1 ? UnusedBlockDefinitions(*session_.JWW1) : 0;
    return session_.JWS ? UnusedBlockDefinitions(*session_.JWS) : 0;
}

// purgeBlocks_ is cleared on every call and set only when the user answers yes with the box
// ticked; FileOutput consumes it.
bool TForm1::ConfirmLosses(JwFileKind kind) {
    purgeBlocks_ = false;
    const QString question = LossQuestion(kind);
    if (question.isEmpty()) return true;
    JwQuestionOption purge = PurgeOption(kind);
    if (purge.text.isEmpty()) return dialogs_->Ask(this, question);
    const bool yes = dialogs_->Ask(this, question, &purge);
    purgeBlocks_ = yes && purge.checked;
    return yes;
}

// One writer for both models: reads the lists, applies the purge choice, writes and reports.
template <class Model>
void TForm1::FileOutput(Model& model, JwFileKind kind, const JwString& FName) {
    // No version or encoding chosen: the write is skipped without a message.
    const int32_t ver = VersionOfIndex(ComboBox1->currentIndex());
    if (ver == 0) return;
    const int encoding = ComboBox2->currentIndex();
    if (encoding < 0) return;
    // Index 1 selects the UTF-16 option; index 0 is passed through as is.
    model.SetFileOutOption(encoding == 1 ? kFileOutOptUtf16 : encoding);
    // The purge choice is used for this one write and cleared at once.
    model.PurgeUnusedBlocks = purgeBlocks_;
    purgeBlocks_ = false;
    // Inserts of definitions the drawing lacks are left out, and unused
    // definitions when the user asked; the status line says how many.
    int32_t dropped = 0, purged = 0;
    // Counts are taken before the write, from the same SaveLosses the question used.
    for (const JwSaveLoss& loss : SaveLosses(model, ver, encoding == 1)) {
        if (loss.kind == JwLossKind::InsertsOfMissingDefinitions) dropped = loss.count;
        if (loss.kind == JwLossKind::UnusedBlockDefinitions) purged = loss.count;
    }
    const bool saved = model.FileOut(FName, ver);
    // Reset after the write, so a later save does not purge unasked.
    model.PurgeUnusedBlocks = false;
    if (saved) {
        QString text = (kind == JwFileKind::Jws ? TForm1::tr("図形ファイル「%1」を保存しました")
                                                : TForm1::tr("図面ファイル「%1」を保存しました"))
                           .arg(ToQ(FName));
        if (dropped > 0) text += TForm1::tr("（定義のないブロック挿入 %1 個を除きました）").arg(dropped);
        if (purged > 0) text += TForm1::tr("（使われていないブロック定義 %1 個を削除しました）").arg(purged);
        SetMessage(text);
        // The saved file becomes the opened one: Save and the title follow it.
        openedPath_ = FName;
        Remember(FName);
        UpdateTitle();
    } else {
        // With the writer's reason, as a failed open shows the reader's.
        SetMessage((kind == JwFileKind::Jws ? TForm1::tr("図形ファイル「%1」の保存に失敗しました（%2）")
                                            : TForm1::tr("図面ファイル「%1」の保存に失敗しました（%2）"))
                       .arg(ToQ(FName), QString::fromStdString(model.LastError)));
    }
}

// Both outputs assume the model exists; their callers checked it.
void TForm1::JwwFileOutput(const JwString& FName) { FileOutput(*session_.JWW1, JwFileKind::Jww, FName); }

void TForm1::JwsFileOutput(const JwString& FName) { FileOutput(*session_.JWS, JwFileKind::Jws, FName); }

// Shows two messages: the UTF-16 length, CharCount and the UTF-8 bytes in four-digit upper hex
// (byte 0x41 becomes "0041 "), then CharMid(text, 3, 2).
void TForm1::Button3Click() {
    const JwString text = FromQ(Edit1->text());
    const Bytes bytes = Utf8Bytes(text);
    QString counts =
        QString::number(text.size()) + QLatin1Char(' ') + QString::number(CharCount(text)) + QStringLiteral(" :");
    for (uint8_t b : bytes) counts += QStringLiteral("%1 ").arg(b, 4, 16, QLatin1Char('0')).toUpper();
    dialogs_->ShowMessage(this, counts);
    dialogs_->ShowMessage(this, ToQ(CharMid(text, 3, 2)));
}

// ---- the drawing page ----

TJwwData* TForm1::OpenedDrawing(TJwwData& figure) {
    // A drawing is the session's model; a figure is converted into the caller's figure object,
    // which must outlive the pointer returned.
    if (openedKind_ == JwFileKind::Jww) return session_.JWW1.get();
    if (openedKind_ != JwFileKind::Jws || !session_.JWS) return nullptr;
    JwsAsDrawing(*session_.JWS, figure);
    // The figure's bound-image folder goes with it.
    figure.BindImageFolder = session_.JWS->BindImageFolder;
    return &figure;
}

void TForm1::ShowDrawing() {
    // Cleared first, so an empty or failing draw is not retried on each page switch.
    drawingStale_ = false;
    TJwwData figure;
    const TJwwData* dwg = OpenedDrawing(figure);
    if (dwg == nullptr) {
        drawingView_->Clear();
        return;
    }
    auto list = std::make_unique<TJwDisplayList>();
    const TJwDrawOptions options;
    TJwDrawReport report;
    // Drawn with the panel's ticks applied; the report counts what was left out.
    WithLayersShown(*dwg, layerShown_, [&] { report = dwg->GLDrawALL(*list, options); });
    // What the page cannot show is said, as the command line says it.
    auto count = [](uint64_t n) { return IntStr(static_cast<int32_t>(std::min<uint64_t>(n, INT32_MAX))); };
    // Entities left out outrank unusable coordinates; at most one of the two messages is shown.
    if (report.entitiesLeftOut > 0)
        SetMessage(tr("図面の要素 %1 個のうち %2 "
                      "個は描いていません（ブロックが何重にも入れ子になり、描く量が図面の大きさに見合いません）")
                       .arg(ToQ(count(report.entities)), ToQ(count(report.entitiesLeftOut))));
    else if (report.unusable > 0)
        SetMessage(
            tr("座標が数でない、または用紙から遠く離れた図形 %1 個は描いていません").arg(ToQ(count(report.unusable))));
    const TJwBox paper = JwPaperBox(*dwg);
    TJwBox fit = paper;
    // Finish must run before Extents is read.
    list->Finish();
    // A figure is small on its sheet: it is fitted by what it holds.
    if (openedKind_ == JwFileKind::Jws) fit = list->Extents();
    // keepView_ is true only during a layer redraw, so ticking a layer keeps the zoom.
    drawingView_->SetDrawing(std::move(list), paper, fit, JwBackgroundArgb(options), keepView_);
}

QWidget* TForm1::LayerPanel() const { return layerDock_; }

// Out-of-range numbers answer false.
bool TForm1::LayerShown(int layer) const {
    return layer >= 0 && layer < 256 && layerShown_[static_cast<size_t>(layer)];
}

// A layer from 0 to 255 sets its tick and the tree item; -1 just redraws with the ticks as they
// are.
void TForm1::ShowLayer(int layer, bool shown) {
    if (layer >= 0 && layer < 256) layerShown_[static_cast<size_t>(layer)] = shown;
    if (layer >= 0) {
        // Guarded so setting the item's tick does not call back into this.
        fillingLayers_ = true;
        for (int g = 0; g < layerTree_->topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = layerTree_->topLevelItem(g);
            for (int i = 0; i < group->childCount(); ++i)
                if (group->child(i)->data(0, Qt::UserRole).toInt() == layer)
                    group->child(i)->setCheckState(0, shown ? Qt::Checked : Qt::Unchecked);
        }
        fillingLayers_ = false;
    }
    drawingStale_ = true;
    // Redrawn at once only when its page is current; otherwise the page switch redraws it.
    if (TabControl1->currentWidget() == drawingPage_) {
        keepView_ = true;
        ShowDrawing();
        keepView_ = false;
    }
}

// 16 groups of 16 layers each, numbered in hex (group 10 is "A"), named from the drawing when it
// has names; the item texts are trimmed so an empty name leaves no trailing space.
void TForm1::FillLayerPanel() {
    fillingLayers_ = true;
    layerTree_->clear();
    TJwwData figure;
    const TJwwData* dwg = OpenedDrawing(figure);
    for (int g = 0; g < 16; ++g) {
        QString name;
        if (dwg != nullptr && static_cast<size_t>(g) < dwg->EntLgrp.size())
            name = ToQ(dwg->EntLgrp[static_cast<size_t>(g)].aStrGLayName);
        auto* group = new QTreeWidgetItem(layerTree_,
                                          {tr("グループ %1 %2").arg(QString::number(g, 16).toUpper(), name).trimmed()});
        group->setData(0, Qt::UserRole, -1);
        group->setFlags(group->flags() | Qt::ItemIsUserCheckable);
        bool any = false;
        for (int l = 0; l < 16; ++l) {
            const int n = g * 16 + l;
            QString layerName;
            if (dwg != nullptr && static_cast<size_t>(n) < dwg->EntLay.size())
                layerName = ToQ(dwg->EntLay[static_cast<size_t>(n)].aStrLayName);
            auto* item = new QTreeWidgetItem(
                group, {tr("レイヤ %1 %2").arg(QString::number(l, 16).toUpper(), layerName).trimmed()});
            item->setData(0, Qt::UserRole, n);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, layerShown_[static_cast<size_t>(n)] ? Qt::Checked : Qt::Unchecked);
            any = any || layerShown_[static_cast<size_t>(n)];
        }
        // A group is ticked when any of its layers is.
        group->setCheckState(0, any ? Qt::Checked : Qt::Unchecked);
    }
    fillingLayers_ = false;
}

QString TForm1::CursorText() const { return cursorLabel_->text(); }

namespace {

// The name of the file last opened with another extension, in its folder.
JwFileRequest SaveRequestBeside(const JwString& path, const QString& ext, QStringList filters) {
    // "/d/plan.jww" with ".png" suggests "plan.png" in "/d", with default suffix "png".
    JwFileRequest request;
    request.initialFolder = ToQ(FileDir(path));
    request.fileName = ToQ(FileNameOnly(FileExtChange(path, FromQ(ext))));
    request.filters = std::move(filters);
    request.defaultSuffix = ext.mid(1);
    return request;
}

}  // namespace

void TForm1::SaveViewClick() {
    LabelMess->clear();
    // The picture is what the drawing page shows, so the page needs a drawing.
    if (!drawingView_->HasDrawing()) {
        SetMessage(tr("保存する図がありません（先に「参照」で図面を開いてください）"));
        return;
    }
    const std::optional<JwFileAnswer> answer =
        dialogs_->SaveFile(this, SaveRequestBeside(FieldPath(), QStringLiteral(".png"),
                                                   {tr("PNG 画像(*.png)"), tr("SVG 画像(*.svg)"), tr("PDF(*.pdf)")}));
    if (!answer) return;
    QString path = answer->path;
    JwPictureFormat format;
    // A name whose format is not recognised gets the chosen filter's extension: "view" with filter
    // 1 becomes "view.svg".
    if (!JwPictureFormatOf(path, format)) {
        static const char* const exts[] = {".png", ".svg", ".pdf"};
        path += QString::fromLatin1(exts[std::clamp(answer->filterIndex, 0, 2)]);
    }
    SaveView(path);
}

bool TForm1::SaveView(const QString& path) {
    TJwPictureRequest request;
    if (!drawingView_->HasDrawing() || !JwPictureFormatOf(path, request.format)) {
        SetMessage(tr("図「%1」の保存に失敗しました（%2）")
                       .arg(path, drawingView_->HasDrawing() ? tr("拡張子は .png・.svg・.pdf のどれか")
                                                             : tr("図面がありません")));
        return false;
    }
    const TJwBox view = drawingView_->VisibleBox();
    std::string error;
    bool ok = false;
    if (request.format == JwPictureFormat::Png) {
        // What the page shows, as it shows it.
        request.width = static_cast<int>(std::max(2.0 * drawingView_->width(), view.Width() * kPictureDpi / 25.4));
        request.width = std::min(request.width, kMaxRasterSide);
        const TJwDisplayList* list = drawingView_->List();
        // PNG replays the display list already built for the screen over the visible box.
        ok = JwRenderFile([list, view](TJwCanvas& c) { list->Replay(c, view, 0); }, view, request, path, error);
    } else {
        // What the page shows, as the sheet is printed: a document to print
        // or pass on.
        TJwwData figure;
        const TJwwData* dwg = OpenedDrawing(figure);
        // SVG and PDF redraw from the model in print look, limited to the visible box and with the
        // panel's layer ticks.
        request.draw.look = TJwLook::Print;
        request.draw.area = view;
        WithLayersShown(*dwg, layerShown_, [&] {
            const TJwDrawPlan plan(*dwg, request.draw);
            ok = JwRenderFile([&plan](TJwCanvas& c) { plan.Draw(c); }, view, request, path, error);
        });
    }
    if (ok)
        SetMessage(tr("図「%1」を保存しました").arg(path));
    else
        SetMessage(tr("図「%1」の保存に失敗しました（%2）").arg(path, QString::fromStdString(error)));
    return ok;
}

// The options dialog comes first; its choice is kept and saved even when the file dialog is then
// cancelled.
void TForm1::DxfClick() {
    LabelMess->clear();
    if (!WindowKind(openedKind_)) {
        SetMessage(tr("書き出す図面がありません（先に「参照」で図面を開いてください）"));
        return;
    }
    JwDxfChoice choice = dxfChoice_;
    if (!dialogs_->DxfOptions(this, choice)) return;
    dxfChoice_ = choice;
    QSettings settings;
    JwSaveDxfChoice(settings, choice);
    const std::optional<JwFileAnswer> answer =
        dialogs_->SaveFile(this, SaveRequestBeside(FieldPath(), QStringLiteral(".dxf"), {tr("DXF ファイル(*.dxf)")}));
    if (!answer) return;
    QString path = answer->path;
    // A name without suffix gets ".dxf".
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".dxf");
    ExportDxf(path);
}

bool TForm1::ExportDxf(const QString& path) {
    TJwwData figure;
    TJwwData* dwg = OpenedDrawing(figure);
    if (dwg == nullptr) return false;
    const JwString out = FromQ(path);
    // The export with the dialog's choices, in this one place.
    const bool ok = DxfExport(*dwg, out, dxfChoice_.release, JwDxfSettings(dxfChoice_, *dwg));
    if (ok)
        SetMessage(tr("DXFファイル「%1」を書き出しました").arg(path));
    else
        SetMessage(
            tr("DXFファイル「%1」の書き出しに失敗しました（%2）").arg(path, QString::fromStdString(dwg->LastError)));
    return ok;
}

// ---- find ----

void TForm1::StartFind() {
    // Shows the find row and selects its text, so typing replaces the previous search.
    findBar_->show();
    findEdit_->setFocus();
    findEdit_->selectAll();
}

bool TForm1::FindNext(const QString& text) {
    if (text.isEmpty()) return false;
    // The drawing page has no text to search, so the search moves to the texts' table.
    if (TabControl1->currentWidget() == drawingPage_) TabControl1->setCurrentIndex(1 + kGridMoji);
    QWidget* page = TabControl1->currentWidget();
    bool found = false;
    if (page == Memo1) {
        found = Memo1->find(text);
        // Not found after the cursor: the search wraps once to the start.
        if (!found) {
            Memo1->moveCursor(QTextCursor::Start);
            found = Memo1->find(text);
        }
    } else if (auto* view = qobject_cast<QTableView*>(page)) {
        const QAbstractItemModel* m = view->model();
        const int rows = m->rowCount(), columns = m->columnCount();
        const QModelIndex current = view->currentIndex();
        const qint64 cells = qint64(rows) * columns;
        // The search starts at the cell after the current one and wraps: with 3 columns and
        // current cell (2, 1), it starts at 2 × 3 + 1 + 1 = 8.
        const qint64 start = current.isValid() ? qint64(current.row()) * columns + current.column() + 1 : 0;
        // Each cell is visited at most once; an empty table has no cells and finds nothing.
        for (qint64 k = 0; k < cells && !found; ++k) {
            const qint64 at = (start + k) % cells;
            const QModelIndex i = m->index(static_cast<int>(at / columns), static_cast<int>(at % columns));
            if (!m->data(i).toString().contains(text, Qt::CaseInsensitive)) continue;
            view->setCurrentIndex(i);
            view->scrollTo(i);
            found = true;
        }
    }
    if (found)
        LabelMess->clear();
    else
        SetMessage(tr("「%1」は見つかりません").arg(text));
    return found;
}

// ---- tables as CSV ----

void TForm1::CsvClick(int grid) {
    LabelMess->clear();
    // "/d/plan.jww" and a page caption C suggest "plan-C.csv" in "/d"; with no file,
    // "zumenscope-C.csv" with no starting folder.
    JwString base = openedPath_.empty() ? JwString(u"zumenscope.csv") : openedPath_;
    base = FileExtChange(base, u"") + u"-" + FromQ(PageCaption(grid)) + u".csv";
    JwFileRequest request = SaveRequestBeside(base, QStringLiteral(".csv"), {tr("CSV ファイル(*.csv)")});
    if (openedPath_.empty()) request.initialFolder.clear();
    const std::optional<JwFileAnswer> answer = dialogs_->SaveFile(this, request);
    if (!answer) return;
    QString path = answer->path;
    // A name without suffix gets ".csv".
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    ExportCsv(grid, path);
}

bool TForm1::ExportCsv(int grid, const QString& path) {
    // A grid number out of range writes nothing.
    if (grid < 0 || grid >= kGridCount) return false;
    const std::string csv = JwTableCsv(*models_[grid]);
    try {
        // The sink writes the whole text and commits it at the end; a JwIOError from writing or
        // committing is reported in the status line.
        AtomicFileSink sink(FromQ(path));
        sink.Write(reinterpret_cast<const uint8_t*>(csv.data()), csv.size());
        sink.Commit();
    } catch (const JwIOError& e) {
        SetMessage(tr("表「%1」の CSV「%2」を保存できませんでした（%3）")
                       .arg(PageCaption(grid), path, QString::fromStdString(e.what())));
        return false;
    }
    SetMessage(tr("表「%1」を CSV「%2」に保存しました").arg(PageCaption(grid), path));
    return true;
}

// ---- printing ----

void TForm1::PrintClick() {
    // Printing needs a drawing or figure; legacy files have none.
    LabelMess->clear();
    if (!WindowKind(openedKind_)) {
        SetMessage(tr("印刷する図面がありません（先に「参照」で図面を開いてください）"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    TJwwData figure;
    if (const TJwwData* dwg = OpenedDrawing(figure)) {
        const TJwBox paper = JwPaperBox(*dwg);
        // A paper wider than tall starts the print dialog in landscape.
        printer.setPageOrientation(paper.x2 - paper.x1 > paper.y2 - paper.y1 ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
    }
    // Nothing is printed when the printer setup is cancelled.
    if (!dialogs_->SetUpPrinter(this, printer)) return;
    if (PrintDrawing(printer))
        SetMessage(tr("図面を印刷しました"));
    else
        SetMessage(tr("印刷に失敗しました"));
}

bool TForm1::PrintDrawing(QPrinter& printer) {
    TJwwData figure;
    const TJwwData* dwg = OpenedDrawing(figure);
    if (dwg == nullptr) return false;
    const TJwBox paper = JwPaperBox(*dwg);
    const double pw = paper.x2 - paper.x1, ph = paper.y2 - paper.y1;
    // Written as !(> 0) so that a NaN size is refused as well as zero or negative.
    if (!(pw > 0 && ph > 0)) return false;
    QPainter p;
    if (!p.begin(&printer)) return false;
    // The paper fitted to the printable page and centred on it, as the
    // drawing prints.
    const QRect page = p.viewport();
    // The paper scales to fit the printable page and is centred: a 420 × 297 mm sheet on a 4000 ×
    // 2800 pixel page gives s = min(9.52, 9.43) = 9.43.
    const double s = std::min(page.width() / pw, page.height() / ph);
    const double dx = page.x() + (page.width() - pw * s) / 2, dy = page.y() + (page.height() - ph * s) / 2;
    TJwDrawOptions options;
    options.look = TJwLook::Print;
    WithLayersShown(*dwg, layerShown_, [&] {
        const TJwDrawPlan plan(*dwg, options);
        TJwImageStore images;
        // The transform flips y, so the paper's top edge y2 lands at dy and its left edge x1 at
        // dx.
        TJwQtCanvas canvas(p, QTransform(s, 0, 0, -s, dx - paper.x1 * s, dy + paper.y2 * s), 0, &images);
        plan.Draw(canvas);
    });
    // The result of ending the painter is the result of the print.
    return p.end();
}

// ---- drag and drop ----

// A drag is accepted on entry and while it moves, when it holds a drawing.
void TForm1::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

// Accepted only when DroppedFile finds a local file in the drag.
void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedFile(event->mimeData()).empty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// The drop opens like a file given on the command line, resolved to an absolute path first.
void TForm1::dropEvent(QDropEvent* event) {
    const JwString path = DroppedFile(event->mimeData());
    if (path.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    OpenFromOutside(path);
}

}  // namespace jw
