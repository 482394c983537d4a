/*
 * Drives TIPSocket against servers on the local machine and checks results, error texts and trace
 * lines. Traced bundles a socket with a record of its trace, and its onLine hook lets a test act
 * at an exact point inside a call that is still running, which is how the aborts during lookup and
 * connect are timed. FakePop3Server plays the other side, with a greeting and replies set by the
 * test. The trace is compared word for word in places, so a change to its wording or order fails
 * here.
 */
#include "net/IPSocket.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakePop3Server.h"
#include "tests/support/Raised.h"

#include <QTcpServer>
#include <QtTest>

#include <functional>

// The socket goes first: its destructor still traces.
struct Traced {
    QStringList lines;
    // Runs inside the socket call that wrote the line. The argument refers to an element of lines,
    // so a handler that makes the socket trace again, as Abort() does, must not use it afterwards.
    std::function<void(const QString&)> onLine;
    TIPSocket socket;
    Traced() {
        // The lambda keeps a pointer to this object, so a Traced has to stay where it was made and
        // must not be copied.
        socket.onSocketTrace = [this](const std::string& msg) {
            lines << QString::fromStdString(msg);
            if (onLine)
                onLine(lines.last());
        };
    }
};

class TestIPSocket : public QObject {
    Q_OBJECT
private slots:
    // Winsock has to be started before the first socket is used, and Qt Test runs this ahead of
    // all test functions and its counterpart after them.
    void initTestCase() { StartWinSock(); }
    void cleanupTestCase() { StopWinSock(); }
    void resolvePort_data();
    void resolvePort();
    void connectsToLiteralsWithoutLookup_data();
    void connectsToLiteralsWithoutLookup();
    void nameStartingWithDigitIsLookedUp();
    void refusedConnection();
    void abortDuringLookup();
    void abortDuringConnect();
    void abortDuringRead();
    void abortWhileIdleEndsNothing();
    void readsEveryByteAndSeesTheClose();
    void afterCloseSendAndReceiveFail();
    void lineBreakInLineIsNotSent();
    void longLineIsSentWhole();
    void reconnectDropsTheOldConnection();
    void onReceiveGetsTheData();
    void receiveBlockIsLimited();
};

// An empty failure means that the port must resolve. Otherwise it holds the kind of exception and
// its message in the form raised() returns.
void TestIPSocket::resolvePort_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("failure");
    QTest::newRow("number") << QByteArray("110") << 110 << QString();
    QTest::newRow("service") << QByteArray("pop3") << 110 << QString();
    // This message ends in a full stop and the others don't. The comparison is exact, so the two
    // must be kept apart.
    QTest::newRow("unknown service")
        << QByteArray("nosuchservice") << 0 << "error: Invalid port specified.";
    QTest::newRow("empty") << QByteArray() << 0 << "error: Invalid port specified";
    QTest::newRow("trailing junk") << QByteArray("11x") << 0 << "error: Invalid port specified";
    QTest::newRow("negative") << QByteArray("-1") << 0 << "error: Invalid port specified";
    // 65646 - 65536 is 110: cut to 16 bits, the number would pass as the POP3 port.
    QTest::newRow("would wrap to 110")
        << QByteArray("65646") << 0 << "error: Invalid port specified";
    QTest::newRow("highest") << QByteArray("65535") << 65535 << QString();
    QTest::newRow("leading zeros") << QByteArray("000110") << 110 << QString();
}

void TestIPSocket::resolvePort() {
    QFETCH(QByteArray, text);
    QFETCH(int, port);
    QFETCH(QString, failure);
    Traced t;
    int got = 0;
    // If ResolvePort() throws, the assignment is not reached and got stays 0, which is why the
    // failing rows give 0 as their port.
    QCOMPARE(raised([&] { got = t.socket.ResolvePort(text.toStdString()); }), failure);
    QCOMPARE(got, port);
    // mid(7) takes off "error: ", as the trace has its own prefix before the same message.
    if (!failure.isEmpty())
        QCOMPARE(t.lines.last(), "WINSOCK: *** ERROR *** " + failure.mid(7));
}

void TestIPSocket::connectsToLiteralsWithoutLookup_data() {
    QTest::addColumn<QString>("host");
    QTest::newRow("IPv4") << "127.0.0.1";
    QTest::newRow("IPv6") << "::1";
}

void TestIPSocket::connectsToLiteralsWithoutLookup() {
    QFETCH(QString, host);
    QTcpServer listener;
    // Port 0 lets the system pick a free one. A machine without IPv6 can't listen on ::1, and the
    // row is then skipped instead of failed.
    if (!listener.listen(QHostAddress(host), 0))
        QSKIP("no loopback address of this family");
    Traced t;
    t.socket.Connect(host.toStdString(), std::to_string(listener.serverPort()));
    QVERIFY(t.socket.connected());
    QCOMPARE(t.lines.filter("GETHOST").size(), 0);
    // The ret=-1 is no failure: a non-blocking connect returns it while the connection is still
    // being made. The outcome comes with the FD_CONNECT event, where 0 means success.
    QCOMPARE(t.lines, (QStringList{"WINSOCK: socket() - creating socket.",
                                   "WINSOCK: WSAAsynchSelect() - fd_connect, ret=0",
                                   "WINSOCK: Connect() -  ip addr = " + host + ", ret=-1",
                                   "WINSOCK: Event FD_CONNECT received, ret=0",
                                   "WINSOCK: WSAAsynchSelect() - fd_read/write/connect, ret=0"}));
}

void TestIPSocket::nameStartingWithDigitIsLookedUp() {
    Traced t;
    // The leading digits must not make this pass for an IPv4 address. Names under .invalid are
    // reserved and don't resolve, so the lookup is bound to fail.
    const QString failure = raised([&] { t.socket.ResolveHost("123mail.invalid"); });
    QVERIFY2(
        failure.startsWith("error: Unable to resolve host name or ip address - 123mail.invalid. "),
        qPrintable(failure));
    QVERIFY(
        t.lines.first().startsWith("WINSOCK: WSAAsyncGetHostName() - hostname:123mail.invalid"));
    QVERIFY(t.lines.contains("WINSOCK: Event GETHOST received, ret=11001"));
}

void TestIPSocket::refusedConnection() {
    quint16 port;
    {
        // The probe finds a free port and gives it up at the closing brace. The connection attempt
        // then meets a port where nobody listens.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    Traced t;
    QCOMPARE(raised([&] { t.socket.Connect("127.0.0.1", std::to_string(port)); }),
             "error: The connection was refused.");
    QVERIFY(!t.socket.connected());
    QVERIFY(t.lines.contains("WINSOCK: Event FD_CONNECT received, ret=10061"));
    QCOMPARE(t.lines.last(), "WINSOCK: *** ERROR *** The connection was refused.");
}

void TestIPSocket::abortDuringLookup() {
    Traced t;
    t.onLine = [&](const QString& line) {
        if (line.startsWith("WINSOCK: WSAAsyncGetHostName()"))
            t.socket.Abort();
    };
    QCOMPARE(raised([&] { t.socket.Connect("localhost", "110"); }),
             "abort: Aborted while resolving host.");
    QVERIFY(t.socket.aborted());
    QCOMPARE(t.lines.mid(t.lines.size() - 2),
             (QStringList{"WINSOCK: EVENT ABORT - user abort",
                          "WINSOCK: *** USER ABORT *** Aborted while resolving host."}));
    // The socket is created after the lookup, so an abort this early must leave no trace of one.
    QCOMPARE(t.lines.filter("socket()").size(), 0);
}

void TestIPSocket::abortDuringConnect() {
    FakePop3Server server;
    Traced t;
    // The abort comes from within the trace line of the connect call, before its FD_CONNECT event
    // is traced, so it doesn't depend on how fast the local server accepts.
    t.onLine = [&](const QString& line) {
        if (line.startsWith("WINSOCK: Connect()"))
            t.socket.Abort();
    };
    QCOMPARE(raised([&] { t.socket.Connect(server.host(), server.portText()); }),
             "abort: Abort while connecting.");
    QVERIFY(t.socket.aborted());
    QVERIFY(!t.socket.connected());
    QCOMPARE(t.lines.mid(t.lines.size() - 2),
             (QStringList{"WINSOCK: EVENT ABORT - user abort",
                          "WINSOCK: *** USER ABORT *** Abort while connecting."}));
}

void TestIPSocket::abortDuringRead() {
    FakePop3Server server;
    // The empty reply leaves ReceiveText() with nothing to return, so it is still waiting when the
    // abort arrives.
    server.expect("HELLO", "");
    Traced t;
    connect(&server, &FakePop3Server::commandReceived, &t.socket, [&] { t.socket.Abort(); });
    t.socket.Connect(server.host(), server.portText());
    // The greeting has to be read first, or the later ReceiveText() would return it at once
    // instead of waiting.
    t.socket.ReceiveText(); // greeting
    t.socket.SendLine("HELLO");
    t.lines.clear();
    QCOMPARE(raised([&] { t.socket.ReceiveText(); }), "abort: Aborted while waiting for data.");
    QVERIFY(t.socket.aborted());
    // An aborted read leaves the connection open, while an aborted connect does not.
    QVERIFY(t.socket.connected());
    QCOMPARE(t.lines,
             (QStringList{"WINSOCK: ReceiveText()", "WINSOCK: recv(), bin mode -  ret=-1 bytes",
                          "WINSOCK: EVENT ABORT - user abort",
                          "WINSOCK: *** USER ABORT *** Aborted while waiting for data."}));
}

void TestIPSocket::abortWhileIdleEndsNothing() {
    FakePop3Server server;
    Traced t;
    // With nothing running, the abort sets the flag and no more. The next Connect() and read must
    // succeed and find the flag cleared.
    t.socket.Abort();
    QVERIFY(t.socket.aborted());
    t.socket.Connect(server.host(), server.portText());
    QCOMPARE(B(t.socket.ReceiveText()), QByteArray("+OK ready\r\n"));
    QVERIFY(!t.socket.aborted());
}

void TestIPSocket::readsEveryByteAndSeesTheClose() {
    FakePop3Server server;
    // The length is given because the data holds zero bytes; without it the array would end after
    // "a".
    const QByteArray sent("a\0b\r\n\0", 6);
    FakePop3Server::Reply greeting(sent.toStdString());
    greeting.closeAfter = true;
    server.greet(greeting);
    Traced t;
    t.socket.Connect(server.host(), server.portText());
    QByteArray got;
    // The data may come in any number of pieces, so they are collected. An empty piece means that
    // the server has closed.
    for (std::string chunk; !(chunk = t.socket.ReceiveText()).empty();)
        got += B(chunk);
    QCOMPARE(got, sent);
    QVERIFY(!t.socket.connected());
}

void TestIPSocket::afterCloseSendAndReceiveFail() {
    FakePop3Server server;
    FakePop3Server::Reply greeting("+OK bye\r\n");
    greeting.closeAfter = true;
    server.greet(greeting);
    Traced t;
    t.socket.Connect(server.host(), server.portText());
    QCOMPARE(B(t.socket.ReceiveText()), QByteArray("+OK bye\r\n"));
    // The close is reported once, as an empty result. From then on reading and sending both raise
    // an error.
    QCOMPARE(B(t.socket.ReceiveText()), QByteArray());
    QCOMPARE(raised([&] { t.socket.ReceiveText(); }), "error: Socket not connected.");
    QCOMPARE(raised([&] { t.socket.SendLine("NOOP"); }), "error: Socket not connected.");
}

void TestIPSocket::lineBreakInLineIsNotSent() {
    FakePop3Server server;
    Traced t;
    t.socket.Connect(server.host(), server.portText());
    // Sent as it is, this would reach the server as two commands, and the second one deletes a
    // mail.
    QCOMPARE(raised([&] { t.socket.SendLine("USER a\r\nDELE 1"); }),
             "error: The command holds a line break and was not sent.");
    QCOMPARE(raised([&] { t.socket.SendLine("USER a\nb"); }),
             "error: The command holds a line break and was not sent.");
    t.socket.SendLine("NOOP");
    // The one line received is NOOP, which shows that no piece of the refused lines went out, not
    // even the part before the break.
    QTRY_COMPARE(server.received().size(), std::size_t(1));
    QCOMPARE(B(server.received().front()), QByteArray("NOOP"));
}

void TestIPSocket::longLineIsSentWhole() {
    FakePop3Server server;
    Traced t;
    t.socket.Connect(server.host(), server.portText());
    const std::string line(100000, 'x');
    QCOMPARE(B(t.socket.SendLine(line)), B(line));
    // 100,000 characters plus CR LF make 100002. The returned line and the one the server records
    // are both without the line break.
    QVERIFY(t.lines.contains("WINSOCK: send() -  ret=100002"));
    QTRY_COMPARE(server.received().size(), std::size_t(1));
    QCOMPARE(server.received().front().size(), line.size());
}

void TestIPSocket::reconnectDropsTheOldConnection() {
    FakePop3Server server;
    Traced t;
    t.socket.Connect(server.host(), server.portText());
    // The spy starts after the first connection is up, so the one close it counts is that of the
    // connection being replaced.
    QSignalSpy gone(&server, &FakePop3Server::clientGone);
    t.socket.Connect(server.host(), server.portText());
    QTRY_COMPARE(gone.size(), 1);
    QCOMPARE(server.connectionCount(), 2);
    QVERIFY(t.socket.connected());
    // The first connection's close must not end the second one.
    QCOMPARE(B(t.socket.ReceiveText()), QByteArray("+OK ready\r\n"));
    QVERIFY(t.socket.connected());
}

void TestIPSocket::onReceiveGetsTheData() {
    FakePop3Server server;
    server.greet("+OK pushed\r\n");
    Traced t;
    QByteArray got;
    // Set before Connect(), so that the greeting can't arrive unnoticed. The test makes no receive
    // call: the data is handed over while QTRY_COMPARE lets events run.
    t.socket.OnReceive = [&](const char* buffer, int size) { got.append(buffer, size); };
    t.socket.Connect(server.host(), server.portText());
    QTRY_COMPARE(got, QByteArray("+OK pushed\r\n"));
    QVERIFY(t.lines.contains("WINSOCK: Event FD_READ received, ret=0"));
}

void TestIPSocket::receiveBlockIsLimited() {
    FakePop3Server server;
    Traced t;
    t.socket.Connect(server.host(), server.portText());
    char block[TIPSocket::receiveBlockSize + 1];
    // One byte above the limit is refused before anything is read: the greeting is still there for
    // the next call, which gets all 11 bytes of "+OK ready" and its CR LF.
    QCOMPARE(raised([&] { t.socket.ReceiveData(block, sizeof block); }),
             "error: Buffer size to large.");
    QCOMPARE(t.socket.ReceiveData(block, TIPSocket::receiveBlockSize), 11);
}

// Creates an application object without a GUI, which the sockets, signals and waiting checks need
// for their events.
QTEST_GUILESS_MAIN(TestIPSocket)
#include "IPSocketTest.moc"
