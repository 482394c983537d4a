// Secure connections trust the system's certificate authorities, with or without
// an extra authority, and a certificate that verifies needs no fingerprint. Runs
// under with-system-ca.sh, which installs test authorities in a private copy of
// the system's trust store.
#include "net/Pop3Socket.h"
#include "tests/support/Dovecot.h"
#include "tests/support/Raised.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QtTest>

#include <memory>

namespace {

// Checks which server certificates a secure connection accepts without asking, and how it words
// the refusal of others. Each row names a server, an optional extra authority and whether an
// outdated pin is set. Three targets go through a full POP3 login at dovecot; the rest start a
// local TLS listener whose certificate files carry the target's name, and use the bare socket.
// Both paths end in one error text, empty on success, which is compared with the row.
QString trustFile(const QString& name) {
    return qEnvironmentVariable("VELMORA_TRUST_DIR") + "/" + name;
}

// A TLS listener on 127.0.0.1 that shows the named certificate of the trust folder.
std::unique_ptr<QSslServer> tlsListener(const QString& name) {
    QFile keyFile(trustFile(name + ".key"));
    if (!keyFile.open(QIODevice::ReadOnly))
        return nullptr;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificateChain(QSslCertificate::fromPath(trustFile(name + ".crt")));
    // The key is read as an elliptic curve key; a file with another kind would give a null key and
    // the handshake would fail.
    config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
    // The listener asks its clients for no certificate; only the client's check of the server is
    // under test.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(config);
    // No port is given, so the system picks a free one, and the test reads it back with
    // serverPort().
    if (!server->listen(QHostAddress::LocalHost))
        return nullptr;
    return server;
}

} // namespace

class TestSystemTrust : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { StopWinSock(); }
    void connect_data();
    void connect();
};

void TestSystemTrust::initTestCase() {
    StartWinSock();
    QVERIFY2(!qEnvironmentVariableIsEmpty("VELMORA_TRUST_DIR"), "run through with-system-ca.sh");
    QVERIFY(qEnvironmentVariableIsEmpty("VELMORA_TLS_CA_FILE"));
}

// The failure texts stop at the opening bracket, because the reason that follows comes from the
// certificate check and differs by case.
void TestSystemTrust::connect_data() {
    QTest::addColumn<QString>("target"); // pop3s, stls, wrong-host: dovecot; else a listener
    QTest::addColumn<QString>("extraCa");
    QTest::addColumn<bool>("stalePin");
    QTest::addColumn<QString>("failure"); // how the error starts; "" connects unasked

    QTest::newRow("POP3S") << "pop3s"
                           << "" << false << "";
    QTest::newRow("STARTTLS") << "stls"
                              << "" << false << "";
    QTest::newRow("system and extra authority, system's server") << "pop3s"
                                                                 << "second-ca.crt" << false << "";
    // Together with the row before, this shows that an extra authority adds to the system's and
    // does not replace them. The next row is the counterpart: the same server without that
    // authority is refused.
    QTest::newRow("system and extra authority, extra's server") << "second-server"
                                                                << "second-ca.crt" << false << "";
    QTest::newRow("authority neither installed nor named")
        << "second-server"
        << "" << false << "The server's certificate is not trusted (";
    // The text is longer than in the other rows because this target goes through Login(), which
    // wraps the socket's message in its own.
    QTest::newRow("wrong host") << "wrong-host"
                                << "" << false
                                << "Unable to login to mail server (The server's certificate is "
                                   "not trusted (";
    QTest::newRow("expired") << "expired"
                             << "" << false << "The server's certificate is not trusted (";
    QTest::newRow("self-signed") << "self"
                                 << "" << false << "The server's certificate is not trusted (";
    // A certificate that verifies is accepted even though the pin no longer fits, and nobody is
    // asked. The next row has the same pin but a self-signed certificate, and fails with a text of
    // its own.
    QTest::newRow("renewed after a pin: verifies") << "stls"
                                                   << "" << true << "";
    QTest::newRow("changed after a pin: does not verify")
        << "self"
        << "" << true
        << "The server's certificate has changed since you trusted it, and the new one is not "
           "trusted (";
}

void TestSystemTrust::connect() {
    QFETCH(QString, target);
    QFETCH(QString, extraCa);
    QFETCH(bool, stalePin);
    QFETCH(QString, failure);
    // An empty name has to stay empty; trustFile() would turn it into the path of the folder
    // itself.
    const std::string extra = extraCa.isEmpty() ? std::string() : trustFile(extraCa).toStdString();
    const std::string pin = stalePin ? std::string(95, '0') : std::string();

    QString error;
    int asked = 0;
    if (target == "pop3s" || target == "stls" || target == "wrong-host") {
        const DovecotServer server = DovecotServer::fromEnvironment();
        // The single message is what the mail count of 1 below relies on.
        const DovecotMailbox box = server.createMailbox({"Subject: hi\r\n\r\nHello\r\n"});
        TPop3Socket pop;
        pop.server = target == "wrong-host" ? server.wrongHost() : server.host();
        pop.port = std::to_string(target == "stls"         ? server.port()
                                  : target == "wrong-host" ? server.wrongHostTlsPort()
                                                           : server.tlsPort());
        pop.security = target == "stls" ? securityStartTls : securitySslTls;
        pop.account = box.user;
        pop.password = box.password;
        pop.caCertificateFile = extra;
        pop.trustedFingerprint = pin;
        // Answers no each time, so a certificate that does not verify ends the login, and the
        // counter shows whether the question was put.
        pop.onCertificateError = [&](const CertificateProblem&) {
            ++asked;
            return false;
        };
        // A failed check in the lambda returns only from the lambda: Logout() is skipped, but the
        // test goes on to the lines below.
        error = raisedMessage([&] {
            pop.Login();
            QCOMPARE(pop.mailCount(), 1);
            QVERIFY(pop.encrypted());
            pop.Logout();
        });
        // One question for a refused certificate, none for one that verifies; asking twice would
        // be a failure too.
        QCOMPARE(asked, failure.isEmpty() ? 0 : 1);
    } else {
        std::unique_ptr<QSslServer> listener = tlsListener(target);
        QVERIFY(listener);
        TIPSocket socket;
        socket.caCertificateFile = extra;
        socket.trustedFingerprint = pin;
        error = raisedMessage([&] {
            socket.Connect("127.0.0.1", std::to_string(listener->serverPort()));
            // The connection goes to an address, but the certificate is checked against the name
            // given here. No question can be asked on this path, as no callback is set.
            socket.StartTls("localhost");
            QVERIFY(socket.encrypted());
        });
    }
    if (failure.isEmpty())
        QCOMPARE(error, QString());
    else
        QVERIFY2(error.startsWith(failure), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestSystemTrust)
#include "SystemTrustTest.moc"
