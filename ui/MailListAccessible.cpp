/*
 * Gives Qt's accessibility layer its picture of the mail list and its header. A factory creates
 * one interface per widget; these create their children on demand, register them with QAccessible
 * and remember the ids, so that asking again yields the same object. The children hold only a
 * widget pointer and a row or column number and read the current values at each call. Marks stand
 * in for selection throughout: what a reader sees as selected or checked is the row's mark, not
 * Qt's own selection.
 */
#include "ui/MailListAccessible.h"

#include "ui/MailListHeader.h"
#include "ui/MailListModel.h"
#include "ui/MailListView.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>

namespace {

// The classes here have no tr() of their own, so their texts share this translation context.
QString accessibleTr(const char* text) {
    return QCoreApplication::translate("MailListAccessible", text);
}

// One mail row of the list.
class RowItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The item is tied to a row number, not to a mail: after a sort or a removal it speaks for
    // whichever mail now stands in that row.
    RowItem(MailListView* view, int row) : view_(view), row_(row) {}

    // The model is tested before exists(), which asks it for the row count.
    bool isValid() const override { return view_ && view_->mailModel() && exists(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_->window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && exists())
            return view_->mailModel()->rowAccessibleText(row_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!exists())
            return {};
        // visualRect() answers in viewport coordinates with scrolling applied, while an accessible
        // rectangle has to be in screen coordinates.
        const QRect r = view_->visualRect(view_->model()->index(row_, 0));
        return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!exists()) {
            s.invalid = true;
            return s;
        }
        // The one mark is reported both as checked and as selected, so readers that know only one
        // of the two still announce it.
        const bool marked = view_->isRowMarked(row_);
        s.selectable = true;
        s.focusable = true;
        s.checkable = true;
        s.checked = marked;
        s.selected = marked;
        s.multiSelectable = true;
        const QModelIndex current = view_->currentIndex();
        // Only the row is compared, because an item stands for the whole row whichever column the
        // current index is in.
        s.active = current.isValid() && current.row() == row_;
        s.focused = s.active && view_->hasFocus();
        const QRect r = view_->visualRect(view_->model()->index(row_, 0));
        s.offscreen = !view_->viewport()->rect().intersects(r);
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the action base lies at another address within the object than the
        // first base, and a void pointer can't be adjusted by the receiver.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override {
        return {toggleAction(), setFocusAction(), showMenuAction()};
    }
    void doAction(const QString& name) override {
        if (!exists())
            return;
        if (name == toggleAction())
            view_->mailModel()->toggleMark(row_);
        else if (name == setFocusAction() || name == showMenuAction()) {
            // The row gets the focus and becomes current before the menu signal goes out, so a
            // receiver already finds it as the current row.
            view_->setFocus();
            view_->setCurrentIndex(view_->model()->index(row_, 0));
            if (name == showMenuAction())
                emit view_->rightButtonPressed(row_, view_->menuPoint(row_));
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == toggleAction())
            return {QStringLiteral("Space")};
        if (name == showMenuAction())
            return {QStringLiteral("Menu"), QStringLiteral("Shift+F10")};
        return {};
    }

private:
    // Items can outlive their row for a while, so the methods that read row data ask this first
    // and answer with an empty or invalid result.
    bool exists() const { return row_ >= 0 && row_ < view_->model()->rowCount(); }
    MailListView* view_;
    int row_;
};

// The list: one child per shown row, also as a table of one column.
class ListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ListAccessible(MailListView* view) : QAccessibleWidget(view, QAccessible::List) {}
    // The registered items belong to QAccessible's cache, not to this object, and would stay there
    // after the list is gone.
    ~ListAccessible() override { dropRows(0); }

    MailListView* view() const { return static_cast<MailListView*>(widget()); }
    // A view without a model counts as empty, which also makes child() return null for every
    // index.
    int rows() const { return view()->model() ? view()->model()->rowCount() : 0; }

    int childCount() const override { return rows(); }
    // Creates a row's item the first time it is asked for. Registering hands the item to
    // QAccessible, and items_ keeps just the id, through which later calls reach the same item.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= rows())
            return nullptr;
        auto it = items_.constFind(index);
        if (it != items_.constEnd())
            return QAccessible::accessibleInterface(*it);
        QAccessibleInterface* item = new RowItem(view(), index);
        items_.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    // Searches only the items created so far; one that child() never handed out can't be asked
    // about. The key is the row, so no separate index is needed.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = items_.constBegin(); it != items_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(*it) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point arrives in screen coordinates, but rowAt() is given a viewport position.
        const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const int row = view()->rowAt(at);
        return row >= 0 ? child(row) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The table: every row one cell wide.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // The cell is the very item that child() returns, so a reader meets one object per mail by
        // either way.
        return column == 0 ? child(row) : nullptr;
    }
    int selectedCellCount() const override { return view()->mailModel()->markedCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (int row : selectedRows())
            cells << child(row);
        return cells;
    }
    QString columnDescription(int column) const override {
        return column == 0 ? accessibleTr("Mail") : QString();
    }
    int columnCount() const override { return 1; }
    int rowCount() const override { return rows(); }
    QString rowDescription(int row) const override {
        return view()->mailModel()->rowAccessibleText(row);
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedRows().size(); }
    QList<int> selectedColumns() const override { return {}; }
    // Goes through all rows, since the answer has to be row numbers in ascending order;
    // selectedCells() and selectedRowCount() build on it.
    QList<int> selectedRows() const override {
        QList<int> marked;
        for (int row = 0; row < rows(); ++row)
            if (view()->isRowMarked(row))
                marked << row;
        return marked;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return view()->isRowMarked(row); }
    bool selectRow(int row) override {
        // Selecting through the table interface sets the mark, in keeping with the states the row
        // items report.
        view()->setRowMarked(row, true);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override {
        view()->setRowMarked(row, false);
        return true;
    }
    bool unselectColumn(int) override { return false; }
    // The event's details are not needed. Items of rows that still exist read their data afresh,
    // so only those past the new end must go: when ten rows shrink to seven, items 7, 8 and 9 are
    // dropped and 0 to 6 stay.
    void modelChange(QAccessibleTableModelChangeEvent*) override { dropRows(rows()); }

private:
    // Forgets the row items from this row on (they no longer exist).
    void dropRows(int from) const {
        for (auto it = items_.begin(); it != items_.end();) {
            if (it.key() >= from) {
                QAccessible::deleteAccessibleInterface(*it);
                // erase() returns the next position, so the iterator is advanced only in the other
                // branch.
                it = items_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Row number to registered id. Mutable because the const child() fills it on demand.
    mutable QHash<int, QAccessible::Id> items_;
};

// One column of the header, by its logical index.
class HeaderCell : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The logical index stays with a column when the user moves it, so the cell keeps describing
    // the same column.
    HeaderCell(MailListHeader* header, int column) : header_(header), column_(column) {}

    bool isValid() const override { return header_ && column_ < header_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return header_->window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(header_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return header_->spokenName(column_);
        if (t == QAccessible::Description) {
            // The header has one sort column at a time; each other cell reports itself as
            // unsorted.
            if (header_->sortIndicatorSection() != column_)
                return accessibleTr("not sorted");
            return header_->sortIndicatorOrder() == Qt::AscendingOrder
                       ? accessibleTr("sorted ascending")
                       : accessibleTr("sorted descending");
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        // Takes the logical index and allows for both moved columns and scrolling.
        const int x = header_->sectionViewportPosition(column_);
        const QPoint topLeft = header_->viewport()->mapToGlobal(QPoint(x, 0));
        return QRect(topLeft, QSize(header_->sectionSize(column_), header_->height()));
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        // A cell is kept after its column is hidden, so it has to report that itself.
        s.invisible = header_->isSectionHidden(column_);
        s.active = header_->currentSection() == column_;
        s.focused = s.active && header_->hasFocus();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction())
            header_->pressSection(column_);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == pressAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
    }

private:
    MailListHeader* header_;
    int column_;
};

// The header: its columns from left to right, the hidden ones left out.
class HeaderAccessible : public QAccessibleWidget {
public:
    explicit HeaderAccessible(MailListHeader* header)
        : QAccessibleWidget(header, QAccessible::List) {}
    // As with the rows, the cells are owned by QAccessible's cache and have to be removed from it
    // by id.
    ~HeaderAccessible() override {
        for (QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
    }
    MailListHeader* header() const { return static_cast<MailListHeader*>(widget()); }

    // Child numbers are positions in this list, not column indexes. If the header shows the
    // logical columns 2, 0, 1 in that order and 0 is hidden, the result is {2, 1}: child 0 is
    // column 2 and child 1 is column 1.
    QList<int> shownColumns() const {
        QList<int> columns;
        for (int visual = 0; visual < header()->count(); ++visual) {
            const int logical = header()->logicalIndex(visual);
            if (!header()->isSectionHidden(logical))
                columns << logical;
        }
        return columns;
    }
    int childCount() const override { return shownColumns().size(); }
    QAccessibleInterface* child(int index) const override {
        const QList<int> columns = shownColumns();
        if (index < 0 || index >= columns.size())
            return nullptr;
        const int column = columns[index];
        // Cells are remembered by logical column, not by child number, so moving or hiding columns
        // changes a cell's place but never which column it means.
        auto it = cells_.constFind(column);
        if (it != cells_.constEnd())
            return QAccessible::accessibleInterface(*it);
        QAccessibleInterface* cell = new HeaderCell(header(), column);
        cells_.insert(column, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QList<int> columns = shownColumns();
        for (int i = 0; i < columns.size(); ++i)
            if (cells_.contains(columns[i]) &&
                QAccessible::accessibleInterface(cells_.value(columns[i])) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = header()->viewport()->mapFromGlobal(QPoint(x, y));
        const int column = header()->logicalIndexAt(at.x());
        // Right of the last column logicalIndexAt() gives -1, which is not in the list, so the
        // answer is null.
        const int i = shownColumns().indexOf(column);
        return i >= 0 ? child(i) : nullptr;
    }

private:
    mutable QHash<int, QAccessible::Id> cells_;
};

// Qt calls this with class names from the object's inheritance chain. Null means "not mine" and
// leaves the object to other factories; a returned interface passes to Qt.
QAccessibleInterface* mailListFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("MailListView"))
        if (auto* view = qobject_cast<MailListView*>(object))
            return new ListAccessible(view);
    if (className == QLatin1String("MailListHeader"))
        if (auto* header = qobject_cast<MailListHeader*>(object))
            return new HeaderAccessible(header);
    return nullptr;
}

} // namespace

void installMailListAccessibility() {
    // The initializer of a function's static runs on the first call alone, so later calls do
    // nothing.
    static const bool installed = [] {
        QAccessible::installFactory(mailListFactory);
        return true;
    }();
    (void)installed;
}
