#include "ui/MailListView.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

MailListView::MailListView(QWidget* parent) : QListView(parent) {}

int MailListView::rowAt(const QPoint& viewportPos) const {
    const QModelIndex index = indexAt(viewportPos);
    return index.isValid() ? index.row() : -1;
}

bool MailListView::isRowMarked(int row) const {
    if (!model() || !selectionModel() || row < 0 || row >= model()->rowCount())
        return false;
    return selectionModel()->isSelected(model()->index(row, modelColumn()));
}

void MailListView::setRowMarked(int row, bool marked) {
    if (!model() || !selectionModel() || row < 0 || row >= model()->rowCount())
        return;
    selectionModel()->select(
        model()->index(row, modelColumn()),
        (marked ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
            QItemSelectionModel::Rows);
}

void MailListView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit rightButtonPressed(rowAt(pos), event->globalPosition().toPoint());
        emit buttonPressed();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        pressRow_ = rowAt(pos);
        markBeforePress_ = isRowMarked(pressRow_);
        releasedSincePress_ = false;
    }
    QListView::mousePressEvent(event);
    emit buttonPressed();
}

void MailListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mouseDoubleClickEvent(event);
        return;
    }
    const int row = rowAt(event->position().toPoint());
    if (row < 0)
        return;
    // The second click's press normally arrives before this event and may
    // already have changed the mark; what counts is the first click's result.
    const bool secondPressSeen = !releasedSincePress_ && pressRow_ == row;
    markAfterFirstClick_ = secondPressSeen ? markBeforePress_ : isRowMarked(row);
    doubleClickRow_ = row;
    event->accept();
}

void MailListView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    releasedSincePress_ = true;
    if (doubleClickRow_ >= 0 && event->button() == Qt::LeftButton) {
        // Acted on after the release, so the view's own release handling
        // cannot undo what the double click sets.
        const int row = doubleClickRow_;
        doubleClickRow_ = -1;
        emit rowDoubleClicked(row, markAfterFirstClick_);
    }
}

void MailListView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Opens the viewer and changes no mark; nor does it reach the
        // window, where it would press a button.
        event->accept();
        if (currentIndex().isValid())
            emit rowActivated(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

void MailListView::keyReleaseEvent(QKeyEvent* event) {
    QListView::keyReleaseEvent(event);
    emit keyReleased();
}

bool MailListView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !header_ || !model())
        return QListView::viewportEvent(event);
    // One row spans all columns, so the tool tip is the one of the column
    // under the pointer rather than of the row's first cell.
    auto* help = static_cast<QHelpEvent*>(event);
    const int row = rowAt(help->pos());
    const int column = header_->logicalIndexAt(help->pos().x());
    const QString tip = row >= 0 && column >= 0
                            ? model()->index(row, column).data(Qt::ToolTipRole).toString()
                            : QString();
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, viewport());
    return true;
}

QRegion MailListView::visualRegionForSelection(const QItemSelection& selection) const {
    // Working out the rectangles of thousands of ranges (after Select All or
    // Invert on a large mailbox) costs more than repainting the visible rows.
    if (selection.size() > 64)
        return QRegion(viewport()->rect());
    return QListView::visualRegionForSelection(selection);
}
