/*
 * Draws the mail list's column header and lets the keyboard work it. The keyboard's column is kept
 * as a logical index, -1 until there is one; arrow keys, presses and gaining the focus set it, and
 * painting reads it to place the focus frame. A press ends in sectionClicked, so the sorting is
 * left to whoever listens. Names and signs are asked of the model.
 */
#include "ui/MailListHeader.h"

#include "ui/MailListAccessible.h"
#include "ui/MailListModel.h"
#include "ui/MailSigns.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

MailListHeader::MailListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    installMailListAccessibility();
    // Tab reaches the header, while a mouse click on it leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void MailListHeader::setModel(QAbstractItemModel* model) {
    // Null for a model of another class: names are then empty and the sections are painted with
    // their captions.
    model_ = qobject_cast<MailListModel*>(model);
    QHeaderView::setModel(model);
}

QString MailListHeader::spokenName(int column) const {
    return model_ ? model_->spokenName(column) : QString();
}

void MailListHeader::pressSection(int column) {
    if (column < 0 || column >= count())
        return;
    // Set before the signal, so a listener that asks currentSection() gets the new column.
    current_ = column;
    emit sectionClicked(column);
    viewport()->update();
}

// Walks in visual order, passing over hidden and zero-width sections, and stays put at either end.
// With no current column it starts from -1: a step of 1 tries the leftmost column, a step of -1
// gives up at once.
void MailListHeader::moveCurrent(int step) {
    int visual = current_ >= 0 ? visualIndex(current_) : -1;
    for (int tries = 0; tries < count(); ++tries) {
        visual += step;
        if (visual < 0 || visual >= count())
            return;
        const int logical = logicalIndex(visual);
        if (!isSectionHidden(logical) && sectionSize(logical) > 0) {
            current_ = logical;
            viewport()->update();
            if (QAccessible::isActive()) {
                QAccessibleEvent event(this, QAccessible::Focus);
                int child = 0;
                // Hidden sections do not count as children: visual position 3 with one hidden
                // section before it is child 2.
                for (int v = 0; v < visual; ++v)
                    child += isSectionHidden(logicalIndex(v)) ? 0 : 1;
                event.setChild(child);
                QAccessible::updateAccessibility(&event);
            }
            return;
        }
    }
}

void MailListHeader::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        moveCurrent(-1);
        return;
    case Qt::Key_Right:
        moveCurrent(1);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current_ >= 0)
            pressSection(current_);
        return;
    default:
        QHeaderView::keyPressEvent(event);
    }
}

void MailListHeader::focusInEvent(QFocusEvent* event) {
    QHeaderView::focusInEvent(event);
    // The current column may have been hidden since the last visit; the next shown one to its
    // right takes over.
    if (current_ < 0 || isSectionHidden(current_))
        moveCurrent(1);
    viewport()->update();
}

void MailListHeader::focusOutEvent(QFocusEvent* event) {
    QHeaderView::focusOutEvent(event);
    viewport()->update();
}

void MailListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const int column = logicalIndex;
    const bool sign = model_ && model_->isSignColumn(column);
    if (!sign) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
    } else {
        // The section's frame and background as the style draws them, without text.
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        option.text.clear();
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, painter, this);

        const QColor ink = palette().color(QPalette::ButtonText);
        painter->save();
        // A section narrower than its sign must not paint into its neighbour.
        painter->setClipRect(rect);
        const MailListColumn::Sign kind = model_->column(column).sign;
        if (kind == MailListColumn::Sign::tick) {
            QStyleOptionViewItem check;
            check.initFrom(this);
            check.state = QStyle::State_Enabled | QStyle::State_On;
            // At most 13 pixels, with room above and below: a height of 20 gives 13, a height of
            // 15 gives 11.
            const int side = qMin(rect.height() - 4, 13);
            check.rect = QRect(rect.left() + (rect.width() - side) / 2,
                               rect.top() + (rect.height() - side) / 2, side, side);
            style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, this);
        } else {
            // Whole pixels, so the sign stays sharp.
            const int top = rect.top() + (rect.height() - 12) / 2;
            const QRectF box(rect.left() + 2, top, 8, 12);
            if (kind == MailListColumn::Sign::urgent)
                paintUrgentSign(painter, box, ink);
            else
                paintAttachSign(painter, box, ink);
        }
        painter->restore();
    }
    if (hasFocus() && logicalIndex == current_) {
        painter->save();
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect.adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
        painter->restore();
    }
}
