/*
 * Runs the POP3 client against a Dovecot server and compares what it reads with the mails put
 * there. The server and its corpus are set up once, before the tests; each test then creates a
 * mailbox of its own, points a fresh client at it, logs in and works on it, so deletions in one
 * test don't reach another. Expected sizes and texts come from servedForm, the form in which the
 * server hands a mail out. The trace lines are shared by the tests, so a test that looks at them
 * clears them first.
 */
#include "net/Pop3Socket.h"
#include "tests/support/Dovecot.h"

#include <QTcpServer>
#include <QtTest>

#include <functional>
#include <numeric>

static QByteArray B(const std::string& s) {
    return QByteArray::fromStdString(s);
}

// Gives the message of the EWinSockError that f throws, or an empty string if it throws nothing.
// Exceptions of other types pass through and fail the test.
static QString raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const EWinSockError& e) {
        return QString::fromStdString(e.message());
    }
    return {};
}

// What TOP n lines returns: the header, the blank line, then `lines` body lines.
static std::string topOf(const std::string& served, int lines) {
    std::size_t end = served.find("\r\n\r\n");
    if (end == std::string::npos)
        return served;
    end += 4;
    for (int i = 0; i < lines && end < served.size(); ++i) {
        // Each round moves the end past one more LF. With "A: b\r\n\r\nx\r\ny\r\n" and one line,
        // the body starts at 8, the LF is at 10 and the first 11 bytes are returned; a body with
        // fewer lines is returned whole.
        const std::size_t lf = served.find('\n', end);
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

private:
    void pointAt(TPop3Socket& pop, const DovecotMailbox& box) {
        pop.server = server.host();
        pop.port = std::to_string(server.port());
        pop.account = box.user;
        pop.password = box.password;
        // The callback keeps a pointer to this test object, which outlives the clients, as they
        // are locals of the test slots.
        pop.onTrace = [this](const std::string& line) { trace << QString::fromStdString(line); };
    }
    DovecotServer server;
    std::vector<std::string> corpus;
    QStringList trace;
};

void TestPop3Dovecot::initTestCase() {
    StartWinSock();
    server = DovecotServer::fromEnvironment();
    corpus = server.corpus();
    // Later tests index into the corpus and take its first five mails. A failure here makes Qt
    // Test skip them.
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
        const auto size = DovecotServer::servedForm(corpus[i]).size();
        // Mail numbers start at 1 as in the protocol, while f_MailList is indexed from 0.
        QCOMPARE(pop.MailSize(int(i) + 1), int(size));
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
    // These flags prove that the corpus has a line starting with a dot and a mail above one
    // megabyte; without such mails the comparisons would pass without trying those cases.
    bool sawStuffing = false, sawLarge = false;
    for (int n = 1; n <= pop.mailCount(); ++n) {
        const std::string served = DovecotServer::servedForm(corpus[std::size_t(n) - 1]);
        sawStuffing |= served.find("\r\n.") != std::string::npos;
        sawLarge |= served.size() > 1024 * 1024;
        QCOMPARE(B(pop.Top(n, 0)), B(topOf(served, 0)));
        QCOMPARE(B(pop.Top(n, 10)), B(topOf(served, 10)));
        const std::string whole = pop.Retrieve(n);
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
    // In POP3 the deletions take effect after QUIT, so the mailbox may change a moment after
    // Logout returns; the macro polls until it matches.
    QTRY_COMPARE(box.remaining(), (std::vector<int>{1, 3, 5}));

    pop.Login(); // the client is reused for the next connection
    QCOMPARE(pop.mailCount(), 3);
    // The server numbers the remaining mails anew: 1, 3 and 5 are now 1, 2 and 3, so number 2 is
    // the old third mail, at index 2.
    QCOMPARE(B(pop.Retrieve(2)), B(DovecotServer::servedForm(mails[2])));
    pop.Logout();
}

void TestPop3Dovecot::emptyMailboxSkipsList() {
    const DovecotMailbox box = server.createMailbox({});
    TPop3Socket pop;
    pointAt(pop, box);
    trace.clear();
    pop.Login();
    QCOMPARE(pop.mailCount(), 0);
    QCOMPARE(pop.mailboxSize(), int64_t(0));
    QVERIFY(pop.f_MailList.empty());
    QVERIFY(!trace.contains("POP3: LIST"));
    pop.Logout();
}

void TestPop3Dovecot::loginFailures() {
    const DovecotMailbox box = server.createMailbox({corpus[0]});
    TPop3Socket pop;
    pointAt(pop, box);
    pop.password = box.password + "x";
    trace.clear();
    const QString refused = raised([&] { pop.Login(); });
    QVERIFY2(refused.startsWith("Unable to login to mail server (") &&
                 refused.contains("Authentication failed"),
             qPrintable(refused));
    QVERIFY(!pop.loggedIn());
    // The password must not appear inside any trace line, even when the login fails.
    QVERIFY(trace.filter(QString::fromStdString(pop.password)).isEmpty());
    pop.Logout();

    quint16 closed;
    {
        // Listening on port 0 lets the system pick a free port. The number has to be read while
        // the probe listens; the end of the block closes it, so that the next login is refused.
        // The host must be a numeric address of this machine for the bind to work.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress(QString::fromStdString(server.host())), 0));
        closed = probe.serverPort();
    }
    pop.port = std::to_string(closed);
    QCOMPARE(raised([&] { pop.Login(); }),
             "Unable to login to mail server (The connection was refused.)");
}

QTEST_GUILESS_MAIN(TestPop3Dovecot)
#include "tst_pop3dovecot.moc"
