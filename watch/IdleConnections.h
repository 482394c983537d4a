#pragma once
// The background's IMAP connections in IDLE, one per watched IMAP account whose server
// offers it: new mail there starts that account's check at once (through the scheduler,
// as the interval would), so the interval is only what remains where IDLE is missing or
// lost. A lost connection is tried again after a wait that doubles up to maxRetryMs (one
// that lasted a renewal starts the wait afresh); an account held (the wizard checks it
// itself) or gone has none.
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "session/MailboxIdle.h"

struct IdleAccount {
    std::string name;
    MailboxAccount account;
    int timeoutSeconds = 0;
};

class IdleConnections : public QObject {
    Q_OBJECT
public:
    using NewMail = std::function<void(const std::string& account)>;

    explicit IdleConnections(NewMail onNewMail, QObject* parent = nullptr);
    ~IdleConnections() override;

    // A check of the account worked with these settings: its connection is opened unless
    // it is held or open with the same settings (a wait to try again is cut short).
    void want(const IdleAccount& account);
    // Closes and forgets the accounts not named (gone, no longer IMAP or watched).
    void keep(const std::vector<std::string>& accounts);
    // Closes and forgets the account (its password was refused: no more attempts).
    void forget(const std::string& account);
    // Closes the account's connection until release (another session needs the mailbox).
    void hold(const std::string& account);
    void release(const std::string& account);
    // Closes every connection (quit, no network).
    void closeAll();

    // The account's connection is in IDLE now.
    bool idling(const std::string& account) const;
    // The server said it has no IDLE: the interval alone checks the account.
    bool notOffered(const std::string& account) const;
    // The wait before the lost connection is tried again, ms; -1 when none is pending.
    int retryWait(const std::string& account) const;

    // Off: no connection is opened (the interval alone checks).
    bool enabled = true;
    // Timings (tests shorten them).
    int renewMs = MailboxIdle::defaultRenewMs;
    int firstRetryMs = 60 * 1000;
    int maxRetryMs = 30 * 60 * 1000;

signals:
    void changed();

private:
    struct Entry {
        IdleAccount settings;
        std::unique_ptr<MailboxIdle> idle;
        std::unique_ptr<QTimer> retry;
        bool held = false;
        bool idling = false;
        bool notOffered = false;
        // Connections in a row that failed or did not last a renewal (back-off).
        int failures = 0;
        // Since the IDLE is in place.
        QElapsedTimer up;
        int retryWait = 0;
    };

    void open(Entry& entry);
    void close(Entry& entry);
    void onEnded(const std::string& account, MailboxIdle::End end);

    NewMail onNewMail_;
    std::vector<std::unique_ptr<Entry>> entries_;
    Entry* find(const std::string& account) const;
};
