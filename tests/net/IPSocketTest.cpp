/*
 * Tests TIPSocket against local listeners, and the two pieces its connect is planned with,
 * interleaveByFamily and ConnectRace, on their own. Traced records the socket's trace lines, which
 * serve both as expected output and as the hook from which a test aborts at an exact moment. Names
 * replaces the host lookup, and SilentListener supplies an address that never answers, so refusal,
 * silence and success can be arranged on loopback addresses. The raised helper turns an exception
 * into text such as "error: ..." or "abort: ...", with an empty string when nothing was thrown.
 */
#include "net/IPSocket.h"
#include "net/ConnectPlan.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakePop3Server.h"
#include "tests/support/Raised.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

#include <arpa/inet.h>
#include <functional>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The socket goes first: its destructor still traces.
struct Traced {
    QStringList lines;
    // Called after the line is stored and from inside the socket's own code, so a test can call
    // Abort() in the middle of a Connect.
    std::function<void(const QString&)> onLine;
    TIPSocket socket;
    Traced() {
        // The callback holds this, so the object must stay where it was built.
        socket.onSocketTrace = [this](const std::string& msg) {
            lines << QString::fromStdString(msg);
            if (onLine)
                onLine(lines.last());
        };
    }
};

// Names that resolve to the test's own addresses, for as long as it lives.
struct Names {
    // The override keeps its own copy of the table. A name that is not in it resolves to an empty
    // list and never falls through to the real resolver.
    explicit Names(std::map<std::string, QStringList> table) {
        TIPSocket::hostLookupOverride = [table](const std::string& host) {
            QList<QHostAddress> out;
            if (const auto it = table.find(host); it != table.end())
                for (const QString& a : it->second)
                    out << QHostAddress(a);
            return out;
        };
    }
    ~Names() { TIPSocket::hostLookupOverride = nullptr; }
    // A copy's destructor would clear the override while the first object still relies on it.
    Names(const Names&) = delete;
    Names& operator=(const Names&) = delete;
};

// An IPv4 listener whose accept queue is full: a connect to it is never answered.
class SilentListener {
public:
    // With port 0 the system picks a free port, which port() then reports so that other listeners
    // can take the same number on other addresses. The calls are chained in a fixed order:
    // getsockname needs the bind and writes the real port into sa, and the filler connects to that
    // address. The first failure stops the chain and leaves ok false.
    SilentListener(const char* address, quint16 port) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &sa.sin_addr);
        auto* any = reinterpret_cast<sockaddr*>(&sa);
        socklen_t length = sizeof sa;
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // This connect blocks, yet returns without an accept, because the kernel completes the
        // handshake for a queued connection.
        filler = ::socket(AF_INET, SOCK_STREAM, 0);
        // A backlog of 0 holds one connection; the filler takes it.
        ok = ::bind(listener, any, sizeof sa) == 0 && ::listen(listener, 0) == 0 &&
             ::getsockname(listener, any, &length) == 0 && ::connect(filler, any, sizeof sa) == 0;
        m_port = ntohs(sa.sin_port);
    }
    ~SilentListener() {
        ::close(filler);
        ::close(listener);
    }
    // Two objects with the same descriptors would close them twice.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    // A constructor cannot end a test, so the tests check this with QVERIFY before they use the
    // port.
    bool ok = false;
    quint16 port() const { return m_port; }

private:
    int listener = -1;
    int filler = -1;
    quint16 m_port = 0;
};

// The lines of a trace that tell how a connect went.
static QStringList connectLines(const QStringList& trace) {
    QStringList out;
    // mid(9) cuts the nine characters of "WINSOCK: ", so that "WINSOCK: Connect() - x" is compared
    // as "Connect() - x".
    for (const QString& line : trace)
        if (line.startsWith("WINSOCK: Connect()") || line.startsWith("WINSOCK: Event FD_CONNECT"))
            out << line.mid(9);
    return out;
}

class TestIPSocket : public QObject {
    Q_OBJECT
private slots:
    // Start and stop frame the whole run, not the single tests, so the sockets of the tests must
    // be gone before cleanupTestCase.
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
    void interleaveByFamily_data();
    void interleaveByFamily();
    void race_data();
    void race();
    void connectsToTheAddressThatAnswers_data();
    void connectsToTheAddressThatAnswers();
    void everyAddressFails_data();
    void everyAddressFails();
    void abortDuringRaceEndsEveryAttempt();
};

void TestIPSocket::resolvePort_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("failure");
    QTest::newRow("number") << QByteArray("110") << 110 << QString();
    QTest::newRow("service") << QByteArray("pop3") << 110 << QString();
    // The message for an unknown name ends in a period, the one for a malformed number does not.
    // Both are compared exactly.
    QTest::newRow("unknown service")
        << QByteArray("nosuchservice") << 0 << "error: Invalid port specified.";
    QTest::newRow("empty") << QByteArray() << 0 << "error: Invalid port specified";
    QTest::newRow("trailing junk") << QByteArray("11x") << 0 << "error: Invalid port specified";
    QTest::newRow("negative") << QByteArray("-1") << 0 << "error: Invalid port specified";
    // 65646 - 65536 is 110, so a value cut to 16 bits would pass for the POP3 port instead of
    // being refused.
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
    // Stays 0 when ResolvePort throws, which is the port the failing rows expect.
    int got = 0;
    QCOMPARE(raised([&] { got = t.socket.ResolvePort(text.toStdString()); }), failure);
    QCOMPARE(got, port);
    // mid(7) takes off "error: ", because the trace carries the bare message.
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
    // Port 0 asks for a free port. A machine without IPv6 skips the ::1 row instead of failing it.
    QTcpServer listener;
    if (!listener.listen(QHostAddress(host), 0))
        QSKIP("no loopback address of this family");
    Traced t;
    t.socket.Connect(host.toStdString(), std::to_string(listener.serverPort()));
    QVERIFY(t.socket.connected());
    QCOMPARE(t.lines.filter("GETHOST").size(), 0);
    // The whole trace is compared, so an extra step fails too. The -1 after Connect() belongs to
    // an attempt still under way; its outcome is the ret=0 of the FD_CONNECT line.
    QCOMPARE(t.lines, (QStringList{"WINSOCK: socket() - creating socket.",
                                   "WINSOCK: WSAAsynchSelect() - fd_connect, ret=0",
                                   "WINSOCK: Connect() -  ip addr = " + host + ", ret=-1",
                                   "WINSOCK: Event FD_CONNECT received, ret=0",
                                   "WINSOCK: WSAAsynchSelect() - fd_read/write/connect, ret=0"}));
}

// A leading digit must not make the name pass for an IP address. The .invalid domain is reserved
// and never resolves, so the lookup runs with the real resolver and has to fail.
void TestIPSocket::nameStartingWithDigitIsLookedUp() {
    Traced t;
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
        // The probe finds a free port and gives it up at the end of the block, which leaves a port
        // where nothing listens.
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
    // The abort comes from within the trace of the lookup's start, before there is a result. No
    // timing is involved, so the test hits the same point on each run.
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
    // No socket may have been created, since the abort came before an address was known.
    QCOMPARE(t.lines.filter("socket()").size(), 0);
}

void TestIPSocket::abortDuringConnect() {
    FakePop3Server server;
    Traced t;
    // Abort fires as soon as the attempt is traced, before its outcome can be handled. The server
    // would accept, so success is ruled out by the abort alone.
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
    // The empty reply keeps ReceiveText waiting after the command, which is the state to be
    // aborted.
    server.expect("HELLO", "");
    Traced t;
    // The signal says that the command has arrived. With t.socket as context the connection ends
    // with the socket, which is destroyed before the server.
    connect(&server, &FakePop3Server::commandReceived, &t.socket, [&] { t.socket.Abort(); });
    t.socket.Connect(server.host(), server.portText());
    t.socket.ReceiveText(); // greeting
    t.socket.SendLine("HELLO");
    // Drops the lines of connect, greeting and send, so the comparison below covers the read
    // alone.
    t.lines.clear();
    QCOMPARE(raised([&] { t.socket.ReceiveText(); }), "abort: Aborted while waiting for data.");
    QVERIFY(t.socket.aborted());
    // Aborting a read leaves the connection open, whereas aborting a connect leaves none.
    QVERIFY(t.socket.connected());
    QCOMPARE(t.lines,
             (QStringList{"WINSOCK: ReceiveText()", "WINSOCK: recv(), bin mode -  ret=-1 bytes",
                          "WINSOCK: EVENT ABORT - user abort",
                          "WINSOCK: *** USER ABORT *** Aborted while waiting for data."}));
}

void TestIPSocket::abortWhileIdleEndsNothing() {
    FakePop3Server server;
    Traced t;
    // With nothing to interrupt, the abort just sets the flag. It must not spoil the Connect that
    // follows, and the flag is down again once the greeting has been read.
    t.socket.Abort();
    QVERIFY(t.socket.aborted());
    t.socket.Connect(server.host(), server.portText());
    QCOMPARE(B(t.socket.ReceiveText()), QByteArray("+OK ready\r\n"));
    QVERIFY(!t.socket.aborted());
}

void TestIPSocket::readsEveryByteAndSeesTheClose() {
    FakePop3Server server;
    // The length is given because the text holds zero bytes; without it the array would end after
    // "a". The last byte is a zero as well, so a loss at the end would show.
    const QByteArray sent("a\0b\r\n\0", 6);
    FakePop3Server::Reply greeting(sent.toStdString());
    greeting.closeAfter = true;
    server.greet(greeting);
    Traced t;
    t.socket.Connect(server.host(), server.portText());
    QByteArray got;
    // The bytes may come in several pieces, so they are collected until ReceiveText returns an
    // empty string, its sign that the server has closed.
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
    // The close is reported once, as an empty result. Reading or sending after that raises an
    // error.
    QCOMPARE(B(t.socket.ReceiveText()), QByteArray());
    QCOMPARE(raised([&] { t.socket.ReceiveText(); }), "error: Socket not connected.");
    QCOMPARE(raised([&] { t.socket.SendLine("NOOP"); }), "error: Socket not connected.");
}

void TestIPSocket::lineBreakInLineIsNotSent() {
    FakePop3Server server;
    Traced t;
    t.socket.Connect(server.host(), server.portText());
    QCOMPARE(raised([&] { t.socket.SendLine("USER a\r\nDELE 1"); }),
             "error: The command holds a line break and was not sent.");
    QCOMPARE(raised([&] { t.socket.SendLine("USER a\nb"); }),
             "error: The command holds a line break and was not sent.");
    // A valid command follows on the same connection. Had part of the refused ones gone out, the
    // server would have received it before NOOP, and the count of 1 or the text would be wrong.
    t.socket.SendLine("NOOP");
    QTRY_COMPARE(server.received().size(), std::size_t(1));
    QCOMPARE(B(server.received().front()), QByteArray("NOOP"));
}

void TestIPSocket::longLineIsSentWhole() {
    FakePop3Server server;
    Traced t;
    t.socket.Connect(server.host(), server.portText());
    const std::string line(100000, 'x');
    QCOMPARE(B(t.socket.SendLine(line)), B(line));
    // 100000 characters plus CR and LF make 100002 bytes in one traced send; the returned line has
    // no line end.
    QVERIFY(t.lines.contains("WINSOCK: send() -  ret=100002"));
    QTRY_COMPARE(server.received().size(), std::size_t(1));
    QCOMPARE(server.received().front().size(), line.size());
}

void TestIPSocket::reconnectDropsTheOldConnection() {
    FakePop3Server server;
    Traced t;
    t.socket.Connect(server.host(), server.portText());
    // The spy starts after the first Connect, so the one signal it counts comes from the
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
    // Set before Connect, so that the greeting cannot arrive ahead of the handler. The test never
    // calls ReceiveText: QTRY_COMPARE runs the event loop, and the data is pushed from there.
    t.socket.OnReceive = [&](const char* buffer, int size) { got.append(buffer, size); };
    t.socket.Connect(server.host(), server.portText());
    QTRY_COMPARE(got, QByteArray("+OK pushed\r\n"));
    QVERIFY(t.lines.contains("WINSOCK: Event FD_READ received, ret=0"));
}

void TestIPSocket::receiveBlockIsLimited() {
    FakePop3Server server;
    Traced t;
    t.socket.Connect(server.host(), server.portText());
    // One byte over the limit, so that the first call is refused for its size. The second asks for
    // exactly the limit and returns the 11 bytes of "+OK ready\r\n" without waiting for the block
    // to fill.
    char block[TIPSocket::receiveBlockSize + 1];
    QCOMPARE(raised([&] { t.socket.ReceiveData(block, sizeof block); }),
             "error: Buffer size to large.");
    QCOMPARE(t.socket.ReceiveData(block, TIPSocket::receiveBlockSize), 11);
}

// The family of the first address leads, the families then alternate, and each keeps its own
// order; what remains of the longer one follows. In the mixed row the IPv4 addresses .1 .2 .3 and
// the IPv6 addresses ::1 ::2 are merged to .1 ::1 .2 ::2 .3.
void TestIPSocket::interleaveByFamily_data() {
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<QString>("tried");
    QTest::newRow("one family") << "192.0.2.1 192.0.2.2"
                                << "192.0.2.1 192.0.2.2";
    QTest::newRow("IPv6 first, more IPv4")
        << "2001:db8::1 2001:db8::2 192.0.2.1 192.0.2.2 192.0.2.3"
        << "2001:db8::1 192.0.2.1 2001:db8::2 192.0.2.2 192.0.2.3";
    QTest::newRow("IPv4 first, families mixed")
        << "192.0.2.1 192.0.2.2 2001:db8::1 192.0.2.3 2001:db8::2"
        << "192.0.2.1 2001:db8::1 192.0.2.2 2001:db8::2 192.0.2.3";
    QTest::newRow("more IPv6") << "::1 127.0.0.1 ::2 ::3"
                               << "::1 127.0.0.1 ::2 ::3";
    QTest::newRow("repeats dropped") << "127.0.0.1 127.0.0.1 ::1 ::1 127.0.0.1"
                                     << "127.0.0.1 ::1";
    QTest::newRow("none") << ""
                          << "";
}

void TestIPSocket::interleaveByFamily() {
    QFETCH(QString, resolved);
    QFETCH(QString, tried);
    QList<QHostAddress> in;
    // Without SkipEmptyParts the empty row would give one null address instead of an empty list.
    for (const QString& a : resolved.split(' ', Qt::SkipEmptyParts))
        in << QHostAddress(a);
    QStringList out;
    // The leading :: is needed, as the test slot of the same name hides the free function here.
    for (const QHostAddress& a : ::interleaveByFamily(in))
        out << a.toString();
    QCOMPARE(out.join(' '), tried);
}

// Events: "begin", "delay" (250 ms passed), "failN", "connectN"; each answered by
// what to do: "startN", "-" (nothing), "won dropN..." or "all failed".
void TestIPSocket::race_data() {
    // In the actions "won1:0,2" means that attempt 1 won and 0 and 2 are to be dropped; "won1:"
    // means nothing was left to drop. Each event yields exactly one action, so both lists have the
    // same length.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("actions");
    QTest::newRow("a failure starts the next at once") << 3 << "begin fail0 fail1 fail2"
                                                       << "start0 start1 start2 all-failed";
    // The third delay finds no address left to start. The race goes on, since three attempts are
    // still running.
    QTest::newRow("silence starts the next after the delay") << 3 << "begin delay delay delay"
                                                             << "start0 start1 start2 -";
    // Once attempt 1 has won the race is over: a further delay, a late failure and a late connect
    // each give "-".
    QTest::newRow("the first to connect wins, the others are dropped")
        << 3 << "begin delay delay connect1 delay fail0 connect2"
        << "start0 start1 start2 won1:0,2 - - -";
    QTest::newRow("a later attempt can win") << 2 << "begin delay connect1"
                                             << "start0 start1 won1:0";
    // After fail1 there is nothing to start, but attempt 0 still runs, so the result is open until
    // fail0.
    QTest::newRow("all failed only when the running ones have failed too")
        << 2 << "begin delay fail1 fail0"
        << "start0 start1 - all-failed";
    // fail0 ends attempt 0 and starts 1. The second fail0 must not start another, and connect0
    // must not win for an attempt that has ended.
    QTest::newRow("outcomes of attempts that ended are ignored")
        << 2 << "begin fail0 fail0 connect0 connect1"
        << "start0 start1 - - won1:";
    QTest::newRow("one address") << 1 << "begin delay fail0"
                                 << "start0 - all-failed";
}

void TestIPSocket::race() {
    QFETCH(int, count);
    QFETCH(QString, events);
    QFETCH(QString, actions);
    // The race has no clock and no sockets; the test plays both by passing events in, so the rows
    // run without waiting.
    ConnectRace r(count);
    QStringList done;
    // An empty optional means that there is nothing to start, and allFailed() tells whether that
    // is the end or just a pause.
    const auto started = [&](std::optional<int> n) {
        if (n)
            done << "start" + QString::number(*n);
        else
            done << (r.allFailed() ? "all-failed" : "-");
    };
    for (const QString& e : events.split(' ')) {
        if (e == "begin") {
            started(r.begin());
        } else if (e == "delay") {
            started(r.delayPassed());
        } else if (e.startsWith("fail")) {
            started(r.failed(e.mid(4).toInt()));
        } else {
            const int n = e.mid(7).toInt();
            // Read before connected(n), which changes the state. An attempt that is not running
            // gets "-", whatever connected() returns for it.
            const bool wasRunning = r.running(n);
            QStringList dropped;
            for (int d : r.connected(n))
                dropped << QString::number(d);
            done << (wasRunning ? "won" + QString::number(n) + ":" + dropped.join(',') : "-");
        }
    }
    QCOMPARE(done.join(' '), actions);
}

// Every row: the name resolves to `addresses`; a server listens on `server` only,
// 127.0.0.2 never answers, nothing listens on 127.0.0.3.
void TestIPSocket::connectsToTheAddressThatAnswers_data() {
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("lines");
    // A refusal moves on at once, without the 250 ms, and the refused attempt has already ended,
    // so none is dropped.
    QTest::newRow("refused, then the server")
        << QStringList{"127.0.0.3", "127.0.0.1"} << "127.0.0.1"
        << QStringList{"Connect() -  ip addr = 127.0.0.3, ret=-1",
                       "Event FD_CONNECT received, ret=10061",
                       "Connect() - 127.0.0.3 failed: The connection was refused.",
                       "Connect() - trying the next address at once",
                       "Connect() -  ip addr = 127.0.0.1, ret=-1",
                       "Event FD_CONNECT received, ret=0",
                       "Connect() - connected to 127.0.0.1 (address 2 of 2), attempts dropped: 0"};
    QTest::newRow("silent, then the server")
        << QStringList{"127.0.0.2", "127.0.0.1"} << "127.0.0.1"
        << QStringList{"Connect() -  ip addr = 127.0.0.2, ret=-1",
                       "Connect() - no answer within 250 ms, trying the next address as well",
                       "Connect() -  ip addr = 127.0.0.1, ret=-1",
                       "Event FD_CONNECT received, ret=0",
                       "Connect() - connected to 127.0.0.1 (address 2 of 2), attempts dropped: 1"};
    // The first address answers, so the second is never tried and must not show up in the lines.
    QTest::newRow("IPv6 first, the server on IPv6 only")
        << QStringList{"::1", "127.0.0.1"} << "::1"
        << QStringList{"Connect() -  ip addr = ::1, ret=-1", "Event FD_CONNECT received, ret=0",
                       "Connect() - connected to ::1 (address 1 of 2), attempts dropped: 0"};
    QTest::newRow("IPv4 first, the server on IPv6 only")
        << QStringList{"127.0.0.1", "::1"} << "::1"
        << QStringList{"Connect() -  ip addr = 127.0.0.1, ret=-1",
                       "Event FD_CONNECT received, ret=10061",
                       "Connect() - 127.0.0.1 failed: The connection was refused.",
                       "Connect() - trying the next address at once",
                       "Connect() -  ip addr = ::1, ret=-1",
                       "Event FD_CONNECT received, ret=0",
                       "Connect() - connected to ::1 (address 2 of 2), attempts dropped: 0"};
}

void TestIPSocket::connectsToTheAddressThatAnswers() {
    QFETCH(QStringList, addresses);
    QFETCH(QString, server);
    QFETCH(QStringList, lines);
    // Created first because it chooses the port. The server then takes the same number on its own
    // address, as Connect uses one port for the whole address list.
    SilentListener silent("127.0.0.2", 0);
    QVERIFY(silent.ok);
    QTcpServer listener;
    if (!listener.listen(QHostAddress(server), silent.port()))
        QSKIP("the server's address or port is not available here");
    const Names names({{"mail.test", addresses}});
    Traced t;
    // A connect that fails to move on ends the test instead of hanging it.
    t.socket.readTimeoutMs = 5000;
    QElapsedTimer clock;
    clock.start();
    t.socket.Connect("mail.test", std::to_string(silent.port()));
    // Logged but not checked, because the time depends on the load of the machine.
    qInfo("connected after %lld ms", clock.elapsed());
    QVERIFY(t.socket.connected());
    QCOMPARE(connectLines(t.lines), lines);
    // The connection that won is the one in use.
    QTRY_VERIFY(listener.hasPendingConnections());
    // The peer is owned by the listener. Data written here can reach t.socket only if the socket
    // kept the winning connection.
    QTcpSocket* peer = listener.nextPendingConnection();
    peer->write("+OK\r\n");
    QCOMPARE(B(t.socket.ReceiveText()), QByteArray("+OK\r\n"));
}

void TestIPSocket::everyAddressFails_data() {
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("failure");
    // A time-out of 0 goes with the rows that end by refusal; these finish without waiting.
    QTest::newRow("all refused")
        << QStringList{"127.0.0.3", "127.0.0.4"} << 0
        << "error: The connection was refused. Addresses tried: 127.0.0.3, 127.0.0.4.";
    // The second address is refused, but the first is still silent when 1500 ms are over, so the
    // time-out is what gets reported. The message rounds up to whole seconds: 1500 ms become 2,
    // and 100 ms in the next row become 1.
    QTest::newRow("silent, then refused")
        << QStringList{"127.0.0.2", "127.0.0.3"} << 1500
        << "error: The server did not answer within 2 seconds. Addresses tried: 127.0.0.2, "
           "127.0.0.3.";
    // 100 ms run out before the 250 ms after which the second address would start, so the message
    // lists the first one only.
    QTest::newRow("silent, the time-out before the next start")
        << QStringList{"127.0.0.2", "127.0.0.3"} << 100
        << "error: The server did not answer within 1 second. Addresses tried: 127.0.0.2.";
    // With a single address the message has no list of addresses.
    QTest::newRow("one address of a name, as before")
        << QStringList{"127.0.0.3"} << 0 << "error: The connection was refused.";
}

void TestIPSocket::everyAddressFails() {
    QFETCH(QStringList, addresses);
    QFETCH(int, timeoutMs);
    QFETCH(QString, failure);
    SilentListener silent("127.0.0.2", 0);
    QVERIFY(silent.ok);
    const Names names({{"mail.test", addresses}});
    Traced t;
    t.socket.readTimeoutMs = timeoutMs;
    QCOMPARE(raised([&] { t.socket.Connect("mail.test", std::to_string(silent.port())); }),
             failure);
    QVERIFY(!t.socket.connected());
    // The trace gives the exact milliseconds where the message has rounded seconds, so a time-out
    // has its own text here. For the other rows the trace repeats the message without "error: ".
    const QString traced = timeoutMs > 0
                               ? "TIMEOUT *** nothing within " + QString::number(timeoutMs) + " ms"
                               : "ERROR *** " + failure.mid(7);
    QCOMPARE(t.lines.last(), "WINSOCK: *** " + traced);
    // Nothing of the connect is left running.
    for (auto* s : t.socket.findChildren<QAbstractSocket*>(Qt::FindDirectChildrenOnly))
        QCOMPARE(s->state(), QAbstractSocket::UnconnectedState);
}

void TestIPSocket::abortDuringRaceEndsEveryAttempt() {
    SilentListener silent("127.0.0.2", 0);
    // Uses the port of the first listener, since the attempts differ in address only.
    SilentListener silent2("127.0.0.5", silent.port());
    QVERIFY(silent.ok && silent2.ok);
    QTcpServer listener;
    // This address would answer at once. An attempt started after the abort would therefore reach
    // it and be noticed.
    QVERIFY(listener.listen(QHostAddress::LocalHost, silent.port()));
    QSignalSpy reached(&listener, &QTcpServer::newConnection);
    const Names names({{"mail.test", {"127.0.0.2", "127.0.0.5", "127.0.0.1"}}});
    Traced t;
    // The trace of the second start comes after 250 ms of silence, so two attempts are open when
    // Abort is called, and both have to end.
    t.onLine = [&](const QString& line) {
        if (line.startsWith("WINSOCK: Connect() -  ip addr = 127.0.0.5"))
            t.socket.Abort();
    };
    QCOMPARE(raised([&] { t.socket.Connect("mail.test", std::to_string(silent.port())); }),
             "abort: Abort while connecting.");
    QCOMPARE(t.lines.last(), "WINSOCK: *** USER ABORT *** Abort while connecting.");
    QCOMPARE(connectLines(t.lines).filter("ip addr").size(), 2);
    for (auto* s : t.socket.findChildren<QAbstractSocket*>(Qt::FindDirectChildrenOnly))
        QCOMPARE(s->state(), QAbstractSocket::UnconnectedState);
    // No later attempt starts: the third address is never tried.
    QTest::qWait(3 * ConnectRace::attemptDelayMs);
    // Three delays have passed with the event loop running, time enough for a timer left over from
    // the race to start the third attempt.
    QCOMPARE(reached.size(), 0);
    QCOMPARE(connectLines(t.lines).filter("127.0.0.1").size(), 0);
}

QTEST_GUILESS_MAIN(TestIPSocket)
#include "IPSocketTest.moc"
