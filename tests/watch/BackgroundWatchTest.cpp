// The background against dovecot, its notifications recorded by a notification service
// of the test's own on a private session bus: new mail gives one notification per account
// with the right counts, replacing the last one; nothing new gives none; a question the
// check would need becomes a notification that opens the wizard; nothing is deleted.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "settings/ConfigDir.h"
#include "settings/SettingsStore.h"
#include "tests/support/Dovecot.h"
#include "watch/BackgroundWatch.h"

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
    void newMailBetweenChecks();
    void questionBecomesNotification();
    void newMailText_data();
    void newMailText();

private:
    // One account for the box, checked in the background, with a saved password.
    void saveAccount(const std::string& host, int port, int security);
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
    setConfigDir(config_.path() + QStringLiteral("/") + QTest::currentTestFunction());
}

void BackgroundWatchTest::saveAccount(const std::string& host, int port, int security) {
    TOptions options;
    TAccount account;
    account.name = "Home";
    account.userId = box_.user;
    account.password = box_.password;
    account.savePassword = true;
    account.popServer = host;
    account.port = std::to_string(port);
    account.security = security;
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

void BackgroundWatchTest::newMailBetweenChecks() {
    box_ = dovecot_.createMailbox({mail(1, "a@example.org"), mail(2, "b@spam.example.net")});
    // The user id is no address: the notification names the account.
    saveAccount(dovecot_.host(), dovecot_.tlsPort(), 2);
    BackgroundWatch watch(config_.path() + "/cache-" + QTest::currentTestFunction(), nullptr,
                          &clock_);
    QSignalSpy recorded(&service_, &NotificationService::recorded);
    watch.reloadSettings();
    QCOMPARE(clock_.wanted, 0);

    // First check: both mails are new (none was in the cache).
    runDueChecks(watch);
    QVERIFY(recorded.wait(10000));
    QCOMPARE(service_.calls.size(), 1);
    QCOMPARE(service_.calls[0].replaces, 0u);
    QCOMPARE(service_.calls[0].body, QStringLiteral("Home: 2 new mails, 1 marked by your rules"));
    QCOMPARE(service_.calls[0].actions, (QStringList{"review", "Review", "later", "Later"}));

    // Three arrive, two of them from the blocked sender: one notification, replacing.
    dovecot_.addMail(box_, mail(3, "c@spam.example.net"));
    dovecot_.addMail(box_, mail(4, "d@example.org"));
    dovecot_.addMail(box_, mail(5, "e@spam.example.net"));
    QCOMPARE(clock_.wanted, clock_.now + 5 * CheckScheduler::minuteMs);
    runDueChecks(watch);
    QVERIFY(recorded.wait(10000));
    QCOMPARE(service_.calls.size(), 2);
    QCOMPARE(service_.calls[1].replaces, 1u);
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
    signal << 1u << QStringLiteral("review");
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
