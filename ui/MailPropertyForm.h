#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TMail;

// "Mail Properties": one mail's header fields, body and raw text, with saving
// of the raw text. Every close destroys the window.
class TmailPropertyForm : public QDialog {
    Q_OBJECT
public:
    // The memos show at most this much of a text, and say so when they cut.
    static constexpr std::size_t shownTextLimit = 61440;

    explicit TmailPropertyForm(QWidget* parent = nullptr);

    // Fills every field from the mail; the record is not owned and must live
    // while the window is open.
    void setMail(TMail& mail);
    // Gives the recipient fields a vertical scroll bar when their text wraps.
    void adjustScrollBars();

    // The text a memo shows for a body or raw text: cut at the limit (with a
    // closing line telling so), control characters made harmless.
    static QString memoText(const std::string& text, bool isSource);
    static QString saveFilter();

public slots:
    void closeButtonClick();
    void saveAsButtonClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    QPlainTextEdit* makeLineMemo(const char* name);
    QPlainTextEdit* makeTextMemo(const char* name);
    // Writes the mail's whole raw text; false (after telling the user) on failure.
    bool saveSource(const std::string& path);

    TMail* mail_ = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLabel* fromLabel = nullptr;
    QLabel* DateLabel = nullptr;
    QPlainTextEdit* ToMemo = nullptr;
    QPlainTextEdit* ccMemo = nullptr;
    QPlainTextEdit* bccMemo = nullptr;
    QLabel* subjectLabel = nullptr;
    QLabel* sizeLabel = nullptr;
    QLabel* urgentLabel = nullptr;
    QLabel* AttachImage = nullptr;
    QPlainTextEdit* bodyMemo = nullptr;
    QPlainTextEdit* sourceMemo = nullptr;
    QPushButton* saveAsButton = nullptr;
    QPushButton* closeButton = nullptr;
};
