#pragma once

#include <QStyledItemDelegate>

class QHeaderView;

// Paints one whole mail row across the header's sections: the two signs, then
// the size, date, sender and subject, each in its column. Rows have one height.
class MailListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    MailListDelegate(QHeaderView* header, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // At least 16 pixels, more when the font needs it so no text is cut.
    static int rowHeight(const QFontMetrics& metrics);

    // The row width follows the header; views relayout after a column change.
    void columnsChanged();

private:
    QHeaderView* header_;
};
