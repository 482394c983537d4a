#pragma once

#include "mail/Mail.h"
#include "ui/MailListColumns.h"

#include <QDialog>

#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class MailFetcher;
class MailListDelegate;
class MailListHeader;
class MailListModel;
class MailListView;

// "Select Mails": the mailbox's mails as a sortable, filterable list in which
// the marked rows are the mails to delete. The marks are the mails' own
// markedForDeletion, changed in place by the list (MailListModel) with undo
// and redo; nothing copies them.
class TmailListForm : public QDialog {
    Q_OBJECT
public:
    explicit TmailListForm(QWidget* parent = nullptr,
                           MailListColumns columns = standardMailListColumns());
    ~TmailListForm() override;

    // Shows these mails (not owned), sorted as the list was last sorted.
    void setMailList(TMails& mails);
    // Puts the list in the rows' order (as the user sorted them) and returns
    // the same list; the marks are in the mails already.
    TMails& getMailList();
    // Marked mails, those the filter hides included: Next deletes them all.
    int selectedCount() const;
    // Marked mails the filter hides.
    int hiddenSelectedCount() const;
    void updateDescription();
    // The rules changed the mails' marks and reasons while the window is open:
    // shows them.
    void marksChanged();

    // The window's bounds, column widths and selection mode in the "MailList" key.
    // Loading stops quietly at the first value that is missing or not an integer.
    void loadLayout();
    // While hidden: the styles and the layout made ready, so that showing the
    // window later leaves only its rows to lay out and paint.
    void prepareToShow();
    // Throws ERegistryException when the values cannot be written.
    void saveLayout();

    // Where the two fetch commands get more of a mail; without one they only
    // show what the record holds.
    void setMailFetcher(MailFetcher* fetcher) { fetcher_ = fetcher; }

    // A modal viewer of the mail, captioned with the given (untrusted) text.
    void showMailProperties(TMail& mail, const std::string& caption);

    // The row of the last right-button press, -1 when it hit no row.
    int popupRow = -1;
    // Total size of the mailbox in bytes as the server reported it.
    std::int32_t mailboxSize = 0;
    // Direction of each column's next sort.
    std::vector<bool> sortAscending;

    bool isExtendedSelect() const;
    // The marks of the shown rows as one flag per row, and back (one undo step).
    std::vector<char> marks() const;
    void setMarks(const std::vector<char>& marks);
    // Narrows the rows as typing into the filter box does.
    void setFilterText(const QString& text);

public slots:
    void HeaderControl1SectionClick(int section);
    void NextButtonClick();
    void CancelButtonClick();
    void helpbuttonClick();
    void Previewfirst10linesClick();
    void Previewfirst100linesClick();
    void Previewentiremessage1Click();
    void SelectAll1Click();
    void ClearSelection1Click();
    void Invert1Click();
    void ExtendedSelect1Click();
    void AlwaysKeepSender1Click();
    void AlwaysMarkSender1Click();

signals:
    // "Always keep / mark mails from this sender" for the mail of popupRow:
    // its first sender address, lower case.
    void senderRuleRequested(const std::string& address, bool keep);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void HeaderControl1SectionResize(int section, int oldSize, int newSize);
    void ListBox1RightButtonDown(int row, const QPoint& globalPos);
    void ListBox1MouseDown();
    void ListBox1KeyUp();
    void ListBox1DblClick(int row, bool markAfterFirstClick);
    void ListBox1Enter(int row);

private:
    void FormCreate();
    void FormResize();
    void applySort(int column, Qt::SortOrder order);
    void widenToShowEveryColumn(int screenWidth);
    // Subject takes the width the other columns leave.
    void fitSubjectColumn();
    void buildSortMenu();
    void showCurrentRow();
    QAction* addCommand(const char* name, const QString& text, void (TmailListForm::*slot)());
    void setSelectionMode(bool extended);
    void fetchThenShow(bool wholeMail);
    void applyOuterWidth(int width);
    void applyOuterHeight(int height);
    void correctPendingOuterSize();

    TMails* mails_ = nullptr;
    MailFetcher* fetcher_ = nullptr;
    MailListModel* model_ = nullptr;
    MailListHeader* HeaderControl1 = nullptr;
    MailListView* ListBox1 = nullptr;
    MailListDelegate* delegate_ = nullptr;
    QFrame* listFrame_ = nullptr;
    QLabel* descLabel = nullptr;
    QPushButton* helpbutton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Previewfirst10lines = nullptr;
    QAction* Previewfirst100lines = nullptr;
    QAction* Previewentiremessage1 = nullptr;
    QAction* SelectAll1 = nullptr;
    QAction* ClearSelection1 = nullptr;
    QAction* Invert1 = nullptr;
    QAction* ExtendedSelect1 = nullptr;
    QAction* AlwaysKeepSender1 = nullptr;
    QAction* AlwaysMarkSender1 = nullptr;
    QAction* ShowReasonColumn1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QMenu* SortBy1 = nullptr;
    QLineEdit* filterEdit = nullptr;
    QLabel* filterCount = nullptr;
    int reasonWidth_ = 0; // the reason column's width while it is hidden
    int sortColumn_ = -1; // the list's sort, kept for the next list
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool fitting_ = false;

    bool shownBefore_ = false;
    bool layoutLoaded_ = false;
    bool applyingLayout_ = false;
    // While the context menu is open its command waits until the row's mark
    // has been given back.
    bool menuOpen_ = false;
    void (TmailListForm::*chosenCommand_)() = nullptr;
    // Outer size asked for before the frame's size was known.
    QSize pendingOuterSize_{-1, -1};
};
