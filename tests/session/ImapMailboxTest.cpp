// The IMAP check against the private dovecot: records filled from one fetch
// (header, first lines, size, UID), nothing marked \Seen, EXAMINE for sizes
// only, a header beyond the bound cut and said, the rules' verdicts, and a
// refused password told in the session's words.
#include "session/ImapMailbox.h"

#include <QtTest>

#include "net/ImapSocket.h"
#include "net/Pop3Auth.h"
#include "session/SessionTexts.h"
#include "tests/support/Dovecot.h"
#include "tests/support/ScriptedMailboxUser.h"

namespace {

// Mail n comes from s<n>@example.org, which lets a rule pick one mail by its sender. The extra
// text lands inside the header, before the blank line, so it must consist of whole header lines,
// each ending in CRLF.
std::string mail(int n, const std::string& extra = {}) {
    const std::string k = std::to_string(n);
    return "From: s" + k + "@example.org\r\nSubject: mail " + k + "\r\n" + extra +
           "\r\nline 1\r\nline 2\r\nline 3\r\n";
}

} // namespace

// Each test creates a fresh mailbox on the dovecot server, runs one ImapMailbox::check with a
// scripted user, and compares three views of it: the returned result, the records the mailbox
// holds, and the commands the user traced.
class TestImapMailbox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Has to be set before the first connection, so that the server's certificate can be
        // checked against the CA that signed it.
        qputenv("VELMORA_TLS_CA_FILE",
                QByteArray::fromStdString(DovecotServer::fromEnvironment().caCertificatePath()));
    }
    void check_data();
    void check();
    void headerBeyondTheBoundIsCutAndSaid();
    void refusedPassword();

private:
    // A working account over TLS. Each test changes just what it is about, and no rules are set
    // here.
    SessionSettings settingsFor(const DovecotServer& dovecot, const DovecotMailbox& box) {
        SessionSettings s;
        s.account.server = dovecot.host();
        s.account.port = std::to_string(dovecot.imapsPort());
        s.account.security = securitySslTls;
        s.account.user = box.user;
        s.account.password = box.password;
        s.account.signIn = signInAutomatic;
        s.timeoutSeconds = 20;
        return s;
    }
};

void TestImapMailbox::check_data() {
    QTest::addColumn<bool>("sizeOnly");
    QTest::addColumn<int>("lines");
    QTest::newRow("headers and two lines") << false << 2;
    QTest::newRow("headers only") << false << 0;
    QTest::newRow("sizes only") << true << 2;
}

void TestImapMailbox::check() {
    QFETCH(bool, sizeOnly);
    QFETCH(int, lines);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox({mail(1), mail(2), mail(3)});
    ScriptedMailboxUser user;
    ImapMailbox mailbox(user);
    SessionSettings settings = settingsFor(dovecot, box);
    settings.sizeOnly = sizeOnly;
    settings.previewLines = lines;
    // The rules are absent until assigned, so this must come before the access through the arrow.
    settings.rules = Rules();
    settings.rules->blocked = {"s2@example.org"};
    const CheckResult result = mailbox.check(settings);
    // The notice is shown as the reason of a failure; the list may be empty, hence the test before
    // notices[0].
    QVERIFY2(result.ok, result.notices.empty() ? "" : result.notices[0].text.c_str());
    QCOMPARE(result.mailCount, 3);
    // The mailbox is new, so its UIDs start at 1 and happen to equal the message numbers.
    QCOMPARE(mailbox.uids(), std::vector<std::uint32_t>({1, 2, 3}));
    QVERIFY(mailbox.uidValidity() != 0);
    QCOMPARE(mailbox.connection().readOnly(), sizeOnly);
    // The tag V0002 also shows that opening the folder is the second command of the connection.
    QVERIFY(
        user.traced(sizeOnly ? "IMAP: V0002 EXAMINE \"INBOX\"" : "IMAP: V0002 SELECT \"INBOX\""));
    for (int n = 1; n <= 3; ++n) {
        const TMail& m = *mailbox.mails()[std::size_t(n - 1)];
        QCOMPARE(m.msgNumber, n);
        // The size is compared with the mail in the form the server serves it, not with the string
        // handed to createMailbox.
        QCOMPARE(m.size, std::int32_t(DovecotServer::servedForm(mail(n)).size()));
        if (sizeOnly) {
            QCOMPARE(QString::fromStdString(m.subject), QString(sizeOnlySubject));
        } else {
            QCOMPARE(QString::fromStdString(m.subject), "mail " + QString::number(n));
            // The expected text is cut by the same firstLines for 2 lines and for 0, so both
            // preview rows share this comparison.
            QCOMPARE(QString::fromStdString(std::string(m.body())),
                     QString::fromStdString(
                         ImapMailbox::firstLines("line 1\r\nline 2\r\nline 3\r\n", lines)));
        }
    }
    if (sizeOnly) {
        // No header was fetched, so there is no sender the blocked entry for s2 could match.
        QVERIFY(result.verdicts.empty());
    } else {
        QCOMPARE(result.fetched, std::vector<int>({1, 2, 3}));
        QCOMPARE(result.verdicts.size(), std::size_t(1));
        QCOMPARE(result.verdicts[0].msgNumber, 2);
        QVERIFY(mailbox.mails()[1]->ruleMarked);
    }
    // The flags are read after the logout, when the visit can no longer change them. An empty
    // string means that not even \Seen was set.
    QVERIFY(mailbox.logout().ok);
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(QString::fromStdString(box.flags(n)), QString());
}

void TestImapMailbox::headerBeyondTheBoundIsCutAndSaid() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    std::string big;
    // Adds lines of a little over 100 bytes until the filler alone exceeds the bound. It follows
    // From and Subject in the header, so these two lie before the cut.
    for (std::size_t i = 0; big.size() <= TImapSocket::maxHeaderBytes; ++i)
        big += "X-Filler-" + std::to_string(i) + ": " + std::string(100, 'x') + "\r\n";
    const DovecotMailbox box = dovecot.createMailbox({mail(1, big), mail(2)});
    ScriptedMailboxUser user;
    ImapMailbox mailbox(user);
    const CheckResult result = mailbox.check(settingsFor(dovecot, box));
    QVERIFY(result.ok);
    // The mark stands in front of the subject, where the mail list shows it; From is still read
    // from the part that was kept.
    QCOMPARE(QString::fromStdString(mailbox.mails()[0]->subject),
             QString(headerCutMark) + "mail 1");
    QCOMPARE(mailbox.mails()[0]->from.size(), std::size_t(1));
    // The mail after the cut one is intact, so the surplus bytes were not mistaken for the next
    // response.
    QCOMPARE(QString::fromStdString(mailbox.mails()[1]->subject), QString("mail 2"));
    mailbox.logout();
}

void TestImapMailbox::refusedPassword() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox({mail(1)});
    ScriptedMailboxUser user;
    ImapMailbox mailbox(user);
    SessionSettings settings = settingsFor(dovecot, box);
    settings.account.password = "wrong";
    // Without this the notice would have no reason to end with the sentence about a saved
    // password.
    settings.account.passwordSaved = true;
    const CheckResult result = mailbox.check(settings);
    QVERIFY(!result.ok);
    QCOMPARE(result.outcome, CheckResult::Outcome::failed);
    QVERIFY(result.credentialsRefused);
    // A single notice carries all three parts checked below: the program's sentence at the start,
    // the server's response code within, and the saved-password hint at the end.
    QCOMPARE(result.notices.size(), std::size_t(1));
    const QString text = QString::fromStdString(result.notices[0].text);
    QVERIFY2(text.startsWith("Sorry,  I am not able to login."), qPrintable(text));
    QVERIFY2(text.contains("[AUTHENTICATIONFAILED]"), qPrintable(text));
    QVERIFY(text.endsWith(QString(savedPasswordRefusedText)));
    QCOMPARE(user.hides(), 1);
}

QTEST_GUILESS_MAIN(TestImapMailbox)
#include "ImapMailboxTest.moc"
