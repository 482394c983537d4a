/*
 * Signs in to a Dovecot server as "localhost" without encryption, with TLS from the start and with
 * STARTTLS, while the addresses behind that name vary. The data slot builds the rows from the
 * server's own addresses, so initTestCase has to fill server first, as Qt Test guarantees. Each
 * row may install a lookup override, creates a mailbox, logs in and then reads the trace to see
 * which address was used.
 */
#include "net/Pop3Socket.h"
#include "tests/support/Dovecot.h"

#include <QtTest>

#include <map>

// Sign-in to the real server through a name rather than an address, plain and secured:
// every connection of the program goes through the same connect.
class TestIPSocketDovecot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        StartWinSock();
        server = DovecotServer::fromEnvironment();
    }
    void cleanupTestCase() { StopWinSock(); }
    // Runs after each row, also after a failed one, so a row's addresses never reach the next.
    void cleanup() { TIPSocket::hostLookupOverride = nullptr; }
    void signsInThroughAName_data();
    void signsInThroughAName();

private:
    DovecotServer server;
};

void TestIPSocketDovecot::signsInThroughAName_data() {
    QTest::addColumn<int>("security");
    // "system": the machine's resolver; otherwise what "localhost" resolves to.
    QTest::addColumn<QString>("resolvesTo");
    QTest::addColumn<QString>("connectedTo");
    const QString v4 = QString::fromStdString(server.host());
    const QString v6 = QString::fromStdString(server.ipv6Host());
    for (const auto& [name, security] : {std::pair{"plain", securityNone},
                                         {"SSL/TLS", securitySslTls},
                                         {"STARTTLS", securityStartTls}}) {
        // An empty connectedTo skips the address check, since the machine itself decides what
        // localhost means.
        QTest::addRow("localhost, %s", name) << int(security) << "system" << QString();
        QTest::addRow("a refused address first, %s", name)
            << int(security) << "127.0.0.3 " + v4 << v4;
        if (!v6.isEmpty())
            QTest::addRow("IPv6 and IPv4, %s", name) << int(security) << v6 + " " + v4 << v6;
    }
}

void TestIPSocketDovecot::signsInThroughAName() {
    QFETCH(int, security);
    QFETCH(QString, resolvesTo);
    QFETCH(QString, connectedTo);
    if (resolvesTo != "system") {
        const QStringList addresses = resolvesTo.split(' ');
        // The list is captured by value because it ends with this block, while the override is
        // called later, during Login.
        TIPSocket::hostLookupOverride = [addresses](const std::string&) {
            QList<QHostAddress> out;
            for (const QString& a : addresses)
                out << QHostAddress(a);
            return out;
        };
    }
    const DovecotMailbox box = server.createMailbox({"Subject: one\r\n\r\nbody\r\n"});
    // Before the socket: its destructor still traces.
    QStringList trace;
    TPop3Socket pop;
    pop.server = "localhost";
    // TLS from the start has a port of its own; STARTTLS begins on the plain one.
    pop.port = std::to_string(security == securitySslTls ? server.tlsPort() : server.port());
    pop.security = security;
    pop.account = box.user;
    pop.password = box.password;
    pop.caCertificateFile = server.caCertificatePath();
    pop.DeepTrace = true;
    pop.onTrace = [&](const std::string& line) { trace << QString::fromStdString(line); };
    pop.readTimeoutMs = 10000;
    pop.Login();
    QVERIFY(pop.loggedIn());
    QCOMPARE(pop.encrypted(), security != securityNone);
    QCOMPARE(pop.mailCount(), 1);
    if (!connectedTo.isEmpty())
        QCOMPARE(trace.filter("WINSOCK: Connect() - connected to ").value(0),
                 "WINSOCK: Connect() - connected to " + connectedTo + " (address " +
                     (resolvesTo.startsWith("127.0.0.3") ? "2" : "1") +
                     " of 2), attempts dropped: 0");
    pop.Logout();
}

QTEST_GUILESS_MAIN(TestIPSocketDovecot)
#include "IPSocketDovecotTest.moc"
