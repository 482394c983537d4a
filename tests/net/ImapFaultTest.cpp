// The IMAP client against a scripted server, for what a real one will not do on
// demand: literals beyond the bounds, endless lines and floods, responses in any
// order and split anywhere, BYE in the middle, replies to commands never sent,
// data slipped in before TLS, and servers that lack what a safe clean-up needs.
#include "net/ImapSocket.h"
#include "net/Pop3Auth.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakePop3Server.h"
#include "tests/support/Raised.h"

#include <QtTest>

using Reply = FakePop3Server::Reply;
// QtTest carries the columns of a data table as QVariant, so both types must be known to Qt's
// meta-type system before addColumn() and QFETCH can use them.
Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(std::string)

namespace {

// Offers both MOVE and UIDPLUS; the tests of a poorer server pass their own list to the Session.
const std::string capabilities = "IMAP4rev1 LITERAL+ UIDPLUS MOVE IDLE";

// A client pointed at the scripted server, signed in and INBOX selected once
// `open()` ran.
struct Session {
    // Declared first and therefore destroyed last: imap writes to it through onTrace and may still
    // do so while it is being taken down.
    QStringList trace;
    FakePop3Server server;
    TImapSocket imap;
    explicit Session(const std::string& caps = capabilities) {
        // The greeting already names the capabilities, so the client need not ask for them and its
        // first command, V0001, is the sign-in or STARTTLS.
        server.greet("* OK [CAPABILITY " + caps + "] ready\r\n");
        imap.server = server.host();
        imap.port = server.portText();
        imap.account = "joe";
        imap.password = "s3cret";
        imap.signIn = signInPassword;
        imap.readTimeoutMs = 5000;
        // The callback holds this Session's address, so a Session must stay where it was built and
        // not be copied or moved.
        imap.onTrace = [this](const std::string& msg) { trace << QString::fromStdString(msg); };
    }
    // Scripts what open() will send, so it has to run before it. The login's reply repeats the
    // capabilities, which spares a CAPABILITY command and keeps SELECT at V0002; a test's own
    // first command is then V0003. The mailbox has two mails and the UIDVALIDITY 7.
    void scriptOpen(const std::string& caps = capabilities) {
        server.expect("V0001 LOGIN \"joe\" \"s3cret\"",
                      "V0001 OK [CAPABILITY " + caps + "] in\r\n");
        server.expect("V0002 SELECT \"INBOX\"",
                      "* 2 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\nV0002 OK [READ-WRITE] done\r\n");
    }
    void open() {
        imap.Login();
        imap.Select();
    }
    // The 100 is the preview size and appears as <0.100> in fetchCommand; the two must change
    // together. If the scan raises, the mails collected so far are lost with the local vector.
    std::vector<ImapMail> fetch() {
        std::vector<ImapMail> mails;
        imap.FetchHeaders(100, [&](ImapMail m) { mails.push_back(std::move(m)); });
        return mails;
    }
};

// The script compares whole command lines, so the tag, the item order and the preview all count.
// BODY.PEEK reads without setting \Seen.
const char* const fetchCommand = "V0003 UID FETCH 1:* (UID RFC822.SIZE FLAGS INTERNALDATE "
                                 "BODY.PEEK[HEADER] BODY.PEEK[TEXT]<0.100>)";

// The server sends the bytes, then the fill count times over, then the tail, and closes the
// connection if asked to. A count of -1 repeats the fill without end.
Reply withFill(std::string bytes, std::string fill, long long count, std::string tail = {},
               bool close = false) {
    Reply r(std::move(bytes));
    r.fill = std::move(fill);
    r.fillCount = count;
    r.tail = std::move(tail);
    r.closeAfter = close;
    return r;
}

} // namespace

// Each test talks to a scripted server of its own through a new Session, so the tags start again
// at V0001 and the scripts can name them literally.
class TestImapFault : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { StartWinSock(); }
    void cleanupTestCase() { StopWinSock(); }
    void hostileFetch_data();
    void hostileFetch();
    void responsesInAnyOrderSplitAnywhere();
    void headerBeyondTheBoundIsCut();
    void signInRefusals_data();
    void signInRefusals();
    void dataBeforeTlsIsRefused();
    void cleanUpNeedsUidplus();
    void passwordAsLiteral_data();
    void passwordAsLiteral();
    void replyOfAnAbortedCommandIsSkipped();
    void moveWithoutMoveCopiesAndExpungesByUid();
    void qresyncSelect_data();
    void qresyncSelect();
    void vanishedDuringTheMoveNamesTheMovedMails();
    void folderNameAsTheServerTakesIt_data();
    void folderNameAsTheServerTakesIt();
};

void TestImapFault::hostileFetch_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("error");
    const QString stopped = " The connection was stopped.";
    // Only the announcement is sent and none of the 300000000 bytes, so the error must come from
    // the number itself: it is above 256 * 1024 * 1024 = 268435456.
    QTest::newRow("literal beyond the limit")
        << Reply("* 1 FETCH (UID 1 BODY[HEADER] {300000000}\r\n")
        << "The server announced a literal of 300000000 bytes, more than the 268435456 this "
           "client takes." +
               stopped;
    // The line never gets its CR LF, so only a bound on the length of a line can end the reading.
    QTest::newRow("endless line") << withFill("* 1 FETCH (UID 1 FLAGS (", "\\Seen ", -1)
                                  << "The server's response line is longer than 262144 bytes." +
                                         stopped;
    // Every line here is short and well formed, so the bound on the line length does not help; the
    // number of responses to one command is what stops it.
    QTest::newRow("endless flood of untagged replies")
        << withFill("", "* OK still here\r\n", -1)
        << QString("The server sent more than 10002 responses to one command; the connection "
                   "was stopped.");
    // Mail 1 arrives complete before the BYE, and the scan must still fail. The error gives the
    // server's reason instead of a mere lost connection.
    QTest::newRow("BYE, then the close")
        << withFill("* 1 FETCH (UID 1 BODY[HEADER] {3}\r\nA\r\n)\r\n* BYE [UNAVAILABLE] going "
                    "down\r\n",
                    "", 0, "", true)
        << QString("The server ended the session: The server cannot open the mailbox now. Try "
                   "again later. [UNAVAILABLE] going down");
    // The literal promises 30 bytes and the connection closes after three, so the reader is in the
    // middle of a literal when the data ends.
    QTest::newRow("close without BYE")
        << withFill("* 1 FETCH (UID 1 BODY[HEADER] {30}\r\nA\r\n", "", 0, "", true)
        << QString("No response from server.");
    // The fetch is V0003, so a reply tagged V0099 belongs to nothing. Compare
    // replyOfAnAbortedCommandIsSkipped(), where a late reply to a command that was sent is passed
    // over.
    QTest::newRow("reply to a command never sent")
        << Reply("V0099 OK done\r\n")
        << QString("The server answered a command that was never sent (V0099); the connection "
                   "was stopped.");
    // A "+" line is an answer to a literal or a sign-in step that waits for it; the fetch was sent
    // whole and waits for none.
    QTest::newRow("continuation nobody asked for")
        << Reply("+ more?\r\n")
        << QString("The server asked for more of a command that was complete; the connection "
                   "was stopped.");
    QTest::newRow("malformed FETCH")
        << Reply("* 1 FETCH (UID 1 BODY[HEADER] \"x)\r\n")
        << "The server's response holds an unended quoted string." + stopped;
    QTest::newRow("FETCH without a list")
        << Reply("* 1 FETCH UID 1\r\n") << QString("The server's FETCH response is malformed.");
    // An ordinary refusal with the right tag: the code is put into words and, unlike in the rows
    // above, nothing is said of a stopped connection.
    QTest::newRow("refused with a code")
        << Reply("V0003 NO [SERVERBUG] oops\r\n")
        << QString("The server has a fault. Try again later, or ask your provider for help. "
                   "[SERVERBUG] oops");
}

// Each ends with the error in words, at once: no hang, no partial success.
void TestImapFault::hostileFetch() {
    QFETCH(Reply, reply);
    QFETCH(QString, error);
    Session s;
    s.scriptOpen();
    // Whatever the row holds is the answer to the third command; the sign-in and the SELECT before
    // it go normally, so the error can only come from the scan.
    s.server.expect(fetchCommand, reply);
    s.open();
    QCOMPARE(raisedMessage([&] { s.fetch(); }), "Unable to retrieve the headers (" + error + ")");
}

// Unsolicited data before, between and inside the mails' responses, an alert
// and a new mail's EXISTS, every piece of it cut at every byte.
void TestImapFault::responsesInAnyOrderSplitAnywhere() {
    // The first FETCH has flags but no UID and is no answer to the scan. Mail 2 comes before mail
    // 1 and with its text before its header. EXISTS raises the count from 2 to 3, and UID 10 is
    // sent twice but must be handed over once.
    const std::string reply = "* 1 FETCH (FLAGS (\\Seen))\r\n"
                              "* 2 FETCH (BODY[TEXT]<0> {2}\r\nhi BODY[HEADER] {5}\r\nB: 2\n "
                              "RFC822.SIZE 9 UID 20 FLAGS ())\r\n"
                              "* OK [ALERT] mind the gap\r\n"
                              "* 3 EXISTS\r\n"
                              "* 1 FETCH (UID 10 INTERNALDATE \"1-Jan-2026 10:00:00 +0000\" "
                              "BODY[HEADER] {3}\r\nA\r\n BODY[TEXT]<0> NIL)\r\n"
                              "* 1 FETCH (UID 10 BODY[HEADER] {3}\r\nA\r\n)\r\n"
                              "V0003 OK done\r\n";
    // Cuts from 1 to size - 1 leave at least one byte on both sides. The tags and the script are
    // used up by a run, so each cut needs a new Session.
    for (std::size_t cut = 1; cut < reply.size(); cut += 1) {
        Session s;
        s.scriptOpen();
        Reply r(reply);
        r.splitAt = {cut};
        s.server.expect(fetchCommand, r);
        s.open();
        const std::vector<ImapMail> mails = s.fetch();
        QCOMPARE(mails.size(), std::size_t(2));
        // The mails are handed over in the order of arrival, not of sequence number, so UID 20
        // comes first.
        QCOMPARE(mails[0].uid, 20u);
        QCOMPARE(B(mails[0].header), B("B: 2\n"));
        QCOMPARE(B(mails[0].text), B("hi"));
        QCOMPARE(mails[0].size, 9);
        QCOMPARE(mails[1].uid, 10u);
        QCOMPARE(B(mails[1].header), B("A\r\n"));
        QCOMPARE(QString::fromStdString(mails[1].internalDate),
                 QString("1-Jan-2026 10:00:00 +0000"));
        QCOMPARE(s.imap.alerts(), std::vector<std::string>({"mind the gap"}));
        QCOMPARE(s.imap.mailCount(), 3);
        // The list is by sequence number: mail 1 has UID 10, mail 2 has UID 20. Mail 3 is known
        // only from EXISTS, and 0 stands for a UID not yet learned.
        QCOMPARE(s.imap.uidsBySequence(), std::vector<std::uint32_t>({10, 20, 0}));
    }
}

void TestImapFault::headerBeyondTheBoundIsCut() {
    Session s;
    s.scriptOpen();
    // 3 MiB are 3145728 bytes, sent as 3072 fills of 1024. The client keeps 2097152 of them and
    // drops 1048576, but it has to read those too.
    const std::size_t size = 3 * 1024 * 1024;
    s.server.expect(fetchCommand,
                    withFill("* 1 FETCH (UID 1 BODY[HEADER] {" + std::to_string(size) + "}\r\n",
                             std::string(1024, 'h'), static_cast<long long>(size / 1024),
                             " BODY[TEXT]<0> {2}\r\nhi)\r\n* 2 FETCH (UID 2 BODY[HEADER] "
                             "{3}\r\nA\r\n)\r\nV0003 OK done\r\n"));
    s.open();
    const std::vector<ImapMail> mails = s.fetch();
    QCOMPARE(mails.size(), std::size_t(2));
    QVERIFY(mails[0].headerCut);
    QCOMPARE(mails[0].header.size(), TImapSocket::maxHeaderBytes);
    // The text after the long header and the whole second mail come out right only if the dropped
    // bytes were counted off the literal exactly.
    QCOMPARE(B(mails[0].text), B("hi"));
    QVERIFY(!mails[1].headerCut);
    QCOMPARE(B(mails[1].header), B("A\r\n"));
    QVERIFY(s.trace.contains("IMAP: Mail UID 1: header larger than 2097152 bytes; the rest was "
                             "dropped."));
}

void TestImapFault::signInRefusals_data() {
    QTest::addColumn<QString>("greeting");
    QTest::addColumn<int>("method");
    // The answer to the question about sending the password in plain text. It is true in all rows
    // but the last, so there something else must refuse the sign-in.
    QTest::addColumn<bool>("consent");
    QTest::addColumn<QString>("error");
    QTest::newRow("BYE as the greeting")
        << "* BYE [UNAVAILABLE] busy\r\n"
        << int(signInPassword) << true
        << "The server refused the connection: The server cannot open the mailbox now. Try "
           "again later. [UNAVAILABLE] busy";
    QTest::newRow("no IMAP greeting")
        << "+OK POP3 here\r\n"
        << int(signInPassword) << true << "The server's greeting is no IMAP greeting.";
    // The server offers STARTTLS, which is why the error can name the setting to choose instead of
    // only reporting LOGINDISABLED.
    QTest::newRow("LOGINDISABLED without TLS")
        << "* OK [CAPABILITY IMAP4rev1 STARTTLS LOGINDISABLED] hi\r\n"
        << int(signInPassword) << true
        << "The server allows LOGIN only over an encrypted connection - the server asks for a "
           "secure connection: choose \"STARTTLS (STLS)\" for this account.";
    QTest::newRow("APOP has no IMAP form")
        << "* OK [CAPABILITY IMAP4rev1] hi\r\n"
        << int(signInApop) << true
        << "APOP is a POP3 sign-in; choose another sign-in method for this IMAP account.";
    // The greeting allows LOGIN and nothing else is wrong, so the missing consent alone stops the
    // sign-in.
    QTest::newRow("no consent to plain text")
        << "* OK [CAPABILITY IMAP4rev1] hi\r\n"
        << int(signInPassword) << false << QString::fromStdString(plainTextRefusedText());
}

// None of them sends the password.
void TestImapFault::signInRefusals() {
    QFETCH(QString, greeting);
    QFETCH(int, method);
    QFETCH(bool, consent);
    QFETCH(QString, error);
    Session s;
    // Takes the place of the greeting that the Session's constructor set, and must come before
    // Login() connects.
    s.server.greet(greeting.toStdString());
    s.imap.signIn = method;
    // The scripted server runs on this machine. With the exception for loopback on, the question
    // about plain text would not be put and the last row would prove nothing.
    s.imap.loopbackIsPrivate = false;
    s.imap.onPlainTextConsent = [&](const std::string&) { return consent; };
    QCOMPARE(raisedMessage([&] { s.imap.Login(); }),
             "Unable to login to mail server (" + error + ")");
    // The loop looks at what reached the server, not at the trace. Where the client stopped at the
    // greeting there may be no line at all, and that passes too.
    for (const std::string& line : s.server.received())
        QVERIFY2(line.find("s3cret") == std::string::npos, line.c_str());
}

void TestImapFault::dataBeforeTlsIsRefused() {
    Session s("IMAP4rev1 STARTTLS");
    s.imap.security = securityStartTls;
    // The second line comes in the clear along with the reply to STARTTLS. If it were kept and
    // read after the handshake, it would count as part of the encrypted session and decide which
    // sign-in methods are used.
    s.server.expect("V0001 STARTTLS",
                    "V0001 OK go\r\n* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] injected\r\n");
    QCOMPARE(raisedMessage([&] { s.imap.Login(); }),
             QString("Unable to login to mail server (The server sent data after its STARTTLS "
                     "reply; the connection was stopped.)"));
    // STARTTLS is the only command sent: after the refusal neither a sign-in nor a logout follows.
    QCOMPARE(s.server.received(), std::vector<std::string>({"V0001 STARTTLS"}));
}

// Without UIDPLUS, an EXPUNGE would also take what other clients marked: the
// client refuses and sends nothing.
void TestImapFault::cleanUpNeedsUidplus() {
    // UIDPLUS is left out of both lists, as the capabilities in the login's reply replace those of
    // the greeting.
    Session s("IMAP4rev1");
    s.scriptOpen("IMAP4rev1");
    s.open();
    QCOMPARE(raisedMessage([&] { s.imap.DeleteForGood({1}); }),
             QString("Unable to delete the mails (The server does not offer UIDPLUS: deleting the "
                     "mails for good cannot be done safely, so they were left on the server.)"));
    QCOMPARE(raisedMessage([&] { s.imap.MoveToFolder({1}, "Trash"); }),
             QString("Unable to move the mails to Trash (The server offers neither MOVE nor "
                     "UIDPLUS: moving the mails to Trash cannot be done safely, so they were left "
                     "where they are.)"));
    // The two commands are LOGIN and SELECT. Both refusals come before anything is sent, so no
    // mail is left copied or marked halfway.
    QCOMPARE(s.server.received().size(), std::size_t(2));
}

void TestImapFault::moveWithoutMoveCopiesAndExpungesByUid() {
    Session s("IMAP4rev1 UIDPLUS");
    s.scriptOpen("IMAP4rev1 UIDPLUS");
    // The UIDs given as 5, 2, 1 are sorted and joined into ranges: 1 and 2 follow each other and
    // become 1:2, and 5 stands alone.
    s.server.expect("V0003 UID COPY 1:2,5 \"Trash\"", "V0003 OK [COPYUID 9 1:2,5 7:9] done\r\n");
    // The mails are marked only after the server has confirmed the copy; in the other order a
    // failed copy would leave mails marked for deletion with no copy in Trash.
    s.server.expect("V0004 UID STORE 1:2,5 +FLAGS.SILENT (\\Deleted)", "V0004 OK done\r\n");
    // UID EXPUNGE removes only the UIDs named, so mails that another client marked stay. The
    // responses count down from 2 to 1, because each removal renumbers the mails after it.
    s.server.expect("V0005 UID EXPUNGE 1:2,5", "* 2 EXPUNGE\r\n* 1 EXPUNGE\r\nV0005 OK done\r\n");
    s.open();
    s.imap.MoveToFolder({5, 2, 1}, "Trash");
    QVERIFY(s.server.scriptDone());
    QVERIFY(s.server.unexpected().empty());
    // Two EXPUNGE responses take the count of two from EXISTS to zero; the client goes by these
    // responses, not by the three UIDs it asked for.
    QCOMPARE(s.imap.mailCount(), 0);
}

void TestImapFault::passwordAsLiteral_data() {
    QTest::addColumn<QString>("caps");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("firstReply");
    // The number counts bytes, not characters: p, two bytes for the umlaut and six for "ssword"
    // make 9. The plus sign says that the client does not wait, so the script has no reply to this
    // line.
    QTest::newRow("LITERAL+ sends it at once") << "IMAP4rev1 LITERAL+"
                                               << "V0001 LOGIN \"joe\" {9+}"
                                               << "";
    // Without LITERAL+ the client must hold the password back until the server's "+" line.
    QTest::newRow("else after the server's go-ahead") << "IMAP4rev1"
                                                      << "V0001 LOGIN \"joe\" {9}"
                                                      << "+ go on\r\n";
}

// A password with 8-bit bytes cannot be a quoted string (RFC 9051 4.3).
void TestImapFault::passwordAsLiteral() {
    QFETCH(QString, caps);
    QFETCH(QString, firstLine);
    QFETCH(QString, firstReply);
    Session s(caps.toStdString());
    // The hex escape ends before the first s, which is no hex digit, so the string holds the bytes
    // C3 A4 followed by "ssword".
    s.imap.password = "p\xc3\xa4ssword";
    s.imap.DeepTrace = true;
    s.server.expect(firstLine.toStdString(), firstReply.toStdString());
    // The command ends with a CR LF after the literal, so the server reads the password as a line
    // of its own and then answers the LOGIN.
    s.server.expect("p\xc3\xa4ssword", "V0001 OK in\r\n");
    // This login reply names no capabilities, so the client asks for them itself, unlike in the
    // Sessions scripted by scriptOpen().
    s.server.expect("V0002 CAPABILITY", "* CAPABILITY IMAP4rev1\r\nV0002 OK\r\n");
    s.imap.Login();
    QVERIFY(s.server.scriptDone());
    QVERIFY(s.trace.contains("IMAP: V0001 LOGIN joe *****"));
    // Searching for the ASCII end of the password finds it whatever way the trace would show the
    // two 8-bit bytes.
    QVERIFY(!s.trace.join("\n").contains("ssword"));
    // The literal's length would give away the password's: no write of the sign-in says
    // how long it was.
    // Only the CAPABILITY after it ("V0002 CAPABILITY\r\n") shows its length.
    for (const QString& line : s.trace.filter("WINSOCK: send()"))
        QVERIFY2(line == "WINSOCK: send() -  ret=*****" || line == "WINSOCK: send() -  ret=18",
                 qPrintable(line));
    // "V0002 CAPABILITY" has 16 characters and CR LF makes 18. Asking for exactly one such line
    // also proves that sends were traced at all; the loop above would pass on an empty list.
    QCOMPARE(s.trace.filter("WINSOCK: send() -  ret=18").size(), 1);
}

// The reply of a command whose wait was cancelled still comes: the next command
// skips it by its tag instead of taking it for its own.
void TestImapFault::replyOfAnAbortedCommandIsSkipped() {
    Session s;
    s.scriptOpen();
    // An empty reply keeps the server silent, so the fetch is still waiting when the timer cancels
    // it.
    s.server.expect(fetchCommand, Reply());
    // The late answer to V0003 comes first, a mail included, and only then the reply to NOOP.
    // EXISTS stands between the two tagged lines and must still be taken.
    s.server.expect("V0004 NOOP", "* 1 FETCH (UID 1 BODY[HEADER] {3}\r\nA\r\n)\r\nV0003 OK "
                                  "late\r\n* 3 EXISTS\r\nV0004 OK\r\n");
    s.open();
    // The timer fires only if the waiting fetch handles Qt events. The abort has to come well
    // before the read timeout of 5000 ms.
    QTimer::singleShot(100, [&] { s.imap.Abort(); });
    // Only the cancel is caught; a different error would leave the test as an unexpected exception
    // and fail it.
    try {
        s.fetch();
        QFAIL("the fetch was not cancelled");
    } catch (const EWinSockAbort&) {
    }
    // The cancelled state is cleared by hand before the session is used again.
    s.imap.setAborted(false);
    s.imap.Noop();
    // The count goes from the 2 of the SELECT to 3, which shows that the client read on past the
    // late reply up to its own.
    QCOMPARE(s.imap.mailCount(), 3);
    QVERIFY(s.server.unexpected().empty());
}

namespace {

const std::string qresyncCaps = "IMAP4rev1 LITERAL+ UIDPLUS MOVE CONDSTORE QRESYNC";

// Signed in, QRESYNC enabled, INBOX about to be selected with what a visit knew.
void scriptQresync(Session& s) {
    // Uses up V0001 and V0002, so the SELECT that a test scripts next is V0003. QRESYNC has to be
    // enabled after the sign-in and before a SELECT may name it.
    s.server.expect("V0001 LOGIN \"joe\" \"s3cret\"",
                    "V0001 OK [CAPABILITY " + qresyncCaps + "] in\r\n");
    s.server.expect("V0002 ENABLE QRESYNC", "* ENABLED QRESYNC\r\nV0002 OK done\r\n");
}

} // namespace

void TestImapFault::qresyncSelect_data() {
    QTest::addColumn<std::string>("responses");
    // Ranges are written as first-last with spaces between them, so a single UID such as 2 becomes
    // 2-2.
    QTest::addColumn<QString>("vanished");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("error");
    // The part common to all rows. Its UIDVALIDITY equals the 7 the client remembers, so what it
    // knew of the mailbox still holds.
    const std::string head = "* 4 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\n"
                             "* OK [HIGHESTMODSEQ 90] ok\r\n";
    // The range 5:4 is given backwards, which IMAP allows, and must come out as 4-5. UID 9 lies
    // outside the known 1:5, so a new mail counts as changed.
    QTest::newRow("vanished and changed")
        << head + "* VANISHED (EARLIER) 2,5:4\r\n* 3 FETCH (UID 9 FLAGS () MODSEQ (88))\r\n"
        << "2-2 4-5"
        << "9"
        << "";
    QTest::newRow("nothing since") << head << ""
                                   << ""
                                   << "";
    // One bad entry spoils the whole response: the readable 2 is not used, since the client would
    // otherwise keep mails that are gone.
    QTest::newRow("VANISHED that cannot be read")
        << head + "* VANISHED (EARLIER) 2,x\r\n"
        << ""
        << ""
        << "The server sent a VANISHED response that cannot be read; the connection was "
           "stopped.";
    // The sequence number 3 does not help here, because after this SELECT no scan has told the
    // client which UID stands there.
    QTest::newRow("changed mail without its UID")
        << head + "* 3 FETCH (FLAGS ())\r\n"
        << ""
        << ""
        << "The server reported a changed mail without its UID; the connection was stopped.";
}

// The SELECT of a re-check: what vanished and what changed, as the server says it,
// and a reply it cannot trust ends the session in words.
void TestImapFault::qresyncSelect() {
    QFETCH(std::string, responses);
    QFETCH(QString, vanished);
    QFETCH(QString, changed);
    QFETCH(QString, error);
    Session s(qresyncCaps);
    scriptQresync(s);
    // The parameters are the remembered UIDVALIDITY 7, the mod-sequence 80 and the known UIDs,
    // with 1, 2, 3, 4, 5 joined to 1:5.
    s.server.expect("V0003 SELECT \"INBOX\" (QRESYNC (7 80 1:5))",
                    responses + "V0003 OK [READ-WRITE] done\r\n");
    s.imap.Login();
    QVERIFY(s.imap.EnableQresync());
    ImapResync known;
    known.uidValidity = 7;
    known.modSeq = 80;
    known.knownUids = {1, 2, 3, 4, 5};
    const QString raised = raisedMessage([&] { s.imap.SelectChangedSince("INBOX", false, known); });
    // After a reply that cannot be trusted the connection must be closed as well, and there are no
    // results to compare, hence the early return.
    if (!error.isEmpty()) {
        QCOMPARE(raised, "Unable to open the folder INBOX (" + error + ")");
        QVERIFY(!s.imap.connected());
        return;
    }
    QCOMPARE(raised, QString());
    QStringList got;
    for (const ImapUidRange& r : s.imap.vanishedEarlier())
        got << QString("%1-%2").arg(r.first).arg(r.last);
    QCOMPARE(got.join(' '), vanished);
    QStringList uids;
    for (const std::uint32_t uid : s.imap.changedUids())
        uids << QString::number(uid);
    QCOMPARE(uids.join(' '), changed);
    // The new mark is the server's 90, not the 80 sent; the next re-check would start from it.
    QCOMPARE(s.imap.highestModSeq(), std::uint64_t(90));
    QCOMPARE(s.imap.mailCount(), 4);
}

// With QRESYNC in force the server names moved mails by VANISHED, not EXPUNGE.
void TestImapFault::vanishedDuringTheMoveNamesTheMovedMails() {
    Session s(qresyncCaps);
    scriptQresync(s);
    s.server.expect("V0003 SELECT \"INBOX\"",
                    "* 3 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\nV0003 OK [READ-WRITE] done\r\n");
    // FetchSizes() asks for no header or text. Its answers place the UIDs 4, 6 and 8 at the
    // sequence numbers 1 to 3; the MODSEQ in the first one was not asked for and must do no harm.
    s.server.expect("V0004 UID FETCH 1:* (UID RFC822.SIZE FLAGS INTERNALDATE)",
                    "* 1 FETCH (UID 4 RFC822.SIZE 10 FLAGS () MODSEQ (3))\r\n"
                    "* 2 FETCH (UID 6 RFC822.SIZE 10 FLAGS ())\r\n"
                    "* 3 FETCH (UID 8 RFC822.SIZE 10 FLAGS ())\r\nV0004 OK done\r\n");
    // UIDs 4 and 8 are not neighbours and stay a list: a range 4:8 would take UID 6 along.
    s.server.expect("V0005 UID MOVE 4,8 \"Trash\"",
                    "* OK [COPYUID 9 4,8 1:2] moved\r\n* VANISHED 4,8\r\nV0005 OK done\r\n");
    s.imap.Login();
    QVERIFY(s.imap.EnableQresync());
    s.imap.Select();
    // The move is checked by uidsBySequence(), so the client must have learned the UIDs before
    // VANISHED names two of them.
    s.imap.FetchSizes([](const ImapMail&) {});
    // The outer parentheses keep the macro from reading the comma inside the braces as one between
    // its arguments.
    QCOMPARE(s.imap.MoveToFolder({4, 8}, "Trash"), (std::vector<std::uint32_t>{4, 8}));
    QCOMPARE(s.imap.uidsBySequence(), std::vector<std::uint32_t>{6});
    QCOMPARE(s.imap.mailCount(), 1);
    QVERIFY(s.server.scriptDone());
}

void TestImapFault::folderNameAsTheServerTakesIt_data() {
    QTest::addColumn<std::string>("caps");
    // The commands after the sign-in and the server's replies, in turn.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("error");
    // The name tests two things at once. The umlaut U+00FC is the bytes 00 FC, in base64 APw, so
    // modified UTF-7 writes &APw-. The quotation marks need a backslash in an IMAP quoted string.
    const QString name = QString::fromUtf8("Entw\u00fcrfe \"1\"");
    const QString selected = "* 0 EXISTS\r\n* OK [UIDVALIDITY 3] ok\r\n";
    QTest::newRow("modified UTF-7")
        << std::string("IMAP4rev1")
        << QStringList{"V0002 SELECT \"Entw&APw-rfe \\\"1\\\"\"", selected + "V0002 OK done\r\n"}
        << QString();
    // UTF8=ACCEPT (RFC 6855) is enabled before the SELECT; the name goes as UTF-8.
    QTest::newRow("UTF-8") << std::string("IMAP4rev1 UTF8=ACCEPT")
                           << QStringList{"V0002 ENABLE UTF8=ACCEPT",
                                          "* ENABLED UTF8=ACCEPT\r\nV0002 OK on\r\n",
                                          "V0003 SELECT \"" + QString(name).replace("\"", "\\\"") +
                                              "\"",
                                          selected + "V0003 OK done\r\n"}
                           << QString();
    // The server answers OK but sends no ENABLED line, so UTF-8 is not in force and the name must
    // go out in modified UTF-7 after all.
    QTest::newRow("UTF-8 not enabled")
        << std::string("IMAP4rev1 UTF8=ACCEPT")
        << QStringList{"V0002 ENABLE UTF8=ACCEPT", "V0002 OK nothing\r\n",
                       "V0003 SELECT \"Entw&APw-rfe \\\"1\\\"\"", selected + "V0003 OK done\r\n"}
        << QString();
    // The code NONEXISTENT settles the matter, so no LIST follows and the script ends with the
    // SELECT.
    QTest::newRow("missing, with the code")
        << std::string("IMAP4rev1")
        << QStringList{"V0002 SELECT \"Entw&APw-rfe \\\"1\\\"\"",
                       "V0002 NO [NONEXISTENT] no such mailbox\r\n"}
        << "The folder " + name + " was not found on the server.";
    // Without the code a LIST of the name tells; a pattern's other matches do not count.
    QTest::newRow("missing, LIST tells")
        << std::string("IMAP4rev1")
        << QStringList{"V0002 SELECT \"Entw&APw-rfe \\\"1\\\"\"", "V0002 NO no such mailbox\r\n",
                       "V0003 LIST \"\" \"Entw&APw-rfe \\\"1\\\"\"",
                       "* LIST () \"/\" \"Entw&APw-rfe \\\"1\\\"/sub\"\r\nV0003 OK done\r\n"}
        << "The folder " + name + " was not found on the server.";
    // LIST returns the very name, so the folder exists and the error must not claim otherwise. The
    // text ends with an open parenthesis, which tells the test to compare only the beginning.
    QTest::newRow("there, but refused")
        << std::string("IMAP4rev1")
        << QStringList{"V0002 SELECT \"Entw&APw-rfe \\\"1\\\"\"", "V0002 NO [NOPERM] not yours\r\n",
                       "V0003 LIST \"\" \"Entw&APw-rfe \\\"1\\\"\"",
                       "* LIST () \"/\" \"Entw&APw-rfe \\\"1\\\"\"\r\nV0003 OK done\r\n"}
        << "Unable to open the folder " + name + " (";
}

void TestImapFault::folderNameAsTheServerTakesIt() {
    QFETCH(std::string, caps);
    QFETCH(QStringList, script);
    QFETCH(QString, error);
    Session s(caps);
    s.server.expect("V0001 LOGIN \"joe\" \"s3cret\"", "V0001 OK [CAPABILITY " + caps + "] in\r\n");
    // The script alternates command and reply, hence steps of two; the bound i + 1 keeps a command
    // without a reply from reading past the end.
    for (int i = 0; i + 1 < script.size(); i += 2)
        s.server.expect(script[i].toStdString(), Reply(script[i + 1].toStdString()));
    s.imap.Login();
    const QString raised = raisedMessage([&] { s.imap.Select("Entw\xc3\xbcrfe \"1\""); });
    // All scripted commands came and no others did, which covers both the spelling of the name and
    // whether ENABLE and LIST were sent.
    QVERIFY(s.server.scriptDone());
    QCOMPARE(s.server.unexpected().size(), std::size_t(0));
    if (error.endsWith("("))
        QVERIFY2(raised.startsWith(error), qPrintable(raised));
    else
        QCOMPARE(raised, error);
    // The flag must agree with the message: set in the two rows for a missing folder, and not set
    // after a success or a refusal.
    QCOMPARE(s.imap.folderNotFound(), error.contains("not found"));
}

// Supplies the QCoreApplication on which the timer in replyOfAnAbortedCommandIsSkipped() depends;
// no display is needed.
QTEST_GUILESS_MAIN(TestImapFault)
#include "ImapFaultTest.moc"
