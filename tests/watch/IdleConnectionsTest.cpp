// The IDLE connections' own rules where no server answers: a connection that cannot be
// made is tried again after a wait that doubles up to its bound, never at once; held (the
// wizard's own check), it waits for the release; forgotten, nothing more is tried.
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "base/SignIn.h"
#include "net/IPSocket.h"
#include "watch/IdleConnections.h"

namespace {

// A loopback port on which nothing listens.
std::string closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return std::to_string(server.serverPort());
}

IdleAccount unreachable() {
    IdleAccount a;
    a.name = "Home";
    a.account.server = "127.0.0.1";
    a.account.port = closedPort();
    a.account.user = "jane";
    a.account.password = "secret";
    a.account.signIn = signInPassword;
    a.account.protocol = 1;
    a.timeoutSeconds = 5;
    return a;
}

} // namespace

class IdleConnectionsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { StartWinSock(); }
    void cleanupTestCase() { StopWinSock(); }
    void lostConnectionBacksOff();
    void heldOrForgottenIsNotTried();
};

void IdleConnectionsTest::lostConnectionBacksOff() {
    int told = 0;
    IdleConnections idle([&](const std::string&) { ++told; });
    idle.firstRetryMs = 40;
    idle.maxRetryMs = 150;
    std::vector<int> waits;
    connect(&idle, &IdleConnections::changed, this,
            [&] { waits.push_back(idle.retryWait("Home")); });
    idle.want(unreachable());
    QTRY_VERIFY_WITH_TIMEOUT(waits.size() >= 5, 10000);
    waits.resize(5);
    QCOMPARE(waits, (std::vector<int>{40, 80, 150, 150, 150}));
    QVERIFY(!idle.idling("Home"));
    QVERIFY(!idle.notOffered("Home"));
    QCOMPARE(told, 0);
}

void IdleConnectionsTest::heldOrForgottenIsNotTried() {
    IdleConnections idle([](const std::string&) {});
    idle.firstRetryMs = 100;
    QSignalSpy changed(&idle, &IdleConnections::changed);
    const IdleAccount account = unreachable();
    idle.want(account);
    QTRY_VERIFY_WITH_TIMEOUT(idle.retryWait("Home") > 0, 10000);
    // Held: the pending attempt is dropped, and a check's want opens nothing.
    idle.hold("Home");
    QCOMPARE(idle.retryWait("Home"), -1);
    idle.want(account);
    changed.clear();
    QVERIFY(!changed.wait(400));
    // Released: tried again at once, and lost again.
    idle.release("Home");
    QTRY_VERIFY_WITH_TIMEOUT(idle.retryWait("Home") > 0, 10000);
    // Forgotten: nothing pending, nothing more.
    idle.forget("Home");
    QCOMPARE(idle.retryWait("Home"), -1);
    changed.clear();
    QVERIFY(!changed.wait(400));
}

QTEST_GUILESS_MAIN(IdleConnectionsTest)
#include "IdleConnectionsTest.moc"
