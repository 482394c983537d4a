/*
 * Opens one connection to a mail server, cuts what arrives into lines and hands them to the
 * subclass's onLine. Socket errors, a closed connection, certificate errors and the subclass
 * itself all end the look through finish, which lets just the first of them count and then emits
 * done. stop ends it silently. finished_ guards both ways out.
 */
#include "net/ServerProbe.h"

#include <algorithm>
#include <cctype>

#include <QSslSocket>

namespace {

// Greeting and capabilities of a real server fit easily; a server that sends more is not
// read further (untrusted bytes, bounded).
constexpr std::size_t maxProbeBytes = 16 * 1024;

// A line without a space is taken whole: "SASL PLAIN" gives "SASL", "stls" gives "STLS".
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

ServerProbe::ServerProbe(std::string host_, int port_, bool tls_, const QSslConfiguration& config,
                         QObject* parent)
    : QObject(parent), host(std::move(host_)), port(port_), tls(tls_), config_(config) {}

void ServerProbe::start() {
    socket_ = new QSslSocket(this);
    socket_->setSslConfiguration(config_);
    result_.tls = tls;
    connect(socket_, &QSslSocket::readyRead, this, &ServerProbe::onReadyRead);
    connect(socket_, &QSslSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError) { finish(socket_->errorString().toStdString()); });
    connect(socket_, &QSslSocket::disconnected, this, [this] { finish("closed"); });
    // The certificate errors are not ignored, so the handshake does not go through and the
    // dialogue goes no further. finish gets no error text because answered is already set.
    connect(socket_, &QSslSocket::sslErrors, this, [this](const QList<QSslError>&) {
        // The port speaks TLS; whether to trust this certificate is asked at sign-in.
        result_.answered = true;
        result_.certificateUnverified = true;
        finish();
    });
    // With TLS from the first byte the greeting arrives through onReadyRead, so just a later
    // upgrade needs telling.
    connect(socket_, &QSslSocket::encrypted, this, [this] {
        if (!tls && !finished_)
            onEncrypted();
    });
    if (tls)
        socket_->connectToHostEncrypted(QString::fromStdString(host), static_cast<quint16>(port));
    else
        socket_->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void ServerProbe::stop() {
    finished_ = true;
    if (socket_ != nullptr) {
        // Disconnected before the abort, whose signals would otherwise come back into finish.
        socket_->disconnect(this);
        socket_->abort();
    }
}

void ServerProbe::send(const char* command) {
    socket_->write(command);
    socket_->write("\r\n");
}

void ServerProbe::startEncryption() {
    // Bytes sent before the TLS would be read as if they had come through it.
    pending_.clear();
    socket_->startClientEncryption();
}

void ServerProbe::onReadyRead() {
    if (finished_)
        return;
    pending_ += socket_->readAll().toStdString();
    if (pending_.size() > maxProbeBytes) {
        finish("too much data");
        return;
    }
    std::size_t eol;
    // onLine may call finish or, through startEncryption, empty pending_, so both are looked at
    // again each round. The line is copied and erased before the call for the same reason. With
    // "+OK hi\r\nCA" the line is "+OK hi" and "CA" waits for more bytes.
    while (!finished_ && (eol = pending_.find("\r\n")) != std::string::npos) {
        const std::string line = pending_.substr(0, eol);
        pending_.erase(0, eol + 2);
        onLine(line);
    }
}

// Leaves the result with either answered set or a non-empty error, which SettingsFinder relies on
// to see that a probe is over. Once the server has answered, a later error such as "closed" is
// dropped and conclude sums up what was learnt.
void ServerProbe::finish(const std::string& error) {
    if (finished_)
        return;
    finished_ = true;
    if (result_.answered)
        conclude();
    else
        result_.error = error.empty() ? "no answer" : error;
    if (socket_ != nullptr) {
        socket_->disconnect(this);
        socket_->disconnectFromHost();
    }
    emit done();
}
