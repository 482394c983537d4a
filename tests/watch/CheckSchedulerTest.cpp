// The background's timing on a clock the test moves: intervals, one check at a time,
// backing off, LOGIN-DELAY, pause, wake-up, the network, a refused password.
#include <QTest>

#include <deque>
#include <string>
#include <vector>

#include "watch/CheckScheduler.h"

namespace {

constexpr std::int64_t minute = CheckScheduler::minuteMs;

class TestClock : public WatchClock {
public:
    std::int64_t nowMs() const override { return now; }
    void wakeAt(std::int64_t atMs) override { wanted = atMs; }
    std::int64_t now = 0;
    std::int64_t wanted = -1;
};

struct Run {
    std::int64_t at;
    std::string account;
    bool operator==(const Run&) const = default;
};

// A scheduler with a scripted runner: each check takes a second and ends as the
// account's next scripted outcome (none when the script is empty).
struct Harness {
    TestClock clock;
    std::map<std::string, std::deque<CheckOutcome>> script;
    std::vector<Run> runs;
    std::vector<std::pair<std::string, CheckFailure>> told;
    std::function<void(const std::string&)> during;
    CheckScheduler scheduler{clock,
                             [this](const std::string& name) {
                                 runs.push_back({clock.now, name});
                                 if (during)
                                     during(name);
                                 clock.now += 1000;
                                 auto& queue = script[name];
                                 if (queue.empty())
                                     return CheckOutcome();
                                 CheckOutcome outcome = queue.front();
                                 queue.pop_front();
                                 return outcome;
                             },
                             [this](const std::string& account, CheckFailure failure,
                                    const std::string&) { told.emplace_back(account, failure); }};

    // Moves the clock to `to`, waking the scheduler whenever it asked to be woken.
    void advanceTo(std::int64_t to) {
        while (clock.wanted >= 0 && clock.wanted <= to) {
            clock.now = std::max(clock.now, clock.wanted);
            clock.wanted = -1;
            scheduler.wake();
        }
        clock.now = std::max(clock.now, to);
    }
    std::vector<std::int64_t> timesOf(const std::string& account) const {
        std::vector<std::int64_t> out;
        for (const Run& run : runs)
            if (run.account == account)
                out.push_back(run.at);
        return out;
    }
};

WatchedAccount account(const std::string& name, int interval = 15, std::string stamp = "p1") {
    return {name, true, interval, std::move(stamp)};
}

CheckOutcome failed(CheckFailure failure, int loginDelay = 0) {
    return {failure, "it failed", loginDelay};
}

} // namespace

class CheckSchedulerTest : public QObject {
    Q_OBJECT
private slots:
    void intervalsOneAccountAtATime();
    void disabledAccountIsNotChecked();
    void newIntervalCountsFromLastCheck();
    void backoff_data();
    void backoff();
    void toldOncePerKind();
    void loginDelay();
    void pauseForAnHour();
    void wakeChecksWithinAMinute();
    void offlineChecksNothing();
    void noSecondCheckOfOneAccount();
    void refusedPasswordStopsUntilNewOne();
    void newMailToldChecksAtOnce();
};

void CheckSchedulerTest::intervalsOneAccountAtATime() {
    Harness h;
    h.scheduler.setAccounts({account("a", 1), account("b", 15)});
    // Both are due at once: one after the other, never together.
    QCOMPARE(h.clock.wanted, 0);
    h.advanceTo(31 * minute);
    // b: 15 minutes after the end of each check.
    QCOMPARE(h.timesOf("b"),
             (std::vector<std::int64_t>{1000, 2000 + 15 * minute, 3000 + 30 * minute}));
    QCOMPARE(h.runs.front(), (Run{0, "a"}));
    QCOMPARE(h.runs[1], (Run{1000, "b"}));
    // a: every minute after the end of its last check (b's second check sits in between).
    const std::vector<std::int64_t> aTimes = h.timesOf("a");
    QCOMPARE(aTimes.size(), std::size_t(31));
    for (std::size_t i = 1; i < aTimes.size(); ++i)
        QVERIFY2(aTimes[i] - aTimes[i - 1] >= minute + 1000,
                 qPrintable(QString::number(aTimes[i] - aTimes[i - 1])));
    // Between checks one wake-up is asked for: the next due check, in the future.
    QVERIFY(h.clock.wanted > h.clock.now);
}

void CheckSchedulerTest::disabledAccountIsNotChecked() {
    Harness h;
    WatchedAccount off = account("off");
    off.enabled = false;
    h.scheduler.setAccounts({off});
    QCOMPARE(h.clock.wanted, -1);
    h.scheduler.checkNow();
    h.advanceTo(600 * minute);
    QVERIFY(h.runs.empty());
    QCOMPARE(h.scheduler.nextCheck("off"), -1);
}

void CheckSchedulerTest::newIntervalCountsFromLastCheck() {
    Harness h;
    h.scheduler.setAccounts({account("a", 15)});
    h.advanceTo(minute);
    QCOMPARE(h.scheduler.nextCheck("a"), 1000 + 15 * minute);
    h.scheduler.setAccounts({account("a", 5)});
    QCOMPARE(h.scheduler.nextCheck("a"), 1000 + 5 * minute);
    // An account that is gone is forgotten; coming back it is checked at once.
    h.scheduler.setAccounts({});
    QCOMPARE(h.clock.wanted, -1);
    h.scheduler.setAccounts({account("a", 5)});
    QCOMPARE(h.scheduler.nextCheck("a"), minute);
}

void CheckSchedulerTest::backoff_data() {
    QTest::addColumn<int>("interval");
    QTest::addColumn<CheckFailure>("failure");
    QTest::addColumn<std::vector<std::int64_t>>("gaps");
    // The gap after each of five failures, then after a check that worked.
    QTest::newRow("15 min, server")
        << 15 << CheckFailure::server << std::vector<std::int64_t>{30, 60, 120, 120, 120, 15};
    QTest::newRow("1 min, question")
        << 1 << CheckFailure::question << std::vector<std::int64_t>{2, 4, 8, 16, 32, 1};
    QTest::newRow("lookup backs off silently")
        << 10 << CheckFailure::lookup << std::vector<std::int64_t>{20, 40, 80, 120, 120, 10};
    QTest::newRow("interval above the limit")
        << 180 << CheckFailure::server << std::vector<std::int64_t>{180, 180, 180, 180, 180, 180};
}

void CheckSchedulerTest::backoff() {
    QFETCH(int, interval);
    QFETCH(CheckFailure, failure);
    QFETCH(std::vector<std::int64_t>, gaps);
    Harness h;
    h.script["a"] = std::deque<CheckOutcome>(5, failed(failure));
    h.scheduler.setAccounts({account("a", interval)});
    h.advanceTo(0);
    std::vector<std::int64_t> seen;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        const std::int64_t next = h.scheduler.nextCheck("a");
        seen.push_back((next - h.runs.back().at - 1000) / minute);
        h.advanceTo(next);
    }
    QCOMPARE(seen, gaps);
}

void CheckSchedulerTest::toldOncePerKind() {
    Harness h;
    h.script["a"] = {failed(CheckFailure::server), failed(CheckFailure::server),
                     failed(CheckFailure::lookup), failed(CheckFailure::question),
                     failed(CheckFailure::server), CheckOutcome(),
                     failed(CheckFailure::server)};
    h.scheduler.setAccounts({account("a", 1)});
    h.advanceTo(24 * 60 * minute);
    using Told = std::vector<std::pair<std::string, CheckFailure>>;
    QCOMPARE(h.told, (Told{{"a", CheckFailure::server},
                           {"a", CheckFailure::question},
                           {"a", CheckFailure::server}}));
}

void CheckSchedulerTest::loginDelay() {
    Harness h;
    // The server announces 30 minutes between logins: a 15-minute interval waits 30.
    h.script["a"] = {failed(CheckFailure::none, 1800), failed(CheckFailure::loginDelay),
                     CheckOutcome()};
    h.scheduler.setAccounts({account("a", 15)});
    h.advanceTo(0);
    QCOMPARE(h.scheduler.nextCheck("a"), 1000 + 30 * minute);
    h.advanceTo(1000 + 30 * minute);
    // Refused as too soon: backs off from the announced delay, without telling.
    QCOMPARE(h.scheduler.nextCheck("a"), 2000 + 90 * minute);
    QVERIFY(h.told.empty());
    h.advanceTo(2000 + 90 * minute);
    QCOMPARE(h.scheduler.nextCheck("a"), 3000 + 120 * minute);
}

void CheckSchedulerTest::pauseForAnHour() {
    Harness h;
    h.scheduler.setAccounts({account("a", 5)});
    h.advanceTo(0);
    h.scheduler.pause();
    QVERIFY(h.scheduler.paused());
    h.advanceTo(60 * minute - 1);
    QCOMPARE(h.runs.size(), std::size_t(1));
    QCOMPARE(h.clock.wanted, 1000 + 60 * minute);
    h.advanceTo(1000 + 60 * minute);
    QCOMPARE(h.runs.size(), std::size_t(2));
    QVERIFY(!h.scheduler.paused());
    // Check Now ends a pause too.
    h.scheduler.pause();
    h.scheduler.checkNow();
    QVERIFY(!h.scheduler.paused());
    QCOMPARE(h.runs.size(), std::size_t(3));
}

void CheckSchedulerTest::wakeChecksWithinAMinute() {
    Harness h;
    h.scheduler.setAccounts({account("a", 120), account("b", 120)});
    h.advanceTo(10 * minute);
    h.scheduler.systemResumed();
    QVERIFY(h.clock.wanted <= h.clock.now + minute);
    h.advanceTo(11 * minute);
    QCOMPARE(h.timesOf("a").size(), std::size_t(2));
    QCOMPARE(h.timesOf("b").size(), std::size_t(2));
}

void CheckSchedulerTest::offlineChecksNothing() {
    Harness h;
    h.scheduler.setOnline(false);
    h.scheduler.setAccounts({account("a", 1)});
    QCOMPARE(h.clock.wanted, -1);
    h.scheduler.checkNow();
    h.advanceTo(30 * minute);
    QVERIFY(h.runs.empty());
    h.scheduler.setOnline(true);
    QVERIFY(h.clock.wanted >= 0 && h.clock.wanted <= h.clock.now + minute);
    h.advanceTo(31 * minute);
    QCOMPARE(h.runs.size(), std::size_t(1));
}

void CheckSchedulerTest::noSecondCheckOfOneAccount() {
    Harness h;
    bool claimed = true;
    // While a check waits (its event loop runs) everything that could start another.
    h.during = [&](const std::string& name) {
        if (name != "a")
            return;
        h.scheduler.checkNow();
        h.scheduler.wake();
        h.scheduler.systemResumed();
        claimed = h.scheduler.claim("a");
    };
    h.scheduler.setAccounts({account("a", 15), account("b", 15)});
    h.advanceTo(0);
    QVERIFY(!claimed);
    // a's own Check Now during its check brought b forward, never a second a.
    QCOMPARE(h.runs, (std::vector<Run>{{0, "a"}, {1000, "b"}}));
    // The claim made while a ran holds it after its check too, until released.
    h.scheduler.checkNow();
    QCOMPARE(h.timesOf("a").size(), std::size_t(1));
    QCOMPARE(h.timesOf("b").size(), std::size_t(2));
    h.scheduler.release("a");

    // The wizard's check holds the account: the background leaves it alone.
    h.during = {};
    QVERIFY(h.scheduler.claim("b"));
    h.scheduler.checkNow();
    QCOMPARE(h.runs.size(), std::size_t(4));
    QCOMPARE(h.runs.back().account, std::string("a"));
    // The wizard's check counts: the next is an interval after it.
    const std::int64_t released = h.clock.now;
    h.scheduler.release("b");
    QCOMPARE(h.scheduler.nextCheck("b"), released + 15 * minute);
    h.advanceTo(released + 15 * minute - 1);
    QCOMPARE(h.timesOf("b").size(), std::size_t(2));
    h.advanceTo(released + 16 * minute);
    QCOMPARE(h.timesOf("b").size(), std::size_t(3));
}

void CheckSchedulerTest::refusedPasswordStopsUntilNewOne() {
    Harness h;
    h.script["a"] = {failed(CheckFailure::password)};
    h.scheduler.setAccounts({account("a", 1, "old"), account("b", 1)});
    h.advanceTo(10 * minute);
    QVERIFY(h.scheduler.stopped("a"));
    QCOMPARE(h.timesOf("a").size(), std::size_t(1));
    QCOMPARE(h.told.size(), std::size_t(1));
    // b goes on; reading the same settings again changes nothing for a.
    QVERIFY(h.timesOf("b").size() > 5);
    h.scheduler.setAccounts({account("a", 1, "old"), account("b", 1)});
    h.scheduler.checkNow();
    QCOMPARE(h.timesOf("a").size(), std::size_t(1));
    // The user typed a new password: checked at once.
    h.scheduler.setAccounts({account("a", 1, "new"), account("b", 1)});
    QVERIFY(!h.scheduler.stopped("a"));
    h.advanceTo(h.clock.now);
    QCOMPARE(h.timesOf("a").size(), std::size_t(2));
}

void CheckSchedulerTest::newMailToldChecksAtOnce() {
    Harness h;
    h.scheduler.setAccounts({account("a", 15), account("b", 15)});
    h.advanceTo(minute);
    // Told between checks: checked now, the interval counting from it.
    h.scheduler.checkSoon("a");
    QCOMPARE(h.runs.back(), (Run{minute, "a"}));
    QCOMPARE(h.scheduler.nextCheck("a"), minute + 1000 + 15 * minute);

    // Told while a's own check runs: it may have missed the mail, so another follows.
    // Told during b's check: a waits for it, then runs.
    h.during = [&](const std::string& name) {
        h.during = {};
        h.scheduler.checkSoon(name);
        h.scheduler.checkSoon("a");
    };
    h.clock.now = 2 * minute;
    h.scheduler.checkSoon("b");
    QCOMPARE(h.timesOf("a"), (std::vector<std::int64_t>{0, minute, 2 * minute + 1000}));
    QCOMPARE(h.timesOf("b"), (std::vector<std::int64_t>{1000, 2 * minute, 2 * minute + 2000}));

    // Not while the wizard checks it, nor while its password is refused.
    h.scheduler.claim("a");
    h.scheduler.checkSoon("a");
    QCOMPARE(h.runs.size(), std::size_t(6));
    h.scheduler.release("a");
    h.script["b"].push_back(failed(CheckFailure::password));
    h.scheduler.checkSoon("b");
    QVERIFY(h.scheduler.stopped("b"));
    h.scheduler.checkSoon("b");
    QCOMPARE(h.runs.size(), std::size_t(7));
}

QTEST_GUILESS_MAIN(CheckSchedulerTest)
#include "CheckSchedulerTest.moc"
