#pragma once
// How one connect spreads over the addresses a name resolved to (RFC 8305):
// the families take turns, a new attempt starts every 250 ms or at once after
// a failure, and the first connection that completes wins. Plain state, no
// sockets: TIPSocket does the I/O and asks this what to do next.
#include <QHostAddress>
#include <QList>

#include <optional>
#include <string>
#include <vector>

// The resolver's order with the families alternating, beginning with the
// family of the first address (RFC 8305 section 4); repeats are dropped.
QList<QHostAddress> interleaveByFamily(const QList<QHostAddress>& addresses);

// What a failed connect adds to its reason when it tried several addresses:
// " Addresses tried: 192.0.2.7, 2001:db8::7."
std::string triedAddressesText(const QList<QHostAddress>& addresses);

// The attempts of one connect, numbered in the order they may start.
class ConnectRace {
public:
    // Between the start of one attempt and the next (RFC 8305 section 5).
    static constexpr int attemptDelayMs = 250;

    explicit ConnectRace(int count);

    // Each returns the attempt to start now, if any.
    std::optional<int> begin();
    std::optional<int> delayPassed();
    // A refused or failed attempt lets the next one start at once. Outcomes of
    // attempts that are not running any more are ignored.
    std::optional<int> failed(int attempt);
    // The winner; returns the attempts still running, which are to be dropped.
    std::vector<int> connected(int attempt);

    bool running(int attempt) const;
    // Whether an attempt is left to start (the delay timer only matters then).
    bool hasWaiting() const;
    // Every attempt has started and failed.
    bool allFailed() const;
    // -1 while no attempt has connected.
    int winner() const { return m_winner; }
    // How many attempts have started, in order.
    int started() const { return next; }

private:
    enum class State { waiting, running, failed, dropped, connected };
    std::optional<int> startNext();

    std::vector<State> states;
    int next = 0;
    int m_winner = -1;
};
