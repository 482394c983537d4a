#pragma once
// One visit to a mailbox: the POP3 client, the mails it found, their header
// cache, the keep-alive while the user looks at the list, and the operations
// the wizard runs on it (scan, delete, log out, fetch one mail for the viewer).
#include <QElapsedTimer>
#include <QObject>
#include <QPixmap>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mail/Mail.h"
#include "net/IPSocket.h"
#include "rules/RuleInputs.h"
#include "ui/MailFetcher.h"

class QWidget;
class TPop3Socket;
struct ParseCuts;
class TStatusForm;

// Where and how to log in for one check.
struct MailboxAccount {
    std::string server;
    std::string port;
    std::string user;
    int security = 0;
    // The password came from the settings, not from the prompt of this run.
    bool passwordSaved = false;
    std::string trustedFingerprint;
    CertificateProc onCertificateError;
    // Sign-in (net/Pop3Auth.h): method, OAuth2 token command, plain-text question.
    int signIn = 1;
    std::string tokenCommand;
    bool plainTextConsent = false;
    std::function<bool(const std::string& server)> onPlainTextConsent;
};

class MailboxSession : public QObject, public MailFetcher {
    Q_OBJECT
public:
    // `wizard` is disabled while an operation waits.
    explicit MailboxSession(QWidget* wizard);
    ~MailboxSession() override;

    // Logs in and reads the sizes and (unless sizeOnly) the headers into `mails`,
    // taking headers whose unique id is in the cache from there. False when it
    // was cancelled or failed (the user has been told).
    bool retrieveHeaders(const MailboxAccount& account, bool sizeOnly);
    // Deletes the marked mails; over a new session, by unique id and size, when
    // the first one was lost meanwhile (missingCount: those not found again).
    bool deleteSelectedMails();
    void logoutMailbox();
    bool retrieveMail(TMail& mail) override;
    bool retrieveMailTop(TMail& mail, int lines) override;

    void setStatusWindow(TStatusForm* status) { status_ = status; }
    TStatusForm* statusWindow() const { return status_; }
    // Whether an operation waits now.
    bool busy() const { return busy_; }

    std::unique_ptr<TPop3Socket> pop3;
    TMails mails;
    // What the rules read of each mail, taken as its header arrives (the scan's
    // waits hide it), so that showing the list and a change of the rules only judge.
    RuleInputs ruleInputs;
    int deletedCount = 0;
    // Marked mails not deleted because they could not be found again after a new login.
    int missingCount = 0;
    // The last deletion was cancelled after deletedCount of deletionTotal mails.
    bool deletionCancelled = false;
    int deletionTotal = 0;
    // Seconds a silent server is waited for; 0 waits until Cancel.
    int timeoutSeconds = 60;
    int previewLines = 10;
    // Folder of the header cache; empty: no cache.
    QString cacheDir;
    // Asked before the connection when no password is known; fills pop3->password.
    std::function<bool()> askPassword;
    // Trace lines of the session's own (the cache).
    std::function<void(const std::string&)> trace;
    QPixmap connectPicture;
    QPixmap receivePicture;
    QPixmap deletePicture;
    // NOOP at this interval while the list is open; servers end idle sessions
    // after ten minutes or more (RFC 1939 3).
    int keepAliveMs = 4 * 60 * 1000;
    // A session idle this long is checked with NOOP before mails are deleted.
    int probeAfterIdleMs = 30 * 1000;

private:
    void startOperation(const QPixmap& picture, const std::string& title, const std::string& text,
                        bool disableWizard);
    void endOperation(bool enableWizard);
    void showStatus(const QPixmap& picture, const std::string& title, const std::string& text);
    void scanHeaders();
    void saveCache();
    void traceCuts(int number, const ParseCuts& cuts) const;
    bool sessionUsable();
    // The mail numbers of the marked mails in the session now open; after a
    // reconnect found by unique id (missingCount: those not found).
    std::vector<int> markedNumbers(bool reconnected);
    void keepAlive();
    // QUIT with the status window up; after an abort only a short grace, then
    // the connection is closed.
    void quit(bool afterAbort);
    void applyTimeout();
    bool fetchFailed(const std::exception& e);
    bool fetchInto(TMail& mail, bool whole, int lines);

    QWidget* wizard_;
    TStatusForm* status_ = nullptr;
    bool busy_ = false;
    QTimer keepAliveTimer_;
    QElapsedTimer idle_;
    std::string cacheIdentity_;
    // Unique ids of the scanned mails by number - 1; empty without UIDL.
    std::vector<std::string> scanIds_;
};
