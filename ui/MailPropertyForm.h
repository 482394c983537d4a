#pragma once

#include <QDialog>
#include <QFileDevice>

#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;
class MailFetcher;
class TMail;
struct MailAttachment;
struct ReadableMail;

// "Mail Properties": one mail's header fields, its readable text and
// attachments, and its raw text, with saving of the raw text. Every close
// destroys the window; its size is remembered for the next one.
class TmailPropertyForm : public QDialog {
    Q_OBJECT
public:
    // The memos show at most this much of a text, and say so when they cut.
    static constexpr std::size_t shownTextLimit = 61440;

    explicit TmailPropertyForm(QWidget* parent = nullptr);
    ~TmailPropertyForm() override;

    // Fills every field from the mail; the record is not owned and must live
    // while the window is open.
    void setMail(TMail& mail);
    // Lets the window fetch the whole mail when a preview's attachment is
    // wanted; without one it tells the user how to.
    void setMailFetcher(MailFetcher* fetcher);

    // The text a memo shows for a body or raw text: cut at the limit (with a
    // closing line telling so), control characters made harmless.
    static QString memoText(const std::string& text, bool isSource);
    static QString saveFilter();
    // A file name made from the (untrusted) subject: decoded, with anything
    // a file system or a desktop would trip on replaced, ending in ".eml".
    static QString suggestedFileName(const std::string& subject);
    // The General tab's text for a mail: its readable text and what the
    // preview leaves out.
    static QString readableText(const TMail& mail, ReadableMail* details = nullptr);
    // An attachment's (untrusted) name as a file name: no folders, nothing a
    // desktop trips on, never empty.
    static QString safeAttachmentName(const std::string& fileName);
    // Where opened attachments are kept, a private folder per opening.
    static QString attachmentFolder();

public slots:
    void closeButtonClick();
    void saveAsButtonClick();
    void saveAttachmentClick();
    void openAttachmentClick();
    bool fetchWholeMail();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate();
    QPlainTextEdit* makeTextMemo(const char* name);
    void showAttachments(const ReadableMail& readable);
    void updateAttachmentButtons();
    // The attachment chosen in the list, fetched whole (asking first); null
    // when there is none or the user declined.
    const MailAttachment* chosenAttachment();
    bool writeFile(const QString& path, const std::string& bytes,
                   QFileDevice::Permissions permissions);
    int firstWidth() const;
    void loadSize();
    void saveSize();
    // Writes the mail's whole raw text; false (after telling the user) on failure.
    bool saveSource(const std::string& path);

    TMail* mail_ = nullptr;
    MailFetcher* fetcher_ = nullptr;
    std::unique_ptr<ReadableMail> readable_;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLabel* fromLabel = nullptr;
    QLabel* DateLabel = nullptr;
    QLabel* ToMemo = nullptr;
    QLabel* ccMemo = nullptr;
    QLabel* bccMemo = nullptr;
    QLabel* subjectLabel = nullptr;
    QLabel* sizeLabel = nullptr;
    QLabel* urgentLabel = nullptr;
    QLabel* AttachImage = nullptr;
    QPlainTextEdit* bodyMemo = nullptr;
    QLabel* attachmentsLabel = nullptr;
    QTreeWidget* attachmentList = nullptr;
    QWidget* attachmentsBox = nullptr;
    QPushButton* saveAttachmentButton = nullptr;
    QPushButton* openAttachmentButton = nullptr;
    QLabel* fetchNoteLabel = nullptr;
    QPushButton* fetchMailButton = nullptr;
    QPlainTextEdit* sourceMemo = nullptr;
    QPushButton* saveAsButton = nullptr;
    QPushButton* closeButton = nullptr;
};
