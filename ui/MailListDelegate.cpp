/*
 * Paints a whole mail row in one call, taking each column's place and width from the header and
 * its content from the model. The background comes first, then the cells as tick box, sign or
 * text, and the focus frame last so that nothing covers it. Since the row is as wide as the
 * header, columnsChanged() has to be called when the columns' widths change, or the view keeps its
 * old size.
 */
#include "ui/MailListDelegate.h"

#include "ui/MailListModel.h"
#include "ui/MailListView.h"
#include "ui/MailSigns.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

MailListDelegate::MailListDelegate(QHeaderView* header, QObject* parent)
    : QStyledItemDelegate(parent), header_(header) {}

int MailListDelegate::rowHeight(const QFontMetrics& metrics) {
    // Leaves two pixels above and below the text, but never less than 16 in all: a font height of
    // 10 gives 16, one of 15 gives 19.
    return qMax(16, metrics.height() + 4);
}

void MailListDelegate::columnsChanged() {
    // The invalid index stands for no single row; the signal makes the view lay out its items
    // again.
    emit sizeHintChanged(QModelIndex());
}

QSize MailListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(header_->length(), rowHeight(option.fontMetrics));
}

void MailListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // The column descriptions and mails come from MailListModel itself, so an index of another
    // model, a proxy included, paints nothing.
    const auto* model = qobject_cast<const MailListModel*>(index.model());
    if (!model)
        return;
    const int row = index.row();
    const auto* view = qobject_cast<const MailListView*>(option.widget);
    // A marked row is drawn highlighted, as is the row whose menu is open.
    const bool marked = model->isMarked(row) || (view && view->menuRow() == row);
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QColor background =
        option.palette.color(group, marked ? QPalette::Highlight : QPalette::Base);
    const QColor ink =
        option.palette.color(group, marked ? QPalette::HighlightedText : QPalette::Text);

    painter->save();
    painter->fillRect(option.rect, background);
    painter->setPen(ink);
    painter->setFont(option.font);

    const QRect& r = option.rect;
    // Centres the 12 pixel high sign: in a row 20 high it starts 4 below the top.
    const int signTop = r.top() + (r.height() - 12) / 2;
    const int columns = model->columnCount();
    // Columns can be moved, so the rightmost one is found by its position on screen and not by its
    // index.
    int lastShown = -1, lastLeft = -1;
    for (int column = 0; column < columns; ++column)
        if (!header_->isSectionHidden(column) && header_->sectionPosition(column) > lastLeft)
            lastShown = column, lastLeft = header_->sectionPosition(column);
    for (int column = 0; column < columns; ++column) {
        const int left = r.left() + header_->sectionPosition(column);
        const int width = header_->sectionSize(column);
        // A column without width has no room even for a clipped cell, and a hidden one must leave
        // no trace.
        if (width <= 0 || header_->isSectionHidden(column))
            continue;
        const MailListColumn& col = model->column(column);
        const QModelIndex cell = model->index(row, column);
        const QRect cellRect(left, r.top(), width, r.height());
        using Sign = MailListColumn::Sign;
        if (col.sign == Sign::tick) {
            QStyleOptionViewItem check(option);
            // Only the enabled and on or off flags are passed on, so the row's focus or selection
            // doesn't alter the box. The mark is read from the model again because the local
            // "marked" is also true for a row whose menu is open, which must not look ticked.
            check.state = (option.state & QStyle::State_Enabled) |
                          (model->isMarked(row) ? QStyle::State_On : QStyle::State_Off);
            const int side = qMin(r.height() - 2, 13);
            check.rect =
                QRect(left + (width - side) / 2, r.top() + (r.height() - side) / 2, side, side);
            const QWidget* widget = option.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            painter->save();
            // Keeps the box inside its column when that is narrower than the box.
            painter->setClipRect(cellRect);
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
            painter->restore();
            continue;
        }
        if (col.sign != Sign::none) {
            const TMail* mail = model->mailAt(row);
            if (!mail || !col.applies || !col.applies(*mail))
                continue;
            painter->save();
            painter->setClipRect(cellRect);
            // Two pixels in and 8 wide, the sign fits the 14 pixels the sign columns start with.
            const QRectF box(left + 2, signTop, 8, 12);
            if (col.sign == Sign::urgent)
                paintUrgentSign(painter, box, ink);
            else
                paintAttachSign(painter, box, ink);
            painter->restore();
            continue;
        }
        const QString text = cell.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        // Texts end with an ellipsis at their column's edge rather than
        // running under the next column, where they would mix with its text.
        const bool last = column == lastShown;
        // The last shown column may use the free space to the row's right edge. If it starts at
        // 600, is 180 wide and the row ends at 999, its room is 399 - 4 = 395; any other column of
        // that width gets 176.
        const int room = last ? qMax(width, r.right() - left) - 4 : width - 4;
        // In a column narrower than 4 pixels the room would be negative.
        const QRect textRect(left + 2, r.top(), qMax(0, room), r.height());
        const QString shown = option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, col.alignment | Qt::TextSingleLine, shown);
    }

    // The current row: a frame that shows on a marked row as on an unmarked one.
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(ink, 1, Qt::SolidLine));
        painter->setBrush(Qt::NoBrush);
        // A one pixel outline covers one pixel more than the rectangle's width and height, so
        // without the -1 it would spill into the next row.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        QPen dotted(marked ? background : option.palette.color(group, QPalette::Highlight), 1,
                    Qt::DotLine);
        painter->setPen(dotted);
        painter->drawRect(r.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}
