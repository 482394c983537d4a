/*
 * Picks which account is checked when, by comparing a due time per account with the clock. wake()
 * passes the longest overdue account to the runner, lets finish() turn the outcome into the next
 * due time, and repeats until nothing is due; arm() then asks the clock for one wake-up at the
 * earliest due time. current_ is set while the runner works, so calls arriving meanwhile change
 * the stored state without starting a second check or re-arming the clock.
 */
#include "watch/CheckScheduler.h"

#include <algorithm>
#include <limits>
#include <utility>

// The clock is held by reference and must outlive the scheduler. The runner is called without a
// test, so it has to be set; with an empty teller, failures go untold.
CheckScheduler::CheckScheduler(WatchClock& clock, Runner runner, Teller teller)
    : clock_(clock), runner_(std::move(runner)), teller_(std::move(teller)) {}

// Builds a new map out of the old one, so accounts not in the list drop out. If a name is listed
// twice the first entry wins, because emplace() leaves an existing key alone.
void CheckScheduler::setAccounts(const std::vector<WatchedAccount>& accounts) {
    const std::int64_t now = clock_.nowMs();
    std::map<std::string, State> kept;
    for (const WatchedAccount& account : accounts) {
        auto found = states_.find(account.name);
        State state;
        if (found != states_.end()) {
            state = std::move(found->second);
            const int oldInterval = state.account.intervalMinutes;
            state.account = account;
            // A new password stamp ends the refusal. Erasing the told mark lets a second refusal
            // be reported again.
            if (state.refused && state.refusedStamp != account.passwordStamp) {
                state.refused = false;
                state.told.erase(CheckFailure::password);
                state.due = now;
            } else if (oldInterval != account.intervalMinutes && state.failures == 0 &&
                       state.lastCheck >= 0) {
                // Example: last checked at minute 10, an interval changed from 15 to 30 minutes
                // moves the check from minute 25 to minute 40. An account that is backing off
                // keeps its due time.
                state.due = state.lastCheck + intervalMs(state);
            }
        } else {
            state.account = account;
            state.due = now;
        }
        kept.emplace(account.name, std::move(state));
    }
    states_ = std::move(kept);
    arm();
}

void CheckScheduler::wake() {
    // A wake-up while a check waits is taken up by the loop below once it returns.
    if (!current_.empty())
        return;
    for (;;) {
        // Read anew on each round, since a check takes time and may let further accounts fall due.
        const std::int64_t now = clock_.nowMs();
        if (paused() || !online_)
            break;
        const State* next = nullptr;
        for (const auto& [name, state] : states_) {
            if (checkable(state) && state.due <= now && (next == nullptr || state.due < next->due))
                next = &state;
        }
        if (next == nullptr)
            break;
        // A copy, because setAccounts() may be called while the runner works; it replaces states_,
        // and next would dangle.
        const std::string name = next->account.name;
        current_ = name;
        const CheckOutcome outcome = runner_(name);
        current_.clear();
        // The settings may have changed while the check ran.
        auto found = states_.find(name);
        if (found != states_.end())
            finish(found->second, outcome, clock_.nowMs());
    }
    arm();
}

void CheckScheduler::checkNow() {
    pausedUntil_ = -1;
    const std::int64_t now = clock_.nowMs();
    // Overrides a backoff wait. Refused, claimed and disabled accounts are left out.
    for (auto& [name, state] : states_) {
        if (checkable(state))
            state.due = now;
    }
    wake();
}

void CheckScheduler::checkSoon(const std::string& account) {
    auto found = states_.find(account);
    if (found == states_.end() || !checkable(found->second))
        return;
    if (current_ == account) {
        // Read by finish(): after a check that worked the account is due again at once; after a
        // failed one the wish is dropped.
        found->second.again = true;
        return;
    }
    found->second.due = std::min(found->second.due, clock_.nowMs());
    // During another account's check the loop in wake() takes it up afterwards.
    if (current_.empty())
        wake();
}

void CheckScheduler::pause() {
    pausedUntil_ = clock_.nowMs() + pauseMs;
    arm();
}

void CheckScheduler::resume() {
    pausedUntil_ = -1;
    wake();
}

bool CheckScheduler::paused() const {
    return pausedUntil_ > clock_.nowMs();
}

void CheckScheduler::systemResumed() {
    const std::int64_t soon = clock_.nowMs() + afterWakeMs;
    // min() cuts long waits short, including a backoff, and leaves accounts that are due sooner as
    // they are.
    for (auto& [name, state] : states_)
        state.due = std::min(state.due, soon);
    arm();
}

void CheckScheduler::setOnline(bool online) {
    if (online == online_)
        return;
    online_ = online;
    if (online)
        systemResumed();
    else
        arm();
}

bool CheckScheduler::claim(const std::string& account) {
    auto found = states_.find(account);
    // Set even when the answer is false, so the account is not picked again after its running
    // check. A wake-up already requested may still come; it finds nothing to do and re-arms.
    if (found != states_.end())
        found->second.claimed = true;
    return current_ != account;
}

void CheckScheduler::release(const std::string& account) {
    auto found = states_.find(account);
    if (found == states_.end())
        return;
    // The other check counts as this one's.
    State& state = found->second;
    state.claimed = false;
    state.lastCheck = clock_.nowMs();
    // The plain interval without backoff, though failures keeps its count for the next failed
    // check.
    state.due = state.lastCheck + intervalMs(state);
    arm();
}

std::int64_t CheckScheduler::nextCheck(const std::string& account) const {
    auto found = states_.find(account);
    if (found == states_.end() || !found->second.account.enabled || found->second.refused)
        return -1;
    return found->second.due;
}

bool CheckScheduler::stopped(const std::string& account) const {
    auto found = states_.find(account);
    return found != states_.end() && found->second.refused;
}

bool CheckScheduler::checkable(const State& state) const {
    return state.account.enabled && !state.refused && !state.claimed;
}

std::int64_t CheckScheduler::intervalMs(const State& state) const {
    // Example: 15 minutes is 900000 ms; an announced delay of 1800 seconds is 1800000 ms and wins.
    // An interval of 0 or less counts as one minute.
    const std::int64_t interval = std::max(state.account.intervalMinutes, 1) * minuteMs;
    return std::max(interval, state.loginDelayMs);
}

void CheckScheduler::finish(State& state, const CheckOutcome& outcome, std::int64_t now) {
    state.lastCheck = now;
    if (outcome.failure != CheckFailure::none)
        state.again = false;
    if (outcome.loginDelaySeconds > 0)
        state.loginDelayMs = std::int64_t(outcome.loginDelaySeconds) * 1000;
    // Computed after the login delay is stored, so a delay announced by this very check already
    // counts.
    const std::int64_t interval = intervalMs(state);
    const auto tellOnce = [&] {
        if (state.told.insert(outcome.failure).second && teller_)
            teller_(state.account.name, outcome.failure, outcome.message);
    };
    switch (outcome.failure) {
    case CheckFailure::none:
        state.failures = 0;
        state.told.clear();
        state.due = state.again ? now : now + interval;
        state.again = false;
        return;
    case CheckFailure::password:
        // No due time is needed: checkable() rejects the account until setAccounts() brings a
        // different password stamp.
        state.refused = true;
        state.refusedStamp = state.account.passwordStamp;
        state.failures = 0;
        tellOnce();
        return;
    case CheckFailure::server:
    case CheckFailure::question:
        tellOnce();
        break;
    // due stays in the past here, so it is the claim that keeps the loop in wake() from picking
    // the account again.
    case CheckFailure::stopped:
        // The release of the claim sets when the next one is due.
        state.again = false;
        return;
    case CheckFailure::lookup:
    case CheckFailure::loginDelay:
        break;
    }
    // With 15 minutes the waits are 30, 60 and 120 minutes, then stay at 120; an interval of 180
    // minutes stays at 180. The cap of 20 bounds the shift below.
    state.failures = std::min(state.failures + 1, 20);
    const std::int64_t limit = std::max(maxBackoffMs, interval);
    state.due = now + std::min(interval << state.failures, limit);
}

void CheckScheduler::arm() {
    if (!current_.empty())
        return;
    std::int64_t at = std::numeric_limits<std::int64_t>::max();
    if (online_) {
        for (const auto& [name, state] : states_) {
            if (checkable(state))
                at = std::min(at, state.due);
        }
    }
    if (at == std::numeric_limits<std::int64_t>::max()) {
        clock_.wakeAt(-1);
        return;
    }
    // At exactly pausedUntil_ paused() is already false, so a wake-up at that moment can run the
    // checks.
    if (pausedUntil_ > clock_.nowMs())
        at = std::max(at, pausedUntil_);
    clock_.wakeAt(at);
}
