/*
 * Runs a TCP client with optional TLS on Qt's asynchronous sockets while its callers see blocking
 * calls. An operation clears its done flag, calls beginWait, issues the request and enters wait,
 * which runs a nested event loop; signal handlers store the outcome, set the flag and call wake to
 * end that loop. Connecting resolves port and host, races the addresses through ConnectRace and
 * passes the winner to attachSocket, which makes it socketHandle; StartTls can then encrypt that
 * same socket. Handlers leave failures in lastErrorCode or handshakeFailure for the waiting call
 * to throw, because an exception must not cross Qt's event loop.
 */
#include "net/IPSocket.h"
#include "net/NetText.h"
#include "net/TlsTrust.h"

#include "net/ConnectPlan.h"

#include <strings.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostInfo>
#include <QSslCertificate>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string_view>
#include <strings.h>
#include <sys/socket.h>

static int startCount = 0;

void StartWinSock() {
    // Socket events are delivered through the application's event loop.
    if (!QCoreApplication::instance())
        throw EWinSockError(NetText::tr("Error initializing Winsock").toStdString());
    // Counted only after the check, so a start that throws needs no matching stop.
    ++startCount;
}

void StopWinSock() {
    // A surplus stop is ignored and the count stays at zero or above.
    if (startCount > 0)
        --startCount;
}

// Translates a Qt error into the numbering that lastErrorCode and WinSockErrorText use. It never
// returns 0, because 0 means success to the waiting calls; an unlisted error becomes 10050.
static int winSockCodeFromQt(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::DatagramTooLargeError:
        return 10040;
    case QAbstractSocket::NetworkError:
        return 10051;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return 10045;
    case QAbstractSocket::UnfinishedSocketOperationError:
        return 10036;
    case QAbstractSocket::OperationError:
        return 10022;
    case QAbstractSocket::TemporaryError:
        return 10035;
    default:
        return 10050;
    }
}

// Compares plain ASCII ranges, so neither the locale nor a negative char value matters.
// ResolvePort uses it to tell a service name from a number.
static bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// VELMORA_TLS_CA_FILE may name one extra authority (PEM) that the user's own
// environment trusts, such as a private or test CA. It only adds trust; it never
// turns verification off. Read once per run.
static const std::string& environmentCaFile() {
    // An unset variable gives an empty path. Each socket copies the value into caCertificateFile
    // and can change its own copy.
    static const std::string path = qEnvironmentVariable("VELMORA_TLS_CA_FILE").toStdString();
    return path;
}

// The timer is a child of this object, so Qt deletes it with the socket. The buffer starts zeroed
// and is one byte larger than the largest read, so its last byte stays 0.
TIPSocket::TIPSocket(QObject* owner)
    : QObject(owner), caCertificateFile(environmentCaFile()), attemptDelay(new QTimer(this)),
      receiveBuffer(std::make_unique<char[]>(receiveBlockSize + 1)) {
    attemptDelay->setSingleShot(true);
    connect(attemptDelay, &QTimer::timeout, this, &TIPSocket::onAttemptDelay);
}

// Abort runs first and still calls the trace and onAbort callbacks, so whatever they refer to must
// outlive this object.
TIPSocket::~TIPSocket() {
    Abort();
    if (lookupTask >= 0)
        QHostInfo::abortHostLookup(lookupTask);
    dropAttempts();
    if (socketHandle) {
        // The signals are cut before abort(), which can emit disconnected at once and would
        // otherwise call a handler on an object being destroyed.
        QObject::disconnect(socketHandle, nullptr, this, nullptr);
        socketHandle->abort();
        delete socketHandle;
    }
}

void TIPSocket::SocketTrace(const std::string& text) {
    if (onSocketTrace)
        onSocketTrace("WINSOCK: " + text);
}

void TIPSocket::SocketError(const std::string& text) {
    // Traced before the throw, so the log keeps the error even where a caller swallows the
    // exception, as onReadyRead does.
    SocketTrace("*** ERROR *** " + text);
    throw EWinSockError(text);
}

void TIPSocket::SocketAbort(const std::string& text) {
    SocketTrace("*** USER ABORT *** " + text);
    throw EWinSockAbort(text);
}

// Cleared before a request is issued, so nothing that arrives before the wait
// starts is lost.
void TIPSocket::beginWait() {
    // An Abort from before this point is forgotten; one that comes between here and wait still
    // counts. With the code at 0, a non-zero value found after the wait belongs to this request.
    m_aborted = false;
    lastErrorCode = 0;
}

bool TIPSocket::waitDone(WaitFor what) const {
    switch (what) {
    case WaitFor::hostLookup:
        return hostLookupDone;
    case WaitFor::connect:
        return connectDone;
    case WaitFor::read:
        // A close also ends a read wait, since no more data can come. ReceiveData then looks at
        // the buffer again and decides what to return.
        return readReady || peerClosed;
    case WaitFor::handshake:
        return handshakeDone;
    }
    return true;
}

void TIPSocket::wait(WaitFor what, const char* abortText) {
    bool timedOut = false;
    // The request may already have finished, as with hostLookupOverride. The loop is then skipped,
    // because the wake for that event has passed and exec would sleep with nothing left to end it.
    if (!m_aborted && !waitDone(what)) {
        QEventLoop loop;
        // Waits can nest, because a handler run by this loop may start another one. wake ends the
        // innermost loop, and the outer pointer is put back so that waitLoop does not point at a
        // loop that has gone out of scope.
        QEventLoop* outer = waitLoop;
        waitLoop = &loop;
        // A server (or a name server) that stays silent must not keep the user
        // waiting for ever when nobody is there to press Cancel.
        QTimer limit;
        // Zero or less means no limit. The timer is started once, so it bounds the whole wait and
        // is not extended by wake-ups along the way.
        if (readTimeoutMs > 0) {
            limit.setSingleShot(true);
            connect(&limit, &QTimer::timeout, &loop, [&] {
                timedOut = true;
                loop.quit();
            });
            limit.start(readTimeoutMs);
        }
        // The loop can be ended by an event other than the awaited one, for example readyRead
        // during a handshake, so the condition is tested again after each exec.
        while (!m_aborted && !timedOut && !waitDone(what))
            loop.exec();
        waitLoop = outer;
    }
    // An abort or time-out counts as a failure even if the awaited flag was set in the meantime,
    // and an abort takes precedence over a time-out.
    if (m_aborted || timedOut) {
        if (what == WaitFor::hostLookup && lookupTask >= 0) {
            QHostInfo::abortHostLookup(lookupTask);
            // With -1 here, onHostLookup no longer recognises a late answer to this look-up, and
            // the destructor does not abort it twice.
            lookupTask = -1;
        }
        // Reads are left out on purpose: after an aborted or timed-out read the connection stays
        // open and can be read again.
        if (what == WaitFor::connect || what == WaitFor::handshake) {
            // Half a connection or half a handshake is of no further use.
            handshaking = false;
            m_connected = false;
            dropAttempts();
            dropSocket();
        }
        if (m_aborted)
            SocketAbort(NetText::tr(abortText).toStdString());
        SocketTrace("*** TIMEOUT *** nothing within " + std::to_string(readTimeoutMs) + " ms");
        throw EWinSockTimeout(timeoutText(readTimeoutMs));
    }
}

void TIPSocket::wake() {
    // No loop means no wait is running, and then the flag alone is enough because wait tests it
    // first. Handlers must therefore set their flag before calling this.
    if (waitLoop)
        waitLoop->quit();
}

void TIPSocket::Connect(const std::string& host, const std::string& port) {
    // The earlier connection ends now: its events must not reach the look-up.
    dropSocket();
    m_connected = false;
    // The port comes first because checking it needs no network wait: a bad port fails before any
    // look-up starts.
    uint16_t portNumber = ResolvePort(port);
    const QList<QHostAddress> addresses = ResolveHost(host);
    OpenConnection(addresses, portNumber);
}

uint16_t TIPSocket::ResolvePort(const std::string& port) {
    if (!port.empty() && isAsciiLetter(port[0])) {
        const servent* entry = getservbyname(port.c_str(), nullptr);
        // getservbyname stops at the first NUL, so a name with a NUL inside would match on its
        // first part alone; such a text is refused.
        if (!entry || port.find('\0') != std::string::npos)
            SocketError(NetText::tr("Invalid port specified.").toStdString());
        // The services entry holds the port in network byte order.
        return ntohs(static_cast<uint16_t>(entry->s_port));
    }
    if (port.empty())
        SocketError(NetText::tr("Invalid port specified").toStdString());
    // The limit is tested after each digit, so value cannot overflow: it is at most 65535 before a
    // step and 655359 after it. "65536" runs through 6, 65, 655 and 6553 and is refused at the
    // last digit, while "0021" gives 21.
    unsigned value = 0;
    for (char c : port) {
        // A number above 65535 would wrap onto some other port.
        if (c < '0' || c > '9' || (value = value * 10 + unsigned(c - '0')) > 65535)
            SocketError(NetText::tr("Invalid port specified").toStdString());
    }
    return static_cast<uint16_t>(value);
}

QList<QHostAddress> TIPSocket::ResolveHost(const std::string& host) {
    const QString text = QString::fromUtf8(host.data(), qsizetype(host.size()));
    // An IP literal is used as given: a reverse look-up must not decide.
    QHostAddress literal;
    // This path returns without a wait, so lastErrorCode and the abort flag keep their earlier
    // values.
    if (!text.isEmpty() && literal.setAddress(text))
        return {literal};

    // Cleared before the request, because the override below finishes the look-up before wait is
    // reached.
    hostLookupDone = false;
    hostEntry.clear();
    beginWait();
    if (hostLookupOverride) {
        lookupTask = -1;
        SocketTrace("WSAAsyncGetHostName() - hostname:" + host + ", ret:0");
        const QList<QHostAddress> addresses = hostLookupOverride(host);
        // An empty answer is turned into 11001, so the override and the system resolver share the
        // error path below.
        hostLookupFinished(addresses.isEmpty() ? 11001 : 0, addresses);
    } else {
        lookupTask = QHostInfo::lookupHost(text, this, SLOT(onHostLookup(QHostInfo)));
        SocketTrace("WSAAsyncGetHostName() - hostname:" + host +
                    ", ret:" + std::to_string(lookupTask));
    }
    wait(WaitFor::hostLookup, QT_TRANSLATE_NOOP("NetText", "Aborted while resolving host."));
    lookupTask = -1;
    if (lastErrorCode != 0)
        SocketError(fillText(NetText::tr("Unable to resolve host name or ip address - %1. %2"),
                             {host, WinSockErrorText(lastErrorCode)}));
    return hostEntry;
}

void TIPSocket::onHostLookup(const QHostInfo& info) {
    // Accepts one result, and only for the look-up now pending; an answer left over from an
    // earlier one carries another id.
    if (info.lookupId() != lookupTask || hostLookupDone)
        return;
    // 11001 stands for a name that was not found, 11003 for any other resolver failure and 11004
    // for a look-up that succeeded without giving an address.
    int code = 0;
    if (info.error() == QHostInfo::HostNotFound)
        code = 11001;
    else if (info.error() != QHostInfo::NoError)
        code = 11003;
    else if (info.addresses().isEmpty())
        code = 11004;
    hostLookupFinished(code, code == 0 ? info.addresses() : QList<QHostAddress>());
}

void TIPSocket::hostLookupFinished(int code, const QList<QHostAddress>& addresses) {
    // Every address is kept: the connect tries them in turn.
    hostEntry = addresses;
    // Code and addresses are stored before the flag and the wake, so the waiting ResolveHost finds
    // a complete result.
    lastErrorCode = code;
    hostLookupDone = true;
    SocketTrace("Event GETHOST received, ret=" + std::to_string(code));
    wake();
}

// A QSslSocket stays plain until StartTls.
QTcpSocket* TIPSocket::createSocket() {
    auto* socket = new QSslSocket(this);
    // Bounds what a flooding server can make us buffer; reads drain it.
    socket->setReadBufferSize(64 * 1024);
    return socket;
}

void TIPSocket::dropSocket() {
    if (!socketHandle)
        return;
    // Cut first, so that abort() cannot call back into this object. deleteLater is used because a
    // signal of this very socket may still be on the call stack, for example when OnReceive opens
    // a new connection.
    QObject::disconnect(socketHandle, nullptr, this, nullptr);
    socketHandle->abort();
    socketHandle->deleteLater();
    socketHandle = nullptr;
}

void TIPSocket::OpenConnection(const QList<QHostAddress>& addresses, uint16_t port) {
    // The earlier connection is closed at once; its late events are not ours.
    dropAttempts();
    dropSocket();
    m_connected = false;
    peerClosed = false;
    readReady = false;
    writeReady = false;
    attemptAddresses = interleaveByFamily(addresses);
    // The earlier connection is already gone when an empty list is refused.
    if (attemptAddresses.isEmpty())
        SocketError(WinSockErrorText(11004));
    attemptPort = port;
    attemptsStarted = 0;
    // The address list, the socket list and the race share one index, so all three are set up
    // before the first attempt starts.
    attemptSockets.assign(std::size_t(attemptAddresses.size()), nullptr);
    race = std::make_unique<ConnectRace>(int(attemptAddresses.size()));

    // Must precede startAttempt, which can finish the whole race before it returns.
    connectDone = false;
    beginWait();
    startAttempt(*race->begin());
    try {
        wait(WaitFor::connect, QT_TRANSLATE_NOOP("NetText", "Abort while connecting."));
    } catch (const EWinSockTimeout& e) {
        // wait has already dropped the attempts, but the address list and attemptsStarted survive
        // that. With five addresses and two started, the message names the first two.
        if (attemptAddresses.size() < 2)
            throw;
        throw EWinSockTimeout(e.message() +
                              triedAddressesText(attemptAddresses.mid(0, attemptsStarted)));
    }
    // Read before dropAttempts destroys the race. The winning socket has already left
    // attemptSockets, so the clean-up closes only the others.
    const bool won = race && race->winner() >= 0;
    dropAttempts();
    if (!won) {
        // When every attempt failed, this is the code of the failure reported last.
        std::string message = WinSockErrorText(lastErrorCode);
        if (attemptAddresses.size() > 1)
            message += triedAddressesText(attemptAddresses.mid(0, attemptsStarted));
        SocketError(message);
    }
    m_connected = true;
    // Commands are small and each waits for its reply: Nagle would only delay them.
    socketHandle->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // What a server sends ahead waits in the kernel, not in our memory: a reply
    // of any size costs at most this much while it is read and dropped.
    socketHandle->setReadBufferSize(1024 * 1024);
    SocketTrace("WSAAsynchSelect() - fd_read/write/connect, ret=0");
}

void TIPSocket::startAttempt(int attempt) {
    const QHostAddress& address = attemptAddresses[attempt];
    QTcpSocket* socket = createSocket();
    attemptSockets[std::size_t(attempt)] = socket;
    // The index plus one serves as the count: starting index 2 makes it 3, and messages then list
    // the first three addresses.
    attemptsStarted = attempt + 1;
    SocketTrace("socket() - creating socket.");
    connect(socket, &QTcpSocket::connected, this, [this, attempt] { attemptFinished(attempt, 0); });
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this, attempt](QAbstractSocket::SocketError e) {
                attemptFinished(attempt, winSockCodeFromQt(e));
            });
    SocketTrace("WSAAsynchSelect() - fd_connect, ret=0");
    // A failure (or, on loopback, a success) may be reported inside connectToHost.
    startingAttempt = attempt;
    // While startingAttempt names this attempt, attemptFinished only records the code. Acting on
    // it at once could drop the socket while its own connectToHost is still running.
    startOutcome.reset();
    socket->connectToHost(address, attemptPort);
    startingAttempt = -1;
    SocketTrace("Connect() -  ip addr = " + address.toString().toStdString() + ", ret=-1");
    // startingAttempt is -1 again, so this second call carries the outcome out; after a failure it
    // may start the next address from here.
    if (startOutcome) {
        const int code = *startOutcome;
        startOutcome.reset();
        attemptFinished(attempt, code);
    } else if (race->hasWaiting()) {
        // Armed only while an address is left to try. If the timeout comes first, onAttemptDelay
        // starts the next attempt beside this one.
        attemptDelay->start(ConnectRace::attemptDelayMs);
    }
}

void TIPSocket::onAttemptDelay() {
    // dropAttempts removes the race, so a timeout after that has nothing to start.
    if (!race)
        return;
    if (const std::optional<int> next = race->delayPassed()) {
        SocketTrace("Connect() - no answer within " + std::to_string(ConnectRace::attemptDelayMs) +
                    " ms, trying the next address as well");
        startAttempt(*next);
    }
}

void TIPSocket::attemptFinished(int attempt, int code) {
    if (attempt == startingAttempt) {
        // The first outcome counts; a later signal from the same connectToHost call does not
        // replace it.
        if (!startOutcome)
            startOutcome = code;
        return;
    }
    // Ignores an attempt that has already failed or lost, and any report that comes after the race
    // is over.
    if (!race || !race->running(attempt))
        return;
    const bool several = attemptAddresses.size() > 1;
    const std::string address = attemptAddresses[attempt].toString().toStdString();
    SocketTrace("Event FD_CONNECT received, ret=" + std::to_string(code));
    if (code == 0) {
        QTcpSocket* socket = attemptSockets[std::size_t(attempt)];
        // The slot is emptied before the losers are dropped, so neither dropAttempt nor
        // dropAttempts can abort the winner.
        attemptSockets[std::size_t(attempt)] = nullptr;
        const std::vector<int> losers = race->connected(attempt);
        attemptDelay->stop();
        for (int loser : losers)
            dropAttempt(loser);
        if (several)
            SocketTrace("Connect() - connected to " + address + " (address " +
                        std::to_string(attempt + 1) + " of " +
                        std::to_string(attemptAddresses.size()) +
                        "), attempts dropped: " + std::to_string(losers.size()));
        // Attached here, not after the wait: what the server sends first must
        // already reach the read handlers.
        attachSocket(socket);
        // Clears the code an earlier failed address may have left, since the connection as a whole
        // succeeded.
        lastErrorCode = 0;
        connectDone = true;
        wake();
        return;
    }
    lastErrorCode = code;
    dropAttempt(attempt);
    const std::optional<int> next = race->failed(attempt);
    if (several)
        SocketTrace("Connect() - " + address + " failed: " + WinSockErrorText(code));
    // If neither branch applies, other attempts are still running and the wait goes on until one
    // of them reports.
    if (next) {
        SocketTrace("Connect() - trying the next address at once");
        startAttempt(*next);
    } else if (race->allFailed()) {
        attemptDelay->stop();
        connectDone = true;
        wake();
    }
}

void TIPSocket::dropAttempt(int attempt) {
    // A reference to the slot, so clearing it below marks the attempt as dropped and a second call
    // does nothing.
    QTcpSocket*& socket = attemptSockets[std::size_t(attempt)];
    if (!socket)
        return;
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
    socket = nullptr;
}

void TIPSocket::dropAttempts() {
    // The timer stops first so that no new attempt starts. The address list and attemptsStarted
    // are kept for the error messages.
    attemptDelay->stop();
    for (std::size_t i = 0; i < attemptSockets.size(); ++i)
        dropAttempt(int(i));
    attemptSockets.clear();
    race.reset();
}

void TIPSocket::attachSocket(QTcpSocket* socket) {
    // Removes the race handlers; otherwise a later error would also be reported as the outcome of
    // an attempt. The new handlers capture the socket to compare it with socketHandle and ignore
    // events of a replaced one.
    QObject::disconnect(socket, nullptr, this, nullptr);
    socketHandle = socket;
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this, socket](QAbstractSocket::SocketError e) { onSocketError(socket, int(e)); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { onBytesWritten(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
    if (auto* ssl = qobject_cast<QSslSocket*>(socket)) {
        connect(ssl, &QSslSocket::encrypted, this, [this, socket] { onEncrypted(socket); });
        connect(ssl, &QSslSocket::sslErrors, this, [this, socket] { onSslErrors(socket); });
    }
}

void TIPSocket::onSocketError(QTcpSocket* socket, int qtError) {
    if (socket != socketHandle)
        return;
    const auto error = QAbstractSocket::SocketError(qtError);
    // During a handshake an error ends the handshake, and StartTls raises it with this text.
    if (handshaking) {
        handshakeFailed(socket->errorString().toStdString());
        return;
    }
    // An orderly close is reported by disconnected().
    if (error == QAbstractSocket::RemoteHostClosedError || peerClosed)
        return;
    lastErrorCode = winSockCodeFromQt(error);
    m_connected = false;
    // Marks the stream as ended, which releases a waiting read; the non-zero code then makes
    // ReceiveData throw instead of returning 0.
    peerClosed = true;
    SocketTrace("Event FD_CLOSE received, ret=" + std::to_string(lastErrorCode));
    wake();
}

void TIPSocket::onReadyRead(QTcpSocket* socket) {
    if (socket != socketHandle)
        return;
    lastErrorCode = 0;
    readReady = true;
    SocketTrace("Event FD_READ received, ret=0");
    acknowledgeAtOnce(socket);
    if (OnReceive) {
        try {
            // The bytes are consumed here, and ReceiveData clears readReady again on the way.
            lastReceiveCount = ReceiveData(receiveBuffer.get(), receiveBlockSize);
            OnReceive(receiveBuffer.get(), lastReceiveCount);
        } catch (const std::exception&) {
            // Already traced; nothing may be thrown through the event loop.
        }
    }
    wake();
}

// Some servers write a reply and its last line in two pieces; with the delayed
// ACK of Linux and the server's Nagle that last piece waits ~40 ms per command.
void TIPSocket::acknowledgeAtOnce(QTcpSocket* socket) {
#ifdef TCP_QUICKACK
    // Linux does not keep this option set permanently, so it is renewed at each readyRead. The
    // result is ignored because only speed depends on it.
    const qintptr fd = socket->socketDescriptor();
    if (fd >= 0) {
        const int one = 1;
        ::setsockopt(int(fd), IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
    }
#else
    (void)socket;
#endif
}

std::string TIPSocket::timeoutText(int ms) {
    // Rounds up, so a short limit is never shown as 0 seconds: 1000 ms gives 1, and 1500 ms gives
    // 2499 / 1000 = 2.
    const int seconds = (ms + 999) / 1000;
    return seconds == 1 ? NetText::tr("The server did not answer within 1 second.").toStdString()
                        : fillText(NetText::tr("The server did not answer within %1 seconds."),
                                   {std::to_string(seconds)});
}

void TIPSocket::onBytesWritten(QTcpSocket* socket) {
    if (socket != socketHandle)
        return;
    lastErrorCode = 0;
    // No wake here, since none of the waits is for a write.
    writeReady = true;
    SocketTrace("Event FD_WRITE received, ret=0");
}

void TIPSocket::onDisconnected(QTcpSocket* socket) {
    if (socket != socketHandle)
        return;
    m_connected = false;
    if (handshaking)
        handshakeFailed(NetText::tr("the server closed the connection").toStdString());
    // An error handler may have reported the close already; its code is then kept. Otherwise the
    // code is 0, which lets a waiting read end normally.
    if (!peerClosed) {
        lastErrorCode = 0;
        peerClosed = true;
        SocketTrace("Event FD_CLOSE received, ret=0");
    }
    wake();
}

void TIPSocket::Disconnect() {
    m_connected = false;
    int ret = -1;
    if (socketHandle) {
        // Late events of this connection must not touch the next one.
        QObject::disconnect(socketHandle, nullptr, this, nullptr);
        // Qt still sends what is queued before it closes. The socket object stays in socketHandle
        // until the next connect or the destructor removes it.
        socketHandle->disconnectFromHost();
        ret = 0;
    }
    SocketTrace("shutdown() -  ret=" + std::to_string(ret));
}

std::string TIPSocket::SendLine(const std::string& line) {
    if (line.find_first_of("\r\n") != std::string::npos)
        SocketError(NetText::tr("The command holds a line break and was not sent.").toStdString());
    std::string data = line;
    data += "\r\n";
    SendData(data.data(), int(data.size()));
    return line;
}

// Remembers the previous value, so leaving an inner scope does not end the secrecy of an outer
// one. The socket must outlive this object.
SecretWrites::SecretWrites(TIPSocket& socket) : socket_(socket), before_(socket.secretWrites) {
    socket_.secretWrites = true;
}

SecretWrites::~SecretWrites() {
    socket_.secretWrites = before_;
}

int TIPSocket::SendData(const char* buffer, int length) {
    if (!m_connected || !socketHandle)
        SocketError(NetText::tr("Socket not connected.").toStdString());
    const qint64 sent = socketHandle->write(buffer, length);
    lastSendCount = int(sent);
    // The length of the PASS line would tell the password's length.
    const bool secret =
        secretWrites || (length >= 5 && ::strncasecmp(buffer, "PASS ", 5) == 0) ||
        std::string_view(buffer, std::size_t(std::max(length, 0))).find("\nPASS ") !=
            std::string_view::npos;
    // One buffer may hold several commands, so PASS is looked for at the start and after a line
    // feed. A failed write still shows -1, which says nothing about a length.
    SocketTrace("send() -  ret=" +
                (secret && sent >= 0 ? std::string("*****") : std::to_string(lastSendCount)));
    if (sent < 0)
        SocketError(WinSockErrorText(winSockCodeFromQt(socketHandle->error())));
    // Passes on what the system takes now and lets the event loop send the rest. The returned
    // count is what Qt accepted, not what the server received.
    socketHandle->flush();
    return lastSendCount;
}

bool TIPSocket::hasBufferedBytes() const {
    return socketHandle && socketHandle->bytesAvailable() > 0;
}

int TIPSocket::ReceiveData(char* buffer, int size) {
    // Bytes that arrived before the close are still delivered.
    if (!m_connected && !hasBufferedBytes())
        SocketError(NetText::tr("Socket not connected.").toStdString());
    if (size > receiveBlockSize)
        SocketError(NetText::tr("Buffer size to large.").toStdString());
    if (size < 1)
        return 0;
    for (;;) {
        // Cleared before the buffer is examined, so a set flag means data that arrived after this
        // look.
        readReady = false;
        beginWait();
        // -1 means nothing is there yet and leads to the wait; 0 means the end of the stream.
        // Buffered bytes come before a close: 10000 of them are handed out as 8192 and then 1808.
        // A close during the wait returns 0, while a call made after the close with an empty
        // buffer raises at the top.
        qint64 count = -1;
        if (hasBufferedBytes())
            count = std::max<qint64>(socketHandle->read(buffer, size), 0);
        else if (peerClosed || !m_connected)
            count = 0;
        lastReceiveCount = int(count);
        SocketTrace("recv(), bin mode -  ret=" + std::to_string(lastReceiveCount) + " bytes");
        if (count >= 0)
            return lastReceiveCount;
        wait(WaitFor::read, QT_TRANSLATE_NOOP("NetText", "Aborted while waiting for data."));
        if (lastErrorCode != 0)
            SocketError(WinSockErrorText(lastErrorCode));
    }
}

std::string TIPSocket::ReceiveText() {
    SocketTrace("ReceiveText()");
    lastReceiveCount = ReceiveData(receiveBuffer.get(), receiveBlockSize);
    if (lastReceiveCount < 1)
        return {};
    return std::string(receiveBuffer.get(), std::size_t(lastReceiveCount));
}

void TIPSocket::Abort() {
    // Set before the wake so that the loop condition sees it. Nothing is thrown here: the
    // interrupted wait raises once control is back in it, so a button handler can call this.
    m_aborted = true;
    SocketTrace("EVENT ABORT - user abort");
    wake();
    if (onAbort)
        onAbort();
}

static std::string fingerprintOf(const QSslCertificate& certificate) {
    // The digest has 32 bytes, giving 64 hex digits; in pairs with 31 colons the text is 95
    // characters long.
    const QByteArray hex = certificate.digest(QCryptographicHash::Sha256).toHex().toUpper();
    std::string text;
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        if (i)
            text += ':';
        text += hex.mid(i, 2).toStdString();
    }
    return text;
}

bool TIPSocket::sameFingerprint(const std::string& a, const std::string& b) {
    const auto bare = [](const std::string& t) {
        std::string out;
        for (char c : t)
            if (c != ':' && c != ' ')
                out += char(std::toupper(static_cast<unsigned char>(c)));
        return out;
    };
    // "ab:cd 01" becomes "ABCD01". An empty text matches nothing, not even another empty one, so
    // an unset trustedFingerprint cannot accept a certificate.
    const std::string x = bare(a);
    return !x.empty() && x == bare(b);
}

bool TIPSocket::encrypted() const {
    const auto* ssl = qobject_cast<const QSslSocket*>(socketHandle);
    return ssl && ssl->isEncrypted();
}

void TIPSocket::StartTls(const std::string& host) {
    auto* ssl = qobject_cast<QSslSocket*>(socketHandle);
    if (!m_connected || !ssl)
        SocketError(NetText::tr("Socket not connected.").toStdString());
    if (!QSslSocket::supportsSsl())
        SocketError(
            NetText::tr("Secure connections are not available on this system.").toStdString());
    QSslConfiguration config;
    std::string trustError;
    if (!tlsClientConfiguration(caCertificateFile, config, trustError)) {
        // The connection is closed rather than left open, so the caller cannot carry on over it in
        // plain text.
        dropSocket();
        m_connected = false;
        SocketError(trustError);
    }
    ssl->setSslConfiguration(config);
    // The socket was connected by address, so Qt has to be told which host name the certificate
    // must match.
    ssl->setPeerVerifyName(QString::fromUtf8(host.data(), qsizetype(host.size())));

    // The TLS handlers act only while this is set, and all results of an earlier handshake are
    // cleared before the new one can report.
    handshaking = true;
    handshakeDone = false;
    handshakeFailure.clear();
    certificateRefused = false;
    certificateProblem = {};
    certificateProblem.host = host;
    beginWait();
    ssl->startClientEncryption();
    SocketTrace("TLS handshake - hostname:" + host);
    wait(WaitFor::handshake,
         QT_TRANSLATE_NOOP("NetText", "Aborted while negotiating the secure connection."));
    handshaking = false;
    // Success, refusal and failure all end the wait through handshakeDone, and these fields tell
    // them apart. A refusal has its own exception carrying the certificate's details; accepting it
    // later takes a new connection with trustedFingerprint set.
    if (certificateRefused) {
        dropSocket();
        m_connected = false;
        const std::string message = fillText(
            certificateProblem.changedSinceTrusted
                ? NetText::tr("The server's certificate has changed since you trusted it, and the "
                              "new one is not trusted (%1). SHA-256 fingerprint: %2")
                : NetText::tr(
                      "The server's certificate is not trusted (%1). SHA-256 fingerprint: %2"),
            {certificateProblem.reason, certificateProblem.fingerprint});
        SocketTrace("*** ERROR *** " + message);
        throw ECertificateError(message, certificateProblem);
    }
    if (!handshakeFailure.empty()) {
        dropSocket();
        m_connected = false;
        SocketError(fillText(NetText::tr("The secure connection could not be established (%1)."),
                             {handshakeFailure}));
    }
}

void TIPSocket::handshakeFailed(const std::string& reason) {
    // The first outcome stands: an error or close that follows a refused certificate does not
    // overwrite it.
    if (handshakeDone)
        return;
    // Must not stay empty, because StartTls takes an empty text as success.
    handshakeFailure = reason.empty() ? NetText::tr("unknown reason").toStdString() : reason;
    handshakeDone = true;
    SocketTrace("Event TLS_FAILED received, reason=" + handshakeFailure);
    wake();
}

void TIPSocket::onEncrypted(QTcpSocket* socket) {
    auto* ssl = qobject_cast<QSslSocket*>(socket);
    if (socket != socketHandle || !ssl || !handshaking)
        return;
    const QSslCipher cipher = ssl->sessionCipher();
    handshakeDone = true;
    SocketTrace("Event TLS_ENCRYPTED received, protocol=" + cipher.protocolString().toStdString() +
                ", cipher=" + cipher.name().toStdString());
    wake();
}

void TIPSocket::onSslErrors(QTcpSocket* socket) {
    auto* ssl = qobject_cast<QSslSocket*>(socket);
    // Qt gives up the handshake unless the errors are ignored before this handler returns, so the
    // decision is made here from the stored fingerprint, without asking anyone.
    if (socket != socketHandle || !ssl || !handshaking)
        return;
    const QSslCertificate peer = ssl->peerCertificate();
    // Without a peer certificate the fingerprint is empty, which leads to refusal.
    const std::string fingerprint = peer.isNull() ? std::string() : fingerprintOf(peer);
    // Only the one certificate the user accepted passes despite its errors.
    if (!fingerprint.empty() && sameFingerprint(fingerprint, trustedFingerprint)) {
        SocketTrace("Event TLS_ERRORS received, certificate trusted by the user: " + fingerprint);
        ssl->ignoreSslErrors();
        return;
    }
    std::string reason;
    for (const QSslError& e : ssl->sslHandshakeErrors()) {
        if (!reason.empty())
            reason += "; ";
        reason += e.errorString().toStdString();
    }
    certificateRefused = true;
    // A pinned certificate that is no longer the one shown: said plainly, since
    // the user trusted another one.
    certificateProblem.changedSinceTrusted = !trustedFingerprint.empty();
    certificateProblem.reason = reason;
    certificateProblem.fingerprint = fingerprint;
    certificateProblem.subject = peer.subjectDisplayName().toStdString();
    certificateProblem.issuer = peer.issuerDisplayName().toStdString();
    SocketTrace("Event TLS_ERRORS received, reason=" + reason);
    // Ends the wait in StartTls, which drops the socket and raises the error.
    handshakeDone = true;
    wake();
}
