/*
 * Draws a mail row as one list item, although its data sits in several model columns. The header
 * supplies the position, width and visibility of each column, and the model supplies the texts, so
 * header and rows line up without a copy of the widths. The header must outlive the delegate, and
 * columnsChanged must be called after its sections change, because the row width is taken from
 * them.
 */
#include "ui/MailListDelegate.h"

#include "ui/MailListModel.h"
#include "ui/MailSigns.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

MailListDelegate::MailListDelegate(QHeaderView* header, QObject* parent)
    : QStyledItemDelegate(parent), header_(header) {}

int MailListDelegate::rowHeight(const QFontMetrics& metrics) {
    return qMax(16, metrics.height() + 4);
}

void MailListDelegate::columnsChanged() {
    emit sizeHintChanged(QModelIndex());
}

QSize MailListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The width is that of all sections together, so the list can scroll sideways as far as the
    // header reaches.
    return QSize(header_->length(), rowHeight(option.fontMetrics));
}

void MailListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QAbstractItemModel* model = index.model();
    const bool marked = option.state & QStyle::State_Selected;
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

    const int row = index.row();
    const QRect& r = option.rect;
    // Centres the 12 pixel sign: a 16 pixel row leaves 2 pixels above and below.
    const int signTop = r.top() + (r.height() - 12) / 2;
    // Finds the rightmost column on show, whose text may use the space left in the row.
    int lastShown = MailListModel::columnCountValue - 1;
    while (lastShown > 0 && header_->isSectionHidden(lastShown))
        --lastShown;
    for (int column = 0; column < MailListModel::columnCountValue; ++column) {
        // sectionPosition ignores the header's scroll offset. The row's rectangle has already
        // moved with the scrolling, so the offset is not counted twice.
        const int left = r.left() + header_->sectionPosition(column);
        const int width = header_->sectionSize(column);
        if (width <= 0 || header_->isSectionHidden(column))
            continue;
        const QModelIndex cell = model->index(row, column);
        if (column == MailListModel::PriorityColumn || column == MailListModel::AttachColumn) {
            // The tool tip text tells whether the sign applies.
            if (cell.data(Qt::ToolTipRole).toString().isEmpty())
                continue;
            painter->save();
            // The sign is 8 pixels wide at an inset of 2; the clip keeps it inside a column
            // narrower than that.
            painter->setClipRect(QRect(left, r.top(), width, r.height()));
            const QRectF box(left + 2, signTop, 8, 12);
            if (column == MailListModel::PriorityColumn)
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
        // Two pixels stay free on each side. A 40 pixel column gives 36 for text; a last column
        // 100 wide with 299 pixels up to the row's edge gives 295.
        const int room = last ? qMax(width, r.right() - left) - 4 : width - 4;
        const QRect textRect(left + 2, r.top(), qMax(0, room), r.height());
        const QString shown = option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies the base part of the option, such as rectangle, state and palette, into the focus
        // option.
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = background;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}
