#pragma once

#include <QListView>

class QHeaderView;
class MailListModel;

// The list of mail rows. The marks are the model's (MailListModel): a click,
// Space or Delete changes them there; the view's own selection stays empty,
// its current row is the keyboard's place. In the multiple mode a click
// inverts the row's mark; in the extended mode a click marks that row alone,
// Shift a range from the anchor and Ctrl inverts one row. A click on the tick
// inverts the mark in either mode. A right-button press, the Menu key and
// Shift+F10 do not touch the marks: they are handed to the window, which opens
// the menu.
class MailListView : public QListView {
    Q_OBJECT
public:
    explicit MailListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    MailListModel* mailModel() const { return model_; }
    // The header whose sections split each row into columns.
    void setColumnHeader(QHeaderView* header) { header_ = header; }
    QHeaderView* columnHeader() const { return header_; }

    void setExtendedMarking(bool extended) { extended_ = extended; }
    bool isExtendedMarking() const { return extended_; }

    // The row at a viewport point, counting only existing rows; -1 for none.
    int rowAt(const QPoint& viewportPos) const;
    bool isRowMarked(int row) const;
    void setRowMarked(int row, bool marked);
    // The row drawn as marked while its context menu is open; -1 for none.
    void setMenuRow(int row);
    int menuRow() const { return menuRow_; }
    // Where a menu for the row opens from the keyboard, in global coordinates.
    QPoint menuPoint(int row) const;

signals:
    // A right-button press (row -1 below the last row), or the Menu key or
    // Shift+F10 on the current row.
    void rightButtonPressed(int row, const QPoint& globalPos);
    // After any button press has been dealt with.
    void buttonPressed();
    void keyReleased();
    // A left double click on a row; markAfterFirstClick is that row's mark as
    // the first click of the pair left it.
    void rowDoubleClicked(int row, bool markAfterFirstClick);
    // Enter or Return on the current row.
    void rowActivated(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void markByClick(int row, Qt::KeyboardModifiers modifiers, bool onTick);
    void openMenuAtCurrent();

    MailListModel* model_ = nullptr;
    QHeaderView* header_ = nullptr;
    bool extended_ = false;
    int anchor_ = 0;
    int menuRow_ = -1;
    int pressRow_ = -1;
    bool markBeforePress_ = false;
    bool releasedSincePress_ = true;
    int doubleClickRow_ = -1;
    bool markAfterFirstClick_ = false;
};
