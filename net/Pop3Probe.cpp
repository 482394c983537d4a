#include "net/Pop3Probe.h"

#include <algorithm>
#include <cctype>

#include <QSslSocket>

#include "net/Pop3Auth.h"

namespace {

// Greeting and CAPA of a real server fit easily; a server that sends more is not
// read further (untrusted bytes, bounded).
constexpr std::size_t maxProbeBytes = 16 * 1024;

std::string firstWordUpper(const std::string& line) {
    std::string word = line.substr(0, line.find(' '));
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word;
}

} // namespace

bool ProbeResult::offers(const std::string& capability) const {
    return std::any_of(capabilities.begin(), capabilities.end(),
                       [&](const std::string& line) { return firstWordUpper(line) == capability; });
}

bool ProbeResult::oauth2Only() const {
    const std::vector<std::string> mechanisms = saslMechanisms(capabilities);
    if (mechanisms.empty() || offers("USER"))
        return false;
    return std::all_of(mechanisms.begin(), mechanisms.end(),
                       [](const std::string& m) { return m == "XOAUTH2" || m == "OAUTHBEARER"; });
}

Pop3Probe::Pop3Probe(std::string host_, int port_, bool tls_, const QSslConfiguration& config,
                     QObject* parent)
    : QObject(parent), host(std::move(host_)), port(port_), tls(tls_), config_(config) {}

void Pop3Probe::start() {
    socket_ = new QSslSocket(this);
    socket_->setSslConfiguration(config_);
    result_.tls = tls;
    connect(socket_, &QSslSocket::readyRead, this, &Pop3Probe::onReadyRead);
    connect(socket_, &QSslSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError) { finish(socket_->errorString().toStdString()); });
    connect(socket_, &QSslSocket::disconnected, this, [this] { finish("closed"); });
    connect(socket_, &QSslSocket::sslErrors, this, [this](const QList<QSslError>&) {
        // The port speaks TLS; whether to trust this certificate is asked at sign-in.
        result_.pop3 = true;
        result_.certificateUnverified = true;
        finish();
    });
    if (tls)
        socket_->connectToHostEncrypted(QString::fromStdString(host), static_cast<quint16>(port));
    else
        socket_->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void Pop3Probe::stop() {
    finished_ = true;
    if (socket_ != nullptr) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

void Pop3Probe::onReadyRead() {
    if (finished_)
        return;
    pending_ += socket_->readAll().toStdString();
    if (pending_.size() > maxProbeBytes) {
        finish("too much data");
        return;
    }
    std::size_t eol;
    while ((eol = pending_.find("\r\n")) != std::string::npos) {
        const std::string line = pending_.substr(0, eol);
        pending_.erase(0, eol + 2);
        if (!greeted_) {
            if (line.rfind("+OK", 0) != 0) {
                finish("not a POP3 greeting");
                return;
            }
            greeted_ = true;
            result_.pop3 = true;
            socket_->write("CAPA\r\n");
            continue;
        }
        if (!capaReply_) {
            if (line.rfind("+OK", 0) != 0) {
                finish(); // CAPA refused: nothing more to learn
                return;
            }
            capaReply_ = true;
            continue;
        }
        if (line == ".") {
            socket_->write("QUIT\r\n");
            finish();
            return;
        }
        result_.capabilities.push_back(line);
    }
}

void Pop3Probe::finish(const std::string& error) {
    if (finished_)
        return;
    finished_ = true;
    if (!result_.pop3)
        result_.error = error.empty() ? "no answer" : error;
    if (socket_ != nullptr) {
        socket_->disconnect(this);
        socket_->disconnectFromHost();
    }
    emit done();
}
