/*
 * Derives one socket path from the settings folder, so that a later start finds the running copy
 * by computing the same name. handOver is the client side and blocks until a reply line comes;
 * listen and onConnection are the server side and work from the event loop. The lock file, not the
 * socket, decides which start becomes the running copy.
 */
#include "watch/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// A request is one short line; anything longer is not ours.
constexpr qint64 maxRequest = 256;

QString runtimeFolder() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

} // namespace

SingleInstance::SingleInstance(const QString& settingsFolder, QObject* parent) : QObject(parent) {
    // The path is made absolute before hashing, so a relative and an absolute spelling of one
    // folder give the same name.
    const QByteArray hash = QCryptographicHash::hash(QDir(settingsFolder).absolutePath().toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(16);
    socketPath_ = runtimeFolder() + QStringLiteral("/velmora-") + QString::fromLatin1(hash);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOver(const QString& request, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    // Each wait gets the full timeoutMs, so with 3000 the call can block well beyond three seconds
    // in all.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(request.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running copy answers once it has taken the request.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine().trimmed() == "ok";
}

bool SingleInstance::listen(QString* error) {
    lock_ = std::make_unique<QLockFile>(socketPath_ + QStringLiteral(".lock"));
    // Zero turns off expiry by age: the lock is held as long as the program runs, past QLockFile's
    // default of 30 seconds.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        if (error != nullptr)
            *error = tr("Another copy of Velmora is running.");
        lock_.reset();
        return false;
    }
    // The lock is ours: a socket file left there is a killed copy's.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    // Must precede listen, which creates the socket with these permissions.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) {
        if (error != nullptr)
            *error = server_->errorString();
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    return true;
}

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A request may arrive in pieces: without its newline it waits for the next readyRead.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > maxRequest)
                    socket->abort();
                return;
            }
            const QString request = QString::fromUtf8(socket->readLine(maxRequest)).trimmed();
            // Answered before the signal, so slow slots don't keep the sender waiting; "ok" means
            // received, not carried out.
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            emit requested(request);
        });
    }
}
