/*
 * Checks the functions that take POP3 replies apart and those that turn socket error codes into
 * text. Apart from the errno check the tests are driven by tables: Qt Test runs the slot with the
 * _data suffix first, then calls its namesake once for each row, which fetches the columns by
 * name. Rows hold QByteArray values, which are converted to std::string for the call and brought
 * back through B for the comparison. Nothing here opens a connection.
 */
#include "net/Pop3Reply.h"
#include "net/IPSocket.h"
#include "tests/support/Bytes.h"

#include <QtTest>

#include <cerrno>

class TestPop3Reply : public QObject {
    Q_OBJECT
private slots:
    void stripReply_data();
    void stripReply();
    void multiLineEndFindsOnlyTheTerminator_data();
    void multiLineEndFindsOnlyTheTerminator();
    void negativeReason_data();
    void negativeReason();
    void splitFirstWord_data();
    void splitFirstWord();
    void splitLines_data();
    void splitLines();
    void errorTexts_data();
    void errorTexts();
    void errnoMapping();
};

void TestPop3Reply::stripReply_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty mail") << QByteArray("+OK\r\n.\r\n") << QByteArray();
    QTest::newRow("header and body")
        << QByteArray("+OK 12 octets\r\nSubject: x\r\n\r\nbody\r\n.\r\n")
        << QByteArray("Subject: x\r\n\r\nbody\r\n");
    QTest::newRow("stuffed lines lose one dot")
        << QByteArray("+OK\r\n..\r\n...x\r\n..y\r\na.b\r\n.\r\n")
        << QByteArray(".\r\n..x\r\n.y\r\na.b\r\n");
    QTest::newRow("first body line stuffed")
        << QByteArray("+OK\r\n..hidden\r\n.\r\n") << QByteArray(".hidden\r\n");
    // The explicit lengths are needed because the constructor would otherwise stop at the first
    // NUL. They count bytes: 5 for the status line, 4 for the text, 2 for its line end and 3 for
    // the dot line make 14.
    QTest::newRow("NUL and 8-bit bytes kept")
        << QByteArray("+OK\r\na\0b\xff\r\n.\r\n", 14) << QByteArray("a\0b\xff\r\n", 6);
    QTest::newRow("no status line end") << QByteArray("+OK") << QByteArray();
}

void TestPop3Reply::stripReply() {
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, text);
    QCOMPARE(B(StripReply(reply.toStdString())), text);
}

void TestPop3Reply::multiLineEndFindsOnlyTheTerminator_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("end");
    // The expected end is the offset just past the dot line. The search starts at 3, the CR after
    // +OK, so the status line's own CR LF can be the line end before the dot: 3 plus the five
    // bytes CR LF dot CR LF gives 8.
    QTest::newRow("empty reply uses the status CR LF") << QByteArray("+OK\r\n.\r\n") << 8;
    QTest::newRow("stuffed dot line is no end") << QByteArray("+OK\r\n..\r\nx\r\n") << -1;
    QTest::newRow("next reply follows") << QByteArray("+OK\r\na\r\n.\r\n+OK bye\r\n") << 11;
    // The last LF has not arrived yet, so the reply must not count as whole.
    QTest::newRow("incomplete") << QByteArray("+OK\r\na\r\n.\r") << -1;
}

void TestPop3Reply::multiLineEndFindsOnlyTheTerminator() {
    QFETCH(QByteArray, data);
    QFETCH(int, end);
    const std::size_t got = multiLineEnd(data.toStdString(), 3);
    // npos becomes -1 because the expected column is a signed int.
    QCOMPARE(got == std::string::npos ? -1 : int(got), end);
}

void TestPop3Reply::negativeReason_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("usual") << QByteArray("-ERR [AUTH] Authentication failed.\r\n")
                           << QByteArray("[AUTH] Authentication failed.");
    QTest::newRow("short") << QByteArray("-ERR\r\n") << QByteArray();
    QTest::newRow("bare") << QByteArray("-") << QByteArray();
    QTest::newRow("no line end") << QByteArray("-ERR gone") << QByteArray("gone");
}

void TestPop3Reply::negativeReason() {
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, reason);
    // The leading colons are needed, since inside the class the plain name finds the test slot.
    QCOMPARE(B(::negativeReason(reply.toStdString())), reason);
}

void TestPop3Reply::splitFirstWord_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("rest");
    QTest::newRow("list line") << QByteArray("3 1204") << QByteArray("3") << QByteArray("1204");
    QTest::newRow("leading controls")
        << QByteArray("\t\r 3 9") << QByteArray("3") << QByteArray("9");
    // A quoted word ends at its closing quote, so the space after it stays in the rest, while the
    // space after an unquoted word is dropped.
    QTest::newRow("quoted") << QByteArray("\"a b\" c") << QByteArray("a b") << QByteArray(" c");
    // Without a closing quote just the quote itself is dropped, and the word ends at the first
    // space.
    QTest::newRow("open quote") << QByteArray("\"a b") << QByteArray("a") << QByteArray("b");
    QTest::newRow("one word") << QByteArray("abc") << QByteArray("abc") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
}

void TestPop3Reply::splitFirstWord() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, rest);
    // Starts with junk, so that rows with an empty rest prove that the output is overwritten and
    // not merely left alone.
    std::string gotRest = "stale";
    QCOMPARE(B(SplitFirstWord(text.toStdString(), gotRest)), word);
    QCOMPARE(B(gotRest), rest);
}

void TestPop3Reply::splitLines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("list reply") << QByteArray("+OK\r\n1 120\r\n2 200\r\n.\r\n")
                                << QList<QByteArray>{"+OK", "1 120", "2 200", "."};
    QTest::newRow("lone CR and LF") << QByteArray("a\rb\nc") << QList<QByteArray>{"a", "b", "c"};
    // Each CR LF pair ends one line, so two in a row give one empty line, and the pair at the end
    // adds none.
    QTest::newRow("empty line kept")
        << QByteArray("a\r\n\r\nb\r\n") << QList<QByteArray>{"a", "", "b"};
}

void TestPop3Reply::splitLines() {
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, lines);
    QList<QByteArray> got;
    for (const std::string& l : ::splitLines(text.toStdString()))
        got << B(l);
    QCOMPARE(got, lines);
}

void TestPop3Reply::errorTexts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("refused") << 10061 << QByteArray("The connection was refused.");
    QTest::newRow("timed out")
        << 10060 << QByteArray("A connection attempt timed out; no connection was established.");
    QTest::newRow("host") << 11001 << QByteArray("The Authoritative Answer Host isn't available.");
    QTest::newRow("46") << 10046
                        << QByteArray("The address family specified isn't supported by this "
                                      "protocol.");
    QTest::newRow("47 same as 46")
        << 10047 << QByteArray("The address family specified isn't supported by this protocol.");
    QTest::newRow("zero") << 0 << QByteArray("Unknown Error Occured.");
    QTest::newRow("unlisted") << 10090 << QByteArray("Unknown Error Occured.");
    // An empty text differs from the fallback text: this code and the other two marked empty have
    // an entry of their own.
    QTest::newRow("59 empty") << 10059 << QByteArray();
    QTest::newRow("65 empty") << 10065 << QByteArray();
    QTest::newRow("71 empty") << 10071 << QByteArray();
    QTest::newRow("72 unknown") << 10072 << QByteArray("Unknown Error Occured.");
}

void TestPop3Reply::errorTexts() {
    QFETCH(int, code);
    QFETCH(QByteArray, text);
    QCOMPARE(B(WinSockErrorText(code)), text);
}

void TestPop3Reply::errnoMapping() {
    QCOMPARE(winSockCodeFromErrno(ECONNREFUSED), 10061);
    QCOMPARE(winSockCodeFromErrno(ETIMEDOUT), 10060);
    QCOMPARE(winSockCodeFromErrno(ENETUNREACH), 10051);
    QCOMPARE(winSockCodeFromErrno(ECONNRESET), 10054);
    // An errno without a counterpart gives 0, which WinSockErrorText turns into its fallback text.
    QCOMPARE(winSockCodeFromErrno(ENOENT), 0);
}

QTEST_GUILESS_MAIN(TestPop3Reply)
#include "Pop3ReplyTest.moc"
