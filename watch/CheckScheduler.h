#pragma once
// When each account is checked in the background: on its interval, one account at a
// time, backing off after failures, honouring the server's LOGIN-DELAY, paused on
// request, quiet while the network is down, soon after the machine wakes. Plain logic:
// it asks its clock for one wake-up (a single timer, nothing polls) and runs the checks
// through the runner it is given, so a test drives it with a clock of its own.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Milliseconds on a clock that does not jump, and the one wake-up the scheduler wants.
class WatchClock {
public:
    virtual ~WatchClock() = default;
    virtual std::int64_t nowMs() const = 0;
    // CheckScheduler::wake is to be called at atMs (replacing any earlier request);
    // -1: no wake-up.
    virtual void wakeAt(std::int64_t atMs) = 0;
};

struct WatchedAccount {
    std::string name;
    // Switched on for the background, with something to log in with (a saved password
    // or a token command); otherwise the account is not checked.
    bool enabled = false;
    int intervalMinutes = 15;
    // Changes when the user gives a new password: an account whose password the server
    // refused waits for that.
    std::string passwordStamp;
};

// How a background check ended.
enum class CheckFailure {
    none,
    // The server's name could not be looked up: most likely no network, not worth telling.
    lookup,
    // The server could not be reached, broke off or refused for a reason of its own.
    server,
    // The server refused the user id or password.
    password,
    // The check needs an answer only the user can give (a certificate, plain-text consent).
    question,
    // The server refused the login as too soon after the last one ([LOGIN-DELAY]).
    loginDelay,
    // Stopped for the wizard's own check of the account, which counts as this one.
    stopped,
};

struct CheckOutcome {
    CheckFailure failure = CheckFailure::none;
    // The program's text for the user (a failure).
    std::string message;
    // The least time between logins the server announced in CAPA (RFC 2449 LOGIN-DELAY),
    // seconds; 0 when it announced none.
    int loginDelaySeconds = 0;
};

class CheckScheduler {
public:
    // Runs one check of the named account and returns how it ended. It may run the event
    // loop meanwhile: calls back into the scheduler then only record what is wanted.
    using Runner = std::function<CheckOutcome(const std::string& account)>;
    // A failure the user should hear of: once per account and kind until a check works.
    using Teller = std::function<void(const std::string& account, CheckFailure failure,
                                      const std::string& message)>;

    static constexpr std::int64_t minuteMs = 60 * 1000;
    // Backing off doubles the interval up to this (or the interval itself when longer).
    static constexpr std::int64_t maxBackoffMs = 120 * minuteMs;
    // After the machine wakes (or the network returns) the accounts are checked within a
    // minute; the short wait lets the network come up first.
    static constexpr std::int64_t afterWakeMs = 20 * 1000;
    static constexpr std::int64_t pauseMs = 60 * minuteMs;

    CheckScheduler(WatchClock& clock, Runner runner, Teller teller = {});

    // The accounts as the settings hold them now. A new account is checked at once, one
    // that stays keeps its times (a new interval counts from its last check), one that
    // is gone is forgotten.
    void setAccounts(const std::vector<WatchedAccount>& accounts);
    // The clock's wake-up: runs every check that is due, one after another.
    void wake();
    // Every account that may be checked, now (also a paused or backed-off one).
    void checkNow();
    // New mail was seen on the account (its IDLE connection): it is checked as soon as
    // the rules allow, as if its interval were up. While its check runs, another follows.
    void checkSoon(const std::string& account);
    void pause();
    void resume();
    bool paused() const;
    // The machine woke from sleep.
    void systemResumed();
    // What the system says of the network; while it is down nothing is checked.
    void setOnline(bool online);
    bool online() const { return online_; }
    // Another check of this account is about to run (the wizard's own): false when the
    // background is checking it now (the caller stops that check). While claimed the
    // account is not checked here, also not again once a running check ends; the release
    // counts as a check.
    bool claim(const std::string& account);
    void release(const std::string& account);

    // The account being checked now; empty when none.
    const std::string& checking() const { return current_; }
    // When the account is next due (clock ms); -1 when it is not checked at all.
    std::int64_t nextCheck(const std::string& account) const;
    // Whether the server refused the account's password (it waits for a new one).
    bool stopped(const std::string& account) const;

private:
    struct State {
        WatchedAccount account;
        std::int64_t lastCheck = -1;
        std::int64_t due = 0;
        int failures = 0;
        std::int64_t loginDelayMs = 0;
        std::set<CheckFailure> told;
        bool refused = false;
        std::string refusedStamp;
        bool claimed = false;
        // New mail was told while the account's check ran: it may have missed it.
        bool again = false;
    };

    bool checkable(const State& state) const;
    std::int64_t intervalMs(const State& state) const;
    void finish(State& state, const CheckOutcome& outcome, std::int64_t now);
    void arm();

    WatchClock& clock_;
    Runner runner_;
    Teller teller_;
    std::map<std::string, State> states_;
    std::string current_;
    bool online_ = true;
    std::int64_t pausedUntil_ = -1;
};
