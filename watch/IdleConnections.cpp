/*
 * Holds one entry per account name, with its IDLE connection, retry timer and state. want()
 * creates or updates the entry and opens the connection through open(), whose handlers pass new
 * mail to the callback and a lost connection to onEnded(), which schedules the next try. hold()
 * and release() suspend an account for a while, whereas keep() and forget() remove entries.
 * Handlers and timers carry the account's name and look the entry up again, since it may have been
 * removed by then.
 */
#include "watch/IdleConnections.h"

#include <algorithm>

namespace {

// Decides whether an open connection can stay when settings arrive again. A field that affects the
// connection has to be compared here, or a change to it would leave the old connection in use.
bool sameAccount(const IdleAccount& a, const IdleAccount& b) {
    const MailboxAccount& x = a.account;
    const MailboxAccount& y = b.account;
    return a.timeoutSeconds == b.timeoutSeconds && x.server == y.server && x.port == y.port &&
           x.user == y.user && x.password == y.password && x.security == y.security &&
           x.trustedFingerprint == y.trustedFingerprint && x.signIn == y.signIn &&
           x.tokenCommand == y.tokenCommand && x.plainTextConsent == y.plainTextConsent &&
           x.imapFolder == y.imapFolder;
}

} // namespace

IdleConnections::IdleConnections(NewMail onNewMail, QObject* parent)
    : QObject(parent), onNewMail_(std::move(onNewMail)) {}

IdleConnections::~IdleConnections() {
    closeAll();
}

// Names are unique because want() adds an entry just when this finds none. The entries live on the
// heap, so a returned pointer survives growth of the vector but not removal by keep().
IdleConnections::Entry* IdleConnections::find(const std::string& account) const {
    for (const auto& entry : entries_)
        if (entry->settings.name == account)
            return entry.get();
    return nullptr;
}

void IdleConnections::want(const IdleAccount& account) {
    if (!enabled)
        return;
    Entry* entry = find(account.name);
    if (entry == nullptr) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->settings = account;
    } else if (!sameAccount(entry->settings, account)) {
        // The old connection was built from the old settings, so it is dropped and open() builds
        // another. What was learned about the old settings, notOffered and failures, goes with it;
        // held stays.
        close(*entry);
        entry->idle.reset();
        entry->settings = account;
        entry->notOffered = false;
        entry->failures = 0;
    }
    if (entry->held || entry->notOffered || (entry->idle && entry->idle->running()))
        return;
    // Also reached while a retry is pending: the connection is then tried at once instead of after
    // the wait.
    open(*entry);
}

void IdleConnections::keep(const std::vector<std::string>& accounts) {
    for (auto& entry : entries_) {
        // Closed before the erase below, so that the connection is stopped and changed() is
        // emitted while the entry still exists.
        if (std::find(accounts.begin(), accounts.end(), entry->settings.name) == accounts.end())
            close(*entry);
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const auto& entry) {
                                      return std::find(accounts.begin(), accounts.end(),
                                                       entry->settings.name) == accounts.end();
                                  }),
                   entries_.end());
}

void IdleConnections::forget(const std::string& account) {
    // Expressed through keep() with the remaining names, so removal has a single path. An unknown
    // name removes nothing.
    keep([&] {
        std::vector<std::string> others;
        for (const auto& entry : entries_)
            if (entry->settings.name != account)
                others.push_back(entry->settings.name);
        return others;
    }());
}

void IdleConnections::hold(const std::string& account) {
    Entry* entry = find(account);
    if (entry == nullptr)
        return;
    // Until release() this blocks want() and the retry timer from opening the connection. An
    // account without an entry is not remembered as held.
    entry->held = true;
    close(*entry);
}

void IdleConnections::release(const std::string& account) {
    Entry* entry = find(account);
    if (entry == nullptr || !entry->held)
        return;
    entry->held = false;
    // Only a connection that was in use before is opened again: a new one waits for a
    // check that shows the settings work.
    if (entry->idle && !entry->notOffered)
        open(*entry);
}

// The entries stay and are not marked as held, so a later want() can open them again.
void IdleConnections::closeAll() {
    for (auto& entry : entries_)
        close(*entry);
}

bool IdleConnections::idling(const std::string& account) const {
    const Entry* entry = find(account);
    return entry != nullptr && entry->idling;
}

bool IdleConnections::notOffered(const std::string& account) const {
    const Entry* entry = find(account);
    return entry != nullptr && entry->notOffered;
}

int IdleConnections::retryWait(const std::string& account) const {
    const Entry* entry = find(account);
    if (entry == nullptr || !entry->retry || !entry->retry->isActive())
        return -1;
    // The full length of the pending wait in milliseconds, not the time left.
    return entry->retryWait;
}

void IdleConnections::open(Entry& entry) {
    // A retry still pending would otherwise fire later and call open() a second time.
    if (entry.retry)
        entry.retry->stop();
    // The object is reused across reopenings, so its signals are connected once; connecting on
    // each start would deliver them several times.
    if (!entry.idle) {
        entry.idle =
            std::make_unique<MailboxIdle>(entry.settings.account, entry.settings.timeoutSeconds);
        const std::string name = entry.settings.name;
        MailboxIdle* idle = entry.idle.get();
        connect(idle, &MailboxIdle::idling, this, [this, name] {
            if (Entry* e = find(name)) {
                e->idling = true;
                // Measures how long the connection lasts; onEnded() uses it to tell a lasting
                // connection from a brief one.
                e->up.start();
                emit changed();
            }
        });
        // The check runs after the signal's call has returned: it may replace this
        // connection, and it waits in event loops of its own.
        connect(idle, &MailboxIdle::newMail, this, [this, name] {
            QTimer::singleShot(0, this, [this, name] {
                if (find(name) != nullptr)
                    onNewMail_(name);
            });
        });
        connect(idle, &MailboxIdle::ended, this,
                [this, name](MailboxIdle::End end, const QString&) { onEnded(name, end); });
    }
    entry.idle->renewMs = renewMs;
    entry.idle->start();
}

void IdleConnections::close(Entry& entry) {
    if (entry.retry)
        entry.retry->stop();
    if (entry.idle)
        entry.idle->stop();
    // The flag is cleared before the signal, so a listener that asks idling() gets the new state.
    if (entry.idling) {
        entry.idling = false;
        emit changed();
    }
}

void IdleConnections::onEnded(const std::string& account, MailboxIdle::End end) {
    Entry* entry = find(account);
    if (entry == nullptr)
        return;
    entry->idling = false;
    if (end == MailboxIdle::End::notOffered) {
        // No retry is scheduled: the account stays without IDLE until want() brings different
        // settings.
        entry->notOffered = true;
        emit changed();
        return;
    }
    // Lost: the interval checks meanwhile; the connection is tried again later, never in
    // a loop. One that the server ends each time soon after it is made waits longer and
    // longer, as one that cannot be made.
    if (entry->up.isValid() && entry->up.elapsed() >= renewMs)
        entry->failures = 0;
    // Otherwise a next attempt that never reaches idling would be judged by this connection's
    // running time.
    entry->up.invalidate();
    // The waits are firstRetryMs, then 2, 4 and 8 times that, up to maxRetryMs. After a connection
    // that lasted at least renewMs the count restarts at 1, so the wait is firstRetryMs again. The
    // cap keeps the shift at 19 or less.
    entry->failures = std::min(entry->failures + 1, 20);
    const std::int64_t wait =
        std::min<std::int64_t>(std::int64_t(firstRetryMs) << (entry->failures - 1), maxRetryMs);
    // Created at the first loss and reused; single shot, so each further try needs another call of
    // onEnded().
    if (!entry->retry) {
        entry->retry = std::make_unique<QTimer>();
        entry->retry->setSingleShot(true);
        connect(entry->retry.get(), &QTimer::timeout, this, [this, account] {
            Entry* e = find(account);
            if (e != nullptr && !e->held)
                open(*e);
        });
    }
    entry->retryWait = int(wait);
    entry->retry->start(entry->retryWait);
    emit changed();
}
