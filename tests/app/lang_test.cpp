// The window in two languages, its menus and remembered settings, tables
// copied and saved, and files whose names are not UTF-8.
#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QSettings>
#include <QTabBar>
#include <QTreeWidget>
#include <QUrl>
#include <QXmlStreamReader>

#include <set>

#include "drawing_view.h"
#include "dxf_choice.h"
#include "grid_view.h"
#include "language.h"
#include "model/jw_data.h"
#include "support/text_encoding.h"
#include "window_fixture.h"

namespace jw::test {
namespace {

// Japanese script in a text: kana, kanji, CJK punctuation, full-width forms.
bool HasJapanese(const QString& text) {
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
    }
    return false;
}

// A drawing with a line and a text, written to path.
bool WriteSmallDrawing(const QString& path) {
    TJwwData jw;
    jw.DataDefaultSet();
    bool ok = jw.AddEntPre();
    ok = ok && jw.AddEntLine(0, 0, 0, 2, 1, 0, 0, 0.0, 0.0, 100.0, 50.0);
    ok = ok && jw.AddEntMoji(0, 0, 0, 2, 1, 0, 0, 3, 10.0, 10.0, 2.5, 3.0, 0.5, 0.0, u"ＭＳ ゴシック",
                             u"図面の文字, \"引用\"");
    ok = ok && jw.AddEntPost();
    return ok && jw.FileOut(FromQ(path), 700);
}

// Every text the window shows besides the drawing's own: captions, labels,
// tooltips, menus (with their submenus), the tables' headers and fixed names.
QStringList WindowTexts(TForm1& form) {
    QStringList texts{form.windowTitle(), form.findChild<QDockWidget*>(QStringLiteral("LayerPanel"))->windowTitle()};
    // The layer panel's rows without the drawing's names.
    const auto* tree = form.findChild<QTreeWidget*>(QStringLiteral("LayerTree"));
    texts << tree->topLevelItem(1)->text(0).section(QLatin1Char(' '), 0, 1)
          << tree->topLevelItem(1)->child(2)->text(0).section(QLatin1Char(' '), 0, 1);
    for (const QAbstractButton* b : form.findChildren<QAbstractButton*>())
        if (b->isVisibleTo(&form)) texts << b->text() << b->toolTip();
    for (const QLabel* l : form.findChildren<QLabel*>())
        if (l->objectName() != QStringLiteral("LabelMess")) texts << l->text();
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("TabControl1"));
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    std::function<void(const QList<QAction*>&)> actions = [&](const QList<QAction*>& list) {
        for (QAction* a : list) {
            // Each language is named in its own.
            if (a->objectName().startsWith(QStringLiteral("Language_"))) continue;
            texts << a->text() << a->toolTip();
            if (a->menu() != nullptr) {
                emit a->menu()->aboutToShow();
                actions(a->menu()->actions());
            }
        }
    };
    actions(form.menuBar()->actions());
    for (int g = 0; g < kGridCount; ++g) {
        const auto* view = form.findChild<QTableView*>(QString::fromLatin1(JwTableSource::GridName(g)));
        for (QAction* a : view->actions()) texts << a->text();
        const QAbstractItemModel* m = view->model();
        for (int c = 0; c < m->columnCount(); ++c) texts << m->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < std::min(m->rowCount(), 50); ++r)
            for (int c = 0; c < std::min(m->columnCount(), 2); ++c) texts << m->data(m->index(r, c)).toString();
    }
    const std::unique_ptr<QDialog> dxf = JwDxfDialog(&form, JwDxfChoice{});
    texts << dxf->windowTitle();
    for (const QLabel* l : dxf->findChildren<QLabel*>()) texts << l->text();
    for (const QCheckBox* b : dxf->findChildren<QCheckBox*>()) texts << b->text();
    for (const QComboBox* c : dxf->findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    return texts;
}

class LanguageTest : public WindowTest {
protected:
    void TearDown() override {
        JwSetLanguage(QStringLiteral("ja"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QSettings().clear();
        WindowTest::TearDown();
    }
    void Choose(const char* language) {
        QAction* a = form->findChild<QAction*>(QStringLiteral("Language_") + QLatin1String(language));
        ASSERT_NE(a, nullptr);
        a->trigger();
    }
    QAction* Action(const char* name) const {
        QAction* a = form->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
};

// Every entry of the English translation is finished.
TEST(Translation, EveryEntryIsTranslated) {
    QFile ts(QStringLiteral(ZS_SOURCE_DIR "/src/app/translations/zumenscope_en.ts"));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    int messages = 0;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QStringLiteral("source")) source = xml.readElementText();
        if (xml.name() != QStringLiteral("translation")) continue;
        ++messages;
        const QString type = xml.attributes().value(QStringLiteral("type")).toString();
        const QString text = xml.readElementText();
        EXPECT_TRUE(type.isEmpty()) << source.toStdString() << " is " << type.toStdString();
        EXPECT_FALSE(text.isEmpty()) << source.toStdString();
        EXPECT_FALSE(HasJapanese(text)) << source.toStdString();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(messages, 200);
}

// With English chosen in the View menu nothing the window shows is
// Japanese; back in Japanese every text is as before. The choice is kept.
TEST_F(LanguageTest, ViewMenuSwitchesEveryText) {
    const QString path = WorkPath("plan.jww");
    ASSERT_TRUE(WriteSmallDrawing(path));
    Open(path);
    const QStringList japanese = WindowTexts(*form);
    EXPECT_TRUE(japanese.contains(QStringLiteral("線分")));
    EXPECT_TRUE(japanese.contains(QStringLiteral("始点Ｘ座標")));
    EXPECT_TRUE(japanese.contains(QStringLiteral("ランダム線1")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("plan.jww - ＳＣＯＰＥ　テスト16"));

    Choose("en");
    EXPECT_EQ(JwCurrentLanguage(), QStringLiteral("en"));
    EXPECT_EQ(QSettings().value(QLatin1String(kLanguageKey)).toString(), QStringLiteral("en"));
    EXPECT_EQ(JwStartLanguage(), QStringLiteral("en"));
    EXPECT_EQ(JwStartLanguage(QStringLiteral("ja")), QStringLiteral("ja"));  // --lang wins
    const QStringList english = WindowTexts(*form);
    ASSERT_EQ(english.size(), japanese.size());
    for (int i = 0; i < english.size(); ++i) {
        EXPECT_FALSE(HasJapanese(english[i])) << japanese[i].toStdString() << " -> " << english[i].toStdString();
        if (HasJapanese(japanese[i])) {
            EXPECT_NE(english[i], japanese[i]);
        }
    }
    auto* tabs = Find<QTabWidget>("TabControl1");
    EXPECT_EQ(tabs->tabText(1 + kGridMoji), QStringLiteral("Texts"));
    EXPECT_EQ(Grid(kGridMoji)->headerData(12, Qt::Horizontal).toString(), QStringLiteral("Text style"));
    EXPECT_EQ(Cell(kGridLineType, 8, 1), QStringLiteral("Random line 1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("plan.jww - SCOPE Test 16"));
    // The drawing's own texts stay as they are.
    EXPECT_EQ(Cell(kGridMoji, 0, 18), QStringLiteral("図面の文字, \"引用\""));
    // Messages too.
    Open(path);
    EXPECT_EQ(Message(), QStringLiteral("Opened drawing \"%1\"").arg(path));
    Open(WorkPath("typo.jww"));
    EXPECT_EQ(Message(), QStringLiteral("Could not read drawing \"%1\" (no such file)").arg(WorkPath("typo.jww")));
    EXPECT_TRUE(tabs->tabBar()->width() >= tabs->tabBar()->sizeHint().width());

    Choose("ja");
    EXPECT_EQ(WindowTexts(*form), japanese);
    EXPECT_EQ(QSettings().value(QLatin1String(kLanguageKey)).toString(), QStringLiteral("ja"));
}

// The locale chooses the program's language; --lang overrides it; an
// unknown language is refused.
TEST_F(LanguageTest, ProgramTakesLocaleAndLang) {
    QProcess program;
    const struct {
        const char* locale;
        const char* lang;  // nullptr: none given
        const char* says;
    } runs[] = {{"en_US.UTF-8", nullptr, "Could not read drawing \""},
                {"ja_JP.UTF-8", nullptr, "」の読み込みに失敗しました（no such file）"},
                {"ja_JP.UTF-8", "en", "Could not read drawing \""},
                {"en_US.UTF-8", "ja", "」の読み込みに失敗しました（no such file）"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(std::string(run.locale) + " " + (run.lang ? run.lang : "-"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LANG"), QLatin1String(run.locale));
        program.setProcessEnvironment(env);
        QStringList args;
        if (run.lang != nullptr) args << QStringLiteral("--lang") << QLatin1String(run.lang);
        args << QStringLiteral("--screenshot") << WorkPath("shots") << WorkPath("missing.jww");
        program.start(QStringLiteral(ZS_BINARY_DIR "/src/app/zumenscope"), args);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 1);
        const QString err = QString::fromUtf8(program.readAllStandardError());
        EXPECT_TRUE(err.contains(QString::fromUtf8(run.says))) << err.toStdString();
    }
    program.start(QStringLiteral(ZS_BINARY_DIR "/src/app/zumenscope"),
                  {QStringLiteral("--lang"), QStringLiteral("fr"), WorkPath("missing.jww")});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError()).contains(QStringLiteral("give ja or en")));
}

// The menu bar: File, View, Help with their entries; File > Save writes the
// file it came from; the recent files (newest first, each once) open again;
// the last folder presets the open dialog; the geometry comes back.
TEST_F(LanguageTest, MenusRecentFilesAndRememberedSettings) {
    QStringList menus;
    for (QAction* a : form->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus,
              (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("表示(&V)"), QStringLiteral("ヘルプ(&H)")}));
    for (const char* name : {"ActionOpen", "ActionSave", "ActionSaveAs", "ActionExportPicture", "ActionExportDxf",
                             "ActionPrint", "ActionQuit", "ActionFit", "ActionAbout"})
        Action(name);

    const QString a = WorkPath("a.jww"), b = WorkPath("b.jww");
    ASSERT_TRUE(WriteSmallDrawing(a));
    ASSERT_TRUE(WriteSmallDrawing(b));
    form->OpenFromOutside(a);
    form->OpenFromOutside(b);
    form->OpenFromOutside(a);
    form->OpenFromOutside(WorkPath("gone.jww"));  // not remembered
    ASSERT_EQ(form->RecentFiles().size(), 2);
    EXPECT_EQ(ToQ(form->RecentFiles()[0]), a);
    EXPECT_EQ(ToQ(form->RecentFiles()[1]), b);
    auto* recent = form->findChild<QMenu*>(QStringLiteral("RecentMenu"));
    emit recent->aboutToShow();
    form->findChild<QAction*>(QStringLiteral("Recent1"))->trigger();
    EXPECT_EQ(Edit(), b);
    EXPECT_EQ(ToQ(form->RecentFiles()[0]), b);

    // Save in place: version 2.30 chosen, written into b.jww.
    Find<QComboBox>("ComboBox1")->setCurrentIndex(3);
    Action("ActionSave")->trigger();
    EXPECT_EQ(Message(), QStringLiteral("図面ファイル「") + b + QStringLiteral("」を保存しました"));
    TJwwData back;
    ASSERT_TRUE(back.FileIn(FromQ(b)));
    EXPECT_EQ(back.Enthd.jwVer, 230);

    // The folder of the last file for the open dialog, when the path is empty.
    Find<QLineEdit>("Edit1")->clear();
    Action("ActionOpen")->trigger();
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].initialFolder, workDir.path() + QLatin1Char('/'));

    // Help > About names the version.
    Action("ActionAbout")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].contains(QCoreApplication::applicationVersion()));

    form->resize(700, 500);
    form->close();
    form = std::make_unique<TForm1>(&dialogs, FromQ(appDir.path()));
    form->show();
    EXPECT_EQ(form->size(), QSize(700, 500));
    EXPECT_EQ(form->RecentFiles().size(), 2);
}

// The DXF export asks for its choices, exports with them and keeps them.
TEST_F(LanguageTest, DxfExportDialogChoices) {
    const QString path = WorkPath("plan.jww");
    ASSERT_TRUE(WriteSmallDrawing(path));
    Open(path);
    JwDxfChoice r12;
    r12.release = 0;
    r12.layerNames = 1;
    dialogs.dxfAnswers.push_back(r12);
    dialogs.saveAnswers.push_back({WorkPath("plan.dxf"), 0});
    Action("ActionExportDxf")->trigger();
    EXPECT_EQ(Message(), QStringLiteral("DXFファイル「") + WorkPath("plan.dxf") + QStringLiteral("」を書き出しました"));
    QFile dxf(WorkPath("plan.dxf"));
    ASSERT_TRUE(dxf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dxf.readAll().contains("AC1009"));
    EXPECT_EQ(form->DxfChoice(), r12);
    EXPECT_EQ(JwLoadDxfChoice(QSettings()), r12);

    // The dialog opens with the choice kept; a cancel writes nothing.
    dialogs.dxfCancel = true;
    dialogs.saveAnswers.push_back({WorkPath("other.dxf"), 0});
    Action("ActionExportDxf")->trigger();
    ASSERT_EQ(dialogs.dxfShown.size(), 2u);
    EXPECT_EQ(dialogs.dxfShown[1], r12);
    EXPECT_FALSE(QFile::exists(WorkPath("other.dxf")));

    // The dialog shows a choice and gives it back.
    JwDxfChoice all{2, 2, true, true, 2, 1};
    const std::unique_ptr<QDialog> dlg = JwDxfDialog(form.get(), all);
    EXPECT_EQ(JwDxfDialogChoice(*dlg), all);
}

// File > Print prints the drawing (here into a PDF).
TEST_F(LanguageTest, PrintsTheDrawing) {
    Action("ActionPrint")->trigger();
    EXPECT_EQ(Message(), QStringLiteral("印刷する図面がありません（先に「参照」で図面を開いてください）"));
    const QString path = WorkPath("plan.jww");
    ASSERT_TRUE(WriteSmallDrawing(path));
    Open(path);
    dialogs.printTo = WorkPath("printed.pdf");
    Action("ActionPrint")->trigger();
    EXPECT_EQ(Message(), QStringLiteral("図面を印刷しました"));
    QFile pdf(dialogs.printTo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// Cells selected are copied with their headers; a table saves as CSV with a
// byte order mark; the last column takes the room left.
TEST_F(LanguageTest, TablesCopyAndSaveAsCsv) {
    const QString path = WorkPath("plan.jww");
    ASSERT_TRUE(WriteSmallDrawing(path));
    Open(path);
    auto* tabs = Find<QTabWidget>("TabControl1");
    tabs->setCurrentIndex(1 + kGridMoji);
    auto* view = Find<QTableView>(JwTableSource::GridName(kGridMoji));
    EXPECT_TRUE(view->horizontalHeader()->stretchLastSection());
    QAbstractItemModel* m = view->model();
    view->selectionModel()->select(m->index(0, 0), QItemSelectionModel::Select);
    view->selectionModel()->select(m->index(0, 18), QItemSelectionModel::Select);
    view->setFocus();
    QAction* copy = view->findChild<QAction*>(QStringLiteral("CopyCells"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortcut(), QKeySequence(QKeySequence::Copy));
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("No.\t文字列\n1\t図面の文字, \"引用\"\n"));

    dialogs.saveAnswers.push_back({WorkPath("texts"), 0});
    view->findChild<QAction*>(QStringLiteral("ExportCsv"))->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].fileName, QStringLiteral("plan-文字.csv"));
    QFile csv(WorkPath("texts.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);  // headers, the text, and the end after the last line
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("No.,曲線属性番号,")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(",\"図面の文字, \"\"引用\"\"\"")));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(Message(), QStringLiteral("表「文字」を CSV「%1」に保存しました").arg(WorkPath("texts.csv")));
}

// View > Find looks through the table page shown (the drawing page: the
// texts) or the report; View > Zoom Window zooms to a dragged rectangle.
TEST_F(LanguageTest, FindAndZoomWindow) {
    const QString path = WorkPath("plan.jww");
    ASSERT_TRUE(WriteSmallDrawing(path));
    Open(path);
    auto* tabs = Find<QTabWidget>("TabControl1");
    tabs->setCurrentIndex(tabs->count() - 1);
    Action("ActionFind")->trigger();
    EXPECT_TRUE(Find<QWidget>("FindBar")->isVisible());
    auto* findEdit = Find<QLineEdit>("FindEdit");
    findEdit->setText(QStringLiteral("引用"));
    QTest::keyClick(findEdit, Qt::Key_Return);
    EXPECT_EQ(tabs->currentIndex(), 1 + kGridMoji);
    const QModelIndex at = Find<QTableView>(JwTableSource::GridName(kGridMoji))->currentIndex();
    EXPECT_EQ(at.row(), 0);
    EXPECT_EQ(at.column(), 18);
    EXPECT_FALSE(form->FindNext(QStringLiteral("どこにもない")));
    EXPECT_EQ(Message(), QStringLiteral("「どこにもない」は見つかりません"));
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(form->FindNext(QStringLiteral("plan.JWW")));
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->textCursor().selectedText(), QStringLiteral("plan.jww"));

    Action("ActionZoomWindow")->trigger();
    EXPECT_EQ(tabs->currentIndex(), tabs->count() - 1);
    JwDrawingView* view = form->DrawingView();
    ASSERT_TRUE(view->ZoomingWindow());
    const double before = view->Scale();
    const QPoint from(view->width() / 2 - 20, view->height() / 2 - 10);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(40, 20)),
                     view->mapToGlobal(QPointF(from + QPoint(40, 20))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 20));
    EXPECT_FALSE(view->ZoomingWindow());
    EXPECT_GT(view->Scale(), before * 5);
}

// View > Layers: unticking a layer leaves it out of the page (in the same
// view), never out of the drawing; a group's box takes all its layers.
TEST_F(LanguageTest, LayerPanelShowsAndHidesLayers) {
    ZS_NEED_SAMPLES();
    Open(Sample("jww600-points-texts.jww"));
    auto* tabs = Find<QTabWidget>("TabControl1");
    tabs->setCurrentIndex(tabs->count() - 1);
    JwDrawingView* view = form->DrawingView();
    ASSERT_TRUE(view->HasDrawing());
    const size_t all = view->List()->Size();
    Action("ActionLayers")->trigger();
    EXPECT_TRUE(form->LayerPanel()->isVisible());
    auto* tree = Find<QTreeWidget>("LayerTree");
    ASSERT_EQ(tree->topLevelItemCount(), 16);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 16);

    view->ZoomAt(QPointF(10, 10), 2);
    const double scale = view->Scale();
    tree->topLevelItem(0)->child(3)->setCheckState(0, Qt::Unchecked);  // layer 0-3: most of the lines
    EXPECT_FALSE(form->LayerShown(3));
    const size_t without = view->List()->Size();
    EXPECT_LT(without, all);
    EXPECT_EQ(view->Scale(), scale);
    EXPECT_EQ(form->Session().JWW1->EntLay[3].aanLay, 2);  // the drawing keeps its state

    tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    for (int l = 0; l < 16; ++l) EXPECT_FALSE(form->LayerShown(l));
    EXPECT_LT(view->List()->Size(), without);
    tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(view->List()->Size(), all);

    // A new open starts from the drawing's own states.
    form->ShowLayer(5, false);
    Open(Sample("jww600-points-texts.jww"));
    EXPECT_TRUE(form->LayerShown(5));
}

// A file whose name holds Shift-JIS bytes (not UTF-8) opens from the path
// field, the command line's form of the name, the open dialog's (which Qt
// decodes with U+FFFD for those bytes) and a drop; its name is shown with
// those bytes escaped.
TEST_F(LanguageTest, NamesThatAreNotUtf8) {
    // "図面.jww" in Shift-JIS.
    const std::string folder = workDir.path().toStdString();
    const std::string name = "\x90\x7D\x96\xCA.jww";
    const std::string bytes = folder + "/" + name;
    const QString utf8 = WorkPath("utf8.jww");
    ASSERT_TRUE(WriteSmallDrawing(utf8));
    ASSERT_EQ(::rename(utf8.toStdString().c_str(), bytes.c_str()), 0);
    const JwString path = FromNativeBytes(bytes);
    const QString shown = workDir.path() + QStringLiteral("/\\x90}\\x96\\xCA.jww");
    const QString opened = QStringLiteral("図面ファイル「") + shown + QStringLiteral("」を開きました」");

    EXPECT_TRUE(form->OpenFromOutside(path));
    EXPECT_EQ(Message(), opened);
    EXPECT_EQ(Edit(), shown);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("\\x90}\\x96\\xCA.jww - ＳＣＯＰＥ　テスト16"));
    EXPECT_EQ(Grid(kGridLine)->rowCount(), 1);

    const struct {
        const char* how;
        std::function<void()> open;
    } ways[] = {
        {"path field",
         [&] {
             Find<QLineEdit>("Edit1")->setText(shown);
             QTest::keyClick(Find<QLineEdit>("Edit1"), Qt::Key_Return);
         }},
        {"dialog", [&] { Open(QFile::decodeName(QByteArray::fromStdString(bytes))); }},
        {"drop",
         [&] {
             QMimeData mime;
             mime.setUrls(
                 {QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(bytes).toPercentEncoding("/"))});
             QDragEnterEvent enter(QPoint(100, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(form.get(), &enter);
             EXPECT_TRUE(enter.isAccepted());
             QDropEvent drop(QPointF(100, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(form.get(), &drop);
         }},
        {"recent files",
         [&] {
             emit form->findChild<QMenu*>(QStringLiteral("RecentMenu"))->aboutToShow();
             form->findChild<QAction*>(QStringLiteral("Recent0"))->trigger();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        Find<QLabel>("LabelMess")->clear();
        Find<QLineEdit>("Edit1")->clear();
        way.open();
        EXPECT_EQ(Message(), opened);
        EXPECT_EQ(Edit(), shown);
        EXPECT_EQ(Grid(kGridLine)->rowCount(), 1);
    }

    // Saved under such a name, and exported beside it.
    dialogs.saveAnswers.push_back({ToQ(FromNativeBytes(folder + "/\x83\x65.jww")), 0});
    QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_EQ(Message(),
              QStringLiteral("図面ファイル「") + workDir.path() + QStringLiteral("/\\x83e.jww」を保存しました"));
    EXPECT_EQ(::unlink((folder + "/\x83\x65.jww").c_str()), 0);
    // QTemporaryDir cannot remove names it cannot decode.
    EXPECT_EQ(::unlink(bytes.c_str()), 0);
}

}  // namespace
}  // namespace jw::test
