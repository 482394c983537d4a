#pragma once

#include <QListView>

class QHeaderView;

// The list of mail rows. Marks are its selection. A right-button press does
// not touch the selection: it is handed to the window, which opens the menu.
class MailListView : public QListView {
    Q_OBJECT
public:
    explicit MailListView(QWidget* parent = nullptr);

    // The header whose sections split each row into columns (for tool tips).
    void setColumnHeader(QHeaderView* header) { header_ = header; }

    // The row at a viewport point, counting only existing rows; -1 for none.
    int rowAt(const QPoint& viewportPos) const;
    bool isRowMarked(int row) const;
    void setRowMarked(int row, bool marked);

signals:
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
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

private:
    QHeaderView* header_ = nullptr;
    int pressRow_ = -1;
    bool markBeforePress_ = false;
    bool releasedSincePress_ = true;
    int doubleClickRow_ = -1;
    bool markAfterFirstClick_ = false;
};
