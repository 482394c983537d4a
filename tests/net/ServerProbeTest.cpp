// The account set-up's probes without a sign-in: POP3 and IMAP against dovecot (TLS from
// the first byte, STLS / STARTTLS offered on the clear port, the other protocol's port),
// and the faults of a scripted server.
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTest>

#include <memory>

#include "net/ImapProbe.h"
#include "net/Pop3Probe.h"
#include "net/TlsTrust.h"
#include "tests/support/Dovecot.h"
#include "tests/support/FakePop3Server.h"

namespace {

// Checks what the POP3 and IMAP probes learn about a server before anyone signs in. Data rows
// choose a protocol and port, or a scripted greeting; a probe is built for them, run to its end,
// and its result compared with the row. One test talks to a real dovecot, the other to a scripted
// server that can misbehave on demand. Both use the TLS configuration that initTestCase() fills
// in, so it has to run first, which Qt Test sees to.
enum class Port { pop3, pop3s, imap, imaps };

std::unique_ptr<ServerProbe> makeProbe(bool imap, const std::string& host, int port, bool tls,
                                       const QSslConfiguration& config) {
    if (imap)
        return std::make_unique<ImapProbe>(host, port, tls, config);
    return std::make_unique<Pop3Probe>(host, port, tls, config);
}

// The spy has to be connected before start(), and wait() runs the event loop in which the probe
// works. After 10 seconds without a done signal there is only a warning, and the result is
// returned as it stands; the verdict is left to the caller's comparisons.
ProbeResult look(ServerProbe& probe) {
    QSignalSpy done(&probe, &ServerProbe::done);
    probe.start();
    if (!done.wait(10000))
        qWarning("the probe did not end");
    return probe.result();
}

} // namespace

class ServerProbeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void againstDovecot_data();
    void againstDovecot();
    void scriptedImap_data();
    void scriptedImap();

private:
    DovecotServer dovecot_ = DovecotServer::fromEnvironment();
    // Empty until initTestCase() has loaded dovecot's CA certificate into it.
    QSslConfiguration tls_;
};

void ServerProbeTest::initTestCase() {
    std::string error;
    QVERIFY2(tlsClientConfiguration(dovecot_.caCertificatePath(), tls_, error), error.c_str());
}

// The port column holds a Port value cast to int, not a port number; againstDovecot() looks up the
// real one.
void ServerProbeTest::againstDovecot_data() {
    QTest::addColumn<bool>("imap");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("startTls");
    // A capability that must be there, and one that must not (empty: none).
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("notOffered");
    QTest::addColumn<QString>("error");
    QTest::newRow("POP3 over TLS") << false << int(Port::pop3s) << true << false << "USER"
                                   << "STLS"
                                   << "";
    QTest::newRow("POP3, STLS offered") << false << int(Port::pop3) << true << true << "STLS"
                                        << ""
                                        << "";
    QTest::newRow("IMAP over TLS") << true << int(Port::imaps) << true << false << "IMAP4REV1"
                                   << "STARTTLS"
                                   << "";
    // Read again after the STARTTLS, which is no longer offered then.
    QTest::newRow("IMAP, STARTTLS done") << true << int(Port::imap) << true << true << "IMAP4REV1"
                                         << "STARTTLS"
                                         << "";
    // The two wrong-protocol rows use the clear ports, so the foreign greeting can be read without
    // a handshake. The probe must then report an error and no answer.
    QTest::newRow("IMAP probe at a POP3 port") << true << int(Port::pop3) << false << false << ""
                                               << ""
                                               << "not an IMAP greeting";
    QTest::newRow("POP3 probe at an IMAP port") << false << int(Port::imap) << false << false << ""
                                                << ""
                                                << "not a POP3 greeting";
}

void ServerProbeTest::againstDovecot() {
    QFETCH(bool, imap);
    QFETCH(int, port);
    QFETCH(QString, offered);
    QFETCH(QString, notOffered);
    // For example int(Port::imap) is 2: it matches neither pop3 (0) nor pop3s (1), so imapPort()
    // is taken. A value that matches none of the three falls through to the IMAPS port.
    const int number = port == int(Port::pop3)    ? dovecot_.port()
                       : port == int(Port::pop3s) ? dovecot_.tlsPort()
                       : port == int(Port::imap)  ? dovecot_.imapPort()
                                                  : dovecot_.imapsPort();
    const bool tls = port == int(Port::pop3s) || port == int(Port::imaps);
    const auto probe = makeProbe(imap, dovecot_.host(), number, tls, tls_);
    const ProbeResult r = look(*probe);
    QTEST(r.answered, "answered");
    QTEST(QString::fromStdString(r.error), "error");
    QTEST(r.startTls, "startTls");
    // This is TLS from the first byte only. In the STARTTLS row it stays false although the
    // connection was upgraded; startTls carries that.
    QCOMPARE(r.tls, tls);
    QVERIFY(!r.certificateUnverified);
    QVERIFY(!r.oauth2Only);
    if (!offered.isEmpty())
        QVERIFY2(r.offers(offered.toStdString()), qPrintable(offered));
    if (!notOffered.isEmpty())
        QVERIFY2(!r.offers(notOffered.toStdString()), qPrintable(notOffered));
}

void ServerProbeTest::scriptedImap_data() {
    QTest::addColumn<QString>("greeting");
    QTest::addColumn<bool>("asks"); // CAPABILITY is asked for
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("oauth2Only");
    QTest::addColumn<QString>("error");
    QTest::newRow("capabilities asked for") << "* OK ready\r\n" << true << true << false << "";
    // LOGINDISABLED makes the difference between this row and the next: without it a password
    // sign-in is still possible beside XOAUTH2. Both greetings carry the capabilities, so no
    // CAPABILITY command may follow.
    QTest::newRow("OAuth2 only") << "* OK [CAPABILITY IMAP4rev1 AUTH=XOAUTH2 AUTH=OAUTHBEARER "
                                    "LOGINDISABLED] ready\r\n"
                                 << false << true << true << "";
    QTest::newRow("OAuth2 beside LOGIN") << "* OK [CAPABILITY IMAP4rev1 AUTH=XOAUTH2] ready\r\n"
                                         << false << true << false << "";
    QTest::newRow("a POP3 greeting") << "+OK POP3 ready\r\n"
                                     << false << false << false << "not an IMAP greeting";
    // The line starts as a valid greeting and is 5 + 20000 + 2 = 20007 bytes long, so only its
    // size can be the reason to refuse it.
    QTest::newRow("endless greeting") << "* OK " + QString(20000, 'x') + "\r\n"
                                      << false << false << false << "too much data";
}

void ServerProbeTest::scriptedImap() {
    QFETCH(QString, greeting);
    QFETCH(bool, asks);
    FakePop3Server server;
    server.greet(greeting.toStdString());
    if (asks)
        server.expect("P1 CAPABILITY", "* CAPABILITY IMAP4rev1 IDLE\r\nP1 OK done\r\n");
    // The tag belongs to the command, not to a running count: LOGOUT is P4 even in rows where P1
    // was never sent.
    server.expect("P4 LOGOUT", "* BYE bye\r\nP4 OK done\r\n");
    ImapProbe probe(server.host(), server.port(), false, tls_);
    const ProbeResult r = look(probe);
    QTEST(r.answered, "answered");
    QTEST(r.oauth2Only, "oauth2Only");
    QTEST(QString::fromStdString(r.error), "error");
    QVERIFY(!r.startTls);
    if (asks)
        QVERIFY(r.offers("IDLE"));
    // Only a probe that got its answer says LOGOUT; after a refused greeting that step of the
    // script stays open. The check is repeated because done may come before the server has handled
    // the command.
    if (r.answered)
        QTRY_VERIFY(server.scriptDone());
    QVERIFY(server.unexpected().empty());
}

QTEST_GUILESS_MAIN(ServerProbeTest)
#include "ServerProbeTest.moc"
