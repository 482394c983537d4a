#pragma once
// Message-driven TCP client: every operation looks blocking to its caller but
// waits in a nested event loop, so the user interface (and Cancel) stays alive.
#include "base/Exception.h"

#include <QHostAddress>
#include <QList>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ConnectRace;
class QEventLoop;
class QHostInfo;
class QTcpSocket;
class QTimer;

// Every network failure, with a fixed English message.
class EWinSockError : public Exception {
public:
    using Exception::Exception;
};

// A wait that ended because the user asked to abort.
class EWinSockAbort : public EWinSockError {
public:
    using EWinSockError::EWinSockError;
};

// A read that waited longer than the time-out allows.
class EWinSockTimeout : public EWinSockError {
public:
    using EWinSockError::EWinSockError;
};

// A server certificate that failed verification.
struct CertificateProblem {
    std::string host;
    std::string reason;
    // SHA-256 of the certificate, upper-case hex pairs joined by ":".
    std::string fingerprint;
    std::string subject;
    std::string issuer;
    // The user had trusted another certificate of this server by its fingerprint.
    bool changedSinceTrusted = false;
};

class ECertificateError : public EWinSockError {
public:
    ECertificateError(const std::string& message, CertificateProblem p)
        : EWinSockError(message), problem(std::move(p)) {}
    CertificateProblem problem;
};

using TTraceProc = std::function<void(const std::string& msg)>;
using TActionProc = std::function<void(const char* buffer, int size)>;
// Asked whether to trust a certificate that failed verification; true trusts it.
using CertificateProc = std::function<bool(const CertificateProblem& problem)>;
// A host name's addresses in the resolver's order; empty when there is none.
using HostLookupProc = std::function<QList<QHostAddress>(const std::string& host)>;

class TIPSocket;

// Marks the writes of a scope (the sign-in) as secret for the trace.
class SecretWrites {
public:
    explicit SecretWrites(TIPSocket& socket);
    ~SecretWrites();
    SecretWrites(const SecretWrites&) = delete;
    SecretWrites& operator=(const SecretWrites&) = delete;

private:
    TIPSocket& socket_;
    bool before_;
};

// Must be called once a QCoreApplication exists, before the first socket.
void StartWinSock();
void StopWinSock();
// Text of a socket error code (the numbering is the classic Winsock one).
std::string WinSockErrorText(int code);
// Maps a POSIX errno value onto that numbering (0 when there is no counterpart).
int winSockCodeFromErrno(int err);

class TIPSocket : public QObject {
    Q_OBJECT
public:
    // Largest amount of bytes one read moves.
    static constexpr int receiveBlockSize = 8192;

    explicit TIPSocket(QObject* owner = nullptr);
    ~TIPSocket() override;

    // ResolvePort, then ResolveHost, then OpenConnection.
    void Connect(const std::string& host, const std::string& port);
    // Service name or decimal number; the result is in host byte order.
    uint16_t ResolvePort(const std::string& port);
    // An IP literal (IPv4 or IPv6) is taken as given; every other text is
    // looked up by name, with a wait. Every address, in the resolver's order.
    QList<QHostAddress> ResolveHost(const std::string& host);
    // Replaces any earlier connection. Several addresses are raced: families
    // alternate, a new attempt starts every 250 ms or at once after a failure,
    // the first to connect wins; readTimeoutMs bounds the whole race.
    void OpenConnection(const QList<QHostAddress>& addresses, uint16_t port);
    void Disconnect();
    // Sends the line followed by CR LF and returns it unchanged. A line holding
    // CR or LF is refused: it would be read as two commands.
    std::string SendLine(const std::string& line);
    int SendData(const char* buffer, int length);
    // One read of up to receiveBlockSize bytes, every byte kept (NUL too);
    // empty when the peer has closed the connection.
    std::string ReceiveText();
    // Bytes read (> 0), or 0 when the peer has closed the connection.
    int ReceiveData(char* buffer, int size);
    // Ends the wait that is running; one requested while no wait runs is forgotten.
    void Abort();
    // TLS on the open connection. The certificate must be valid for `host`
    // (system trust store plus caCertificateFile) or have trustedFingerprint; one
    // that verifies needs no fingerprint, so a renewed certificate asks nothing.
    void StartTls(const std::string& host);
    bool encrypted() const;
    // Whether two fingerprint texts name the same certificate (case, ":" ignored).
    static bool sameFingerprint(const std::string& a, const std::string& b);

    bool connected() const { return m_connected; }
    bool aborted() const { return m_aborted; }
    void setAborted(bool value) { m_aborted = value; }
    int lastError() const { return lastErrorCode; }

    // Stands in for the system's resolver when set (tests give names their
    // own addresses); every socket of the process uses it.
    static inline HostLookupProc hostLookupOverride;

    // Sink of the socket layer's own "WINSOCK: " lines.
    TTraceProc onSocketTrace;
    TActionProc OnReceive;
    // A wait (look-up, connect, handshake, read) that sees nothing for this long
    // fails with EWinSockTimeout; 0 waits until the event, the close or Abort.
    int readTimeoutMs = 0;
    static std::string timeoutText(int ms);
    // Also called by Abort: ends a wait that runs outside the socket (a helper
    // program the sign-in waits for).
    std::function<void()> onAbort;
    // While true (the sign-in), the trace leaves out how many bytes each write
    // held: the length of a password, a SASL response or a token tells about it.
    bool secretWrites = false;
    // A certificate the user chose to trust for this server, despite its errors.
    std::string trustedFingerprint;
    // Extra certificate authorities (PEM), e.g. a test CA; defaults to
    // $VELMORA_TLS_CA_FILE as read at the first socket. A file that cannot be
    // loaded fails StartTls. Verification itself is never switched off.
    std::string caCertificateFile;

protected:
    void SocketTrace(const std::string& text);
    [[noreturn]] void SocketError(const std::string& text);
    [[noreturn]] void SocketAbort(const std::string& text);
    // Bytes received but not read yet.
    bool hasBufferedBytes() const;

private slots:
    // A slot by name: Qt frees nothing it allocated for a functor when a
    // look-up is aborted.
    void onHostLookup(const QHostInfo& info);

private:
    enum class WaitFor { hostLookup, connect, read, handshake };

    void beginWait();
    // Sleeps in the event loop until the flag is set, the connection closes
    // (reads only) or Abort is called; raises after the loop has returned.
    void wait(WaitFor what, const char* abortText);
    void wake();
    bool waitDone(WaitFor what) const;

    void hostLookupFinished(int code, const QList<QHostAddress>& addresses);
    QTcpSocket* createSocket();
    void dropSocket();
    void attachSocket(QTcpSocket* socket);
    void startAttempt(int attempt);
    void attemptFinished(int attempt, int code);
    void onAttemptDelay();
    void dropAttempt(int attempt);
    void dropAttempts();
    void onSocketError(QTcpSocket* socket, int qtError);
    void onReadyRead(QTcpSocket* socket);
    void onBytesWritten(QTcpSocket* socket);
    void onDisconnected(QTcpSocket* socket);
    void onEncrypted(QTcpSocket* socket);
    void onSslErrors(QTcpSocket* socket);
    void handshakeFailed(const std::string& reason);
    static void acknowledgeAtOnce(QTcpSocket* socket);

    QTcpSocket* socketHandle = nullptr;
    QEventLoop* waitLoop = nullptr;
    QList<QHostAddress> hostEntry;
    int lookupTask = -1;
    // The connect race: its addresses in the order they are tried, one socket
    // per attempt until it fails or loses, and the delay before the next start.
    QList<QHostAddress> attemptAddresses;
    std::vector<QTcpSocket*> attemptSockets;
    std::unique_ptr<ConnectRace> race;
    QTimer* attemptDelay = nullptr;
    uint16_t attemptPort = 0;
    int attemptsStarted = 0;
    // An outcome reported while connectToHost still runs, handled after it.
    int startingAttempt = -1;
    std::optional<int> startOutcome;

    bool m_connected = false;
    bool hostLookupDone = false;
    bool connectDone = false;
    bool writeReady = false;
    bool readReady = false;
    bool peerClosed = false;
    bool handshaking = false;
    bool handshakeDone = false;
    std::string handshakeFailure;
    bool certificateRefused = false;
    CertificateProblem certificateProblem;
    bool m_aborted = false;
    int lastErrorCode = 0;
    int lastSendCount = 0;
    int lastReceiveCount = 0;
    std::unique_ptr<char[]> receiveBuffer;
};
