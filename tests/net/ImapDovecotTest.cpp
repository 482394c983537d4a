// The IMAP client against the private dovecot (tests/fixtures/dovecot.sh): every
// sign-in method it offers, plain, STARTTLS and TLS, the scan byte for byte
// against the maildir with no mail marked \Seen, EXAMINE, the move to Trash, the
// deletion for good by UID and IDLE.
#include "net/ImapSocket.h"
#include "net/Pop3Auth.h"
#include "tests/support/Bytes.h"
#include "tests/support/Dovecot.h"
#include "tests/support/Raised.h"
#include "tests/support/TraceSecrets.h"

#include <QtTest>

namespace {

// The header (up to and with its empty line) and the text of a mail as served.
std::pair<std::string, std::string> split(const std::string& served) {
    // The first empty line ends the header. For "Subject: one\r\n\r\nfirst body\r\n" find() gives
    // 12, so the header is the first 16 bytes, its empty line included, and the text starts at 16.
    const std::size_t end = served.find("\r\n\r\n");
    // A mail without an empty line is header alone; its text is empty.
    if (end == std::string::npos)
        return {served, {}};
    return {served.substr(0, end + 4), served.substr(end + 4)};
}

} // namespace

// The tests share the server, the secret and the four sample mails, which initTestCase() fills
// once. Mailboxes are not shared: a test creates its own, so what it moves or deletes cannot
// disturb the next one.
class TestImapDovecot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { StopWinSock(); }
    void eachMethodSignsIn_data();
    void eachMethodSignsIn();
    void wrongSecretGivesTheServersReason_data();
    void wrongSecretGivesTheServersReason();
    void scanMatchesTheMaildir_data();
    void scanMatchesTheMaildir();
    void examineChangesNothing();
    void moveToTrash();
    void deleteForGoodTakesOnlyTheMarkedUids();
    void idleSeesANewMail();

private:
    // Fills in the settings without connecting, so a test can still replace the password, the
    // method or the token command before Login().
    void pointAt(TImapSocket& imap, const DovecotMailbox& box, int security) {
        imap.server = server.host();
        // Only securitySslTls goes to the imaps port. STARTTLS begins in the clear, so it shares
        // the plain port with securityNone.
        imap.port =
            std::to_string(security == securitySslTls ? server.imapsPort() : server.imapPort());
        imap.security = security;
        imap.caCertificateFile = server.caCertificatePath();
        imap.account = box.user;
        imap.password = box.password;
        imap.readTimeoutMs = 20000;
        // The callback writes to this object's trace. The sockets are locals of the tests, so they
        // are gone before the trace is.
        imap.onTrace = [this](const std::string& line) { trace << QString::fromStdString(line); };
        imap.DeepTrace = true;
        // Clears the lines of the test or data row before, so that the searches for a command or a
        // secret see this session only.
        trace.clear();
    }
    // Login() over TLS uses up the tag V0001 and the folder is opened with V0002;
    // examineChangesNothing() looks for exactly that tag.
    void openInbox(TImapSocket& imap, const DovecotMailbox& box, bool readOnly = false) {
        pointAt(imap, box, securitySslTls);
        imap.Login();
        imap.Select("INBOX", readOnly);
    }
    DovecotServer server;
    // The first part of each OAuth2 token: the fixture takes "<secret>.<user>" as the token of
    // that user.
    std::string secret;
    // Put into a new mailbox in this order, they get the UIDs 1 to 4, which the tests name as
    // plain numbers.
    std::vector<std::string> mails;
    QStringList trace;
};

void TestImapDovecot::initTestCase() {
    StartWinSock();
    server = DovecotServer::fromEnvironment();
    secret = server.oauthSecret();
    // A failure in initTestCase() keeps QtTest from running any test function, so a fixture
    // without OAuth2 stops the whole run and not just the OAuth2 rows.
    QVERIFY2(!secret.empty(),
             "the dovecot fixture runs without OAuth2 (VELMORA_DOVECOT_OAUTH=yes)");
    // The second mail has bare LF line ends, the others CR LF. moveToTrash() compares the first
    // and the third byte for byte.
    mails = {"Subject: one\r\n\r\nfirst body\r\n", "Subject: two\nFrom: b@example.org\n\nsecond\n",
             "Subject: three\r\n\r\nthird body\r\n", "Subject: four\r\n\r\nfourth\r\n"};
}

void TestImapDovecot::eachMethodSignsIn_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("security");
    // The LOGIN lines carry the user name in the clear and the password masked; the AUTHENTICATE
    // lines have no %1, since what follows the method is masked as a whole.
    QTest::addColumn<QString>("signInLine"); // %1: the user
    QTest::newRow("LOGIN") << int(signInPassword) << int(securitySslTls)
                           << "IMAP: V0001 LOGIN %1 *****";
    // STARTTLS and one more command come before the sign-in and use up two tags, hence V0003 here
    // and V0001 where TLS is there from the start.
    QTest::newRow("LOGIN after STARTTLS")
        << int(signInPassword) << int(securityStartTls) << "IMAP: V0003 LOGIN %1 *****";
    QTest::newRow("PLAIN in TLS") << int(signInPlain) << int(securitySslTls)
                                  << "IMAP: V0001 AUTHENTICATE PLAIN *****";
    // SCRAM proves knowledge of the password without sending it, so this row too must pass without
    // the question about plain text.
    QTest::newRow("SCRAM-SHA-256 in the clear") << int(signInScramSha256) << int(securityNone)
                                                << "IMAP: V0001 AUTHENTICATE SCRAM-SHA-256 *****";
    QTest::newRow("SCRAM-SHA-1") << int(signInScramSha1) << int(securitySslTls)
                                 << "IMAP: V0001 AUTHENTICATE SCRAM-SHA-1 *****";
    QTest::newRow("automatic takes SCRAM-SHA-256")
        << int(signInAutomatic) << int(securityStartTls)
        << "IMAP: V0003 AUTHENTICATE SCRAM-SHA-256 *****";
    QTest::newRow("OAuth2") << int(signInOAuth2) << int(securitySslTls)
                            << "IMAP: V0001 AUTHENTICATE OAUTHBEARER *****";
}

void TestImapDovecot::eachMethodSignsIn() {
    QFETCH(int, method);
    QFETCH(int, security);
    QFETCH(QString, signInLine);
    const DovecotMailbox box = server.createMailbox(mails);
    TImapSocket imap;
    pointAt(imap, box, security);
    imap.signIn = method;
    // The token is bound to the mailbox's user, so it is built anew for each row.
    const std::string token = secret + "." + box.user;
    // The client runs this command and reads the token from what it prints. It is set for all
    // rows; the method decides whether a token is wanted.
    imap.tokenCommand = "echo " + token;
    bool asked = false;
    // The assignment is also the answer: the question would be noted and granted. The sign-in
    // would then go on, and the check of asked below would fail the test.
    imap.onPlainTextConsent = [&](const std::string&) { return asked = true; };
    imap.Login();
    QVERIFY(!asked);
    QVERIFY(imap.loggedIn());
    // STARTTLS must end up encrypted just like TLS from the start; only securityNone stays in the
    // clear.
    QCOMPARE(imap.encrypted(), security != securityNone);
    // The capabilities of the signed-in session, not the greeting's.
    QVERIFY(imap.offers("UIDPLUS"));
    imap.Select();
    QCOMPARE(imap.mailCount(), 4);
    imap.Logout();
    // QString::arg() warns when the string has no place marker, so the AUTHENTICATE lines are left
    // as they are.
    if (signInLine.contains("%1"))
        signInLine = signInLine.arg(QString::fromStdString(box.user));
    QVERIFY2(trace.contains(signInLine), qPrintable(trace.join("\n")));
    // An empty result means that no secret was found in the trace. The fixture's secret is also
    // searched for alone, which would catch a token logged only in part.
    QCOMPARE(secretIn(trace, {QString::fromStdString(box.password), QString::fromStdString(token),
                              QString::fromStdString(secret)}),
             QString());
}

// The expected text is the client's own sentence, then the server's response code and words.
// OAuth2 puts the status from the server's token error in front.
void TestImapDovecot::wrongSecretGivesTheServersReason_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("reason");
    const QString refused = "The server did not accept the user name, password or token. Check "
                            "them in the account's settings. [AUTHENTICATIONFAILED] "
                            "Authentication failed.";
    QTest::newRow("LOGIN") << int(signInPassword) << refused;
    QTest::newRow("PLAIN") << int(signInPlain) << refused;
    QTest::newRow("SCRAM-SHA-256") << int(signInScramSha256) << refused;
    QTest::newRow("SCRAM-SHA-1") << int(signInScramSha1) << refused;
    QTest::newRow("OAuth2") << int(signInOAuth2)
                            << "The server refused the token (status invalid_token). The server "
                               "did not accept the user name, password or token. Check them in "
                               "the account's settings. [AUTHENTICATIONFAILED] Authentication "
                               "failed.";
}

void TestImapDovecot::wrongSecretGivesTheServersReason() {
    QFETCH(int, method);
    QFETCH(QString, reason);
    const DovecotMailbox box = server.createMailbox(mails);
    TImapSocket imap;
    pointAt(imap, box, securitySslTls);
    imap.signIn = method;
    // The refused password differs from the real one only by its prefix, and it must stay out of
    // the trace as well.
    imap.password = "not-" + box.password;
    // The secret is right but the user is another, so it is the token that gets refused.
    imap.tokenCommand = "echo " + secret + ".someoneelse";
    QCOMPARE(raisedMessage([&] { imap.Login(); }),
             "Unable to login to mail server (" + reason + ")");
    QVERIFY(!imap.loggedIn());
    // Tells a refused secret from other failures of the sign-in, such as a lost connection.
    QVERIFY(imap.credentialsRefused());
    QCOMPARE(
        secretIn(trace, {QString::fromStdString(imap.password), QString::fromStdString(secret)}),
        QString());
}

// The preview is the number of text bytes asked for with each mail: far more than a mail has, a
// cut at 200, and none at all.
void TestImapDovecot::scanMatchesTheMaildir_data() {
    QTest::addColumn<int>("security");
    QTest::addColumn<int>("preview");
    QTest::newRow("plain, whole texts") << int(securityNone) << 100 * 1000 * 1000;
    QTest::newRow("STARTTLS, first bytes") << int(securityStartTls) << 200;
    QTest::newRow("TLS, header only") << int(securitySslTls) << 0;
}

// The corpus: multipart, 8-bit, lines beginning with ".", LF and CR LF files, one above 1 MB.
void TestImapDovecot::scanMatchesTheMaildir() {
    QFETCH(int, security);
    QFETCH(int, preview);
    const std::vector<std::string> corpus = server.corpus();
    const DovecotMailbox box = server.createMailbox(corpus);
    TImapSocket imap;
    pointAt(imap, box, security);
    imap.signIn = signInScramSha256;
    imap.Login();
    imap.Select();
    // A failed QCOMPARE returns from the test, so the size check after the scan also guards the
    // indexing in the loop.
    QCOMPARE(imap.mailCount(), std::int64_t(corpus.size()));
    QVERIFY(imap.uidValidity() != 0);
    std::vector<ImapMail> got;
    imap.FetchHeaders(std::size_t(preview), [&](ImapMail mail) { got.push_back(std::move(mail)); });
    QCOMPARE(got.size(), corpus.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The maildir numbers from 1, the vector from 0. The file is compared in the form in which
        // the server sends it, as its line ends on disk may be bare LF.
        const std::string served = DovecotServer::servedForm(box.storedMail(int(i + 1)));
        const auto [header, text] = split(served);
        QCOMPARE(got[i].uid, std::uint32_t(i + 1));
        QCOMPARE(got[i].size, std::int64_t(served.size()));
        QCOMPARE(B(got[i].header), B(header));
        // substr() stops at the end of the text, so a preview larger than the mail expects the
        // whole text and a preview of 0 expects nothing.
        QCOMPARE(B(got[i].text), B(text.substr(0, std::size_t(preview))));
        QVERIFY(!got[i].headerCut);
        QVERIFY(!got[i].internalDate.empty());
    }
    // The last mail is fetched whole with the UID and the size that the scan gave for it.
    QCOMPARE(B(imap.FetchMail(got.back().uid, got.back().size)),
             B(DovecotServer::servedForm(corpus.back())));
    QCOMPARE(B(imap.FetchStart(1, 10)), B(DovecotServer::servedForm(corpus[0]).substr(0, 10)));
    // The session is closed before the flags are read from the maildir, so whatever the fetches
    // changed has been written by then.
    imap.Logout();
    // Nothing was read: no mail is marked \Seen.
    for (std::size_t i = 0; i < corpus.size(); ++i)
        QCOMPARE(QString::fromStdString(box.flags(int(i + 1))), QString());
}

void TestImapDovecot::examineChangesNothing() {
    const DovecotMailbox box = server.createMailbox(mails);
    TImapSocket imap;
    openInbox(imap, box, true);
    QVERIFY(imap.readOnly());
    QCOMPARE(imap.mailCount(), 4);
    QVERIFY(trace.contains("IMAP: V0002 EXAMINE \"INBOX\""));
    // The refusal comes as an error in words, and the check of the maildir below shows that all
    // four mails are still there.
    QCOMPARE(raisedMessage([&] { imap.DeleteForGood({1}); }),
             QString("Unable to delete the mails (The folder is open read-only, so the mails "
                     "cannot be deleted.)"));
    imap.Logout();
    QCOMPARE(box.remaining(), std::vector<int>({1, 2, 3, 4}));
}

void TestImapDovecot::moveToTrash() {
    const DovecotMailbox box = server.createMailbox(mails);
    TImapSocket imap;
    openInbox(imap, box);
    std::vector<ImapMail> got;
    // The scan tells the client which UID stands at which sequence number; uidsBySequence() is
    // checked against that after the move.
    imap.FetchHeaders(0, [&](ImapMail mail) { got.push_back(std::move(mail)); });
    const std::string trash = imap.FindTrash();
    QCOMPARE(QString::fromStdString(trash), QString("Trash"));
    QVERIFY(imap.offers("MOVE"));
    // The UIDs go in as 3, 1 and come back in ascending order.
    QCOMPARE(imap.MoveToFolder({3, 1}, trash), std::vector<std::uint32_t>({1, 3}));
    QCOMPARE(imap.mailCount(), 2);
    QCOMPARE(imap.uidsBySequence(), std::vector<std::uint32_t>({2, 4}));
    imap.Logout();
    QCOMPARE(box.remaining(), std::vector<int>({2, 4}));
    // The order of the mails in Trash is left open, so each is searched for by its bytes.
    const std::vector<std::string> moved = box.folderMails(trash);
    QCOMPARE(moved.size(), std::size_t(2));
    QVERIFY(std::find(moved.begin(), moved.end(), mails[0]) != moved.end());
    QVERIFY(std::find(moved.begin(), moved.end(), mails[2]) != moved.end());
}

// Another client marked mail 2 \Deleted and left it so: the deletion for good
// removes exactly the UIDs asked for, and mail 2 stays, still marked.
void TestImapDovecot::deleteForGoodTakesOnlyTheMarkedUids() {
    const DovecotMailbox box = server.createMailbox(mails);
    // The backslashes pass through three readers: C++ turns four into two, the shell's double
    // quotes make one of them, and Python keeps it, as \D is no escape. The script leaves with
    // logout and without close, because CLOSE would remove the marked mail.
    const std::string script =
        "python3 -c \"import imaplib,sys; m=imaplib.IMAP4('" + server.host() + "'," +
        std::to_string(server.imapPort()) + "); m.login('" + box.user + "','" + box.password +
        "'); m.select('INBOX'); m.uid('STORE','2','+FLAGS','(\\\\Deleted)'); m.logout()\"";
    QCOMPARE(std::system(script.c_str()), 0);
    // "T" is the maildir's letter for a mail marked \Deleted. imaplib can return a refusal without
    // raising, so the exit code alone does not prove the mark.
    QCOMPARE(QString::fromStdString(box.flags(2)), QString("T"));
    TImapSocket imap;
    openInbox(imap, box);
    std::vector<ImapMail> got;
    imap.FetchHeaders(0, [&](ImapMail mail) { got.push_back(std::move(mail)); });
    QCOMPARE(got.size(), std::size_t(4));
    QVERIFY(got[1].flags == std::vector<std::string>({"\\Deleted"}));
    QCOMPARE(imap.DeleteForGood({1, 3}), std::vector<std::uint32_t>({1, 3}));
    imap.Logout();
    QCOMPARE(box.remaining(), std::vector<int>({2, 4}));
    QCOMPARE(QString::fromStdString(box.flags(2)), QString("T"));
}

void TestImapDovecot::idleSeesANewMail() {
    DovecotMailbox box = server.createMailbox(mails);
    TImapSocket imap;
    openInbox(imap, box);
    QVERIFY(imap.offers("IDLE"));
    // The timer needs a running event loop, so the mail arrives only if Idle() handles Qt events
    // while it waits. The 300 ms let the wait begin first.
    QTimer::singleShot(300, [&] { server.addMail(box, "Subject: five\r\n\r\nnew\r\n"); });
    QVERIFY(imap.Idle(15000));
    QCOMPARE(imap.mailCount(), 5);
    // Nothing more comes: the wait ends at its time.
    QVERIFY(!imap.Idle(300));
    // A further command shows that IDLE was ended properly and the session still takes commands.
    imap.Noop();
    imap.Logout();
}

// Creates a QCoreApplication, which timers and events need, without a display. The .moc is
// included below because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestImapDovecot)
#include "ImapDovecotTest.moc"
