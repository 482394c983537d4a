// The background against dovecot, its notifications recorded by a notification service
// of the test's own on a private session bus: new mail gives one notification per account
// with the right counts, replacing the last one; nothing new gives none; a question the
// check would need becomes a notification that opens the wizard; nothing is deleted. An
// IMAP account's connection in IDLE starts its check as soon as mail arrives; without IDLE
// (a scripted server) or when the connection is lost, the interval checks.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "settings/ConfigDir.h"
#include "settings/SettingsStore.h"
#include "tests/support/Dovecot.h"
#include "tests/support/FakePop3Server.h"
#include "watch/BackgroundWatch.h"
#include "watch/IdleConnections.h"

namespace {

// org.freedesktop.Notifications as a desktop offers it, recording each Notify.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        uint replaces;
        QString summary;
        QString body;
        QStringList actions;
    };
    QList<Call> calls;
    uint lastId = 0;

public slots:
    uint Notify(const QString&, uint replacesId, const QString&, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap&, int) {
        calls.append({replacesId, summary, body, actions});
        emit recorded();
        lastId = replacesId != 0 ? replacesId : lastId + 1;
        return lastId;
    }
    void CloseNotification(uint) {}
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

signals:
    void recorded();
};

class TestClock : public WatchClock {
public:
    std::int64_t nowMs() const override { return now; }
    void wakeAt(std::int64_t atMs) override { wanted = atMs; }
    std::int64_t now = 0;
    std::int64_t wanted = -1;
};

std::string mail(int n, const std::string& from) {
    return "From: " + from + "\r\nTo: you@example.org\r\nSubject: Mail " + std::to_string(n) +
           "\r\nMessage-ID: <w" + std::to_string(n) + "@example.org>\r\n\r\nBody.\r\n";
}

} // namespace

class BackgroundWatchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void newMailBetweenChecks_data();
    void newMailBetweenChecks();
    void questionBecomesNotification();
    void idleNoticesNewMailAtOnce();
    void withoutIdleTheIntervalChecks();
    void lostIdleFallsBackAndReconnects();
    void wizardStopsTheRunningCheck();
    void newMailText_data();
    void newMailText();

private:
    // One account for the box, checked in the background, with a saved password.
    void saveAccount(const std::string& host, int port, int security, int protocol = protocolPop3,
                     int serverTimeout = 0);
    // An IMAP account of box_ on dovecot, checked once (its mails told), its connection in
    // IDLE afterwards.
    void startIdling(BackgroundWatch& watch, QSignalSpy& recorded);
    // Runs what is due at the test clock's wanted time.
    void runDueChecks(BackgroundWatch& watch);

    QTemporaryDir config_;
    NotificationService service_;
    DovecotServer dovecot_ = DovecotServer::fromEnvironment();
    DovecotMailbox box_;
    TestClock clock_;
};

void BackgroundWatchTest::initTestCase() {
    if (!qEnvironmentVariableIsEmpty("VELMORA_BUS_UNAVAILABLE"))
        QSKIP(qPrintable(qEnvironmentVariable("VELMORA_BUS_UNAVAILABLE")));
    // The service on a connection of its own, as a desktop's would be.
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop"));
    QVERIFY(bus.isConnected());
    QVERIFY(
        bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service_,
                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    qputenv("VELMORA_TLS_CA_FILE", QByteArray::fromStdString(dovecot_.caCertificatePath()));
}

void BackgroundWatchTest::init() {
    service_.calls.clear();
    QVERIFY(config_.isValid());
    setConfigDir(config_.path() + QStringLiteral("/") + QTest::currentTestFunction() +
                 QTest::currentDataTag());
}

void BackgroundWatchTest::saveAccount(const std::string& host, int port, int security, int protocol,
                                      int serverTimeout) {
    TOptions options;
    if (serverTimeout > 0)
        options.serverTimeout = serverTimeout;
    TAccount account;
    account.name = "Home";
    account.userId = box_.user;
    account.password = box_.password;
    account.savePassword = true;
    account.popServer = host;
    account.port = std::to_string(port);
    account.security = security;
    account.protocol = protocol;
    account.backgroundCheck = true;
    account.checkInterval = 5;
    options.accounts.append(account.name, account);
    options.rules.blocked = {"*@spam.example.net"};
    writeFirstTimeDefaults();
    saveSettings(options, false, false);
}

void BackgroundWatchTest::runDueChecks(BackgroundWatch& watch) {
    QVERIFY(clock_.wanted >= 0);
    clock_.now = std::max(clock_.now, clock_.wanted);
    watch.scheduler().wake();
}

void BackgroundWatchTest::newMailBetweenChecks_data() {
    QTest::addColumn<int>("protocol");
    QTest::newRow("POP3") << int(protocolPop3);
    QTest::newRow("IMAP") << int(protocolImap);
}

void BackgroundWatchTest::newMailBetweenChecks() {
    QFETCH(int, protocol);
    box_ = dovecot_.createMailbox({mail(1, "a@example.org"), mail(2, "b@spam.example.net")});
    // The user id is no address: the notification names the account.
    saveAccount(dovecot_.host(),
                protocol == protocolImap ? dovecot_.imapsPort() : dovecot_.tlsPort(), 2, protocol);
    BackgroundWatch watch(config_.path() + "/cache-" + QTest::currentTestFunction() +
                              QTest::currentDataTag(),
                          nullptr, &clock_);
    // The interval's path alone: IDLE would start checks of its own between them.
    watch.idleConnections().enabled = false;
    QSignalSpy recorded(&service_, &NotificationService::recorded);
    watch.reloadSettings();
    QCOMPARE(clock_.wanted, clock_.now);

    // First check: both mails are new (none was in the cache).
    runDueChecks(watch);
    QVERIFY(recorded.wait(10000));
    QCOMPARE(service_.calls.size(), 1);
    QCOMPARE(service_.calls[0].replaces, 0u);
    QCOMPARE(service_.calls[0].body, QStringLiteral("Home: 2 new mails, 1 marked by your rules"));
    QCOMPARE(service_.calls[0].actions, (QStringList{"review", "Review", "later", "Later"}));
    const uint firstId = service_.lastId;

    // Three arrive, two of them from the blocked sender: one notification, replacing.
    dovecot_.addMail(box_, mail(3, "c@spam.example.net"));
    dovecot_.addMail(box_, mail(4, "d@example.org"));
    dovecot_.addMail(box_, mail(5, "e@spam.example.net"));
    QCOMPARE(clock_.wanted, clock_.now + 5 * CheckScheduler::minuteMs);
    runDueChecks(watch);
    QVERIFY(recorded.wait(10000));
    QCOMPARE(service_.calls.size(), 2);
    QCOMPARE(service_.calls[1].replaces, firstId);
    QVERIFY2(service_.calls[1].body.endsWith(": 3 new mails, 2 marked by your rules"),
             qPrintable(service_.calls[1].body));

    // Nothing new: no notification. The next one told is that of the check after it.
    runDueChecks(watch);
    dovecot_.addMail(box_, mail(6, "f@example.org"));
    runDueChecks(watch);
    QVERIFY(recorded.wait(10000));
    QCOMPARE(service_.calls.size(), 3);
    QVERIFY2(service_.calls[2].body.endsWith(": 1 new mail"), qPrintable(service_.calls[2].body));
    QCOMPARE(watch.checks(), 4);
    QCOMPARE(watch.accounts().value("Home").waiting, 6);

    // Nothing was deleted.
    QCOMPARE(box_.remaining(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // Review in the notification opens the wizard on the account.
    QSignalSpy review(&watch, &BackgroundWatch::reviewRequested);
    QDBusMessage signal = QDBusMessage::createSignal(
        "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
    signal << firstId << QStringLiteral("review");
    QVERIFY(QDBusConnection(QStringLiteral("desktop")).send(signal));
    QVERIFY(review.wait(5000));
    QCOMPARE(review.at(0).at(0).toString(), QStringLiteral("Home"));
}

void BackgroundWatchTest::questionBecomesNotification() {
    box_ = dovecot_.createMailbox({mail(1, "a@example.org")});
    // The certificate there names another host: the check would have to ask.
    saveAccount(dovecot_.wrongHost(), dovecot_.wrongHostTlsPort(), 2);
    BackgroundWatch watch(config_.path() + "/cache-q", nullptr, &clock_);
    QSignalSpy recorded(&service_, &NotificationService::recorded);
    QSignalSpy answer(&watch, &BackgroundWatch::answerRequested);
    watch.reloadSettings();
    runDueChecks(watch);
    QVERIFY(recorded.wait(10000));
    QCOMPARE(service_.calls.size(), 1);
    QVERIFY2(service_.calls[0].body.contains("needs your answer"),
             qPrintable(service_.calls[0].body));
    QCOMPARE(watch.state(), BackgroundWatch::State::problem);
    // Told once: the next failing check says nothing more.
    runDueChecks(watch);
    QCOMPARE(watch.checks(), 2);

    QDBusMessage signal = QDBusMessage::createSignal(
        "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
    signal << service_.lastId << QStringLiteral("review");
    QVERIFY(QDBusConnection(QStringLiteral("desktop")).send(signal));
    QVERIFY(answer.wait(5000));
    QCOMPARE(service_.calls.size(), 1);
}

void BackgroundWatchTest::startIdling(BackgroundWatch& watch, QSignalSpy& recorded) {
    saveAccount(dovecot_.host(), dovecot_.imapsPort(), 2, protocolImap);
    watch.reloadSettings();
    runDueChecks(watch);
    QVERIFY(recorded.wait(10000));
    QVERIFY2(service_.calls.last().body.endsWith(": 1 new mail"),
             qPrintable(service_.calls.last().body));
    QTRY_VERIFY_WITH_TIMEOUT(watch.idleConnections().idling("Home"), 10000);
}

void BackgroundWatchTest::idleNoticesNewMailAtOnce() {
    box_ = dovecot_.createMailbox({mail(1, "a@example.org")});
    BackgroundWatch watch(config_.path() + "/cache-idle", nullptr, &clock_);
    // Renewed (DONE, IDLE again) many times within the test.
    watch.idleConnections().renewMs = 300;
    QSignalSpy recorded(&service_, &NotificationService::recorded);
    startIdling(watch, recorded);
    const std::int64_t intervalDue = clock_.wanted;
    QCOMPARE(intervalDue, clock_.now + 5 * CheckScheduler::minuteMs);

    // The clock stands still: only IDLE can start this check.
    QTest::qWait(1000);
    dovecot_.addMail(box_, mail(2, "b@spam.example.net"));
    QVERIFY(recorded.wait(10000));
    QCOMPARE(service_.calls.size(), 2);
    QVERIFY2(service_.calls[1].body.endsWith(": 1 new mail, 1 marked by your rules"),
             qPrintable(service_.calls[1].body));
    QCOMPARE(watch.checks(), 2);
    // The check counts as the interval's: the next one is an interval after it.
    QCOMPARE(clock_.wanted, clock_.now + 5 * CheckScheduler::minuteMs);
    QTRY_VERIFY_WITH_TIMEOUT(watch.idleConnections().idling("Home"), 10000);

    // The wizard opens: the connection closes, and new mail starts nothing.
    watch.setWizardOpen(true);
    QVERIFY(!watch.idleConnections().idling("Home"));
    dovecot_.addMail(box_, mail(3, "c@example.org"));
    QVERIFY(!recorded.wait(1500));
    QCOMPARE(watch.checks(), 2);
    // It closes: IDLE again, and the next mail is told at once.
    watch.setWizardOpen(false);
    QTRY_VERIFY_WITH_TIMEOUT(watch.idleConnections().idling("Home"), 10000);
    dovecot_.addMail(box_, mail(4, "d@example.org"));
    QVERIFY(recorded.wait(10000));
    // The wizard saw mail 3 (its release counts as a check, the watch's own list has it
    // as new): both are told.
    QVERIFY2(service_.calls.last().body.endsWith(": 2 new mails"),
             qPrintable(service_.calls.last().body));
    QCOMPARE(box_.remaining(), (std::vector<int>{1, 2, 3, 4}));
}

void BackgroundWatchTest::withoutIdleTheIntervalChecks() {
    // An IMAP server without IDLE: the check, one sign-in that finds no IDLE, and the next
    // check only when the interval is up.
    FakePop3Server server;
    server.greet("* OK [CAPABILITY IMAP4rev1] ready\r\n");
    const auto scriptCheck = [&] {
        server.expect("V0001 LOGIN \"joe\" \"s3cret\"", "V0001 OK [CAPABILITY IMAP4rev1] in\r\n");
        server.expect("V0002 SELECT \"INBOX\"",
                      "* 0 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\nV0002 OK [READ-WRITE] done\r\n");
        server.expect("V0003 LOGOUT", "* BYE bye\r\nV0003 OK bye\r\n");
    };
    scriptCheck();
    server.expect("V0001 LOGIN \"joe\" \"s3cret\"", "V0001 OK [CAPABILITY IMAP4rev1] in\r\n");
    server.expect("V0002 LOGOUT", "* BYE bye\r\nV0002 OK bye\r\n");
    scriptCheck();

    box_.user = "joe";
    box_.password = "s3cret";
    saveAccount(server.host(), server.port(), 0, protocolImap);
    BackgroundWatch watch(config_.path() + "/cache-noidle", nullptr, &clock_);
    watch.reloadSettings();
    runDueChecks(watch);
    QCOMPARE(watch.checks(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(watch.idleConnections().notOffered("Home"), 10000);
    QCOMPARE(server.connectionCount(), 2);
    QCOMPARE(clock_.wanted, clock_.now + 5 * CheckScheduler::minuteMs);

    runDueChecks(watch);
    QCOMPARE(watch.checks(), 2);
    QVERIFY(server.scriptDone());
    QVERIFY(server.unexpected().empty());
    // Not asked again: the interval alone.
    QTest::qWait(300);
    QCOMPARE(server.connectionCount(), 3);
    QVERIFY(!watch.idleConnections().idling("Home"));
}

void BackgroundWatchTest::lostIdleFallsBackAndReconnects() {
    box_ = dovecot_.createMailbox({mail(1, "a@example.org")});
    BackgroundWatch watch(config_.path() + "/cache-lost", nullptr, &clock_);
    watch.idleConnections().firstRetryMs = 1500;
    QSignalSpy recorded(&service_, &NotificationService::recorded);
    startIdling(watch, recorded);

    // The server ends the session: no check follows, the interval stays in force.
    dovecot_.kick(box_.user);
    QTRY_VERIFY_WITH_TIMEOUT(!watch.idleConnections().idling("Home"), 10000);
    QCOMPARE(watch.checks(), 1);
    QCOMPARE(clock_.wanted, clock_.now + 5 * CheckScheduler::minuteMs);

    // Tried again after the wait: IDLE once more, and new mail is told at once.
    QTRY_VERIFY_WITH_TIMEOUT(watch.idleConnections().idling("Home"), 10000);
    dovecot_.addMail(box_, mail(2, "b@example.org"));
    QVERIFY(recorded.wait(10000));
    QVERIFY2(service_.calls.last().body.endsWith(": 1 new mail"),
             qPrintable(service_.calls.last().body));
    QCOMPARE(watch.checks(), 2);
}

// The wizard opening while a background check of the account waits for its server: that
// check ends at once (its login would lock the wizard's out of the mailbox), nothing is
// told, no other starts while the wizard is open, and its close counts as the check.
void BackgroundWatchTest::wizardStopsTheRunningCheck() {
    FakePop3Server server;
    server.greet("+OK ready\r\n");
    server.expect("USER joe", FakePop3Server::Reply()); // never answered
    box_.user = "joe";
    box_.password = "s3cret";
    // A time-out far beyond the test's own limit: only the stop ends the check in time.
    saveAccount(server.host(), server.port(), 0, protocolPop3, 3600);
    BackgroundWatch watch(config_.path() + "/cache-stopped", nullptr, &clock_);
    watch.reloadSettings();
    bool opened = false;
    QObject::connect(&server, &FakePop3Server::commandReceived, &watch, [&](const QString& line) {
        if (line == QLatin1String("USER joe") && !opened) {
            opened = true;
            watch.setWizardOpen(true);
        }
    });
    runDueChecks(watch);
    QVERIFY(opened);
    QCOMPARE(watch.checks(), 0);
    QVERIFY(watch.scheduler().checking().empty());
    QCOMPARE(watch.accounts().value(QStringLiteral("Home")).problem, QString());
    QTest::qWait(200);
    QVERIFY(service_.calls.empty());
    // Due again, but the wizard has the account.
    clock_.now += 60 * CheckScheduler::minuteMs;
    watch.scheduler().wake();
    QCOMPARE(server.connectionCount(), 1);
    watch.setWizardOpen(false);
    QCOMPARE(server.connectionCount(), 1);
    QCOMPARE(watch.scheduler().nextCheck("Home"), clock_.now + 5 * CheckScheduler::minuteMs);
}

void BackgroundWatchTest::newMailText_data() {
    QTest::addColumn<int>("fresh");
    QTest::addColumn<int>("marked");
    QTest::addColumn<QString>("text");
    QTest::newRow("many, some marked")
        << 12 << 9 << "alice@example.com: 12 new mails, 9 marked by your rules";
    QTest::newRow("one") << 1 << 0 << "alice@example.com: 1 new mail";
    QTest::newRow("one, marked") << 1 << 1
                                 << "alice@example.com: 1 new mail, 1 marked by your rules";
}

void BackgroundWatchTest::newMailText() {
    QFETCH(int, fresh);
    QFETCH(int, marked);
    QFETCH(QString, text);
    QCOMPARE(::newMailText("alice@example.com", fresh, marked), text);
}

QTEST_GUILESS_MAIN(BackgroundWatchTest)
#include "BackgroundWatchTest.moc"
