// One look at a mail server's port without signing in: does it answer, with TLS from the
// first byte or in the clear, may the connection be secured later (STLS, STARTTLS), and
// what does it offer. The connection, its bounds and its end are here; the protocol's
// dialogue is a subclass's (Pop3Probe, ImapProbe). Never waits itself: it reports `done`
// and the one who started it keeps the time.
#pragma once

#include <string>
#include <vector>

#include <QObject>
#include <QSslConfiguration>

class QSslSocket;

struct ProbeResult {
    // The protocol's greeting came (or, with TLS, the handshake reached the certificate).
    bool answered = false;
    bool tls = false;
    // The clear connection can be secured (POP3 STLS, IMAP STARTTLS).
    bool startTls = false;
    // TLS was spoken, but the certificate did not verify for the host.
    bool certificateUnverified = false;
    // The sign-in methods offered are all OAuth2 ones, and no password sign-in.
    bool oauth2Only = false;
    // POP3: the CAPA lines; IMAP: the capabilities, upper case. Empty when refused or not
    // reached.
    std::vector<std::string> capabilities;
    std::string error;

    // A POP3 CAPA line's first word, or an IMAP capability, is this (upper case).
    bool offers(const std::string& capability) const;
};

class ServerProbe : public QObject {
    Q_OBJECT
public:
    ServerProbe(std::string host, int port, bool tls, const QSslConfiguration& config,
                QObject* parent = nullptr);
    void start();
    // Ends the look; `done` is not sent.
    void stop();

    const std::string host;
    const int port;
    const bool tls;
    const ProbeResult& result() const { return result_; }

signals:
    void done();

protected:
    // One line of the server's (CR LF taken off).
    virtual void onLine(const std::string& line) = 0;
    // What the result says once the dialogue is over (startTls, oauth2Only).
    virtual void conclude() {}
    void send(const char* command);
    // TLS on the clear connection now (after the server agreed to STARTTLS).
    void startEncryption();
    // Called once the TLS of startEncryption is up.
    virtual void onEncrypted() {}
    void finish(const std::string& error = {});

    ProbeResult result_;

private:
    void onReadyRead();

    QSslConfiguration config_;
    QSslSocket* socket_ = nullptr;
    std::string pending_;
    bool finished_ = false;
};
