/*
 * Paints the two sign columns of the header by hand, laying the sign over a section the style has
 * drawn without text, and leaves the other columns to Qt.
 */
#include "ui/MailListHeader.h"

#include "ui/MailListModel.h"
#include "ui/MailSigns.h"

#include <QPainter>

MailListHeader::MailListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void MailListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const int column = logicalIndex;
    if (!MailListModel::isSignColumn(column)) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The section's frame and background as the style draws them, without text.
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.text.clear();
    option.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_Header, &option, painter, this);

    const QColor ink = palette().color(QPalette::ButtonText);
    // Whole pixels, so the sign stays sharp.
    const int top = rect.top() + (rect.height() - 12) / 2;
    // The sign's box is 8 by 12, two pixels in from the left; in a section 20 high it starts (20 -
    // 12) / 2 = 4 down.
    const QRectF box(rect.left() + 2, top, 8, 12);
    painter->save();
    // Keeps the sign out of the neighbouring section when the column is narrow.
    painter->setClipRect(rect);
    if (column == MailListModel::PriorityColumn)
        paintUrgentSign(painter, box, ink);
    else
        paintAttachSign(painter, box, ink);
    painter->restore();
}
