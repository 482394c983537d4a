// Every sign-in method against the private dovecot (tests/fixtures/dovecot.sh):
// USER/PASS, APOP, PLAIN, SCRAM-SHA-1/256 and OAuth2 tokens checked by its
// oauth2 passdb. No secret may reach the trace.
#include "net/Pop3Auth.h"
#include "net/Pop3Socket.h"
#include "tests/support/Dovecot.h"
#include "tests/support/Raised.h"
#include "tests/support/TraceSecrets.h"

#include <QtTest>

#include <functional>

// Runs real logins against a Dovecot server, one per table row, and judges each by its outcome and
// by the trace it left. The fixture's address, the shared OAuth secret and the two mails are set
// once at the start; a row then makes its own mailbox, points a fresh socket at it and changes
// only the method or the secrets. The trace is shared by the rows and emptied in pointAt, so
// pointAt has to come before Login.
class TestPop3AuthDovecot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { StopWinSock(); }
    void eachMethodLogsIn_data();
    void eachMethodLogsIn();
    void wrongSecretGivesTheServersReason_data();
    void wrongSecretGivesTheServersReason();

private:
    // Fills in the mailbox's right password, so a test that wants a wrong one has to overwrite it
    // after this call. The trace handler keeps `this`, so the socket must not outlive the test
    // object.
    void pointAt(TPop3Socket& pop, const DovecotMailbox& box, bool tls) {
        pop.server = server.host();
        pop.port = std::to_string(tls ? server.tlsPort() : server.port());
        pop.security = tls ? securitySslTls : securityNone;
        pop.caCertificateFile = server.caCertificatePath();
        pop.account = box.user;
        pop.password = box.password;
        pop.onTrace = [this](const std::string& line) { trace << QString::fromStdString(line); };
        // Tracing at every depth: the socket's lines must not leak either.
        pop.DeepTrace = true;
        // Without this a line left by the previous row could satisfy the search for the sign-in
        // line.
        trace.clear();
    }
    DovecotServer server;
    // The part that the tokens have in common: a token is this secret, a dot and the user name.
    std::string secret;
    std::vector<std::string> mails;
    QStringList trace;
};

void TestPop3AuthDovecot::initTestCase() {
    StartWinSock();
    server = DovecotServer::fromEnvironment();
    secret = server.oauthSecret();
    // A failure here makes Qt Test skip the test functions, so none of them runs with an empty
    // secret or without mails.
    QVERIFY2(!secret.empty(),
             "the dovecot fixture runs without OAuth2 (VELMORA_DOVECOT_OAUTH=yes)");
    mails = {"Subject: one\r\n\r\nfirst body\r\n", "Subject: two\r\n\r\nsecond body\r\n"};
}

void TestPop3AuthDovecot::eachMethodLogsIn_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<int>("tokenPadding");
    QTest::addColumn<QString>("signInLine"); // %1: the user
    QTest::newRow("USER/PASS") << int(signInPassword) << false << 0 << "POP3: USER %1";
    QTest::newRow("APOP") << int(signInApop) << false << 0 << "POP3: APOP %1 *****";
    QTest::newRow("PLAIN in TLS") << int(signInPlain) << true << 0 << "POP3: AUTH PLAIN *****";
    QTest::newRow("SCRAM-SHA-256")
        << int(signInScramSha256) << false << 0 << "POP3: AUTH SCRAM-SHA-256 *****";
    QTest::newRow("SCRAM-SHA-1") << int(signInScramSha1) << false << 0
                                 << "POP3: AUTH SCRAM-SHA-1 *****";
    QTest::newRow("SCRAM-SHA-1 in TLS")
        << int(signInScramSha1) << true << 0 << "POP3: AUTH SCRAM-SHA-1 *****";
    QTest::newRow("automatic takes SCRAM-SHA-256")
        << int(signInAutomatic) << false << 0 << "POP3: AUTH SCRAM-SHA-256 *****";
    QTest::newRow("automatic in TLS takes SCRAM-SHA-256")
        << int(signInAutomatic) << true << 0 << "POP3: AUTH SCRAM-SHA-256 *****";
    QTest::newRow("OAuth2") << int(signInOAuth2) << true << 0 << "POP3: AUTH OAUTHBEARER *****";
    // A provider's token is far longer than one AUTH line may be (RFC 5034 4).
    QTest::newRow("OAuth2, long token")
        << int(signInOAuth2) << true << 1500 << "POP3: AUTH OAUTHBEARER";
}

void TestPop3AuthDovecot::eachMethodLogsIn() {
    QFETCH(int, method);
    QFETCH(bool, tls);
    QFETCH(int, tokenPadding);
    QFETCH(QString, signInLine);
    const DovecotMailbox box = server.createMailbox(mails);
    TPop3Socket pop;
    pointAt(pop, box, tls);
    pop.signIn = method;
    // The '~' padding only adds length. With 1500 of them the token cannot share a line with AUTH,
    // so that row expects "AUTH OAUTHBEARER" without the masked "*****" behind it.
    const std::string token = secret + "." + box.user + std::string(std::size_t(tokenPadding), '~');
    pop.tokenCommand = "echo " + token;
    bool asked = false;
    // Answers yes, so a login that asks would still succeed; only the check of `asked` shows that
    // the question came up.
    pop.onPlainTextConsent = [&](const std::string&) { return asked = true; };
    pop.Login();
    QVERIFY(!asked);
    QCOMPARE(pop.mailCount(), 2);
    // Mail numbers start at 1 and the vector at 0, so mail 2 is mails[1].
    QCOMPARE(pop.Retrieve(2), DovecotServer::servedForm(mails[1]));
    pop.Logout();
    // QString::arg warns when there is no place marker to fill, and the AUTH rows have none.
    if (signInLine.contains("%1"))
        signInLine = signInLine.arg(QString::fromStdString(box.user));
    QVERIFY2(trace.contains(signInLine), qPrintable(trace.join("\n")));
    // The secret is looked for on its own as well, because a line with just the start of the token
    // would pass the search for the whole token.
    QCOMPARE(secretIn(trace, {QString::fromStdString(box.password), QString::fromStdString(token),
                              QString::fromStdString(secret)}),
             QString());
}

void TestPop3AuthDovecot::wrongSecretGivesTheServersReason_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("reason");
    const QString refused = "The server did not accept the user name, password or token. Check "
                            "them in the account's settings. [AUTH] Authentication failed.";
    QTest::newRow("USER/PASS") << int(signInPassword) << refused;
    QTest::newRow("APOP") << int(signInApop) << refused;
    QTest::newRow("PLAIN") << int(signInPlain) << refused;
    QTest::newRow("SCRAM-SHA-256") << int(signInScramSha256) << refused;
    QTest::newRow("SCRAM-SHA-1") << int(signInScramSha1) << refused;
    QTest::newRow("OAuth2") << int(signInOAuth2)
                            << "The server refused the token (status invalid_token). [AUTH] "
                               "Authentication failed.";
}

void TestPop3AuthDovecot::wrongSecretGivesTheServersReason() {
    QFETCH(int, method);
    QFETCH(QString, reason);
    const DovecotMailbox box = server.createMailbox(mails);
    TPop3Socket pop;
    // In TLS for each row, so PLAIN and the token are refused for their content and not for an
    // open connection.
    pointAt(pop, box, true);
    pop.signIn = method;
    pop.password = "not-" + box.password;
    // The secret is right but the name behind the dot is not this mailbox's user, which makes the
    // token wrong for the OAuth2 row.
    pop.tokenCommand = "echo " + secret + ".someoneelse";
    QCOMPARE(raisedMessage([&] { pop.Login(); }),
             "Unable to login to mail server (" + reason + ")");
    QVERIFY(!pop.loggedIn());
    QCOMPARE(
        secretIn(trace, {QString::fromStdString(pop.password), QString::fromStdString(secret)}),
        QString());
}

// Gives the test a QCoreApplication, and with it an event loop, but needs no display.
QTEST_GUILESS_MAIN(TestPop3AuthDovecot)
#include "Pop3AuthDovecotTest.moc"
