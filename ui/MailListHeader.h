#pragma once

#include <QHeaderView>

// The column header of the mail list: the two sign columns (by index) show
// their sign instead of the caption.
class MailListHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit MailListHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
