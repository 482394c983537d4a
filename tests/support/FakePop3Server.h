#pragma once
// A scripted POP3 server for faults a real server will not produce. It plays a
// transcript (expected command -> reply) on 127.0.0.1 and records what the
// client sent. Replies can be cut into pieces sent one after another, followed
// by a stream of filler bytes, or end with the connection closed.
#include <QObject>
#include <QTcpServer>

#include <cstddef>
#include <string>
#include <vector>

class QTcpSocket;

class FakePop3Server : public QObject {
    Q_OBJECT
public:
    struct Reply {
        Reply(std::string b = {}) : bytes(std::move(b)) {}
        Reply(const char* b) : bytes(b) {}
        std::string bytes;
        // Offsets at which `bytes` is cut; each piece goes out on its own.
        std::vector<std::size_t> splitAt;
        // After `bytes`: `fill` repeated fillCount times (-1: until the client goes).
        std::string fill;
        long long fillCount = 0;
        // Sent after the fill (e.g. the terminator of a huge reply).
        std::string tail;
        bool closeAfter = false;
    };

    explicit FakePop3Server(QObject* parent = nullptr);
    ~FakePop3Server() override;

    std::string host() const { return "127.0.0.1"; }
    std::string portText() const { return std::to_string(port()); }
    quint16 port() const { return server.serverPort(); }

    // Sent on every new connection.
    void greet(Reply reply);
    // The next command line expected (without CR LF) and its reply. An empty
    // reply.bytes with no fill and no close means the server never answers.
    void expect(std::string command, Reply reply);

    // Every command line the client sent, in order.
    const std::vector<std::string>& received() const { return commands; }
    // Lines that did not match the script (answered with "-ERR"); an unscripted
    // CAPA is answered "-ERR" too but is not counted here.
    const std::vector<std::string>& unexpected() const { return strays; }
    bool scriptDone() const { return next == script.size(); }
    int connectionCount() const { return connections; }
    long long bytesSentTotal() const { return sentTotal; }

signals:
    void commandReceived(const QString& line);
    // Emitted after every write; lets a test act in the middle of a reply.
    void bytesSent(qint64 total);
    void clientGone();

private:
    struct Step {
        std::string command;
        Reply reply;
    };
    void onNewConnection();
    void onReadyRead();
    void play(const Reply& reply);
    void start(const Reply& reply);
    void sendNextPiece();
    void pumpFill();
    void finishReply();

    QTcpServer server;
    QTcpSocket* client = nullptr;
    Reply greeting{"+OK ready\r\n"};
    std::vector<Step> script;
    std::size_t next = 0;
    std::vector<std::string> commands;
    std::vector<std::string> strays;
    std::string inbox;
    int connections = 0;
    long long sentTotal = 0;

    // The reply being sent, and those waiting behind it (an endless one keeps
    // every later reply waiting, as a real server's stream would).
    bool sending = false;
    std::vector<Reply> queued;
    std::vector<std::string> pieces;
    std::size_t pieceIndex = 0;
    std::string fill;
    long long fillLeft = 0;
    bool closeWhenDone = false;
    std::string tail;
};
