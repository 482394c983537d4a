/*
 * Runs the POP3 client against a scripted fake server and checks what it returns, raises, traces
 * and sends when replies are split, cut short, refused, oversized or endless. A test scripts the
 * replies in the order the commands will come, calls Login and further operations, compares the
 * raised text, and then often sends one more command to show that client and server are still in
 * step. The raised text begins with its kind (error, abort, convert or other) and is empty when
 * nothing was raised. Each test builds its own client, so no connection state passes between
 * tests; WinSock is started once before them all.
 */
#include "mail/ConvertError.h"
#include "net/Pop3Auth.h"
#include "net/Pop3Socket.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakePop3Server.h"
#include "tests/support/Raised.h"

#include <QtTest>

#include <functional>

using Reply = FakePop3Server::Reply;

// The using-declaration in a struct makes the inherited keptBytes public, so that the tests can
// measure how much received data the client still holds.
struct Client : TPop3Socket {
    using TPop3Socket::keptBytes;
};

// A client pointed at a fake server, with its trace collected.
struct Session {
    // Members are destroyed in reverse order, so trace, onLine and server all outlive pop, whose
    // trace callback writes into the first two. Keep pop last when adding members.
    QStringList trace;
    // Optional hook that a test sets to act at a given trace line, for instance to abort in the
    // middle of a call. It runs inside the client's own call, wherever that call traces.
    std::function<void(const QString&)> onLine;
    FakePop3Server server;
    Client pop;
    Session() {
        pop.server = server.host();
        pop.port = server.portText();
        pop.account = "joe";
        pop.password = "s3cret";
        // The callback holds this, so a Session has to stay where it was built; helpers take it by
        // reference.
        pop.onTrace = [this](const std::string& msg) {
            trace << QString::fromStdString(msg);
            // The line is stored before the hook runs, so a hook that aborts still leaves the line
            // that triggered it in trace.
            if (onLine)
                onLine(trace.last());
        };
    }
    // Scripts the three sign-in commands but neither CAPA nor LIST. A test that needs its own CAPA
    // answer must script it before calling this, and one whose STAT reports mails must script LIST
    // afterwards. With "+OK 0 0" the login ends at STAT and no LIST is needed.
    void scriptLogin(Reply stat = "+OK 2 320\r\n") {
        server.expect("USER joe", "+OK\r\n");
        server.expect("PASS s3cret", "+OK logged in\r\n");
        server.expect("STAT", stat);
    }
};

// Agrees with the default STAT reply of scriptLogin: two mails, and 120 + 200 = 320 bytes.
static const std::string listReply = "+OK 2 messages\r\n1 120\r\n2 200\r\n.\r\n";
// The doubled dot is POP3's escape for a text line that starts with a dot; the client has to give
// back ".dotted" and drop the lone dot that ends the reply.
static const std::string topReply = "+OK\r\nSubject: hi\r\n..dotted\r\n\r\n.\r\n";
// The length is given because the text holds a zero byte, at which a plain C string would end. It
// counts 16 + 13 + 2 + 4 + 6 + 3 = 44 bytes, line by line, and must be recounted when the text
// changes.
static const std::string retrReply("+OK 200 octets\r\nSubject: hi\r\n\r\n..\r\na\0b\xe9\r\n.\r\n",
                                   44);

// Qt Test runs the private slots as tests, in the order declared here, and a slot whose name ends
// in _data supplies the rows for the test of the same name. A new test must be declared in this
// section, or it is not run.
class TestPop3Fake : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this pair once around the whole class, not around each test, so WinSock stays
    // up for all clients.
    void initTestCase() { StartWinSock(); }
    void cleanupTestCase() { StopWinSock(); }
    void everyReplySplitAtEveryByte_data();
    void everyReplySplitAtEveryByte();
    void repliesBackToBackInOneRead();
    void loginFailures_data();
    void loginFailures();
    void refusedPasswordTrace();
    void deepTraceInterleavesSocketLines();
    void emptyMailboxSkipsList();
    void negativeMultiLineReplyFailsAtOnce_data();
    void negativeMultiLineReplyFailsAtOnce();
    void closeInsideMultiLineReply();
    void abortWhileTopWaitsPassesUnwrapped();
    void restOfAnAbortedReplyIsSkipped_data();
    void restOfAnAbortedReplyIsSkipped();
    void twoCancelsInARowStayInStep();
    void endlessReplyEndsWithAbort();
    void skippedRestIsNotKept();
    void endlessStatusLineIsRefused();
    void lineBreakInCredentialsSendsNothing_data();
    void lineBreakInCredentialsSendsNothing();
    void logout();
    void operationsBeforeLogin();
    void conversionErrorsPassUnwrapped_data();
    void conversionErrorsPassUnwrapped();
    void startTlsRefusalsSendNoCredentials_data();
    void startTlsRefusalsSendNoCredentials();
    void tlsFailuresAreClear_data();
    void tlsFailuresAreClear();
    void abortDuringHandshake();
    void unusableCaFileIsAnError_data();
    void unusableCaFileIsAnError();
    void oversizedTopIsCut();
    void retrieveFarBeyondItsSizeIsRefused();
    void bareLineFeedStatusBeforeTerminator_data();
    void bareLineFeedStatusBeforeTerminator();
    void refusedUserNamesStls();
    void uniqueIdsOnlyWhenComplete_data();
    void uniqueIdsOnlyWhenComplete();
    void pipelinedDeletionCountsEveryReply();
    void refusalInsidePipelinedSignIn_data();
    void refusalInsidePipelinedSignIn();
};

// A row carries only an index. These names, the replies array and the array r in the test must
// therefore keep the same order and the same count of nine.
void TestPop3Fake::everyReplySplitAtEveryByte_data() {
    QTest::addColumn<int>("which");
    const char* names[] = {"greeting", "USER", "PASS", "STAT", "LIST",
                           "TOP",      "RETR", "DELE", "QUIT"};
    for (int i = 0; i < 9; ++i)
        QTest::newRow(names[i]) << i;
}

// The whole conversation, with reply `which` cut once at every position.
void TestPop3Fake::everyReplySplitAtEveryByte() {
    QFETCH(int, which);
    const std::string replies[] = {"+OK ready\r\n", "+OK\r\n",        "+OK logged in\r\n",
                                   "+OK 2 320\r\n", listReply,        topReply,
                                   retrReply,       "+OK marked\r\n", "+OK bye\r\n"};
    const std::size_t length = replies[which].size();
    // Starting at 1 and stopping before the length keeps both pieces non-empty. For "+OK\r\n" the
    // cuts are 1, 2, 3 and 4, so the gap between CR and LF is covered too.
    for (std::size_t cut = 1; cut < length; ++cut) {
        Reply r[9];
        for (int i = 0; i < 9; ++i)
            r[i] = Reply(replies[i]);
        // Only the chosen reply is split; the other eight arrive whole, so a failure points at one
        // reply and one position.
        r[which].splitAt = {cut};
        Session s;
        s.server.greet(r[0]);
        // CAPA is sent before USER but is not scripted here. The fake then answers it with "-ERR
        // unknown command" by itself, and the client goes on with one command at a time.
        s.server.expect("USER joe", r[1]);
        s.server.expect("PASS s3cret", r[2]);
        s.server.expect("STAT", r[3]);
        s.server.expect("LIST", r[4]);
        s.server.expect("TOP 1 0", r[5]);
        s.server.expect("RETR 2", r[6]);
        s.server.expect("DELE 1", r[7]);
        s.server.expect("QUIT", r[8]);

        s.pop.Login();
        QVERIFY(s.pop.loggedIn());
        QCOMPARE(s.pop.mailCount(), 2);
        QCOMPARE(s.pop.mailboxSize(), int64_t(320));
        // The lines of the LIST reply are kept as text, number and size together; MailSize takes
        // the size out of them and counts mails from 1.
        QCOMPARE(s.pop.f_MailList, (std::vector<std::string>{"1 120", "2 200"}));
        QCOMPARE(s.pop.MailSize(2), 200);
        QCOMPARE(B(s.pop.Top(1, 0)), QByteArray("Subject: hi\r\n.dotted\r\n\r\n"));
        // The escaped ".." line comes back as a single dot and must not be mistaken for the end of
        // the reply. The zero byte and the byte 0xE9 pass through unchanged, hence the explicit
        // length of 13 + 2 + 3 + 6 = 24.
        QCOMPARE(B(s.pop.Retrieve(2)), QByteArray("Subject: hi\r\n\r\n.\r\na\0b\xe9\r\n", 24));
        s.pop.Delete(1);
        s.pop.Logout();
        QVERIFY(!s.pop.loggedIn());
        // The cut position is the failure text, since the row name tells only which reply was
        // split.
        QVERIFY2(s.server.unexpected().empty(), qPrintable(QString::number(cut)));
        QVERIFY(s.server.scriptDone());
    }
}

void TestPop3Fake::repliesBackToBackInOneRead() {
    Session s;
    // The CAPA reply arrives with the greeting; it must wait for its command.
    s.server.greet("+OK ready\r\n-ERR early\r\n");
    // The empty reply makes the server send nothing at this point, because the answer already came
    // with the greeting. A client that dropped the bytes left over after the greeting would wait
    // here for a line that never comes.
    s.server.expect("CAPA", "");
    s.server.expect("USER joe", "+OK\r\n");
    s.server.expect("PASS s3cret", "+OK\r\n");
    s.server.expect("STAT", "+OK 0 0\r\n");
    s.pop.Login();
    // The early line is traced as the CAPA answer. Being negative, it does not stop the login,
    // which continues with USER.
    QVERIFY(s.trace.contains("POP3: -ERR early\r\n"));
    QCOMPARE(s.pop.mailCount(), 0);
}

void TestPop3Fake::loginFailures_data() {
    QTest::addColumn<QByteArray>("greeting");
    QTest::addColumn<QList<QByteArray>>("script"); // command, reply, command, reply ...
    QTest::addColumn<bool>("closeAfterLast");
    QTest::addColumn<QString>("message");
    const QString u = "error: Unable to login to mail server (%1)";
    // Ends on a command without its reply, so each row that uses it must append the PASS reply
    // first; only then do the command and reply pairs line up again.
    const QList<QByteArray> toPass{"USER joe", "+OK\r\n", "PASS s3cret"};
    QTest::newRow("greeting neither + nor -")
        << QByteArray("HELLO there\r\n") << QList<QByteArray>{} << false
        << u.arg("Unexpected server reply.");
    // The length of 9 keeps the leading zero byte, which would otherwise make the greeting an
    // empty string.
    QTest::newRow("binary garbage") << QByteArray("\0\xff\x01junk\r\n", 9) << QList<QByteArray>{}
                                    << false << u.arg("Unexpected server reply.");
    QTest::newRow("negative greeting")
        << QByteArray("-ERR too busy\r\n") << QList<QByteArray>{} << false << u.arg("too busy");
    // The [AUTH] code in the refusal is what brings the advice about the account's settings. The
    // plain "-ERR too busy" above is passed on as it is, without that advice.
    QTest::newRow("refused password")
        << QByteArray("+OK\r\n") << (toPass + QList<QByteArray>{"-ERR [AUTH] Failed.\r\n"}) << false
        << u.arg("The server did not accept the user name, password or token. Check them in the "
                 "account's settings. [AUTH] Failed.");
    // A refusal without any text leaves the parentheses of the message empty; taking the text
    // after "-ERR" must cope with nothing being there.
    QTest::newRow("short negative reply")
        << QByteArray("+OK\r\n") << (toPass + QList<QByteArray>{"-ERR\r\n"}) << false << u.arg("");
    QTest::newRow("close after greeting")
        << QByteArray("+OK\r\n") << QList<QByteArray>{"USER joe", ""} << true
        << u.arg("No response from server.");
    // An unfinished positive line counts as no reply at all once the connection closes. The next
    // row is the opposite case: an unfinished "-ERR go away" is still reported with its text.
    QTest::newRow("close inside status line")
        << QByteArray("+OK\r\n") << QList<QByteArray>{"USER joe", "+OK wel"} << true
        << u.arg("No response from server.");
    QTest::newRow("refusal cut by close")
        << QByteArray("+OK\r\n") << QList<QByteArray>{"USER joe", "-ERR go away"} << true
        << u.arg("go away");
    // STAT needs both a count and a size; "+OK 3" has only the first and is refused as a whole.
    QTest::newRow("short STAT") << QByteArray("+OK\r\n")
                                << (toPass + QList<QByteArray>{"+OK\r\n", "STAT", "+OK 3\r\n"})
                                << false << u.arg("Stat command error");
    // A negative answer to LIST is a single line with no closing dot, so the client has to stop at
    // that line instead of waiting for the rest of a list.
    QTest::newRow("LIST refused at once")
        << QByteArray("+OK\r\n")
        << (toPass + QList<QByteArray>{"+OK\r\n", "STAT", "+OK 1 5\r\n", "LIST", "-ERR no\r\n"})
        << false << u.arg("Fail to get a list of mails. (Reason: no)");
    // The close comes in the middle of the second list line. The part already received must not
    // pass for a complete list.
    QTest::newRow("close inside LIST")
        << QByteArray("+OK\r\n")
        << (toPass + QList<QByteArray>{"+OK\r\n", "STAT", "+OK 2 5\r\n", "LIST", "+OK\r\n1 2\r\n2"})
        << true << u.arg("Fail to get a list of mails. (Reason: No response from server.)");
}

void TestPop3Fake::loginFailures() {
    QFETCH(QByteArray, greeting);
    QFETCH(QList<QByteArray>, script);
    QFETCH(bool, closeAfterLast);
    QFETCH(QString, message);
    Session s;
    Reply g(greeting.toStdString());
    // With an empty script the greeting is itself the last reply, so the close belongs to it.
    g.closeAfter = closeAfterLast && script.isEmpty();
    s.server.greet(g);
    // Steps through command and reply pairs; a trailing command without a reply would be left out
    // by the i + 1 test.
    for (int i = 0; i + 1 < script.size(); i += 2) {
        Reply r(script[i + 1].toStdString());
        // True only for the final pair, where i + 2 reaches the end of the script, so the earlier
        // replies leave the connection open.
        r.closeAfter = closeAfterLast && i + 2 >= script.size();
        s.server.expect(script[i].toStdString(), r);
    }
    QCOMPARE(raised([&] { s.pop.Login(); }), message);
    // Cutting 7 characters removes the "error: " that raised() puts in front. The last trace line
    // has to carry the same text that the caller gets.
    QCOMPARE(s.trace.last(), "POP3: *** ERROR *** " + message.mid(7));
    QVERIFY(s.server.unexpected().empty());
}

void TestPop3Fake::refusedPasswordTrace() {
    Session s;
    s.server.expect("USER joe", "+OK\r\n");
    s.server.expect("PASS s3cret", "-ERR [AUTH] Authentication failed.\r\n");
    QVERIFY(!raised([&] { s.pop.Login(); }).isEmpty());
    QVERIFY(!s.pop.loggedIn());
    // Compares the whole trace, so any new, missing or reordered line breaks this test. The
    // password shows only as asterisks, and a refusal leaves two error lines: first the server's
    // own text, then the message that Login raises around it.
    QCOMPARE(s.trace,
             (QStringList{"POP3: +OK ready\r\n", "POP3: CAPA",
                          "POP3: ReceiveServerdata() - repeat 1", "POP3: -ERR unknown command\r\n",
                          "POP3: Server does not offer PIPELINING: one command at a time.",
                          "POP3: USER joe", "POP3: +OK\r\n", "POP3: PASS *****",
                          "POP3: *** ERROR *** [AUTH] Authentication failed.",
                          "POP3: *** ERROR *** Unable to login to mail server (The server did "
                          "not accept the user name, password or token. Check them in the "
                          "account's settings. [AUTH] Authentication failed.)"}));
}

void TestPop3Fake::deepTraceInterleavesSocketLines() {
    Session s;
    s.scriptLogin();
    s.server.expect("LIST", listReply);
    s.pop.DeepTrace = true;
    s.pop.Login();
    // Lines from the socket layer appear only with DeepTrace on; the exact list in
    // refusedPasswordTrace has none.
    QVERIFY(s.trace.filter("WINSOCK: ").size() > 5);
    QVERIFY(s.trace.filter("s3cret").isEmpty());
    const int user = s.trace.indexOf("POP3: USER joe");
    QVERIFY(s.trace.indexOf("WINSOCK: socket() - creating socket.") < user);
    // Each command's send shows up between the line before it and its own line.
    const int greeting = s.trace.indexOf("POP3: +OK ready\r\n");
    // "USER joe" is 8 characters and its line end 2, hence 10 bytes sent.
    QVERIFY(s.trace.mid(greeting, user - greeting).contains("WINSOCK: send() -  ret=10"));
    const int pass = s.trace.indexOf("POP3: PASS *****");
    // The PASS line's length would give away the password's.
    QVERIFY(s.trace.mid(user, pass - user).contains("WINSOCK: send() -  ret=*****"));
    // "PASS s3cret" and its line end make 13 bytes; finding that number anywhere would give away
    // that the password has 6 characters.
    QVERIFY(!s.trace.contains("WINSOCK: send() -  ret=13"));
    QVERIFY(s.trace.contains("POP3: ReceiveServerdata() - repeat 1"));
    QVERIFY(s.trace.contains("POP3: " + QString::fromStdString(listReply)));
}

void TestPop3Fake::emptyMailboxSkipsList() {
    Session s;
    s.pop.f_MailList = {"1 99"};
    s.scriptLogin("+OK 0 0\r\n");
    s.pop.Login();
    QCOMPARE(s.pop.mailCount(), 0);
    QCOMPARE(s.pop.mailboxSize(), int64_t(0));
    // The four commands are CAPA, USER, PASS and STAT. A LIST would be a fifth one and would take
    // the place of STAT as the last.
    QTRY_COMPARE(s.server.received().size(), std::size_t(4));
    QCOMPARE(B(s.server.received().back()), QByteArray("STAT"));
}

void TestPop3Fake::negativeMultiLineReplyFailsAtOnce_data() {
    QTest::addColumn<bool>("top");
    QTest::addColumn<QString>("message");
    QTest::newRow("TOP") << true
                         << "error: Unable to retrieve top lines for mail 7. (Reason: no such "
                            "message)";
    QTest::newRow("RETR") << false
                          << "error: Unable to retrieve mail no 7. (Reason: no such "
                             "message)";
}

void TestPop3Fake::negativeMultiLineReplyFailsAtOnce() {
    QFETCH(bool, top);
    QFETCH(QString, message);
    Session s;
    // The mailbox is reported as empty, yet TOP 7 or RETR 7 is still sent: the client leaves it to
    // the server to refuse a mail number. The refusal is one line without a closing dot, and
    // waiting for that dot would hang.
    s.scriptLogin("+OK 0 0\r\n");
    s.server.expect(top ? "TOP 7 10" : "RETR 7", "-ERR no such message\r\n");
    s.server.expect("DELE 1", "+OK\r\n");
    s.pop.Login();
    QCOMPARE(raised([&] { top ? (void)s.pop.Top(7, 10) : (void)s.pop.Retrieve(7); }), message);
    // One line for the server's refusal and one for the message wrapped around it. The refused
    // CAPA during login adds none.
    QCOMPARE(s.trace.filter("*** ERROR ***").size(), 2);
    // The connection is still in step.
    s.pop.Delete(1);
    QVERIFY(s.server.unexpected().empty());
}

void TestPop3Fake::closeInsideMultiLineReply() {
    Session s;
    s.scriptLogin("+OK 0 0\r\n");
    Reply cut("+OK\r\nSubject: x\r\n");
    cut.closeAfter = true;
    s.server.expect("TOP 1 10", cut);
    s.pop.Login();
    QCOMPARE(raised([&] { s.pop.Top(1, 10); }),
             "error: Unable to retrieve top lines for mail 1. (Reason: No response from "
             "server.)");
    // The close is remembered: the next operation fails at once with its own message instead of
    // waiting for a reply.
    QCOMPARE(raised([&] { s.pop.Retrieve(1); }),
             "error: Unable to retrieve mail no 1. (Reason: Socket not connected.)");
    s.pop.Logout(); // nothing left to send to
    QVERIFY(!s.pop.loggedIn());
    QVERIFY(s.server.unexpected().empty());
}

void TestPop3Fake::abortWhileTopWaitsPassesUnwrapped() {
    Session s;
    s.scriptLogin("+OK 0 0\r\n");
    s.server.expect("TOP 1 10", "+OK\r\nSubject: x\r\n");
    s.pop.Login();
    // The signal comes while Top is waiting for the end of the reply, so Abort is called from
    // within that wait. The scripted reply has no closing dot, which means Top could not return in
    // any other way than by the abort.
    QObject::connect(&s.server, &FakePop3Server::commandReceived, &s.pop, [&](const QString& c) {
        if (c.startsWith("TOP"))
            s.pop.Abort();
    });
    // Clears the login's lines, so that the check below sees only what the abort traced.
    s.trace.clear();
    QCOMPARE(raised([&] { s.pop.Top(1, 10); }), "abort: Aborted while waiting for data.");
    QVERIFY(s.pop.aborted());
    // A cancel is not reported as a failure: it reaches the caller without the "Unable to
    // retrieve" wrapping and without an error line, and the session stays logged in.
    QVERIFY(s.trace.filter("*** ERROR ***").isEmpty());
    QVERIFY(s.pop.loggedIn());
}

void TestPop3Fake::restOfAnAbortedReplyIsSkipped_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("reply");
    // The body holds a line that looks like a positive reply. If the client stopped skipping too
    // early, "+OK fake" would answer the next command and hide its refusal.
    QTest::newRow("TOP") << QByteArray("TOP 1 10")
                         << QByteArray("+OK\r\nSubject: x\r\n\r\n+OK fake\r\n.\r\n");
    QTest::newRow("DELE") << QByteArray("DELE 1") << QByteArray("+OK marked\r\n");
}

// Cancel ends the wait, not the server's reply: its rest must not answer the next command.
void TestPop3Fake::restOfAnAbortedReplyIsSkipped() {
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, reply);
    Session s;
    s.scriptLogin("+OK 0 0\r\n");
    Reply late(reply.toStdString());
    // Sends "+OK" first and the remainder later, so the abort falls in the middle of the reply and
    // a rest is still to come.
    late.splitAt = {3};
    s.server.expect(command.toStdString(), late);
    s.server.expect("DELE 2", "-ERR no such message\r\n");
    s.server.expect("QUIT", "+OK bye\r\n");
    s.pop.Login();
    QObject::connect(&s.server, &FakePop3Server::commandReceived, &s.pop, [&](const QString& c) {
        // Compares with the one command under test, so the DELE 2 and QUIT that follow are not
        // aborted.
        if (c == QLatin1String(command))
            s.pop.Abort();
    });
    QCOMPARE(raised([&] {
                 if (command.startsWith("TOP"))
                     s.pop.Top(1, 10);
                 else
                     s.pop.Delete(1);
             }),
             "abort: Aborted while waiting for data.");
    // The refusal proves that Delete(2) read its own reply. With the leftovers of the first
    // command it would have seen a "+OK" and returned normally.
    QCOMPARE(raised([&] { s.pop.Delete(2); }),
             "error: Unable to delete mail 2. (Reason: no such message)");
    s.pop.Logout();
    QVERIFY(s.trace.contains("POP3: +OK bye\r\n"));
    QVERIFY(s.server.scriptDone());
}

// The second Cancel comes while the rest of the first reply is skipped: the
// reply of its own command is owed as well.
void TestPop3Fake::twoCancelsInARowStayInStep() {
    Session s;
    s.scriptLogin("+OK 0 0\r\n");
    Reply slow("+OK\r\nSubject: x\r\n\r\nbody\r\n.\r\n");
    // The reply has 28 bytes and is cut at 3, 6 and so on up to 27, which makes ten pieces. Its
    // rest is therefore still arriving when DELE 2 is sent and cancelled.
    for (std::size_t cut = 3; cut < slow.bytes.size(); cut += 3)
        slow.splitAt.push_back(cut);
    s.server.expect("TOP 1 10", slow);
    s.server.expect("DELE 2", "+OK marked 2\r\n");
    s.server.expect("DELE 3", "-ERR no such message\r\n");
    s.server.expect("QUIT", "+OK bye\r\n");
    s.pop.Login();
    QObject::connect(&s.server, &FakePop3Server::commandReceived, &s.pop, [&](const QString& c) {
        if (c == "TOP 1 10" || c == "DELE 2")
            s.pop.Abort();
    });
    QCOMPARE(raised([&] { s.pop.Top(1, 10); }), "abort: Aborted while waiting for data.");
    QCOMPARE(raised([&] { s.pop.Delete(2); }), "abort: Aborted while waiting for data.");
    // Two replies are owed by now, the rest of TOP and "+OK marked 2". Both have to be skipped
    // before the refusal of DELE 3 is taken; skipping one too few would make this call succeed.
    QCOMPARE(raised([&] { s.pop.Delete(3); }),
             "error: Unable to delete mail 3. (Reason: no such message)");
    s.pop.Logout();
    QCOMPARE(s.trace.last(), "POP3: +OK bye\r\n");
    QVERIFY(s.server.scriptDone());
}

void TestPop3Fake::endlessReplyEndsWithAbort() {
    Session s;
    s.scriptLogin("+OK 0 0\r\n");
    Reply endless("+OK\r\n");
    endless.fill = std::string(1000, 'y') + "\r\n";
    // Here -1 repeats the fill without end. A line of 1000 letters is never a lone dot, so the
    // reply has no terminator and only the abort can end Retrieve.
    endless.fillCount = -1;
    s.server.expect("RETR 1", endless);
    s.pop.Login();
    // Aborts by the amount sent and not by a command, so the cancel comes while data is streaming
    // in at full speed.
    QObject::connect(&s.server, &FakePop3Server::bytesSent, &s.pop, [&](qint64 total) {
        if (total > 4 * 1024 * 1024)
            s.pop.Abort();
    });
    QCOMPARE(raised([&] { s.pop.Retrieve(1); }), "abort: Aborted while waiting for data.");
}

// After a cancelled endless reply, QUIT waits behind its rest: that rest is
// thrown away as it comes, memory stays flat until the next Cancel.
void TestPop3Fake::skippedRestIsNotKept() {
    Session s;
    s.scriptLogin("+OK 0 0\r\n");
    Reply endless("+OK\r\n");
    endless.fill = std::string(1000, 'y') + "\r\n";
    endless.fillCount = -1;
    s.server.expect("RETR 1", endless);
    s.server.expect("QUIT", "+OK bye\r\n");
    s.pop.Login();
    // The lambda below holds this variable by reference, so raising it later sets the same hook
    // for a second abort.
    long long abortAt = 1024 * 1024;
    QObject::connect(&s.server, &FakePop3Server::bytesSent, &s.pop, [&](qint64 total) {
        if (total > abortAt)
            s.pop.Abort();
    });
    QCOMPARE(raised([&] { s.pop.Retrieve(1); }), "abort: Aborted while waiting for data.");
    // Moves the limit 16 MB beyond what has been sent so far. Without this step the old limit of 1
    // MB is already passed, and Logout would be aborted before it had skipped much.
    abortAt = s.server.bytesSentTotal() + 16 * 1024 * 1024;
    QCOMPARE(raised([&] { s.pop.Logout(); }), "abort: Aborted while waiting for data.");
    QVERIFY(s.server.bytesSentTotal() > abortAt);
    // More than 16 MB went by while QUIT waited. Had they been stored, keptBytes would be in the
    // millions instead of below 65536.
    QVERIFY2(s.pop.keptBytes() < 64 * 1024, qPrintable(QString::number(s.pop.keptBytes())));
}

void TestPop3Fake::endlessStatusLineIsRefused() {
    Session s;
    Reply flood("+OK ");
    flood.fill = std::string(64 * 1024, 'x');
    flood.fillCount = 160; // 10 MB without a line end
    s.server.greet(flood);
    QCOMPARE(raised([&] { s.pop.Login(); }),
             "error: Unable to login to mail server (The server's reply line is too long.)");
    QVERIFY(!s.pop.connected());
    // The client gives up while the flood is still running. Reading it all would have brought the
    // count to 10 MB plus the 4 bytes of "+OK ".
    QVERIFY(s.server.bytesSentTotal() < 10 * 1024 * 1024);
}

void TestPop3Fake::lineBreakInCredentialsSendsNothing_data() {
    QTest::addColumn<QByteArray>("account");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QString>("reason");
    // Sent as it stands, this name would reach the server as two commands, USER joe and DELE 1. A
    // lone LF or CR is refused as well, as the next two rows show.
    QTest::newRow("user") << QByteArray("joe\r\nDELE 1") << QByteArray("pw")
                          << "The user name must not contain a line break.";
    QTest::newRow("password LF") << QByteArray("joe") << QByteArray("pw\nDELE 1")
                                 << "The password must not contain a line break.";
    QTest::newRow("password CR") << QByteArray("joe") << QByteArray("pw\r")
                                 << "The password must not contain a line break.";
}

void TestPop3Fake::lineBreakInCredentialsSendsNothing() {
    QFETCH(QByteArray, account);
    QFETCH(QByteArray, password);
    QFETCH(QString, reason);
    Session s;
    s.pop.account = account.toStdString();
    s.pop.password = password.toStdString();
    QCOMPARE(raised([&] { s.pop.Login(); }),
             "error: Unable to login to mail server (" + reason + ")");
    // The check comes before the connection is opened, so not even a greeting is exchanged. The
    // trace must not show the refused password either.
    QCOMPARE(s.server.connectionCount(), 0);
    QVERIFY(s.trace.filter("pw").isEmpty());
}

void TestPop3Fake::logout() {
    Session s;
    s.pop.Logout(); // never logged in: nothing to send, nothing raised
    QVERIFY(!s.pop.loggedIn());
    QCOMPARE(s.server.connectionCount(), 0);

    s.scriptLogin("+OK 0 0\r\n");
    // Two replies are scripted for the same command and are used in order: the first QUIT is
    // refused, the second accepted.
    s.server.expect("QUIT", "-ERR not now\r\n");
    s.server.expect("QUIT", "+OK bye\r\n");
    s.pop.Login();
    QCOMPARE(raised([&] { s.pop.Logout(); }), "error: Cannot logout properly. (Reason: not now)");
    // A refused QUIT changes nothing on the client's side: it stays logged in and connected, which
    // is what lets the caller try again.
    QVERIFY(s.pop.loggedIn());
    QVERIFY(s.pop.connected());
    s.pop.Logout();
    QVERIFY(!s.pop.loggedIn());
    QVERIFY(!s.pop.connected());
    QVERIFY(s.server.scriptDone());
}

void TestPop3Fake::operationsBeforeLogin() {
    // A bare socket without server, account or trace callback; these calls must fail cleanly even
    // when none of that has been set.
    TPop3Socket pop;
    QCOMPARE(raised([&] { pop.Top(1, 0); }),
             "error: Unable to retrieve top lines for mail 1. (Reason: Socket not connected.)");
    QCOMPARE(raised([&] { pop.Delete(2); }),
             "error: Unable to delete mail 2. (Reason: Socket not connected.)");
    // MailSize reads the stored list and needs no connection, so its error is about the index and
    // not about the socket.
    QCOMPARE(raised([&] { pop.MailSize(1); }), "other: List index out of bounds");
}

void TestPop3Fake::conversionErrorsPassUnwrapped_data() {
    QTest::addColumn<QByteArray>("stat");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("sizeOf");
    QTest::addColumn<QString>("message");
    // Login already fails while reading the count, so no list is scripted and the size index of 0
    // is never used.
    QTest::newRow("STAT count") << QByteArray("+OK two 320\r\n") << QByteArray() << 0
                                << "convert: 'two' is not a valid integer value";
    QTest::newRow("list size") << QByteArray("+OK 1 3\r\n") << QByteArray("+OK\r\n1 3x\r\n.\r\n")
                               << 1 << "convert: '3x' is not a valid integer value";
    QTest::newRow("beyond the list")
        << QByteArray("+OK 1 3\r\n") << QByteArray("+OK\r\n1 3\r\n.\r\n") << 2
        << "other: List index out of bounds";
    // 5000000000 does not fit in 32 bits, where the signed limit is 2147483647. The empty message
    // means that nothing may be raised.
    QTest::newRow("mailbox above 2 GB")
        << QByteArray("+OK 1 5000000000\r\n") << QByteArray("+OK\r\n1 7\r\n.\r\n") << 1 << "";
}

void TestPop3Fake::conversionErrorsPassUnwrapped() {
    QFETCH(QByteArray, stat);
    QFETCH(QByteArray, list);
    QFETCH(int, sizeOf);
    QFETCH(QString, message);
    Session s;
    s.scriptLogin(stat.toStdString());
    // LIST is scripted only where the login gets that far.
    if (!list.isEmpty())
        s.server.expect("LIST", list.toStdString());
    // Both calls share one lambda, because some rows fail in Login and others only when a size is
    // asked for.
    QString got = raised([&] {
        s.pop.Login();
        s.pop.MailSize(sizeOf);
    });
    QCOMPARE(got, message);
    // Conversion and index errors leave no error line in the trace and carry no "Unable to login"
    // text around them.
    QVERIFY(s.trace.filter("*** ERROR ***").isEmpty());
    if (message.isEmpty())
        QCOMPARE(s.pop.mailboxSize(), int64_t(5000000000));
}

void TestPop3Fake::startTlsRefusalsSendNoCredentials_data() {
    QTest::addColumn<QByteArray>("capa");
    QTest::addColumn<QByteArray>("stls");
    QTest::addColumn<QString>("reason");
    const QString notOffered = "The server does not offer STLS, so the password was not sent.";
    QTest::newRow("not in CAPA") << QByteArray("+OK\r\nUSER\r\nTOP\r\n.\r\n") << QByteArray()
                                 << notOffered;
    QTest::newRow("CAPA refused") << QByteArray("-ERR what?\r\n") << QByteArray() << notOffered;
    QTest::newRow("STLS refused") << QByteArray("+OK\r\nSTLS\r\n.\r\n")
                                  << QByteArray("-ERR not today\r\n") << "not today";
    // The lower-case "stls" shows that the capability is matched without regard to case. The
    // second line arrives in the clear before TLS begins; kept in the buffer, it could later be
    // read as if it had come over the secure connection.
    QTest::newRow("bytes after the STLS reply")
        << QByteArray("+OK\r\nstls\r\n.\r\n") << QByteArray("+OK go\r\n+OK logged in\r\n")
        << "The server sent data after its STLS reply; the connection was stopped.";
}

void TestPop3Fake::startTlsRefusalsSendNoCredentials() {
    QFETCH(QByteArray, capa);
    QFETCH(QByteArray, stls);
    QFETCH(QString, reason);
    Session s;
    // With this setting the client must get STLS or stop; carrying on in plain text would send the
    // password unprotected.
    s.pop.security = securityStartTls;
    s.server.expect("CAPA", capa.toStdString());
    if (!stls.isEmpty())
        s.server.expect("STLS", stls.toStdString());
    // Created before Login, so that a close during the call is recorded.
    QSignalSpy gone(&s.server, &FakePop3Server::clientGone);
    QCOMPARE(raised([&] { s.pop.Login(); }),
             "error: Unable to login to mail server (" + reason + ")");
    QVERIFY(!s.pop.loggedIn());
    QVERIFY(!s.pop.connected());
    // The server has read everything the client sent once it sees the close.
    QTRY_COMPARE(gone.size(), 1);
    const std::vector<std::string> expected = stls.isEmpty()
                                                  ? std::vector<std::string>{"CAPA"}
                                                  : std::vector<std::string>{"CAPA", "STLS"};
    // The list must match exactly: a USER, PASS or AUTH after the refusal would show up as an
    // extra entry.
    QCOMPARE(s.server.received(), expected);
}

void TestPop3Fake::tlsFailuresAreClear_data() {
    QTest::addColumn<int>("security");
    QTest::addColumn<bool>("closeAfterStls");
    QTest::newRow("plain text answer to TLS") << int(securitySslTls) << false;
    QTest::newRow("close during the handshake") << int(securityStartTls) << true;
}

void TestPop3Fake::tlsFailuresAreClear() {
    QFETCH(int, security);
    QFETCH(bool, closeAfterStls);
    Session s;
    s.pop.security = security;
    // Used only by the STARTTLS row. With TLS from the first byte the client meets the plain
    // greeting where it expects a handshake and fails before any command, so the test does not ask
    // whether the script was used up.
    s.server.expect("CAPA", "+OK\r\nSTLS\r\n.\r\n");
    Reply go("+OK begin TLS\r\n");
    go.closeAfter = closeAfterStls;
    s.server.expect("STLS", go);
    const QString failure = raised([&] { s.pop.Login(); });
    // Only the fixed beginning is compared; the detail inside the inner parentheses may differ
    // between the rows.
    QVERIFY2(failure.startsWith("error: Unable to login to mail server (The secure connection "
                                "could not be established ("),
             qPrintable(failure));
    QVERIFY(!s.pop.connected());
    QVERIFY(std::find(s.server.received().begin(), s.server.received().end(), "USER joe") ==
            s.server.received().end());
}

void TestPop3Fake::abortDuringHandshake() {
    Session s;
    s.server.greet(""); // a TLS server that never answers the client's hello
    s.pop.security = securitySslTls;
    // Needed for the hook below, which waits for a WINSOCK line. Without deep tracing that line is
    // not written, Abort is never called, and the silent server leaves the handshake waiting.
    s.pop.DeepTrace = true;
    s.onLine = [&](const QString& line) {
        if (line.startsWith("WINSOCK: TLS handshake"))
            s.pop.Abort();
    };
    QCOMPARE(raised([&] { s.pop.Login(); }),
             "abort: Aborted while negotiating the secure connection.");
    QVERIFY(!s.pop.connected());
    // The abort itself is the last thing traced, as a line of the socket layer and without a POP3
    // error line after it.
    QCOMPARE(s.trace.last(),
             "WINSOCK: *** USER ABORT *** Aborted while negotiating the secure connection.");
}

void TestPop3Fake::unusableCaFileIsAnError_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no such file
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("no certificate in it") << QByteArray("not a certificate\n");
}

// An extra authority that cannot be loaded must not pass unnoticed.
void TestPop3Fake::unusableCaFileIsAnError() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("ca.pem");
    // The file object lives only in this block. Its destructor writes out and closes the file, so
    // the content is on disk before Login reads it.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    Session s;
    s.pop.security = securitySslTls;
    s.pop.caCertificateFile = path.toStdString();
    QCOMPARE(raised([&] { s.pop.Login(); }),
             "error: Unable to login to mail server (The certificate authority file " + path +
                 " could not be read or holds no certificate.)");
    QVERIFY(!s.pop.connected());
    // The login stops before any command is sent: going on without the extra authority would hide
    // the wrong setting from the user.
    QVERIFY(s.server.received().empty());
}

// Starts the tests with an event loop but no GUI. The .moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file. The member functions after it belong to the class all
// the same, since their place in the file does not matter.
QTEST_GUILESS_MAIN(TestPop3Fake)
#include "Pop3FaultTest.moc"

// Past the bound the rest of the reply is read and dropped: the text keeps its
// start, memory stays flat, and the next command gets its own reply.
void TestPop3Fake::oversizedTopIsCut() {
    Session s;
    s.scriptLogin("+OK 1 100\r\n");
    s.server.expect("LIST", "+OK\r\n1 100\r\n.\r\n");
    Reply huge("+OK\r\nSubject: big\r\n");
    // Each line is 8 + 1014 + 2 = 1024 bytes, so 50 * 1024 of them make exactly 50 MB.
    huge.fill = "X-Junk: " + std::string(1014, 'j') + "\r\n";
    huge.fillCount = 50 * 1024; // 50 MB of header
    huge.tail = "\r\nbody\r\n.\r\n";
    s.server.expect("TOP 1 0", huge);
    s.server.expect("QUIT", "+OK bye\r\n");
    s.pop.Login();
    std::string text;
    bool cut = false;
    // TopMany hands each result to the callback, with a flag telling whether the text was cut. An
    // oversized header is thus a marked result and not an error.
    s.pop.TopMany({1}, 0, [&](std::size_t, std::string t, bool c) {
        text = std::move(t);
        cut = c;
    });
    QVERIFY(cut);
    QVERIFY(text.rfind("Subject: big\r\nX-Junk: jjj", 0) == 0);
    QVERIFY(text.size() <= TPop3Socket::maxTopBytes + 2); // with the line end it gets
    // The text may fall short of the bound only by a line or two of 1024 bytes, so it was cut near
    // the limit and not much earlier.
    QVERIFY(text.size() > TPop3Socket::maxTopBytes - 2048);
    QVERIFY(s.trace.join('\n').contains("header larger than"));
    // The server got rid of the whole reply, so the client read past the cut up to the closing
    // dot. That is why the QUIT below finds its own answer.
    QVERIFY(s.server.bytesSentTotal() > 50LL * 1024 * 1024);
    QVERIFY(s.pop.keptBytes() < 64 * 1024);
    s.pop.Logout();
    QVERIFY(s.server.scriptDone());
}

void TestPop3Fake::retrieveFarBeyondItsSizeIsRefused() {
    Session s;
    s.scriptLogin("+OK 1 1048576\r\n");
    s.server.expect("LIST", "+OK\r\n1 1048576\r\n.\r\n");
    Reply flood("+OK\r\n");
    // 1022 letters and the line end make 1024 bytes; 3 * 1024 such lines are 3 MB against the
    // 1048576 bytes announced.
    flood.fill = std::string(1022, 'r') + "\r\n";
    flood.fillCount = 3 * 1024; // three times what LIST announced
    flood.tail = ".\r\n";
    s.server.expect("RETR 1", flood);
    s.pop.Login();
    QCOMPARE(raised([&] { s.pop.Retrieve(1); }),
             "error: Unable to retrieve mail no 1. (Reason: The reply is far larger than the "
             "server announced; the rest was not read.)");
    // The unread rest would be taken for the answer to the next command, so the connection is
    // closed and the buffer emptied. TOP, by contrast, reads its rest and stays connected.
    QVERIFY(!s.pop.connected());
    QVERIFY(s.pop.keptBytes() == 0);
}

void TestPop3Fake::bareLineFeedStatusBeforeTerminator_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("text");
    // The dot line follows a lone LF here, so a search for CR LF, dot, CR LF over the whole reply
    // would never match and Top would wait for more.
    QTest::newRow("empty") << QByteArray("+OK\n.\r\n") << QByteArray();
    QTest::newRow("one line") << QByteArray("+OK\nSubject: x\r\n.\r\n")
                              << QByteArray("Subject: x\r\n");
    QTest::newRow("split before the dot") << QByteArray("+OK top follows\n.\r\n") << QByteArray();
}

// A server that ends its status line with LF alone must be read, never waited on.
void TestPop3Fake::bareLineFeedStatusBeforeTerminator() {
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, text);
    Session s;
    s.scriptLogin("+OK 1 100\r\n");
    s.server.expect("LIST", "+OK\r\n1 100\r\n.\r\n");
    Reply r(reply.toStdString());
    // Cuts right after the first LF: at 4 for "+OK\n", at 16 for "+OK top follows\n". The
    // terminator or text then arrives separately, when the status line has already been read.
    r.splitAt = {std::size_t(reply.indexOf('\n') + 1)};
    s.server.expect("TOP 1 0", r);
    s.pop.Login();
    QCOMPARE(B(s.pop.Top(1, 0)), text);
}

// Some servers take a password only under TLS and say so only by offering STLS.
void TestPop3Fake::refusedUserNamesStls() {
    Session s;
    s.server.expect("CAPA", "+OK\r\nSTLS\r\nUSER\r\n.\r\n");
    s.server.expect("USER joe", "-ERR [AUTH] USER command only available under a layer\r\n");
    const QString message = raised([&] { s.pop.Login(); });
    QVERIFY2(message.startsWith("error: Unable to login to mail server ([AUTH] USER command only "
                                "available under a layer"),
             qPrintable(message));
    // The hint depends on two things together: CAPA offered STLS, and USER was refused on a plain
    // connection. The server's own words still come first in the message.
    QVERIFY2(message.contains("choose \"STARTTLS (STLS)\""), qPrintable(message));
}

void TestPop3Fake::uniqueIdsOnlyWhenComplete_data() {
    QTest::addColumn<QByteArray>("uidl");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QByteArray>("ids"); // the ids of mails 1 and 2, empty when none
    // Login asks for ids only because CAPA offers UIDL. The list is accepted here since STAT
    // reported two mails and both are named once.
    QTest::newRow("every mail") << QByteArray("1 aaa\r\n2 bbb\r\n") << true
                                << QByteArray("aaa bbb");
    // The expected value of one blank is two empty ids joined by the separator.
    QTest::newRow("one missing") << QByteArray("1 aaa\r\n") << false << QByteArray(" ");
    QTest::newRow("a number twice") << QByteArray("1 aaa\r\n1 bbb\r\n") << false << QByteArray(" ");
    QTest::newRow("number out of range")
        << QByteArray("1 aaa\r\n3 bbb\r\n") << false << QByteArray(" ");
    // POP3 allows at most 70 characters for an id, so 71 is the first length to be refused. One
    // bad entry makes the whole list unusable, the good id of mail 1 included.
    QTest::newRow("id too long") << QByteArray("1 aaa\r\n2 " + QByteArray(71, 'x') + "\r\n")
                                 << false << QByteArray(" ");
    QTest::newRow("control byte in id")
        << QByteArray("1 aaa\r\n2 b\x01b\r\n") << false << QByteArray(" ");
    // Both mails lose the id they share; the list names them no better than none.
    QTest::newRow("an id twice") << QByteArray("1 aaa\r\n2 aaa\r\n") << true << QByteArray(" ");
}

// Mails must never be told apart by a guess: an id list that does not name every
// mail exactly once is not used, and an id given to two mails names neither.
void TestPop3Fake::uniqueIdsOnlyWhenComplete() {
    QFETCH(QByteArray, uidl);
    QFETCH(bool, usable);
    QFETCH(QByteArray, ids);
    Session s;
    s.server.expect("CAPA", "+OK\r\nUIDL\r\n.\r\n");
    s.scriptLogin();
    s.server.expect("LIST", listReply);
    // The rows hold only the id lines; the status line and the closing dot are added here.
    s.server.expect("UIDL", "+OK\r\n" + uidl.toStdString() + ".\r\n");
    s.pop.Login();
    QCOMPARE(s.pop.hasUniqueIds(), usable);
    QCOMPARE(B(s.pop.uniqueId(1) + " " + s.pop.uniqueId(2)), ids);
}

// A refused DELE stops the sending, but the replies of the DELE commands already
// in flight are still read: the count is what the server really marked.
void TestPop3Fake::pipelinedDeletionCountsEveryReply() {
    Session s;
    s.server.expect("CAPA", "+OK\r\nPIPELINING\r\n.\r\n");
    s.server.expect("USER joe", "+OK\r\n");
    s.server.expect("PASS s3cret", "+OK logged in\r\n");
    s.server.expect("STAT", "+OK 3 300\r\n");
    s.server.expect("LIST", "+OK\r\n1 100\r\n2 100\r\n3 100\r\n.\r\n");
    s.server.expect("DELE 1", "+OK\r\n");
    s.server.expect("DELE 2", "-ERR locked\r\n");
    s.server.expect("DELE 3", "+OK\r\n");
    s.server.expect("QUIT", "+OK bye\r\n");
    s.pop.Login();
    std::vector<std::size_t> deleted;
    // All three commands are in flight before the first reply is read. DeleteMany therefore reads
    // the answer to DELE 3 as well and raises the refusal of DELE 2 only afterwards.
    QCOMPARE(raised([&] {
                 s.pop.DeleteMany({1, 2, 3}, [&](std::size_t i) { deleted.push_back(i); });
             }),
             "error: Unable to delete mail 2. (Reason: locked)");
    // The callback gets positions in the list passed in, counted from 0, and not mail numbers: 0
    // and 2 stand for mails 1 and 3.
    QCOMPARE(deleted, (std::vector<std::size_t>{0, 2}));
    s.pop.Logout();
    QVERIFY(s.server.scriptDone());
    QVERIFY(s.server.unexpected().empty());
}

void TestPop3Fake::refusalInsidePipelinedSignIn_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QStringList>("signIn"); // command, reply, ...
    QTest::addColumn<QByteArray>("batchReplies");
    const QByteArray errs = "-ERR Unknown command.\r\n";
    const QStringList pass{"USER joe", "+OK\r\n", "PASS s3cret",
                           "-ERR [AUTH] Authentication failed.\r\n"};
    QTest::newRow("PASS refused") << int(signInPassword) << pass << errs;
    // As dovecot does after three bad commands: the last reply, then the close.
    QTest::newRow("PASS refused, then closed")
        << int(signInPassword) << pass << QByteArray("-ERR Too many invalid bad commands.\r\n");
    // In a pipelined login PASS is already sent when USER is refused, so it gets an answer too.
    // The message must give the first refusal, "no such user", and not the one that follows from
    // it.
    QTest::newRow("USER refused") << int(signInPassword)
                                  << QStringList{"USER joe", "-ERR no such user\r\n", "PASS s3cret",
                                                 "-ERR no user given\r\n"}
                                  << errs;
    QTest::newRow("PLAIN refused")
        << int(signInPlain)
        << QStringList{"AUTH PLAIN AGpvZQBzM2NyZXQ=", "-ERR [AUTH] Authentication failed.\r\n"}
        << errs;
}

// With PIPELINING the sign-in and STAT, LIST and UIDL go out in one write. A
// refusal makes the rest fail harmlessly: their replies are read and dropped,
// and the refusal is told exactly as one command at a time tells it.
void TestPop3Fake::refusalInsidePipelinedSignIn() {
    QFETCH(int, method);
    QFETCH(QStringList, signIn);
    QFETCH(QByteArray, batchReplies);
    struct Outcome {
        QString message;
        bool refused = false;
        QStringList lastTrace;
    };
    // Runs the same sign-in once with and once without PIPELINING in the CAPA reply. The session
    // comes from the caller, so its trace and server can still be checked afterwards.
    const auto run = [&](bool pipelined, Session& s) {
        s.pop.signIn = method;
        s.pop.DeepTrace = pipelined;
        s.server.expect("CAPA", std::string("+OK\r\nSASL PLAIN\r\nUIDL\r\n") +
                                    (pipelined ? "PIPELINING\r\n" : "") + ".\r\n");
        for (int i = 0; i + 1 < signIn.size(); i += 2)
            s.server.expect(signIn[i].toStdString(), signIn[i + 1].toStdString());
        // Without pipelining the client stops at the refusal and never sends these three, so they
        // are scripted only for the pipelined run.
        if (pipelined) {
            Reply last(batchReplies.toStdString());
            // True for the one row whose text does not begin with "-ERR Unknown". STAT and LIST
            // then get an ordinary refusal, and only the reply to UIDL, the last one, closes the
            // connection.
            last.closeAfter = !batchReplies.startsWith("-ERR Unknown");
            s.server.expect("STAT", last.closeAfter ? Reply("-ERR Unknown command.\r\n") : last);
            s.server.expect("LIST", last.closeAfter ? Reply("-ERR Unknown command.\r\n") : last);
            s.server.expect("UIDL", last);
        }
        Outcome o;
        o.message = raised([&] { s.pop.Login(); });
        o.refused = s.pop.credentialsRefused();
        // The pipelined run also traces socket lines, so these are filtered out before the two
        // runs are compared. The last two POP3 lines are the server's refusal and the message
        // raised by Login.
        const QStringList popLines = s.trace.filter(QRegularExpression("^POP3: "));
        o.lastTrace = popLines.mid(popLines.size() - 2);
        return o;
    };
    Session lockstep;
    const Outcome before = run(false, lockstep);
    // Makes sure that the reference run really failed; two successful logins would also have
    // equal, empty messages.
    QVERIFY(before.message.startsWith("error: Unable to login to mail server ("));
    Session s;
    const Outcome now = run(true, s);
    QCOMPARE(now.message, before.message);
    QCOMPARE(now.refused, before.refused);
    QCOMPARE(now.lastTrace, before.lastTrace);
    QVERIFY(!s.pop.loggedIn());
    // Every reply was read: nothing is left to be taken for a later command's.
    QCOMPARE(s.pop.keptBytes(), std::size_t(0));
    // Checked for the pipelined session only: after a refused USER the one-by-one run leaves its
    // PASS entry unused.
    QVERIFY(s.server.scriptDone());
    QVERIFY(s.server.unexpected().empty());
    // CAPA, then everything else in one write, its length hidden.
    QCOMPARE(s.trace.filter("WINSOCK: send()").size(), 2);
    // The masked length is demanded of the USER and PASS rows; the PLAIN row passes this line
    // either way.
    QVERIFY(!s.trace.filter("WINSOCK: send() -  ret=*****").isEmpty() || method == signInPlain);
    QVERIFY(s.trace.filter("s3cret").isEmpty());
}
