/*
 * Plays scripted replies to a POP3 client over a local socket, driven by the Qt event loop. A
 * complete command line is matched against the next script step, and its reply goes through play,
 * start, sendNextPiece, pumpFill and finishReply, which starts the next waiting reply. The sending
 * flag spans that whole path, so replies do not mix even when the client sends commands ahead.
 */
#include "tests/support/FakePop3Server.h"

#include <QTcpSocket>
#include <QTimer>

FakePop3Server::FakePop3Server(QObject* parent) : QObject(parent) {
    connect(&server, &QTcpServer::newConnection, this, &FakePop3Server::onNewConnection);
    // Port 0 lets the system pick a free port, which port() then reports.
    server.listen(QHostAddress::LocalHost, 0);
}

FakePop3Server::~FakePop3Server() {
    for (QTcpSocket* socket : server.findChildren<QTcpSocket*>()) {
        // Cuts the signal connections, not the network one, so that abort() does not call back
        // into an object being destroyed.
        socket->disconnect();
        socket->abort();
    }
}

void FakePop3Server::greet(Reply reply) {
    greeting = std::move(reply);
}

void FakePop3Server::expect(std::string command, Reply reply) {
    script.push_back({std::move(command), std::move(reply)});
}

void FakePop3Server::onNewConnection() {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        // An earlier connection stays open until its client closes it.
        if (client)
            disconnect(client, nullptr, this, nullptr);
        client = socket;
        // Pieces must not wait for the client's delayed ACK.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        ++connections;
        // Only the state of one connection is reset. The script position and the recorded commands
        // carry on, so one script can span several connections.
        inbox.clear();
        pieces.clear();
        queued.clear();
        sending = false;
        fillLeft = 0;
        connect(socket, &QTcpSocket::readyRead, this, &FakePop3Server::onReadyRead);
        connect(socket, &QTcpSocket::bytesWritten, this, &FakePop3Server::pumpFill);
        // The socket is the context object here, so this handler outlives the disconnect from this
        // above and clientGone is still emitted for a replaced connection. The comparison keeps
        // such an old socket from stopping the new client's fill.
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            if (socket == client)
                fillLeft = 0;
            emit clientGone();
        });
        play(greeting);
    }
}

void FakePop3Server::onReadyRead() {
    if (!client)
        return;
    inbox += client->readAll().toStdString();
    std::size_t lf;
    // One read may hold several commands or part of one; an unfinished line stays in inbox until
    // its LF arrives.
    while (client && (lf = inbox.find('\n')) != std::string::npos) {
        std::string line = inbox.substr(0, lf);
        inbox.erase(0, lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        commands.push_back(line);
        emit commandReceived(QString::fromStdString(line));
        // The step is used up only by an exact match, so a stray command leaves the script where
        // it was.
        if (next < script.size() && script[next].command == line) {
            play(script[next++].reply);
        } else if (line == "CAPA") {
            // Unless scripted, an RFC 1939 server: no capabilities, no pipelining.
            play(Reply("-ERR unknown command\r\n"));
        } else {
            strays.push_back(line);
            play(Reply("-ERR unexpected command\r\n"));
        }
    }
}

void FakePop3Server::play(const Reply& reply) {
    if (sending) {
        queued.push_back(reply);
        return;
    }
    start(reply);
}

void FakePop3Server::start(const Reply& reply) {
    sending = true;
    pieces.clear();
    pieceIndex = 0;
    std::size_t from = 0;
    // Ten bytes with cuts at 4 and 7 go out as pieces of 4, 3 and 3 bytes. Cuts at 0, out of
    // ascending order or past the end are ignored.
    for (std::size_t cut : reply.splitAt) {
        if (cut > from && cut < reply.bytes.size()) {
            pieces.push_back(reply.bytes.substr(from, cut - from));
            from = cut;
        }
    }
    if (from < reply.bytes.size())
        pieces.push_back(reply.bytes.substr(from));
    fill = reply.fill;
    // An empty fill would add nothing to the send buffer, and the loop in pumpFill would not end
    // for a count of -1.
    fillLeft = fill.empty() ? 0 : reply.fillCount;
    closeWhenDone = reply.closeAfter;
    tail = reply.tail;
    sendNextPiece();
}

void FakePop3Server::sendNextPiece() {
    if (!client)
        return;
    if (pieceIndex < pieces.size()) {
        const std::string& piece = pieces[pieceIndex++];
        client->write(piece.data(), qint64(piece.size()));
        client->flush();
        sentTotal += qint64(piece.size());
        emit bytesSent(sentTotal);
        if (pieceIndex < pieces.size()) {
            // A short pause so the client reads each piece on its own.
            QTimer::singleShot(2, this, &FakePop3Server::sendNextPiece);
            return;
        }
    }
    if (fillLeft != 0) {
        pumpFill();
        return;
    }
    finishReply();
}

void FakePop3Server::pumpFill() {
    // bytesWritten also calls this for ordinary pieces, so it must do nothing until the last piece
    // is out and fill remains.
    if (!client || !sending || pieceIndex < pieces.size() || fillLeft == 0)
        return;
    // Keep the send buffer small: the stream may be endless.
    while (fillLeft != 0 && client->bytesToWrite() < 256 * 1024) {
        client->write(fill.data(), qint64(fill.size()));
        sentTotal += qint64(fill.size());
        if (fillLeft > 0)
            --fillLeft;
    }
    emit bytesSent(sentTotal);
    if (fillLeft == 0)
        finishReply();
}

void FakePop3Server::finishReply() {
    if (!tail.empty() && client) {
        client->write(tail.data(), qint64(tail.size()));
        sentTotal += qint64(tail.size());
        tail.clear();
        emit bytesSent(sentTotal);
    }
    sending = false;
    if (closeWhenDone && client && client->state() == QAbstractSocket::ConnectedState) {
        closeWhenDone = false;
        // Replies still waiting are dropped on a close, while disconnectFromHost first sends what
        // is already written.
        queued.clear();
        client->disconnectFromHost();
        return;
    }
    if (!queued.empty()) {
        // Copied because erasing the front element would destroy the reply that start still has to
        // read.
        const Reply reply = queued.front();
        queued.erase(queued.begin());
        start(reply);
    }
}
