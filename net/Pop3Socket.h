#pragma once
// Client side of POP3 (RFC 1939) as far as the wizard needs it. Each operation
// sends one command, reads its reply and raises EWinSockError naming the
// operation; a user abort passes through unwrapped as EWinSockAbort.
#include "net/IPSocket.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class TPop3Socket : public TIPSocket {
    Q_OBJECT
public:
    // A status line longer than this is refused; it keeps a hostile server
    // from growing memory without bound.
    static constexpr std::size_t maxStatusLine = 64 * 1024;
    // Values of `security`.
    static constexpr int secNone = 0;     // plain POP3
    static constexpr int secStartTls = 1; // STLS before USER, never a fall-back to plain
    static constexpr int secSslTls = 2;   // TLS from the first byte

    explicit TPop3Socket(QObject* owner = nullptr);
    ~TPop3Socket() override;

    // Connects to server:port, sends USER and PASS, then STAT and (for a
    // non-empty mailbox) LIST.
    void Login();
    int Stat();
    void List();
    // Size in octets of the n-th line (1-based) of f_MailList.
    int MailSize(int n);
    // Header and the first `lines` body lines of mail n, dot-stuffing removed.
    std::string Top(int n, int lines);
    // The whole of mail n, dot-stuffing removed.
    std::string Retrieve(int n);
    void Delete(int n);
    void Logout();

    bool loggedIn() const { return m_loggedIn; }
    int mailCount() const { return m_mailCount; }
    int64_t mailboxSize() const { return m_mailboxSize; }

    std::string server;
    std::string port = "110";
    std::string account;
    std::string password;
    // The POP3 trace sink (the socket's own is OnTrace).
    TTraceProc onTrace;
    // When true, Login routes the socket's trace to onTrace as well.
    bool DeepTrace = false;
    int security = secNone;
    // Asked once per Login when the certificate fails verification; when it
    // returns true the certificate is trusted (trustedFingerprint is set) and
    // the connection is made again.
    TCertificateProc onCertificateError;
    // One line per mail from the last LIST: number, blank, size.
    std::vector<std::string> f_MailList;

protected:
    void PopTrace(const std::string& text);
    [[noreturn]] void PopError(const std::string& text);
    void CheckReply(const std::string& reply);
    // One status line, with its line end, judged by CheckReply.
    std::string ReceiveLine();
    // A whole multi-line reply, status line and terminator included. A
    // negative status line fails at once.
    std::string ReceiveServerdata();
    // Bytes received and kept for replies not read yet.
    std::size_t keptBytes() const { return pending.size(); }

private:
    std::string multiLine(const std::string& command);
    std::string receiveMultiLine(bool* refused);
    void openSession();
    // The capability lines of CAPA; empty when the server refuses the command.
    std::vector<std::string> capabilities();
    bool fillPending();
    std::size_t statusLine(int* counter);
    std::size_t replyEnd(bool multiLine, int* counter);
    // Skips the rest of every reply still owed, then reads this command's one.
    std::size_t nextReply(bool multiLine, int* counter);
    void skipOwedReply();

    bool m_loggedIn = false;
    int m_mailCount = 0;
    int64_t m_mailboxSize = 0;
    // Bytes read but not yet consumed: replies may arrive back to back.
    std::string pending;
    // Replies still owed by the server, oldest first: each read that Abort cut
    // short leaves one. `body`: a multi-line reply whose status line is gone.
    enum class Owed { line, multiLine, body };
    std::deque<Owed> owed;
};
