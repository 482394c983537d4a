#include "session/MailboxIdle.h"

#include <QScopeGuard>
#include <QThread>

#include <cstdint>

#include "net/ImapSocket.h"
#include "session/ImapMailbox.h"

struct MailboxIdle::Shared {
    std::mutex mutex;
    // The connection's socket while its thread runs (it lives there).
    TImapSocket* socket = nullptr;
    bool stopping = false;

    bool stopRequested() {
        const std::lock_guard lock(mutex);
        return stopping;
    }
};

MailboxIdle::MailboxIdle(MailboxAccount account, int timeoutSeconds, QObject* parent)
    : QObject(parent), account_(std::move(account)),
      timeoutMs_(timeoutSeconds > 0 ? timeoutSeconds * 1000 : 60 * 1000) {}

MailboxIdle::~MailboxIdle() {
    stop();
}

bool MailboxIdle::running() const {
    return thread_ != nullptr && !thread_->isFinished();
}

void MailboxIdle::start() {
    if (thread_ != nullptr)
        stop();
    auto shared = std::make_shared<Shared>();
    shared_ = shared;
    thread_ = QThread::create([this, shared] { run(shared); });
    thread_->start();
}

void MailboxIdle::stop() {
    if (thread_ == nullptr)
        return;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        // Queued: the socket's waits run its thread's event loop, which takes the call
        // and ends the wait that runs (look-up, connect, handshake, IDLE) at once.
        if (TImapSocket* socket = shared_->socket)
            QMetaObject::invokeMethod(
                socket, [socket] { socket->Abort(); }, Qt::QueuedConnection);
    }
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    shared_.reset();
}

void MailboxIdle::post(const std::shared_ptr<Shared>& shared, std::function<void()> call) {
    QMetaObject::invokeMethod(
        this,
        [shared, call = std::move(call)] {
            if (!shared->stopRequested())
                call();
        },
        Qt::QueuedConnection);
}

// On the connection's thread.
void MailboxIdle::run(const std::shared_ptr<Shared>& shared) {
    TImapSocket imap;
    // Nobody is asked here: a certificate or plain-text question is the check's to raise.
    takeAccount(imap, account_);
    imap.readTimeoutMs = timeoutMs_;
    // The first IDLE taken: the server will now tell of changes.
    bool awaitingIdle = false;
    imap.onIdling = [&] {
        if (awaitingIdle) {
            awaitingIdle = false;
            post(shared, [this] { emit idling(); });
        }
    };
    {
        const std::lock_guard lock(shared->mutex);
        if (shared->stopping)
            return;
        shared->socket = &imap;
    }
    const auto detach = qScopeGuard([&] {
        const std::lock_guard lock(shared->mutex);
        shared->socket = nullptr;
    });

    End end = End::lost;
    std::string reason;
    try {
        imap.Login();
        if (!imap.offers("IDLE")) {
            end = End::notOffered;
            imap.Logout();
        } else {
            imap.Select(account_.imapFolder, true);
            std::int64_t seen = imap.mailCount();
            bool first = true;
            while (!shared->stopRequested()) {
                awaitingIdle = first;
                first = false;
                // Returns on a change, or after renewMs with DONE: then IDLE again.
                imap.Idle(renewMs);
                if (imap.mailCount() > seen)
                    post(shared, [this] { emit newMail(); });
                seen = imap.mailCount();
            }
            end = End::stopped;
            imap.DropSession();
        }
    } catch (const EWinSockAbort&) {
        end = End::stopped;
        imap.DropSession();
    } catch (const Exception& e) {
        reason = e.message();
        imap.DropSession();
    } catch (const std::exception& e) {
        reason = e.what();
        imap.DropSession();
    }
    if (end != End::stopped)
        post(shared, [this, end, text = QString::fromStdString(reason)] { emit ended(end, text); });
}
