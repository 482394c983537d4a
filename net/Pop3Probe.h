// One look at a POP3 port without signing in: does it answer, with TLS from the first
// byte or in the clear, and what does CAPA offer. Never waits itself: it reports
// `done` and the one who started it keeps the time.
#pragma once

#include <string>
#include <vector>

#include <QObject>
#include <QSslConfiguration>

class QSslSocket;

struct ProbeResult {
    // A POP3 greeting came (or, with TLS, the handshake reached the certificate).
    bool pop3 = false;
    bool tls = false;
    // TLS was spoken, but the certificate did not verify for the host.
    bool certificateUnverified = false;
    // CAPA lines, upper case first words; empty when refused or not reached.
    std::vector<std::string> capabilities;
    std::string error;

    bool offers(const std::string& capability) const;
    // CAPA lists SASL mechanisms, all of them OAuth2, and no USER.
    bool oauth2Only() const;
};

class Pop3Probe : public QObject {
    Q_OBJECT
public:
    Pop3Probe(std::string host, int port, bool tls, const QSslConfiguration& config,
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

private:
    void onReadyRead();
    void finish(const std::string& error = {});

    QSslConfiguration config_;
    QSslSocket* socket_ = nullptr;
    ProbeResult result_;
    std::string pending_;
    bool greeted_ = false;
    bool capaReply_ = false;
    bool finished_ = false;
};
