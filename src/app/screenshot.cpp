/*
 * Steps the window's tab control through the header page and the three grid pages, letting pending
 * events run and waiting for the drawing view's off-thread paint before grabbing each page. The
 * File menu is then popped up under its menu-bar entry, and its own grab is painted onto a grab of
 * the form, which leaves out the popup's separate window. The DXF dialog and, when the opened
 * file's kind gives one, the save question are shown and grabbed last. A failure only clears ok,
 * so every picture is still attempted.
 */
#include "screenshot.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>

#include "dialogs.h"
#include "drawing_view.h"
#include "dxf_choice.h"
#include "main_window.h"
#include "viewer/table_views.h"

namespace jw {

bool SaveScreenshots(TForm1& form, const QString& folder) {
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) return false;
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("TabControl1"));
    if (tabs == nullptr) return false;
    struct Shot {
        int page;
        const char* file;
    };
    // Page 0 is the header, so each grid page's tab index is one past its grid constant.
    const Shot shots[] = {
        {0, "header.png"}, {1 + kGridLine, "line.png"}, {1 + kGridColor, "color.png"}, {1 + kGridCount, "drawing.png"}};
    bool ok = true;
    for (const Shot& shot : shots) {
        tabs->setCurrentIndex(shot.page);
        QCoreApplication::processEvents();
        // The drawing is painted off the window's thread: the picture waits
        // for the whole of it.
        JwDrawingView* view = form.DrawingView();
        if (view != nullptr && view->isVisible()) ok = view->WaitForPaint() && ok;
        const QPixmap picture = form.grab();
        // The save is evaluated before && ok, so an earlier failed picture does not short-circuit
        // this one.
        ok = picture.save(dir.filePath(QString::fromLatin1(shot.file)), "PNG") && ok;
    }
    // The File menu open over the drawing page, and the DXF export's dialog.
    auto* file = form.findChild<QMenu*>(QStringLiteral("FileMenu"));
    if (file != nullptr) {
        const QRect entry = form.menuBar()->actionGeometry(file->menuAction());
        file->popup(form.menuBar()->mapToGlobal(entry.bottomLeft()));
        QCoreApplication::processEvents();
        QPixmap picture = form.grab();
        {
            QPainter p(&picture);
            // A popup's pos() is global, so subtracting the form's global origin gives the
            // picture's coordinates: a menu at (300,140) over a form at (200,100) is drawn at
            // (100,40).
            p.drawPixmap(file->pos() - form.mapToGlobal(QPoint(0, 0)), file->grab());
        }
        file->hide();
        ok = picture.save(dir.filePath(QStringLiteral("menu.png")), "PNG") && ok;
    }
    const std::unique_ptr<QDialog> dxf = JwDxfDialog(&form, form.DxfChoice());
    dxf->show();
    QCoreApplication::processEvents();
    ok = dxf->grab().save(dir.filePath(QStringLiteral("dxf-dialog.png")), "PNG") && ok;
    dxf->hide();

    // The question a save would ask, when it would ask one.
    const JwFileKind kind = form.OpenedKind();
    const QString question = form.LossQuestion(kind);
    // An empty question means a save would not ask one, so no file is written and ok is unchanged.
    if (!question.isEmpty()) {
        const JwQuestionOption option = form.PurgeOption(kind);
        const std::unique_ptr<QMessageBox> box =
            JwQuestionBox(&form, question, option.text.isEmpty() ? nullptr : &option);
        box->show();
        QCoreApplication::processEvents();
        ok = box->grab().save(dir.filePath(QStringLiteral("save-question.png")), "PNG") && ok;
    }
    return ok;
}

}  // namespace jw
