#pragma once
// The background: the scheduler on a timer, each check through a session of its own
// (header cache and rules as the wizard's), a desktop notification when new mail waits
// and when a check needs the user. No window of its own, no box: a question becomes a
// notification that opens the wizard on the account. Nothing is deleted.
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

#include "settings/Options.h"
#include "watch/CheckScheduler.h"
#include "watch/NewMails.h"

class DesktopNotifier;
class IdleConnections;
class TimerClock;

class BackgroundWatch : public QObject {
    Q_OBJECT
public:
    // What the tray shows.
    enum class State { idle, checking, newMail, problem };
    struct AccountStatus {
        // New mails since the user last reviewed the account, and those marked.
        int waiting = 0;
        int marked = 0;
        // The last failure's text; empty when the last check worked.
        QString problem;
    };

    // clock: a clock of the test's (nullptr: the timer clock).
    explicit BackgroundWatch(const QString& cacheDir, QObject* parent = nullptr,
                             WatchClock* clock = nullptr);
    ~BackgroundWatch() override;

    // Reads the accounts from the settings again (also after the wizard saved them).
    void reloadSettings();
    // Starts watching: the settings, the network state, the machine's sleep.
    void start();

    CheckScheduler& scheduler() { return *scheduler_; }
    // The IMAP accounts' connections in IDLE (opened after a check that worked).
    IdleConnections& idleConnections() { return *idle_; }
    // The settings as last read.
    const TOptions& options() const { return options_; }
    DesktopNotifier& notifier() { return *notifier_; }
    State state() const;
    // "2 accounts, 12 new mails, last check 10:42".
    QString summary() const;
    const QHash<QString, AccountStatus>& accounts() const { return status_; }
    // While the wizard is open it does the checking: no background check starts then (two
    // logins to one mailbox would lock each other out), and the IDLE connections are closed
    // (its user sees one session at a time). Closing it reads the settings again and opens
    // them again.
    void setWizardOpen(bool open);
    // The user looked at the account's mails (or chose Later): nothing waits now.
    void reviewed(const QString& account);
    // Checks run so far.
    int checks() const { return checks_; }

signals:
    void stateChanged();
    // The notification's Review.
    void reviewRequested(const QString& account);
    // A check needs an answer only the wizard can ask for.
    void answerRequested(const QString& account);

private slots:
    void onPrepareForSleep(bool sleeping);

private:
    CheckOutcome runCheck(const std::string& name);
    void tell(const std::string& account, CheckFailure failure, const std::string& message);
    void notifyNew(const TAccount& account, const NewMailCount& count);
    void onAction(const QString& key, const QString& action);

    QString cacheDir_;
    std::unique_ptr<TimerClock> ownClock_;
    std::unique_ptr<CheckScheduler> scheduler_;
    std::unique_ptr<IdleConnections> idle_;
    DesktopNotifier* notifier_ = nullptr;
    TOptions options_;
    NewMails newMails_;
    QHash<QString, AccountStatus> status_;
    // Notification keys that open the wizard for an answer rather than the mail list.
    QHash<QString, bool> asks_;
    QDateTime lastCheck_;
    bool wizardOpen_ = false;
    // The background check running now, and whether the wizard stopped it.
    MailboxSession* running_ = nullptr;
    bool stoppedForWizard_ = false;
    int checks_ = 0;
};

// The text of a notification for new mail: "alice@example.com: 12 new mails, 9 marked
// by your rules".
QString newMailText(const QString& who, int fresh, int marked);
