#include "ui/MailListView.h"

#include "ui/MailListAccessible.h"
#include "ui/MailListModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

MailListView::MailListView(QWidget* parent) : QListView(parent) {
    installMailListAccessibility();
    setSelectionMode(QAbstractItemView::NoSelection);
    // The window opens the menu; the Menu key and Shift+F10 reach it here.
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void MailListView::setModel(QAbstractItemModel* model) {
    model_ = qobject_cast<MailListModel*>(model);
    QListView::setModel(model);
}

int MailListView::rowAt(const QPoint& viewportPos) const {
    const QModelIndex index = indexAt(viewportPos);
    return index.isValid() ? index.row() : -1;
}

bool MailListView::isRowMarked(int row) const {
    return model_ && model_->isMarked(row);
}

void MailListView::setRowMarked(int row, bool marked) {
    if (model_ && model_->mailAt(row) && model_->isMarked(row) != marked)
        model_->toggleMark(row);
}

void MailListView::setMenuRow(int row) {
    if (row == menuRow_)
        return;
    menuRow_ = row;
    viewport()->update();
}

QPoint MailListView::menuPoint(int row) const {
    const QRect rect = visualRect(model()->index(row, 0));
    const QRect shown = rect.intersected(viewport()->rect());
    const QPoint at =
        shown.isValid() ? QPoint(shown.left() + 20, shown.bottom()) : viewport()->rect().center();
    return viewport()->mapToGlobal(at);
}

void MailListView::markByClick(int row, Qt::KeyboardModifiers modifiers, bool onTick) {
    if (!model_ || row < 0)
        return;
    if (onTick || !extended_) {
        model_->toggleMark(row);
        anchor_ = row;
    } else if (modifiers & Qt::ShiftModifier) {
        model_->markRows(anchor_, row, !(modifiers & Qt::ControlModifier));
    } else if (modifiers & Qt::ControlModifier) {
        model_->toggleMark(row);
        anchor_ = row;
    } else {
        model_->markRows(row, row, true);
        anchor_ = row;
    }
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
        if (pressRow_ >= 0) {
            setCurrentIndex(model()->index(pressRow_, 0));
            const int column = header_ ? header_->logicalIndexAt(pos.x()) : -1;
            const bool onTick = model_ && column >= 0 && column < model_->columnCount() &&
                                model_->column(column).sign == MailListColumn::Sign::tick;
            markByClick(pressRow_, event->modifiers(), onTick);
        }
        event->accept();
    }
    emit buttonPressed();
}

void MailListView::mouseMoveEvent(QMouseEvent* event) {
    // No drag gestures: a sweep would change marks the user did not point at.
    event->accept();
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
    releasedSincePress_ = true;
    event->accept();
    if (doubleClickRow_ >= 0 && event->button() == Qt::LeftButton) {
        const int row = doubleClickRow_;
        doubleClickRow_ = -1;
        emit rowDoubleClicked(row, markAfterFirstClick_);
    }
}

void MailListView::openMenuAtCurrent() {
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (row < 0)
        return;
    scrollTo(currentIndex());
    emit rightButtonPressed(row, menuPoint(row));
    emit buttonPressed();
}

void MailListView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods != Qt::NoModifier)
            break;
        // Opens the viewer and changes no mark; nor does it reach the
        // window, where it would press a button.
        event->accept();
        if (row >= 0)
            emit rowActivated(row);
        return;
    case Qt::Key_Space:
    case Qt::Key_Delete:
        if (mods != Qt::NoModifier)
            break;
        event->accept();
        if (model_ && row >= 0) {
            model_->toggleMark(row);
            anchor_ = row;
        }
        return;
    case Qt::Key_Menu:
        event->accept();
        openMenuAtCurrent();
        return;
    case Qt::Key_F10:
        if (mods != Qt::ShiftModifier)
            break;
        event->accept();
        openMenuAtCurrent();
        return;
    default:
        break;
    }
    QListView::keyPressEvent(event);
    const int now = currentIndex().isValid() ? currentIndex().row() : -1;
    if (now == row || now < 0)
        return;
    // Moving the current row marks nothing, except Shift in the extended
    // mode, which marks from the anchor to the new row.
    if (extended_ && (mods & Qt::ShiftModifier) && model_)
        model_->markRows(anchor_, now, !(mods & Qt::ControlModifier));
    else
        anchor_ = now;
}

void MailListView::keyReleaseEvent(QKeyEvent* event) {
    QListView::keyReleaseEvent(event);
    emit keyReleased();
}

void MailListView::contextMenuEvent(QContextMenuEvent* event) {
    // The mouse's menu comes with the press; this is the keyboard's.
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse)
        openMenuAtCurrent();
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
