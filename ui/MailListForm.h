#pragma once

#include "mail/Mail.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class MailFetcher;
class MailListDelegate;
class MailListHeader;
class MailListModel;
class MailListView;

// "Select Mails": the mailbox's mails as a sortable list in which the marked
// rows are the mails to delete. While the window is open the marks are the
// list's selection and nothing else: setMailList (and marksChanged) take them
// from each mail's markedForDeletion, getMailList writes them back.
class TmailListForm : public QDialog {
    Q_OBJECT
public:
    explicit TmailListForm(QWidget* parent = nullptr);
    ~TmailListForm() override;

    // Shows these mails (not owned), marked as their markedForDeletion says.
    void setMailList(TMails& mails);
    // Puts the list in the rows' order (as the user sorted them), copies the
    // marks into the mails and returns the same list.
    TMails& getMailList();
    int selectedCount() const;
    void updateDescription();
    // The rules changed the mails' marks and reasons while the window is open:
    // shows them (marks from markedForDeletion, as setMailList does).
    void marksChanged();

    // The window's bounds, column widths and selection mode in the "MailList" key.
    // Loading stops quietly at the first value that is missing or not an integer.
    void loadLayout();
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
    std::array<bool, 7> sortAscending{};

    bool isExtendedSelect() const;
    // The marks as one flag per row, and back.
    std::vector<char> marks() const;
    void setMarks(const std::vector<char>& marks);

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
    // Rows from the mail list, marked as the mails' flags say.
    void showRows();
    void marksFromFlags();
    void widenToShowEveryColumn(int screenWidth);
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
    int reasonWidth_ = 100; // the reason column's width while it is hidden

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
