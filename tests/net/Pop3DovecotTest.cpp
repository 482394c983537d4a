/*
 * Runs the POP3 client against a real Dovecot server and compares what it reports with mails the
 * tests put there themselves. Each test makes its own mailbox, points a client at it with
 * pointAt() and then calls Login(), so everything that differs per test, such as port, security
 * and certificates, is set between those two steps. The corpus loaded once in initTestCase()
 * supplies the mails, and servedForm() gives the bytes the server is expected to send for them.
 * Trace lines go into one list shared by the tests, which is why those that search it clear it
 * first.
 */
#include "net/Pop3Socket.h"
#include "tests/support/Bytes.h"
#include "tests/support/Dovecot.h"
#include "tests/support/Raised.h"

#include <QTcpServer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <numeric>

// What TOP n lines returns: the header, the blank line, then `lines` body lines.
static std::string topOf(const std::string& served, int lines) {
    std::size_t end = served.find("\r\n\r\n");
    // A mail without a blank line has no body to cut, so it comes back whole whatever `lines`
    // says.
    if (end == std::string::npos)
        return served;
    // Steps over the four bytes found, so the blank line itself belongs to the result even for
    // zero lines.
    end += 4;
    // For "A: b\r\n\r\nx\r\ny\r\n" and one line, `end` starts at 8, the next line feed is at 10,
    // and the first 11 bytes are returned. Asking for more lines than there are stops at the end
    // of the mail.
    for (int i = 0; i < lines && end < served.size(); ++i) {
        const std::size_t lf = served.find('\n', end);
        // A last line without a line feed still counts as a line and ends with the mail.
        end = lf == std::string::npos ? served.size() : lf + 1;
    }
    return served.substr(0, end);
}

class TestPop3Dovecot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { StopWinSock(); }
    void loginReadsStatusAndSizes();
    void topAndRetrieveReturnTheStoredMail();
    void deleteThenLogoutRemovesExactlyThoseMails();
    void emptyMailboxSkipsList();
    void loginFailures();
    void secureSessions_data();
    void secureSessions();
    void untrustedCertificate();
    void wrongHostCertificateTrustedByFingerprint();
    void cancelDuringHandshake();

private:
    // Sets a plain connection with the mailbox's own credentials. Security and the CA file stay as
    // the client has them, so TLS tests must set these, and the TLS port, afterwards.
    void pointAt(TPop3Socket& pop, const DovecotMailbox& box) {
        pop.server = server.host();
        pop.port = std::to_string(server.port());
        pop.account = box.user;
        pop.password = box.password;
        pop.onTrace = [this](const std::string& line) { trace << QString::fromStdString(line); };
    }
    DovecotServer server;
    // Mail n on the server is corpus[n - 1] when the whole corpus was stored: POP3 numbers start
    // at 1.
    std::vector<std::string> corpus;
    // Collects the lines of each client set up by pointAt() and is not emptied between tests.
    QStringList trace;
};

void TestPop3Dovecot::initTestCase() {
    StartWinSock();
    server = DovecotServer::fromEnvironment();
    corpus = server.corpus();
    // Later tests take the first five mails or corpus[0] without checking. When this fails, Qt
    // Test runs none of them.
    QVERIFY(corpus.size() >= 10);
}

void TestPop3Dovecot::loginReadsStatusAndSizes() {
    const DovecotMailbox box = server.createMailbox(corpus);
    TPop3Socket pop;
    pointAt(pop, box);
    pop.Login();
    QVERIFY(pop.loggedIn());
    QCOMPARE(pop.mailCount(), int(corpus.size()));
    int64_t total = 0;
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        // Sizes are measured on the served form, since that is what STAT and LIST count.
        const auto size = DovecotServer::servedForm(corpus[i]).size();
        QCOMPARE(pop.MailSize(int(i) + 1), int(size));
        // The list keeps the text of each LIST line without its line end: a first mail of 120
        // bytes gives "1 120" at index 0.
        QCOMPARE(B(pop.f_MailList[i]), B(std::to_string(i + 1) + " " + std::to_string(size)));
        total += int64_t(size);
    }
    QCOMPARE(pop.mailboxSize(), total);
    pop.Logout();
}

void TestPop3Dovecot::topAndRetrieveReturnTheStoredMail() {
    const DovecotMailbox box = server.createMailbox(corpus);
    TPop3Socket pop;
    pointAt(pop, box);
    pop.Login();
    // These two flags prove that the corpus really holds the hard cases. Without them the loop
    // could pass on mails that never exercise dot-stuffing or long replies.
    bool sawStuffing = false, sawLarge = false;
    for (int n = 1; n <= pop.mailCount(); ++n) {
        const std::string served = DovecotServer::servedForm(corpus[std::size_t(n) - 1]);
        // A body line starting with a dot travels with a second dot in front, which the client has
        // to take off again.
        sawStuffing |= served.find("\r\n.") != std::string::npos;
        sawLarge |= served.size() > 1024 * 1024;
        QCOMPARE(B(pop.Top(n, 0)), B(topOf(served, 0)));
        QCOMPARE(B(pop.Top(n, 10)), B(topOf(served, 10)));
        const std::string whole = pop.Retrieve(n);
        // On a mismatch only the mail number is printed, not the megabytes that differ.
        QVERIFY2(whole == served, qPrintable(QString("mail %1").arg(n)));
    }
    QVERIFY(sawStuffing);
    QVERIFY(sawLarge);
    pop.Logout();
}

void TestPop3Dovecot::deleteThenLogoutRemovesExactlyThoseMails() {
    const std::vector<std::string> mails(corpus.begin(), corpus.begin() + 5);
    const DovecotMailbox box = server.createMailbox(mails);
    TPop3Socket pop;
    pointAt(pop, box);
    pop.Login();
    pop.Delete(2);
    pop.Delete(4);
    pop.Logout();
    QVERIFY(!pop.loggedIn());
    // Deletion takes effect at QUIT, and the mailbox is polled until the change shows.
    QTRY_COMPARE(box.remaining(), (std::vector<int>{1, 3, 5}));

    pop.Login(); // the client is reused for the next connection
    QCOMPARE(pop.mailCount(), 3);
    // A new session numbers the mails afresh: the old 1, 3 and 5 are now 1, 2 and 3, so mail 2 is
    // the former third, mails[2].
    QCOMPARE(B(pop.Retrieve(2)), B(DovecotServer::servedForm(mails[2])));
    pop.Logout();
}

void TestPop3Dovecot::emptyMailboxSkipsList() {
    const DovecotMailbox box = server.createMailbox({});
    // One at a time LIST is left out; pipelined it rides with STAT at no cost.
    for (const bool lockstep : {true, false}) {
        TPop3Socket pop;
        pointAt(pop, box);
        pop.lockstepOnly = lockstep;
        trace.clear();
        pop.Login();
        QCOMPARE(pop.mailCount(), 0);
        QCOMPARE(pop.mailboxSize(), int64_t(0));
        QVERIFY(pop.f_MailList.empty());
        // contains() on a string list looks for a whole line, so the command must have been traced
        // exactly like this.
        QCOMPARE(trace.contains("POP3: LIST"), !lockstep);
        pop.Logout();
    }
}

void TestPop3Dovecot::loginFailures() {
    const DovecotMailbox box = server.createMailbox({corpus[0]});
    TPop3Socket pop;
    pointAt(pop, box);
    pop.password = box.password + "x";
    trace.clear();
    const QString refused = raisedMessage([&] { pop.Login(); });
    QVERIFY2(refused.startsWith("Unable to login to mail server (") &&
                 refused.contains("Authentication failed"),
             qPrintable(refused));
    QVERIFY(!pop.loggedIn());
    // The refused password must not appear in any trace line either, not even inside a longer one.
    QVERIFY(trace.filter(QString::fromStdString(pop.password)).isEmpty());
    pop.Logout();

    quint16 closed;
    {
        // Listening on port 0 lets the system pick a free port. The probe closes at the end of the
        // block, so nobody listens there when Login() tries it.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress(QString::fromStdString(server.host())), 0));
        closed = probe.serverPort();
    }
    pop.port = std::to_string(closed);
    QCOMPARE(raisedMessage([&] { pop.Login(); }),
             "Unable to login to mail server (The connection was refused.)");
}

void TestPop3Dovecot::secureSessions_data() {
    QTest::addColumn<int>("security");
    QTest::newRow("SSL/TLS") << int(securitySslTls);
    QTest::newRow("STARTTLS") << int(securityStartTls);
}

void TestPop3Dovecot::secureSessions() {
    QFETCH(int, security);
    // The largest mail comes along: a reply far above the read buffer, over TLS.
    std::vector<std::string> mails(corpus.begin(), corpus.begin() + 3);
    mails.push_back(
        *std::max_element(corpus.begin(), corpus.end(),
                          [](const auto& a, const auto& b) { return a.size() < b.size(); }));
    const DovecotMailbox box = server.createMailbox(mails);
    TPop3Socket pop;
    pointAt(pop, box);
    pop.security = security;
    // STARTTLS stays on the plain port from pointAt() and upgrades that connection; only TLS from
    // the first byte needs the other port.
    if (security == securitySslTls)
        pop.port = std::to_string(server.tlsPort());
    pop.caCertificateFile = server.caCertificatePath();
    // The checks below search for WINSOCK lines, which the client traces only in this mode.
    pop.DeepTrace = true;
    trace.clear();
    pop.Login();
    QVERIFY(pop.encrypted());
    QCOMPARE(pop.mailCount(), 4);
    const std::string served = DovecotServer::servedForm(mails[0]);
    QCOMPARE(B(pop.Top(1, 0)), B(topOf(served, 0)));
    const std::string large = DovecotServer::servedForm(mails[3]);
    QVERIFY(large.size() > 1024 * 1024);
    QVERIFY(pop.Retrieve(4) == large);
    pop.Delete(1);
    pop.Logout();
    QTRY_COMPARE(box.remaining(), (std::vector<int>{2, 3, 4}));

    // The text stops after "TLSv1." so that both 1.2 and 1.3 match.
    const QStringList tls = trace.filter("WINSOCK: Event TLS_ENCRYPTED received, protocol=TLSv1.");
    QCOMPARE(tls.size(), 1);
    const int encryptedAt = trace.indexOf(tls.first());
    // USER must come after encryption. If it was never traced, indexOf() gives -1 and the check
    // fails too.
    QVERIFY(encryptedAt < trace.indexOf("POP3: USER " + QString::fromStdString(box.user)));
    QVERIFY(trace.filter(QString::fromStdString(box.password)).isEmpty());
    if (security == securityStartTls) {
        // Capabilities are asked again once encrypted.
        QVERIFY(trace.indexOf("POP3: STLS") < encryptedAt);
        QVERIFY(trace.lastIndexOf("POP3: CAPA") > encryptedAt);
    }
}

void TestPop3Dovecot::untrustedCertificate() {
    const DovecotMailbox box = server.createMailbox({corpus[0]});
    TPop3Socket pop;
    pointAt(pop, box);
    pop.security = securitySslTls;
    pop.port = std::to_string(server.tlsPort());
    pop.caCertificateFile.clear(); // the test CA is not in the system's store
    std::vector<CertificateProblem> asked;
    pop.onCertificateError = [&](const CertificateProblem& p) {
        asked.push_back(p);
        // Returning false turns the certificate down, which ends the login.
        return false;
    };
    const QString failure = raisedMessage([&] { pop.Login(); });
    QCOMPARE(asked.size(), std::size_t(1));
    const QString fingerprint = QString::fromStdString(asked[0].fingerprint);
    // 32 bytes of SHA-256 as two hex digits each, with a separator between them: 32 * 3 - 1 = 95
    // characters.
    QCOMPARE(fingerprint.size(), 32 * 3 - 1);
    QVERIFY2(failure.startsWith("Unable to login to mail server (The server's certificate is not "
                                "trusted (") &&
                 failure.endsWith("SHA-256 fingerprint: " + fingerprint + ")"),
             qPrintable(failure));
    QVERIFY(!asked[0].reason.empty());
    QVERIFY(!pop.loggedIn());
}

void TestPop3Dovecot::wrongHostCertificateTrustedByFingerprint() {
    const DovecotMailbox box = server.createMailbox({corpus[0]});
    TPop3Socket pop;
    pointAt(pop, box);
    pop.server = server.wrongHost();
    pop.port = std::to_string(server.wrongHostTlsPort());
    pop.security = securitySslTls;
    pop.caCertificateFile = server.caCertificatePath();
    int asked = 0;
    std::string shown;
    pop.onCertificateError = [&](const CertificateProblem& p) {
        ++asked;
        shown = p.fingerprint;
        return true;
    };
    pop.Login();
    QCOMPARE(asked, 1);
    QVERIFY(pop.loggedIn());
    // Accepting the certificate leaves its fingerprint in the client, ready to be stored for the
    // next run.
    QVERIFY(TIPSocket::sameFingerprint(pop.trustedFingerprint, shown));
    pop.Logout();

    // Next run: the stored fingerprint is enough, nobody is asked.
    TPop3Socket again;
    // No onCertificateError is set on this client, so its trust can come only from the stored
    // fingerprint.
    pointAt(again, box);
    again.server = pop.server;
    again.port = pop.port;
    again.security = securitySslTls;
    again.caCertificateFile = server.caCertificatePath();
    again.trustedFingerprint = shown;
    again.Login();
    QCOMPARE(again.mailCount(), 1);
    again.Logout();

    // A different stored fingerprint is no trust at all.
    again.trustedFingerprint = std::string(shown.size(), '0');
    QVERIFY(raisedMessage([&] { again.Login(); }).contains("not trusted"));
}

void TestPop3Dovecot::cancelDuringHandshake() {
    const DovecotMailbox box = server.createMailbox({corpus[0]});
    TPop3Socket pop;
    pointAt(pop, box);
    pop.security = securitySslTls;
    pop.port = std::to_string(server.tlsPort());
    pop.caCertificateFile = server.caCertificatePath();
    pop.DeepTrace = true;
    // Replaces the collector from pointAt(). Abort() is called from inside Login(), at the first
    // trace line about the handshake.
    pop.onTrace = [&](const std::string& line) {
        if (line.rfind("WINSOCK: TLS handshake", 0) == 0)
            pop.Abort();
    };
    try {
        pop.Login();
        QFAIL("the handshake was not cancelled");
    } catch (const EWinSockAbort& e) {
        QCOMPARE(QString::fromStdString(e.message()),
                 "Aborted while negotiating the secure connection.");
    }
    QVERIFY(!pop.connected());
    QVERIFY(!pop.loggedIn());
}

QTEST_GUILESS_MAIN(TestPop3Dovecot)
#include "Pop3DovecotTest.moc"
