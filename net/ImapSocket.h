#pragma once
// Client side of IMAP (RFC 9051, RFC 3501) as far as checking and cleaning a
// mailbox needs it: capabilities, STARTTLS or TLS from the first byte, sign-in
// (AUTHENTICATE with the SASL methods of the POP3 side, LOGIN where allowed),
// SELECT or EXAMINE, one streamed UID FETCH of every mail's size, flags, header
// and first bytes (nothing marked \Seen), the whole mail or its start, and the
// clean-up: move to the \Trash folder, or delete for good by UID. Each
// operation raises EWinSockError naming it; a user abort passes through
// unwrapped as EWinSockAbort. Every wait is TIPSocket's (Cancel, time-out).
#include "base/Security.h"
#include "net/IPSocket.h"
#include "net/ImapReply.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

// One mail of the scan.
struct ImapMail {
    std::uint32_t uid = 0;
    std::int64_t size = -1;
    std::vector<std::string> flags;
    std::string internalDate;
    // The header and the first bytes of the text, as the server sent them.
    std::string header;
    std::string text;
    // The header was longer than maxHeaderBytes: only its start is here.
    bool headerCut = false;
};

// What a client knew of a folder at its last visit, for a SELECT that asks only
// for what changed since (QRESYNC, RFC 7162).
struct ImapResync {
    std::uint32_t uidValidity = 0;
    std::uint64_t modSeq = 0;
    // The UIDs listed then, ascending; the server reports which of them vanished.
    std::vector<std::uint32_t> knownUids;
};

// A command's text, with the strings that must go as literals between its pieces.
class ImapCommandText {
public:
    explicit ImapCommandText(std::string text) { pieces.push_back(std::move(text)); }
    ImapCommandText& add(const std::string& text) {
        pieces.back() += text;
        return *this;
    }
    // An astring: quoted when it can be, else a literal.
    ImapCommandText& addString(const std::string& text) {
        std::string quoted;
        if (imapQuoted(text, quoted))
            return add(quoted);
        pieces.push_back(text);
        pieces.emplace_back();
        return *this;
    }
    std::vector<std::string> pieces;
};

// The error of a tagged reply to a command this client never sent.
std::string imapNeverSentText(const std::string& tag);

class TImapSocket : public TIPSocket {
    Q_OBJECT
    friend class ImapAuth;

public:
    // A header keeps at most this (the POP3 TOP reply's bound); the rest is read
    // and dropped.
    static constexpr std::size_t maxHeaderBytes = 2 * 1024 * 1024;
    // Untagged responses one command may bring beyond those it asks for (EXISTS,
    // flag changes of other clients ...); more means a server out of control.
    static constexpr std::size_t maxUntaggedExtra = 10000;

    explicit TImapSocket(QObject* owner = nullptr);
    ~TImapSocket() override;

    // Connects, reads the greeting and the capabilities, secures the connection
    // when asked for and signs in.
    void Login();
    // SELECT (readOnly: EXAMINE, which changes nothing, for a size-only check)
    // of INBOX or a named folder: mailCount, uidValidity and uidNext. The name is
    // the user's (UTF-8, empty: INBOX): sent in modified UTF-7, or as UTF-8 where
    // the server offers UTF8=ACCEPT (enabled for it before the first SELECT). A
    // name with a line break or a zero byte is refused; a folder the server
    // reports missing (NONEXISTENT) is named as such.
    // condStore: with the CONDSTORE parameter where offered (RFC 7162 3.1.8),
    // which brings the folder's HIGHESTMODSEQ without an ENABLE of its own.
    void Select(const std::string& folder = "INBOX", bool readOnly = false, bool condStore = false);
    // ENABLE QRESYNC where offered (RFC 7162): the folder's HIGHESTMODSEQ, and
    // VANISHED instead of EXPUNGE from then on. True when it is in force.
    bool EnableQresync();
    bool qresyncEnabled() const { return m_qresync; }
    // SELECT or EXAMINE with QRESYNC (after EnableQresync): besides what Select
    // gives, the known UIDs expunged since (vanishedEarlier()) and the UIDs the
    // server reported changed or new (changedUids()). Under another
    // UIDVALIDITY the server reports nothing of the kind.
    void SelectChangedSince(const std::string& folder, bool readOnly, const ImapResync& known);
    // Sorted and merged (imapInRanges).
    const std::vector<ImapUidRange>& vanishedEarlier() const { return m_vanishedEarlier; }
    const std::vector<std::uint32_t>& changedUids() const { return m_changedUids; }
    // HIGHESTMODSEQ of the selected folder; 0 when the server keeps none.
    std::uint64_t highestModSeq() const { return m_highestModSeq; }
    // The folder's UIDs by sequence number - 1 as the caller worked them out
    // (all of them, ascending) after SelectChangedSince, without a scan.
    void assumeUids(std::vector<std::uint32_t> uids);
    // One UID FETCH 1:* of UID, size, flags, date, header and the first
    // `previewBytes` of the text, read as it streams: onMail gets each mail as it
    // arrives. BODY.PEEK: no mail is marked \Seen.
    using MailHandler = std::function<void(ImapMail mail)>;
    void FetchHeaders(std::size_t previewBytes, const MailHandler& onMail);
    // The same fetch of UID, size, flags and date only (a size-only check).
    void FetchSizes(const MailHandler& onMail);
    // The fetch of FetchHeaders for these UIDs only (UID FETCH of their sets);
    // the server's FETCH of other mails on the way is not passed on.
    void FetchHeadersOf(const std::vector<std::uint32_t>& uids, std::size_t previewBytes,
                        const MailHandler& onMail);
    // The same for every mail from this UID on (UID FETCH first:*): the mails
    // that came since a visit that knew the UIDs below it.
    void FetchHeadersFrom(std::uint32_t first, std::size_t previewBytes, const MailHandler& onMail);
    // The whole mail (`size`, when known, bounds the reply), or its first bytes.
    std::string FetchMail(std::uint32_t uid, std::int64_t size = -1);
    std::string FetchStart(std::uint32_t uid, std::size_t bytes);
    // The folder with the \Trash attribute (RFC 6154) as the server names it
    // (see serverName); empty when none has it.
    std::string FindTrash();
    // A folder name of the user's as the server names it in this session;
    // empty when it cannot be sent.
    std::string serverName(const std::string& folder) const;
    // UTF8=ACCEPT is in force (RFC 6855): folder names go and come as UTF-8.
    bool utf8Enabled() const { return m_utf8; }
    // `folder` as the server names it (FindTrash). UID MOVE when offered, else UID COPY + UID STORE
    // \Deleted + UID EXPUNGE (UIDPLUS); without either the mails stay and EWinSockError says so.
    // Returns the UIDs the server reported gone (by EXPUNGE) where the numbers are known, in
    // ascending order.
    std::vector<std::uint32_t> MoveToFolder(const std::vector<std::uint32_t>& uids,
                                            const std::string& folder);
    // UID STORE \Deleted + UID EXPUNGE of exactly these UIDs; refused without
    // UIDPLUS (a plain EXPUNGE would also remove what other clients marked).
    std::vector<std::uint32_t> DeleteForGood(const std::vector<std::uint32_t>& uids);
    void Noop();
    // IDLE (RFC 2177): waits up to timeoutMs for the server to report a change
    // (EXISTS, EXPUNGE, FETCH), then DONE. True when something changed.
    bool Idle(int timeoutMs);
    void Logout();
    // Ends the connection without LOGOUT.
    void DropSession();

    const std::string& greetingLine() const { return m_greeting; }
    // The capabilities in force (after TLS and sign-in, those sent then), upper case.
    const std::set<std::string>& capabilities() const { return m_capabilities; }
    bool offers(const std::string& capability) const;
    bool loggedIn() const { return m_loggedIn; }
    bool credentialsRefused() const { return m_credentialsRefused; }
    // The last SELECT or EXAMINE failed because the server has no such folder.
    bool folderNotFound() const { return m_folderNotFound; }
    // [ALERT] texts of the server, in order: the user must see them (RFC 9051 7.1).
    const std::vector<std::string>& alerts() const { return m_alerts; }
    // Of the selected folder.
    std::int64_t mailCount() const { return m_exists; }
    std::uint32_t uidValidity() const { return m_uidValidity; }
    std::uint32_t uidNext() const { return m_uidNext; }
    bool readOnly() const { return m_readOnly; }
    // The UIDs of the mails by sequence number - 1, as far as the last scan and
    // later EXPUNGE responses tell.
    const std::vector<std::uint32_t>& uidsBySequence() const { return m_uids; }

    std::string server;
    std::string port = "143";
    std::string account;
    std::string password;
    // The IMAP trace sink; the socket layer's own lines go to onSocketTrace.
    TTraceProc onTrace;
    bool DeepTrace = false;
    int security = securityNone; // base/Security.h
    CertificateProc onCertificateError;
    // Sign-in (a SignInMethod of net/Pop3Auth; APOP has no IMAP form).
    int signIn = 0;
    std::string tokenCommand;
    int tokenTimeLimitMs = 30000;
    bool plainTextConsent = false;
    bool loopbackIsPrivate = true;
    // The same question as the POP3 side's before a password or token would
    // cross an unencrypted connection.
    std::function<bool(const std::string& server)> onPlainTextConsent;
    // Called once the server has taken IDLE: from now on it tells of changes.
    std::function<void()> onIdling;
    // The method the last sign-in used ("LOGIN" or the SASL mechanism); empty when
    // the server signed the client in by itself (PREAUTH).
    std::string signInMethod;

protected:
    void ImapTrace(const std::string& text);
    [[noreturn]] void ImapError(const std::string& text);

private:
    struct Completion {
        std::string status; // OK, NO, BAD
        std::string code;
        std::string reason;
    };
    using UntaggedHandler = std::function<bool(const ImapResponse&)>;
    // Sends a command (its literals as RFC 9051 4.3 asks: after a continuation,
    // or at once with LITERAL+), returns its tag. `shown` is what the trace says.
    std::string send(const std::vector<std::string>& pieces, const std::string& shown = {});
    std::string sendLine(const std::string& command, const std::string& shown = {});
    // Reads until the tagged reply of `tag`; untagged responses go to onData
    // (true: taken) or to the general handling. NO or BAD raise unless `mayFail`.
    Completion complete(const std::string& tag, const UntaggedHandler& onData = {},
                        std::size_t maxUntagged = maxUntaggedExtra, bool mayFail = false);
    Completion run(const std::string& command, const UntaggedHandler& onData = {},
                   std::size_t maxUntagged = maxUntaggedExtra, bool mayFail = false);
    // The next response; a BYE or a close ends the session with the server's reason.
    ImapResponse receive();
    void general(const ImapResponse& response);
    void openSession();
    void readCapabilities();
    void takeCapabilities(const std::vector<ImapValue>& values);
    // A folder name as the server names it, quoted.
    std::string folderArgument(const std::string& folder);
    // Whether LIST names a folder of exactly this name (as the server names it).
    bool listed(const std::string& wire);
    // ENABLE of one capability (RFC 5161); true when the server enabled it.
    bool enable(const std::string& capability);
    void requireWritable(const std::string& readOnlyText);
    std::vector<std::uint32_t> expunged(std::size_t before);
    using UidFilter = std::function<bool(std::uint32_t uid)>;
    // `only`: a fetch of some mails, which passes on those it lets through.
    void scan(bool headers, std::size_t previewBytes, const MailHandler& onMail,
              const std::string& set = "1:*", const UidFilter& only = {});
    void select(const std::string& folder, bool readOnly, const ImapResync* known, bool condStore);
    void vanished(const ImapResponse& r);
    std::string fetchBody(const std::string& command, std::uint32_t uid, const char* section,
                          const ImapLimits& limits);

    ImapReader reader;
    std::string m_greeting;
    std::set<std::string> m_capabilities;
    std::vector<std::string> m_alerts;
    bool m_loggedIn = false;
    bool m_credentialsRefused = false;
    bool m_folderNotFound = false;
    bool m_byeSeen = false;
    std::string m_byeText;
    unsigned m_nextTag = 0;
    // Tags of commands whose reply nobody waits for any more (an aborted wait).
    std::set<std::string> abandoned;
    std::int64_t m_exists = 0;
    std::uint32_t m_uidValidity = 0;
    std::uint32_t m_uidNext = 0;
    bool m_readOnly = false;
    bool m_selected = false;
    std::vector<std::uint32_t> m_uids;
    bool m_uidsKnown = false;
    // UIDs an EXPUNGE response named, in order, while the numbers were known.
    std::vector<std::uint32_t> m_expunged;
    std::size_t m_expungeCount = 0;
    bool m_changed = false;
    bool m_qresync = false;
    bool m_utf8 = false;
    // A SELECT or EXAMINE went in this session: ENABLE may no longer come.
    bool m_selectSent = false;
    std::uint64_t m_highestModSeq = 0;
    std::vector<ImapUidRange> m_vanishedEarlier;
    std::vector<std::uint32_t> m_changedUids;
};
