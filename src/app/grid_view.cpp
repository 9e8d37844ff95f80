/*
 * Gives a table page its look and its actions: a delegate that sizes colour swatches and builds
 * tooltips, a set-up function that fixes row heights, column widths and context menus, and the
 * text and CSV forms of the cells. SetUpGridView installs the delegate and creates the actions as
 * children of the view, so they live and die with it. Copy turns the selection into text through
 * JwSelectionText; ExportCsv gets no connection here.
 */
#include "grid_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolTip>

#include <map>
#include <set>

namespace jw {

namespace {

constexpr int kColumnWidth = 100;

}  // namespace

QString FitColumnsCaption() { return JwGridDelegate::tr("すべての列の幅を内容に合わせる"); }

// Any name other than the two checked, "FitColumns" included, gets the fit caption.
QString JwGridActionText(const QString& name) {
    if (name == QStringLiteral("CopyCells")) return JwGridDelegate::tr("コピー（見出し付き）");
    if (name == QStringLiteral("ExportCsv")) return JwGridDelegate::tr("この表を CSV で保存…");
    return FitColumnsCaption();
}

namespace {

// A TAB, CR or LF in a value would split the copied cell or row, so each becomes a space:
// "a\tb\r\n" gives "a b  ".
QString OneLine(QString text) {
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Quotes only when needed and doubles inner quotes: say "hi" becomes "say ""hi""", while a value
// with only leading spaces stays bare.
QString CsvField(const QString& text) {
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (QChar c : text) quote = quote || special.contains(c);
    if (!quote) return text;
    QString q = text;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

QString JwSelectionText(const QTableView& view) {
    const QItemSelectionModel* selection = view.selectionModel();
    const QAbstractItemModel* model = view.model();
    if (selection == nullptr || model == nullptr) return QString();
    // Ordered containers give rows top to bottom and columns left to right, whatever order the
    // selection was made in.
    std::map<int, std::set<int>> rows;  // row -> selected columns
    // The union of every row's selected columns, so each line has the same number of cells.
    // Selecting (0,1) and (2,3) gives lines for rows 0 and 2, each with cells for columns 1 and 3,
    // one of them empty.
    std::set<int> columns;
    for (const QModelIndex& i : selection->selectedIndexes()) {
        rows[i.row()].insert(i.column());
        columns.insert(i.column());
    }
    if (rows.empty()) return QString();
    QStringList lines;
    QStringList header;
    for (int c : columns) header << OneLine(model->headerData(c, Qt::Horizontal).toString());
    lines << header.join(QLatin1Char('\t'));
    for (const auto& [r, selected] : rows) {
        QStringList cells;
        for (int c : columns)
            cells << (selected.count(c) ? OneLine(model->data(model->index(r, c)).toString()) : QString());
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

std::string JwTableCsv(const QAbstractItemModel& model) {
    std::string out = "\xEF\xBB\xBF";
    const int columns = model.columnCount();
    // One writer serves the header and each row, fed a getter per column, so both are separated
    // and quoted the same way.
    auto line = [&out, columns](auto cell) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0) out += ',';
            out += CsvField(cell(c)).toStdString();
        }
        out += "\r\n";
    };
    line([&model](int c) { return model.headerData(c, Qt::Horizontal).toString(); });
    // Asks the model for every cell of every row, not only for those in view.
    for (int r = 0; r < model.rowCount(); ++r)
        line([&model, r](int c) { return model.data(model.index(r, c)).toString(); });
    return out;
}

void JwGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // A swatch the height of the text, not the style's icon size.
    if (option->features & QStyleOptionViewItem::HasDecoration) {
        // A 16-pixel font height gives a 12 by 12 swatch; only cells whose model returned a
        // decoration have HasDecoration.
        const int side = option->fontMetrics.height() - 4;
        option->decorationSize = QSize(side, side);
    }
}

QString JwGridDelegate::TipFor(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStringList parts;
    // The copy is styled the way the cell is painted, swatch and font included, so sizeHint
    // measures what is really drawn before it is compared with the cell's width.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty() && sizeHint(opt, index).width() > option.rect.width()) parts << text;
    const QString own = index.data(Qt::ToolTipRole).toString();
    if (!own.isEmpty()) parts << own;
    return parts.join(QLatin1Char('\n'));
}

bool JwGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = TipFor(option, index);
    // With no tip, any tooltip still shown is hidden; the event counts as handled either way.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Passing the cell's rect hides the tooltip once the cursor leaves that cell.
        QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    }
    return true;
}

void SetUpGridView(QTableView* view) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setItemDelegate(new JwGridDelegate(view));
    // Every row the same height, so nothing measures the cells of rows that
    // are not in view.
    QHeaderView* rows = view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(view->fontMetrics().height() + 6);
    rows->hide();
    // Columns start 100 wide; the user fits them (a fit measures the header
    // and the rows in view only).
    QHeaderView* columns = view->horizontalHeader();
    columns->setDefaultSectionSize(kColumnWidth);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setHighlightSections(false);
    // The last column (a text, a name) takes the room the others leave.
    columns->setStretchLastSection(true);
    columns->setContextMenuPolicy(Qt::ActionsContextMenu);
    // One action serves both menus: it is added to the header here and to the cells' menu below.
    auto* fit = new QAction(FitColumnsCaption(), view);
    fit->setObjectName(QStringLiteral("FitColumns"));
    QObject::connect(fit, &QAction::triggered, view, &QTableView::resizeColumnsToContents);
    columns->addAction(fit);

    // Copy and save as CSV, also from the cells' context menu.
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(JwGridActionText(QStringLiteral("CopyCells")), view);
    copy->setObjectName(QStringLiteral("CopyCells"));
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works only while this view or one of its children has focus, so several table
    // pages, each with its own Ctrl+C action, do not clash.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(copy, &QAction::triggered, view, [view] {
        const QString text = JwSelectionText(*view);
        if (!text.isEmpty()) QApplication::clipboard()->setText(text);
    });
    auto* csv = new QAction(JwGridActionText(QStringLiteral("ExportCsv")), view);
    csv->setObjectName(QStringLiteral("ExportCsv"));
    // The order of addAction is the order of the cells' context menu.
    view->addAction(copy);
    view->addAction(fit);
    view->addAction(csv);
}

}  // namespace jw
