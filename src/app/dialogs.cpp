/*
 * Shows the window's modal dialogs with Qt widgets. Open and save share one helper that applies
 * the request's filters, preselected filter, folder and name, runs the dialog, and returns the
 * first chosen path with the selected filter's index. JwQuestionBox builds the Yes/No question,
 * and Ask runs it and writes the check box state back into the option. DxfOptions replaces choice
 * only when the dialog is accepted.
 */
#include "dialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "dxf_choice.h"

namespace jw {

namespace {

std::optional<JwFileAnswer> RunFileDialog(QFileDialog& dlg, const JwFileRequest& request) {
    dlg.setNameFilters(request.filters);
    // A negative or too-large filterIndex leaves the dialog's own filter selected.
    if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
        dlg.selectNameFilter(request.filters.at(request.filterIndex));
    if (!request.initialFolder.isEmpty()) dlg.setDirectory(request.initialFolder);
    if (!request.fileName.isEmpty()) dlg.selectFile(request.fileName);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dlg.selectedFiles();
    // An accepted dialog with no selected file counts as cancelled.
    if (files.isEmpty()) return std::nullopt;
    JwFileAnswer answer;
    answer.path = files.front();
    // indexOf gives -1 when the selected filter is not in request.filters (for example, with no
    // filters), so the result is clamped to 0.
    answer.filterIndex = std::max<qsizetype>(0, request.filters.indexOf(dlg.selectedNameFilter()));
    return answer;
}

}  // namespace

std::optional<JwFileAnswer> JwQtDialogs::OpenFile(QWidget* parent, const JwFileRequest& request) {
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dlg, request);
}

std::optional<JwFileAnswer> JwQtDialogs::SaveFile(QWidget* parent, const JwFileRequest& request) {
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(request.defaultSuffix);
    return RunFileDialog(dlg, request);
}

void JwQtDialogs::ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QGuiApplication::applicationDisplayName(), text);
}

std::unique_ptr<QMessageBox> JwQuestionBox(QWidget* parent, const QString& text, const JwQuestionOption* option) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QGuiApplication::applicationDisplayName(), text,
                                             QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::No);
    if (option != nullptr) {
        // The check box has the box as its parent, so it is destroyed with the box.
        auto* check = new QCheckBox(option->text, box.get());
        check->setChecked(option->checked);
        box->setCheckBox(check);
    }
    return box;
}

bool JwQtDialogs::Ask(QWidget* parent, const QString& text, JwQuestionOption* option) {
    const std::unique_ptr<QMessageBox> box = JwQuestionBox(parent, text, option);
    const bool yes = box->exec() == QMessageBox::Yes;
    // checkBox() is set only when option is non-null, so this check also guards that pointer.
    if (option != nullptr) option->checked = box->checkBox()->isChecked();
    return yes;
}

bool JwQtDialogs::DxfOptions(QWidget* parent, JwDxfChoice& choice) {
    const std::unique_ptr<QDialog> dlg = JwDxfDialog(parent, choice);
    if (dlg->exec() != QDialog::Accepted) return false;
    // On cancel, the early return leaves choice as the caller preset it.
    choice = JwDxfDialogChoice(*dlg);
    return true;
}

bool JwQtDialogs::SetUpPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dlg(&printer, parent);
    return dlg.exec() == QDialog::Accepted;
}

}  // namespace jw
