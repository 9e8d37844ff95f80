// How a table page looks and what its user can do besides reading: columns
// start 100 wide and can be fitted (a double click on a header edge fits that
// column to its header and the rows in view; the context menus fit them all),
// the last column takes the room left, a cell too narrow for its value shows
// the whole value as tooltip, and a colour cell shows a small swatch before
// its number. Cells selected (any number, Ctrl and Shift as usual) are copied
// with Ctrl+C as tab-separated text with their headers; the whole table can
// be saved as CSV (the window asks where).
#pragma once

#include <QStyledItemDelegate>

#include <QString>

#include <string>

class QAbstractItemModel;
class QTableView;

namespace jw {

class JwGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The tooltip of a cell: its whole value when the cell (option.rect) is
    // too narrow for it, then the model's own tooltip; empty when neither.
    QString TipFor(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The caption of the header's context entry that fits every column.
QString FitColumnsCaption();
// The text of a table page's action by its object name ("FitColumns",
// "CopyCells", "ExportCsv") in the present language.
QString JwGridActionText(const QString& name);

// Sets up view (a grid whose model is already set) as a table page, with the
// actions above; the window connects "ExportCsv".
void SetUpGridView(QTableView* view);

// The cells selected in view as text: a line of the selected columns'
// headers, then one line per row with a selected cell, cells separated by
// TAB (a cell not selected is empty); a TAB or line break inside a value
// becomes a space. Empty when nothing is selected.
QString JwSelectionText(const QTableView& view);
// The whole table of model (headers, then every row) as CSV: UTF-8 with a
// byte order mark, so that spreadsheets read Japanese; CR LF line ends;
// fields with a comma, quote or line break quoted.
std::string JwTableCsv(const QAbstractItemModel& model);

}  // namespace jw
