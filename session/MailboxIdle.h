#pragma once
// One IMAP connection kept in IDLE (RFC 2177) on the folder a check opens (INBOX
// unless the account names another), so that the background hears of
// new mail as it arrives: signs in as a check does, opens the folder read-only (EXAMINE:
// it changes nothing, not even \Recent), and renews the IDLE before the 29 minutes after
// which a server may end it. It tells when the folder holds more mails than it had seen,
// and when the connection has ended (lost, refused, or no IDLE on offer); whoever started
// it decides when to try again.
//
// The connection lives on a thread of its own: IDLE waits for many minutes, and the
// socket's waits are nested event loops, so on the program's thread one account's wait
// would hold up every other (and the checks). Nothing but the socket lives there; what it
// tells arrives as queued signals on the thread that made the object.
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

#include "session/SessionSettings.h"

class QThread;
class TImapSocket;

class MailboxIdle : public QObject {
    Q_OBJECT
public:
    enum class End {
        // stop() was called.
        stopped,
        // The server does not offer IDLE: the interval has to do.
        notOffered,
        // The connection failed or was lost (reason says how).
        lost,
    };

    // A server may end an IDLE after 29 minutes without a word (RFC 2177); it is renewed
    // before that.
    static constexpr int defaultRenewMs = 25 * 60 * 1000;

    // account: as a check signs in (with its password); timeoutSeconds: how long a silent
    // server is waited for outside the IDLE itself (0: a minute).
    MailboxIdle(MailboxAccount account, int timeoutSeconds, QObject* parent = nullptr);
    // Stops and waits for the connection's thread.
    ~MailboxIdle() override;
    MailboxIdle(const MailboxIdle&) = delete;
    MailboxIdle& operator=(const MailboxIdle&) = delete;

    // Connects in the background; `idling` follows once the IDLE is in place.
    void start();
    // Ends the connection (at once: every wait is cut short) and waits for its thread.
    // Nothing is signalled after it returns.
    void stop();
    bool running() const;

    int renewMs = defaultRenewMs;

signals:
    // The first IDLE after the sign-in is in place.
    void idling();
    // The folder holds more mails than when last seen (EXISTS beyond it).
    void newMail();
    void ended(MailboxIdle::End end, const QString& reason);

private:
    struct Shared;
    void run(const std::shared_ptr<Shared>& shared);
    // Queues the call on this object's thread, unless stop() came first.
    void post(const std::shared_ptr<Shared>& shared, std::function<void()> call);

    MailboxAccount account_;
    int timeoutMs_;
    std::shared_ptr<Shared> shared_;
    QThread* thread_ = nullptr;
};
