#pragma once

#include <QHeaderView>

class MailListModel;

// The column header of the mail list: the sign columns show their sign
// instead of the caption. It takes the keyboard focus: Left and Right move
// between the columns, Space or Enter sorts by the current one as a click does.
class MailListHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit MailListHeader(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The column's name in words, as screen readers and the sort menu say it.
    QString spokenName(int column) const;
    // The column the keyboard is on (logical index).
    int currentSection() const { return current_; }
    // Sorts by the column, as a click on it does.
    void pressSection(int column);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void moveCurrent(int step);

    MailListModel* model_ = nullptr;
    int current_ = -1;
};
