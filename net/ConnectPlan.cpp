/*
 * Decides in which order the addresses of a host are tried and which attempt comes next. The
 * interleaved list gives the order, and a ConnectRace tracks each attempt by its index. The caller
 * reports delays, failures and successes, and starts or drops what the answers name.
 */
#include "net/ConnectPlan.h"
#include "net/NetText.h"

QList<QHostAddress> interleaveByFamily(const QList<QHostAddress>& addresses) {
    QList<QHostAddress> first;
    QList<QHostAddress> other;
    for (const QHostAddress& a : addresses) {
        // Both lists are searched, so a repeat is dropped wherever its first copy went.
        if (first.contains(a) || other.contains(a))
            continue;
        if (first.isEmpty() || a.protocol() == first.front().protocol())
            first.append(a);
        else
            other.append(a);
    }
    QList<QHostAddress> out;
    // When one family runs out, the rest of the other follows: A1 A2 A3 B1 becomes A1 B1 A2 A3.
    for (qsizetype i = 0; i < first.size() || i < other.size(); ++i) {
        if (i < first.size())
            out.append(first[i]);
        if (i < other.size())
            out.append(other[i]);
    }
    return out;
}

std::string triedAddressesText(const QList<QHostAddress>& addresses) {
    std::string text = NetText::tr(" Addresses tried: ").toStdString();
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        if (i)
            text += ", ";
        text += addresses[i].toString().toStdString();
    }
    return text + ".";
}

// A negative count is treated as none.
ConnectRace::ConnectRace(int count) : states(std::size_t(count > 0 ? count : 0), State::waiting) {}

std::optional<int> ConnectRace::startNext() {
    // After a win nothing more starts, even if attempts are still waiting.
    if (m_winner >= 0 || !hasWaiting())
        return std::nullopt;
    states[std::size_t(next)] = State::running;
    return next++;
}

std::optional<int> ConnectRace::begin() {
    // A second call starts nothing.
    return next == 0 ? startNext() : std::nullopt;
}

std::optional<int> ConnectRace::delayPassed() {
    return startNext();
}

std::optional<int> ConnectRace::failed(int attempt) {
    if (!running(attempt))
        return std::nullopt;
    states[std::size_t(attempt)] = State::failed;
    return startNext();
}

std::vector<int> ConnectRace::connected(int attempt) {
    std::vector<int> dropped;
    if (!running(attempt))
        return dropped;
    m_winner = attempt;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (int(i) == attempt) {
            states[i] = State::connected;
        } else if (states[i] == State::running) {
            // With attempts 1 and 2 running, connected(2) returns 1. Waiting attempts keep their
            // state.
            states[i] = State::dropped;
            dropped.push_back(int(i));
        }
    }
    return dropped;
}

bool ConnectRace::running(int attempt) const {
    return attempt >= 0 && std::size_t(attempt) < states.size() &&
           states[std::size_t(attempt)] == State::running;
}

bool ConnectRace::hasWaiting() const {
    return std::size_t(next) < states.size();
}

bool ConnectRace::allFailed() const {
    if (m_winner >= 0 || hasWaiting())
        return false;
    // A race with no attempts counts as failed, since nothing contradicts it.
    for (State s : states)
        if (s != State::failed)
            return false;
    return true;
}
