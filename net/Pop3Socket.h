#pragma once
// Client side of POP3 (RFC 1939) as far as the wizard needs it. Each operation
// sends one command, reads its reply and raises EWinSockError naming the
// operation; a user abort passes through unwrapped as EWinSockAbort.
#include "base/Security.h"
#include "net/IPSocket.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TPop3Socket : public TIPSocket {
    Q_OBJECT
    friend class Pop3Auth;

public:
    // A status line longer than this is refused; it keeps a hostile server
    // from growing memory without bound.
    static constexpr std::size_t maxStatusLine = 64 * 1024;

    explicit TPop3Socket(QObject* owner = nullptr);
    ~TPop3Socket() override;

    // Commands of one pipelined batch in flight at most (RFC 2449 PIPELINING);
    // small enough that neither side's buffers fill, large enough to hide the
    // round trip (see bench/net).
    static constexpr std::size_t defaultPipelineWindow = 2048;
    // TOP commands of the scan in flight at most: their replies are small, and
    // at a 50 ms round trip a server fills about 3 MB of them per round trip,
    // so a window of 2,048 would stall the line (bench/net, bench/app).
    static constexpr std::size_t defaultTopWindow = 16384;
    // A TOP reply keeps at most this beyond its status line; the rest is read
    // and dropped.
    static constexpr std::size_t maxTopBytes = 2 * 1024 * 1024;

    // Connects to server:port, asks CAPA, sends USER and PASS, then STAT, LIST
    // (for a non-empty mailbox) and UIDL (when offered), pipelined when the
    // server allows it.
    void Login();
    int Stat();
    void List();
    // Size in octets of the n-th line (1-based) of f_MailList.
    int MailSize(int n);
    // Header and the first `lines` body lines of mail n, dot-stuffing removed;
    // at most maxTopBytes of it (`cut`, when given, says whether the rest was dropped).
    std::string Top(int n, int lines, bool* cut = nullptr);
    // The whole of mail n, dot-stuffing removed.
    std::string Retrieve(int n);
    void Delete(int n);
    void Logout();

    // TOP of every mail in `numbers`, in order; `onText(i, text, cut)` gets the
    // text of numbers[i] as it arrives (`cut`: longer than maxTopBytes, the rest
    // dropped). Pipelined when the server offers it, else one command at a time.
    // A failure or an abort ends the session (nothing more is read from it).
    using TopHandler = std::function<void(std::size_t index, std::string text, bool cut)>;
    void TopMany(const std::vector<int>& numbers, int lines, const TopHandler& onText);
    // DELE of every mail in `numbers`; onDeleted(i) for each one the server
    // accepted. Pipelined when offered. On a refusal no further DELE is sent and
    // the replies of those already sent are still read (counted) before the
    // error is raised. On an abort the session ends with QUIT at once, the owed
    // replies counted; if that fails too the session is dropped (and, without
    // QUIT, the server deletes nothing).
    void DeleteMany(const std::vector<int>& numbers,
                    const std::function<void(std::size_t)>& onDeleted);
    // One mail to stream: whole (RETR), or its header and first topLines body
    // lines (TOP) when topLines >= 0.
    struct Fetch {
        int number = 0;
        int topLines = -1;
    };
    // How one streamed mail ended: refused by the server (its reason), or cut
    // (a TOP beyond maxTopBytes, the rest read and dropped); bytes handed on.
    struct FetchEnd {
        bool refused = false;
        bool cut = false;
        std::string reason;
        std::size_t bytes = 0;
    };
    using ChunkHandler = std::function<void(std::size_t index, const char* data, std::size_t size)>;
    using FetchEndHandler = std::function<void(std::size_t index, const FetchEnd& end)>;
    // RETR (or TOP) of every mail in `fetches`, in order, pipelined when offered.
    // The text reaches onChunk piece by piece as it arrives, dot-stuffing removed,
    // never held whole; onEnd follows for each mail. A refusal of one mail goes to
    // onEnd and the rest go on; a reply far larger than LIST announced, a lost
    // connection or an abort raises and ends the session (nothing more is read).
    void FetchMany(const std::vector<Fetch>& fetches, const ChunkHandler& onChunk,
                   const FetchEndHandler& onEnd);
    // Sends NOOP without waiting; its reply is skipped before the next command's.
    // Keeps a session that waits for the user from being ended as idle.
    void KeepAlive();
    // NOOP, waiting at most timeoutMs for the answer: whether the session still works.
    bool Probe(int timeoutMs);
    // Ends the connection without QUIT: the server deletes nothing.
    void DropSession();

    // The server's first line, and its CAPA lines (empty when refused).
    const std::string& greetingLine() const { return m_greeting; }
    const std::vector<std::string>& capabilityLines() const { return m_capabilities; }
    // Whether CAPA listed the capability (its first word, any case).
    bool offers(const std::string& capability) const;
    bool pipelining() const { return !lockstepOnly && offers("PIPELINING"); }
    // The size LIST gave for mail n; -1 when its line does not name mail n or
    // holds no size.
    std::int64_t listedSize(int n) const;
    // The unique id of mail n from UIDL; empty when the server gave none, or
    // gave the same id to another mail too.
    std::string uniqueId(int n) const;
    bool hasUniqueIds() const { return !f_UidList.empty(); }

    bool loggedIn() const { return m_loggedIn; }
    // Whether the last Login failed because the server refused USER or PASS
    // (not because the mailbox was busy or the server went away).
    bool credentialsRefused() const { return m_credentialsRefused; }
    int mailCount() const { return m_mailCount; }
    int64_t mailboxSize() const { return m_mailboxSize; }

    std::string server;
    std::string port = "110";
    std::string account;
    std::string password;
    // The POP3 trace sink; the socket layer's own lines go to onSocketTrace.
    TTraceProc onTrace;
    // When true, Login routes the socket's trace to onTrace as well.
    bool DeepTrace = false;
    int security = securityNone; // base/Security.h
    // Asked once per Login when the certificate fails verification; when it
    // returns true the certificate is trusted (trustedFingerprint is set) and
    // the connection is made again.
    CertificateProc onCertificateError;
    // One line per mail from the last LIST: number, blank, size.
    std::vector<std::string> f_MailList;
    // Unique ids from the last UIDL, by mail number - 1; empty without UIDL. An
    // id the server gave to more than one mail is left empty for each of them.
    std::vector<std::string> f_UidList;
    // Never pipeline (tests and the benchmark compare both paths).
    bool lockstepOnly = false;
    std::size_t pipelineWindow = defaultPipelineWindow;
    std::size_t topWindow = defaultTopWindow;
    // TOPs of mails 1..count (`lines` body lines) to send with STAT/LIST/UIDL in
    // the sign-in's write when the server pipelines: on a check without cache the
    // first headers come back in that same round trip. Only for the next Login
    // (cleared by it); TopMany takes their replies, those beyond the mailbox are
    // read and dropped, and any other command skips them. A NOOP follows every
    // firstTopsRun of them.
    struct FirstTops {
        std::size_t count = 0;
        int lines = 0;
    };
    FirstTops firstTops;
    // A guess at a small mailbox: beyond it the replies are "-ERR"s, cheap to
    // drop, but servers end a session after some 20 refused commands in a row.
    static constexpr std::size_t defaultFirstTops = 16;
    // So a NOOP follows every 16 of the first TOPs: when the mailbox holds fewer
    // mails than asked for, no run of refusals is longer than that.
    static constexpr std::size_t firstTopsRun = 16;

    // What CAPA listed at an earlier visit to this server, port and security (for an
    // STLS account: after the handshake, so an entry also says STLS worked). With
    // PIPELINING in it CAPA goes out in the write of the sign-in's first step, and an
    // STLS account sends STLS without a CAPA before it. The fresh CAPA reply is still
    // read first; when it no longer offers what was relied on, the replies of what
    // was sent are read and dropped and the sign-in starts again on a new connection
    // without them. Only for the next Login (cleared by it).
    std::vector<std::string> rememberedCapabilities;
    // After Login: the CAPA lines this session read for its final security (none
    // when it read none), and whether the remembered ones proved wrong.
    const std::optional<std::vector<std::string>>& learntCapabilities() const { return learnt; }
    bool rememberedWrong() const { return m_rememberedWrong; }

    // Sign-in (net/Pop3Auth): a SignIn value (base/SignIn.h). USER/PASS unless told.
    int signIn = 1;
    // Command line printing the OAuth2 access token, and how long it may take.
    std::string tokenCommand;
    int tokenTimeLimitMs = 30000;
    // The user agreed that the password may cross this unencrypted connection.
    bool plainTextConsent = false;
    // A password for this machine's own address (127.0.0.0/8, ::1, localhost)
    // crosses no network, e.g. to a local bridge or proxy: no question then.
    bool loopbackIsPrivate = true;
    // Asked (with the server's name) before a password or token would be sent
    // in the clear without plainTextConsent; true sends it and sets the consent.
    // Unassigned: sent without asking.
    std::function<bool(const std::string& server)> onPlainTextConsent;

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
    // Raised inside Login when the remembered capabilities no longer fit what the
    // sign-in's first write relied on; Login starts again without them.
    struct StaleCapabilities {};
    std::string multiLine(const std::string& command, std::size_t limit = std::string::npos,
                          bool* cut = nullptr);
    std::string receiveMultiLine(bool* refused, std::size_t limit = std::string::npos,
                                 bool* cut = nullptr);
    void readMailbox();
    // STAT, LIST, (when offered) UIDL and the first TOPs as one write's worth of
    // commands; traceMailboxCommands() traces them.
    std::string mailboxCommands() const;
    // The first TOPs' commands in the order sent: mail numbers, 0 for a NOOP.
    std::vector<int> firstTopCommands() const;
    void traceMailboxCommands();
    // Sends the last commands of a sign-in and, when the server pipelines, the
    // mailbox commands behind them in the same write: `replies` is how many
    // replies the sign-in lines are owed, `traced` what the trace shows for them.
    void sendSignIn(const std::string& lines, std::size_t replies,
                    const std::vector<std::string>& traced);
    // A write of the sign-in owed `replies` replies; the first one carries a held CAPA
    // in front, whose reply is read at once (takeHeldCapabilities).
    void signInWrite(const std::string& lines, std::size_t replies,
                     const std::vector<std::string>& traced);
    // The reply of the CAPA sent with the sign-in: the capabilities from now on.
    // Raises StaleCapabilities when they no longer fit what the write relied on
    // (stillFits, set by Pop3Auth, judges the sign-in method).
    void takeHeldCapabilities();
    // CAPA on its own now, in place of the held one.
    void askCapabilitiesNow();
    void tracePipelining();
    // A refused sign-in leaves the replies to what was sent with it: read and dropped.
    void discardSignInReplies();
    void sendBatch(const std::vector<int>& numbers, std::size_t& sent, std::size_t until,
                   const char* verb, const std::string& rest);
    FetchEnd streamReply(std::size_t index, std::size_t limit, bool mayCut,
                         const ChunkHandler& onChunk);
    void quitAfterAbort(std::size_t owedReplies, const std::function<void()>& onDeleted);
    std::string topText(int n, int lines, bool* cut);
    void traceTop(int n, int lines, const std::string& text, bool cut);
    void readUniqueIds(const std::string& reply);
    // The limit of a RETR reply: the size LIST gave, with room for stuffing.
    std::size_t retrieveLimit(int n) const;
    void openSession();
    // STLS, its reply, and the handshake.
    void startTls();
    // The capability lines of CAPA; empty when the server refuses the command.
    std::vector<std::string> capabilities();
    bool fillPending();
    std::size_t statusLine(int* counter);
    std::size_t replyEnd(bool multiLine, int* counter, std::size_t limit, bool* cut);
    // Skips the rest of every reply still owed, then reads this command's one.
    std::size_t nextReply(bool multiLine, int* counter, std::size_t limit = std::string::npos,
                          bool* cut = nullptr);
    void skipOwedReply();

    std::string m_greeting;
    std::vector<std::string> m_capabilities;
    // This Login's remembered capabilities (emptied once they proved wrong); CAPA
    // waiting to go out with the sign-in's first write, or sent and its reply owed.
    std::vector<std::string> remembered;
    bool capaHeld = false;
    bool capaOwed = false;
    std::function<bool()> stillFits;
    std::optional<std::vector<std::string>> learnt;
    bool m_rememberedWrong = false;
    // The mailbox commands sent with the sign-in asked UIDL.
    bool sentUidl = false;
    bool m_loggedIn = false;
    bool m_credentialsRefused = false;
    // The reason of the last negative reply, and whether one came since Login began
    // to sign in (a bare "-ERR" has no reason).
    std::string lastRefusal;
    bool refusalRead = false;
    // The server refused USER, before any password was checked (set by Pop3Auth).
    bool userNameRefused = false;
    // The mailbox commands went out with the sign-in; and the sign-in replies not read yet.
    bool mailboxSent = false;
    std::size_t signInOwed = 0;
    // The first TOPs of this Login's mailbox commands; and, after Login, how many
    // of their replies are the only ones owed (for TopMany to take).
    FirstTops batchTops;
    std::size_t firstTopsOwed = 0;
    int firstTopsLines = 0;
    int m_mailCount = 0;
    int64_t m_mailboxSize = 0;
    // Bytes read but not yet consumed: replies may arrive back to back.
    std::string pending;
    // Replies still owed by the server, oldest first: each read that Abort cut
    // short leaves one. `body`: a multi-line reply whose status line is gone.
    enum class Owed { line, multiLine, body };
    std::deque<Owed> owed;
};
