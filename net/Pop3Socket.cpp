#include "net/Pop3Socket.h"
#include "net/NetText.h"

#include "mail/ConvertError.h"
#include "mail/Tokenizer.h"
#include "net/MultiLineStream.h"
#include "net/Pop3Auth.h"
#include "net/Pop3Reply.h"
#include "net/ResponseCodes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <functional>
#include <unordered_map>

// StrToInt's rules: an optional sign and decimal digits, nothing else.
template <typename T> static T integerValue(const std::string& text) {
    T value{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

TPop3Socket::TPop3Socket(QObject* owner) : TIPSocket(owner) {}

TPop3Socket::~TPop3Socket() {
    if (m_loggedIn) {
        Disconnect();
        m_loggedIn = false;
    }
}

void TPop3Socket::PopTrace(const std::string& text) {
    if (onTrace)
        onTrace("POP3: " + text);
}

void TPop3Socket::PopError(const std::string& text) {
    PopTrace("*** ERROR *** " + text);
    throw EWinSockError(text);
}

void TPop3Socket::CheckReply(const std::string& reply) {
    if (reply.empty())
        PopError(NetText::tr("No response from server.").toStdString());
    if (reply[0] == '+')
        return;
    if (reply[0] == '-') {
        lastRefusal = negativeReason(reply);
        refusalRead = true;
        PopError(lastRefusal);
    }
    PopError(NetText::tr("Unexpected server reply.").toStdString());
}

bool TPop3Socket::fillPending() {
    const std::string chunk = ReceiveText();
    if (chunk.empty())
        return false;
    pending += chunk;
    return true;
}

// Reads until `pending` holds a complete status line; returns its end. When
// `counter` is given, every read is traced as a repeat of a multi-line reply.
std::size_t TPop3Socket::statusLine(int* counter) {
    std::size_t scanned = 0;
    for (;;) {
        const std::size_t end = statusLineEnd(pending, scanned);
        if (end != std::string::npos)
            return end;
        if (pending.size() > maxStatusLine) {
            // The stream is out of step now; later commands must not read it.
            pending.clear();
            owed.clear();
            Disconnect();
            PopError(NetText::tr("The server's reply line is too long.").toStdString());
        }
        scanned = pending.size();
        if (counter)
            PopTrace("ReceiveServerdata() - repeat " + std::to_string((*counter)++));
        if (!fillPending()) {
            // Closed before the line end: judge a refusal, else report silence.
            std::string partial;
            partial.swap(pending);
            owed.clear();
            if (!partial.empty() && partial[0] == '-')
                CheckReply(partial);
            CheckReply({});
        }
    }
}

// End in `pending` of the reply that starts there, reading as needed. A
// multi-line reply whose status line is not positive is one line. A reply
// longer than `limit` beyond its status line fails, or with `cut` given keeps
// only that much: the rest is read and dropped as it arrives, so memory stays
// flat however much the server sends.
std::size_t TPop3Socket::replyEnd(bool multiLine, int* counter, std::size_t limit, bool* cut) {
    const std::size_t statusEnd = statusLine(counter);
    if (!multiLine || pending[0] != '+')
        return statusEnd;
    // The status line's own line end may begin the terminator of an empty reply.
    const std::size_t searchStart = statusEnd >= 2 ? statusEnd - 2 : 0;
    const std::size_t keep = limit == std::string::npos ? limit : statusEnd + limit;
    bool cutting = false;
    std::size_t from = searchStart;
    for (;;) {
        const std::size_t end = multiLineEnd(pending, from);
        if (end != std::string::npos) {
            if (!cutting && end <= keep)
                return end;
            if (!cut) {
                pending.clear();
                owed.clear();
                Disconnect();
                PopError(
                    NetText::tr(
                        "The reply is far larger than the server announced; the rest was not read.")
                        .toStdString());
            }
            // What is kept ends with a terminator of its own so it reads as a reply.
            std::string rest = pending.substr(end);
            pending.resize(std::min(keep, end));
            pending += "\r\n.\r\n";
            const std::size_t replyEnd = pending.size();
            pending += rest;
            *cut = true;
            return replyEnd;
        }
        if (pending.size() > keep) {
            if (!cut) {
                pending.clear();
                owed.clear();
                Disconnect();
                PopError(
                    NetText::tr(
                        "The reply is far larger than the server announced; the rest was not read.")
                        .toStdString());
            }
            if (!cutting) {
                cutting = true;
                PopTrace("Reply longer than " + std::to_string(limit) +
                         " bytes: the rest is read and dropped.");
            }
            // Only the last bytes can begin the terminator.
            if (pending.size() > keep + 4)
                pending.erase(keep, pending.size() - keep - 4);
            from = keep >= 3 ? keep - 3 : 0;
        } else {
            from = std::max(searchStart, pending.size() >= 4 ? pending.size() - 4 : 0);
        }
        if (counter)
            PopTrace("ReceiveServerdata() - repeat " + std::to_string((*counter)++));
        if (!fillPending()) {
            pending.clear();
            owed.clear();
            PopError(NetText::tr("No response from server.").toStdString());
        }
    }
}

// The rest of a reply whose read was aborted still comes first; without this
// it would be taken as the answer to the next command. If this read is cut
// short too, its own reply stays owed behind the older ones.
std::size_t TPop3Socket::nextReply(bool multiLine, int* counter, std::size_t limit, bool* cut) {
    firstTopsOwed = 0;
    owed.push_back(multiLine ? Owed::multiLine : Owed::line);
    while (owed.size() > 1)
        skipOwedReply();
    const std::size_t end = replyEnd(multiLine, counter, limit, cut);
    owed.clear();
    return end;
}

// Nobody reads this reply any more: its bytes are dropped as they come, so an
// endless one does not fill memory while it waits for the next Cancel.
void TPop3Socket::skipOwedReply() {
    if (owed.front() != Owed::body) {
        const std::size_t statusEnd = statusLine(nullptr);
        if (owed.front() == Owed::line || pending[0] != '+') {
            pending.erase(0, statusEnd);
            owed.pop_front();
            return;
        }
        // The status line's CR LF may begin the terminator of an empty reply.
        pending.erase(0, statusEnd >= 2 ? statusEnd - 2 : 0);
        owed.front() = Owed::body;
    }
    for (;;) {
        const std::size_t end = multiLineEnd(pending);
        if (end != std::string::npos) {
            pending.erase(0, end);
            owed.pop_front();
            return;
        }
        // Only the last four bytes can begin the terminator.
        if (pending.size() > 4)
            pending.erase(0, pending.size() - 4);
        if (!fillPending()) {
            pending.clear();
            owed.clear();
            PopError(NetText::tr("No response from server.").toStdString());
        }
    }
}

std::string TPop3Socket::ReceiveLine() {
    const std::size_t end = nextReply(false, nullptr);
    std::string line = pending.substr(0, end);
    pending.erase(0, end);
    CheckReply(line);
    return line;
}

std::string TPop3Socket::ReceiveServerdata() {
    return receiveMultiLine(nullptr);
}

// With `refused` given, a negative status line is consumed and reported there
// instead of raising.
std::string TPop3Socket::receiveMultiLine(bool* refused, std::size_t limit, bool* cut) {
    int counter = 1;
    const std::size_t end = nextReply(true, &counter, limit, cut);
    if (pending[0] != '+') {
        // A refusal is one line: it is judged at once, no terminator follows.
        std::string line = pending.substr(0, end);
        pending.erase(0, end);
        if (refused && line[0] == '-') {
            *refused = true;
            return line;
        }
        CheckReply(line);
    }
    std::string reply;
    if (end == pending.size())
        reply.swap(pending);
    else {
        reply = pending.substr(0, end);
        pending.erase(0, end);
    }
    return reply;
}

std::vector<std::string> TPop3Socket::capabilities() {
    PopTrace(SendLine("CAPA"));
    bool refused = false;
    const std::string reply = receiveMultiLine(&refused);
    PopTrace(reply);
    if (refused)
        return {};
    std::vector<std::string> lines = splitLines(reply);
    if (!lines.empty())
        lines.erase(lines.begin());
    if (!lines.empty())
        lines.pop_back();
    return lines;
}

// Whether the lines list the capability (its first word, any case).
static bool listed(const std::vector<std::string>& capabilities, const std::string& capability) {
    for (const std::string& line : capabilities) {
        std::string rest;
        const std::string word = SplitFirstWord(line, rest);
        if (word.size() == capability.size() &&
            std::equal(word.begin(), word.end(), capability.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) ==
                       std::toupper(static_cast<unsigned char>(b));
            }))
            return true;
    }
    return false;
}

// Connects and, when asked for, secures the connection; ends before USER.
void TPop3Socket::openSession() {
    pending.clear();
    owed.clear();
    mailboxSent = false;
    signInOwed = 0;
    firstTopsOwed = 0;
    capaHeld = false;
    capaOwed = false;
    learnt.reset();
    m_capabilities.clear();
    m_greeting.clear();
    Connect(server, port);
    if (security == securitySslTls)
        StartTls(server);
    m_greeting = ReceiveLine();
    PopTrace(m_greeting);
    if (security == securityStartTls) {
        // STLS worked at the last visit (the lines are those after it): sent at once.
        if (!remembered.empty()) {
            PopTrace("STLS worked at the last visit: sent without asking CAPA first.");
            refusalRead = false;
            try {
                startTls();
            } catch (const EWinSockAbort&) {
                throw;
            } catch (const ECertificateError&) {
                throw;
            } catch (const EWinSockError&) {
                // Only a refusal; silence or a lost connection end here as without the memory.
                if (!refusalRead || !connected()) {
                    Disconnect();
                    throw;
                }
                // Refused: the server's own list decides, as without the memory.
                PopTrace("STLS refused; asking the server what it offers.");
                remembered.clear();
                m_rememberedWrong = true;
            }
        }
        if (!encrypted()) {
            m_capabilities = capabilities();
            // Never fall back to plain text: the password would travel in clear.
            if (!listed(m_capabilities, "STLS")) {
                Disconnect();
                PopError(
                    NetText::tr("The server does not offer STLS, so the password was not sent.")
                        .toStdString());
            }
            startTls();
        }
    }
    // What was learnt before TLS cannot be trusted; ask again (or with the sign-in).
    if (!remembered.empty() && !lockstepOnly && listed(remembered, "PIPELINING")) {
        PopTrace("Capabilities remembered from the last visit: CAPA goes out with the sign-in.");
        m_capabilities = remembered;
        capaHeld = true;
        return;
    }
    m_capabilities = capabilities();
    learnt = m_capabilities;
    tracePipelining();
}

void TPop3Socket::startTls() {
    PopTrace(SendLine("STLS"));
    try {
        PopTrace(ReceiveLine());
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError&) {
        if (remembered.empty())
            Disconnect();
        throw;
    }
    // Bytes after the "+OK" and before the handshake were not protected and
    // could be read as answers to later commands.
    if (!pending.empty() || hasBufferedBytes()) {
        pending.clear();
        Disconnect();
        PopError(
            NetText::tr("The server sent data after its STLS reply; the connection was stopped.")
                .toStdString());
    }
    StartTls(server);
}

void TPop3Socket::tracePipelining() {
    PopTrace(pipelining() ? "Server offers PIPELINING: the scan sends its commands without "
                            "waiting for each reply."
                          : "Server does not offer PIPELINING: one command at a time.");
}

void TPop3Socket::signInWrite(const std::string& lines, std::size_t replies,
                              const std::vector<std::string>& traced) {
    const bool capa = capaHeld;
    capaHeld = false;
    const std::string batch = capa ? "CAPA\r\n" + lines : lines;
    SendData(batch.data(), int(batch.size()));
    if (capa)
        PopTrace("CAPA");
    for (const std::string& line : traced)
        PopTrace(line);
    signInOwed = replies;
    capaOwed = capa;
}

void TPop3Socket::takeHeldCapabilities() {
    if (!capaOwed)
        return;
    capaOwed = false;
    bool refused = false;
    const std::string reply = receiveMultiLine(&refused);
    PopTrace(reply);
    std::vector<std::string> lines;
    if (!refused) {
        lines = splitLines(reply);
        if (!lines.empty())
            lines.erase(lines.begin());
        if (!lines.empty())
            lines.pop_back();
    }
    const bool uidlBefore = listed(m_capabilities, "UIDL");
    m_capabilities = std::move(lines);
    learnt = m_capabilities;
    tracePipelining();
    // The write relied on PIPELINING, on the sign-in method and, with the mailbox
    // commands in it, on UIDL: their replies must be the ones expected.
    if (!pipelining() || (mailboxSent && offers("UIDL") != uidlBefore) ||
        (stillFits && !stillFits())) {
        PopTrace("The server no longer offers what the last visit remembered; signing in "
                 "again without it.");
        m_rememberedWrong = true;
        throw StaleCapabilities{};
    }
}

void TPop3Socket::askCapabilitiesNow() {
    capaHeld = false;
    m_capabilities = capabilities();
    learnt = m_capabilities;
    tracePipelining();
}

bool TPop3Socket::offers(const std::string& capability) const {
    return listed(m_capabilities, capability);
}

void TPop3Socket::Login() {
    if (DeepTrace)
        onSocketTrace = onTrace;
    batchTops = firstTops;
    firstTops = {};
    try {
        m_loggedIn = false;
        // A line break would let the text after it run as a command of its own.
        if (account.find_first_of("\r\n") != std::string::npos)
            PopError(NetText::tr("The user name must not contain a line break.").toStdString());
        if (password.find_first_of("\r\n") != std::string::npos)
            PopError(NetText::tr("The password must not contain a line break.").toStdString());
        remembered = std::move(rememberedCapabilities);
        rememberedCapabilities.clear();
        m_rememberedWrong = false;
        learnt.reset();
        for (;;) {
            for (int attempt = 0;; ++attempt) {
                try {
                    openSession();
                    break;
                } catch (const ECertificateError& e) {
                    if (attempt > 0 || !onCertificateError || !onCertificateError(e.problem))
                        throw;
                    trustedFingerprint = e.problem.fingerprint;
                }
            }
            m_credentialsRefused = false;
            try {
                lastRefusal.clear();
                refusalRead = false;
                userNameRefused = false;
                Pop3Auth(*this).signIn();
                // A sign-in that failed before its first write never sent the held CAPA.
                capaHeld = false;
                break;
            } catch (const StaleCapabilities&) {
                // What was sent is answered and dropped; then the safe way, on a new
                // connection: nothing of the first try is taken.
                discardSignInReplies();
                Disconnect();
                remembered.clear();
            } catch (const EWinSockAbort&) {
                throw;
            } catch (const EWinSockError& e) {
                discardSignInReplies();
                // Only the server's refusal judges the credentials, not a failure here (the
                // token command) nor a server that broke the exchange.
                const std::string code = responseCode(lastRefusal);
                // A busy or locked mailbox (RFC 2449 8, RFC 3206) says nothing about the password.
                const bool refused =
                    refusalRead && code != "IN-USE" && code != "LOGIN-DELAY" && code != "SYS/TEMP";
                // Some servers take passwords only under TLS and say so only by offering STLS
                // and refusing the user name before any password is checked, others in words.
                const bool wantsTls = refused && !encrypted() && offers("STLS") &&
                                      (code.empty() || code == "AUTH") &&
                                      (userNameRefused || asksForEncryption(lastRefusal));
                // The password never reached a verdict then: it is kept.
                m_credentialsRefused = refused && !wantsTls;
                if (wantsTls)
                    throw EWinSockError(adviseStartTls(e.message()));
                throw EWinSockError(explainResponseCode(e.message()));
            }
        }
        m_loggedIn = true;
        readMailbox();
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        PopError(fillText(NetText::tr("Unable to login to mail server (%1)"), {e.message()}));
    }
}

// STAT, LIST and UIDL: one round trip together when the server pipelines.
void TPop3Socket::readMailbox() {
    f_MailList.clear();
    f_UidList.clear();
    const bool uidl = offers("UIDL");
    const bool sent = mailboxSent;
    mailboxSent = false;
    if (!pipelining()) {
        batchTops = {};
        if (Stat() != 0) {
            List();
            if (uidl) {
                PopTrace(SendLine("UIDL"));
                bool refused = false;
                const std::string reply = receiveMultiLine(&refused);
                PopTrace(reply);
                if (!refused)
                    readUniqueIds(reply);
            }
        }
        return;
    }
    if (!sent) {
        const std::string batch = mailboxCommands();
        SendData(batch.data(), int(batch.size()));
        traceMailboxCommands();
    }
    // Each reply is read even when an earlier one failed, so none is left for
    // a later command to take as its own.
    std::string failure;
    std::exception_ptr conversion;
    try {
        const std::string reply = ReceiveLine();
        PopTrace(reply);
        TTokens tokens;
        tokenize(reply, tokens);
        if (tokens.size() < 3)
            failure = NetText::tr("Stat command error").toStdString();
        else {
            m_mailCount = integerValue<int>(tokens[1].text);
            m_mailboxSize = integerValue<int64_t>(tokens[2].text);
        }
    } catch (const EConvertError&) {
        // Raised as from Stat(), once the other replies are read.
        conversion = std::current_exception();
    }
    bool refused = false;
    std::string reply = receiveMultiLine(&refused);
    PopTrace(reply);
    if (refused && failure.empty())
        failure = fillText(NetText::tr("Fail to get a list of mails. (Reason: %1)"),
                           {negativeReason(reply)});
    if (!refused) {
        f_MailList = splitLines(reply);
        if (!f_MailList.empty())
            f_MailList.erase(f_MailList.begin());
        if (!f_MailList.empty())
            f_MailList.pop_back();
    }
    if (uidl) {
        refused = false;
        reply = receiveMultiLine(&refused);
        PopTrace(reply);
        if (!refused)
            readUniqueIds(reply);
    }
    // The first TOPs' replies come next: TopMany takes them, any other read skips them.
    const std::vector<int> tops = firstTopCommands();
    for (const int command : tops)
        owed.push_back(command == 0 ? Owed::line : Owed::multiLine);
    firstTopsOwed = tops.size();
    firstTopsLines = batchTops.lines;
    batchTops = {};
    if (!failure.empty())
        PopError(failure);
    if (conversion)
        std::rethrow_exception(conversion);
    if (m_mailCount == 0)
        f_MailList.clear();
}

std::string TPop3Socket::mailboxCommands() const {
    std::string batch = offers("UIDL") ? "STAT\r\nLIST\r\nUIDL\r\n" : "STAT\r\nLIST\r\n";
    const std::string rest = " " + std::to_string(batchTops.lines) + "\r\n";
    for (const int command : firstTopCommands())
        batch += command == 0 ? std::string("NOOP\r\n") : "TOP " + std::to_string(command) + rest;
    return batch;
}

std::vector<int> TPop3Socket::firstTopCommands() const {
    std::vector<int> commands;
    for (std::size_t n = 1; n <= batchTops.count; ++n) {
        commands.push_back(int(n));
        if (n % firstTopsRun == 0 && n < batchTops.count)
            commands.push_back(0);
    }
    return commands;
}

void TPop3Socket::traceMailboxCommands() {
    PopTrace("STAT");
    PopTrace("LIST");
    if (offers("UIDL"))
        PopTrace("UIDL");
    for (const int command : firstTopCommands())
        PopTrace(command == 0
                     ? std::string("NOOP")
                     : "TOP " + std::to_string(command) + " " + std::to_string(batchTops.lines));
}

// One round trip from the password to the mailbox's list: a refused password
// makes the commands behind it fail harmlessly (RFC 2449 6.6).
void TPop3Socket::sendSignIn(const std::string& lines, std::size_t replies,
                             const std::vector<std::string>& traced) {
    std::string batch = lines;
    const bool joined = pipelining();
    if (joined)
        batch += mailboxCommands();
    signInWrite(batch, replies, traced);
    mailboxSent = joined;
    sentUidl = joined && offers("UIDL");
    if (joined)
        traceMailboxCommands();
    takeHeldCapabilities();
}

void TPop3Socket::discardSignInReplies() {
    const std::size_t lines = signInOwed;
    signInOwed = 0;
    if (!mailboxSent && lines == 0)
        return;
    // Skipped quietly: the verdict on the sign-in is the reply already read.
    const std::string refusal = lastRefusal;
    const bool refused = refusalRead;
    const int savedTimeout = readTimeoutMs;
    readTimeoutMs = savedTimeout > 0 ? std::min(savedTimeout, 2000) : 2000;
    for (std::size_t i = 0; i < lines; ++i)
        owed.push_back(Owed::line);
    if (mailboxSent) {
        owed.push_back(Owed::line);
        owed.push_back(Owed::multiLine);
        if (sentUidl)
            owed.push_back(Owed::multiLine);
        for (const int command : firstTopCommands())
            owed.push_back(command == 0 ? Owed::line : Owed::multiLine);
    }
    batchTops = {};
    mailboxSent = false;
    const auto silent = onTrace;
    onTrace = nullptr;
    try {
        while (!owed.empty() && connected())
            skipOwedReply();
    } catch (const EWinSockAbort&) {
        onTrace = silent;
        readTimeoutMs = savedTimeout;
        throw;
    } catch (const EWinSockError&) {
        // Gone or silent: nothing more is read from this session anyway.
        pending.clear();
        owed.clear();
    }
    onTrace = silent;
    readTimeoutMs = savedTimeout;
    lastRefusal = refusal;
    refusalRead = refused;
}

// RFC 1939 7: "n uid", uid of 1 to 70 characters 0x21..0x7E. A reply that
// does not hold exactly one valid id per mail is not used at all: mails must
// never be told apart by a guess.
void TPop3Socket::readUniqueIds(const std::string& reply) {
    std::vector<std::string> lines = splitLines(reply);
    if (lines.size() < 2)
        return;
    lines.erase(lines.begin());
    lines.pop_back();
    std::vector<std::string> ids(std::size_t(std::max(m_mailCount, 0)));
    std::size_t found = 0;
    for (const std::string& line : lines) {
        std::string uid;
        const std::string number = SplitFirstWord(line, uid);
        int n = 0;
        try {
            n = integerValue<int>(number);
        } catch (const EConvertError&) {
            n = 0;
        }
        const bool valid =
            !uid.empty() && uid.size() <= 70 && std::all_of(uid.begin(), uid.end(), [](char c) {
                return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7f;
            });
        if (n < 1 || std::size_t(n) > ids.size() || !valid || !ids[std::size_t(n) - 1].empty()) {
            PopTrace("UIDL reply not usable; mails are not cached or matched by id.");
            return;
        }
        ids[std::size_t(n) - 1] = uid;
        ++found;
    }
    if (found != ids.size()) {
        PopTrace("UIDL reply not usable; mails are not cached or matched by id.");
        return;
    }
    // Ids must be unique (RFC 1939 7), yet some servers repeat one. Such an id
    // names no mail for sure: those mails are neither cached nor matched by id.
    std::unordered_map<std::string, int> uses;
    for (const std::string& id : ids)
        ++uses[id];
    std::size_t shared = 0;
    for (std::string& id : ids)
        if (uses[id] > 1) {
            id.clear();
            ++shared;
        }
    if (shared > 0)
        PopTrace("UIDL gives " + std::to_string(shared) +
                 " mails an id that another mail has too; they are not cached or matched by id.");
    f_UidList = std::move(ids);
}

std::string TPop3Socket::uniqueId(int n) const {
    if (n < 1 || std::size_t(n) > f_UidList.size())
        return {};
    return f_UidList[std::size_t(n) - 1];
}

int TPop3Socket::Stat() {
    PopTrace(SendLine("STAT"));
    const std::string reply = ReceiveLine();
    PopTrace(reply);
    TTokens tokens;
    tokenize(reply, tokens);
    if (tokens.size() < 3)
        PopError(NetText::tr("Stat command error").toStdString());
    m_mailCount = integerValue<int>(tokens[1].text);
    m_mailboxSize = integerValue<int64_t>(tokens[2].text);
    return m_mailCount;
}

void TPop3Socket::List() {
    try {
        PopTrace(SendLine("LIST"));
        const std::string reply = ReceiveServerdata();
        PopTrace(reply);
        f_MailList = splitLines(reply);
        if (!f_MailList.empty())
            f_MailList.erase(f_MailList.begin());
        if (!f_MailList.empty())
            f_MailList.pop_back();
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        PopError(fillText(NetText::tr("Fail to get a list of mails. (Reason: %1)"), {e.message()}));
    }
}

std::int64_t TPop3Socket::listedSize(int n) const {
    if (n < 1 || std::size_t(n) > f_MailList.size())
        return -1;
    std::string rest;
    const std::string number = SplitFirstWord(f_MailList[std::size_t(n) - 1], rest);
    try {
        if (integerValue<int>(number) != n)
            return -1;
        return std::max<std::int64_t>(integerValue<std::int64_t>(rest), -1);
    } catch (const EConvertError&) {
        return -1;
    }
}

int TPop3Socket::MailSize(int n) {
    if (n < 1 || std::size_t(n) > f_MailList.size())
        throw Exception("List index out of bounds");
    std::string rest;
    SplitFirstWord(f_MailList[std::size_t(n) - 1], rest);
    return integerValue<int>(rest);
}

std::string TPop3Socket::multiLine(const std::string& command, std::size_t limit, bool* cut) {
    PopTrace(SendLine(command));
    return StripReply(receiveMultiLine(nullptr, limit, cut));
}

std::size_t TPop3Socket::retrieveLimit(int n) const {
    std::size_t size = 0;
    if (n >= 1 && std::size_t(n) <= f_MailList.size()) {
        std::string rest;
        SplitFirstWord(f_MailList[std::size_t(n) - 1], rest);
        try {
            size = std::size_t(std::max<int64_t>(integerValue<int64_t>(rest), 0));
        } catch (const EConvertError&) {
            size = 0;
        }
    }
    if (size == 0)
        return std::string::npos;
    // Stuffing adds at most one byte per three; servers count line ends differently.
    return size + size / 2 + 64 * 1024;
}

std::string TPop3Socket::Top(int n, int lines, bool* cut) {
    bool dropped = false;
    std::string text = topText(n, lines, &dropped);
    if (cut != nullptr)
        *cut = dropped;
    return text;
}

void TPop3Socket::traceTop(int n, int lines, const std::string& text, bool cut) {
    PopTrace("Received top " + std::to_string(lines) + " lines for mail # " + std::to_string(n) +
             " (" + std::to_string(text.size()) + " bytes).");
    if (cut)
        PopTrace("Mail # " + std::to_string(n) + ": header larger than " +
                 std::to_string(maxTopBytes) + " bytes; the rest was dropped.");
}

std::string TPop3Socket::topText(int n, int lines, bool* cut) {
    try {
        std::string text =
            multiLine("TOP " + std::to_string(n) + " " + std::to_string(lines), maxTopBytes, cut);
        traceTop(n, lines, text, *cut);
        return text;
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        PopError(fillText(NetText::tr("Unable to retrieve top lines for mail %1. (Reason: %2)"),
                          {std::to_string(n), e.message()}));
    }
}

std::string TPop3Socket::Retrieve(int n) {
    try {
        std::string text = multiLine("RETR " + std::to_string(n), retrieveLimit(n));
        PopTrace("Received mail " + std::to_string(n) + ". (" + std::to_string(text.size()) +
                 " bytes)");
        return text;
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        PopError(fillText(NetText::tr("Unable to retrieve mail no %1. (Reason: %2)"),
                          {std::to_string(n), e.message()}));
    }
}

void TPop3Socket::Delete(int n) {
    try {
        PopTrace(SendLine("DELE " + std::to_string(n)));
        PopTrace(ReceiveLine());
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        PopError(fillText(NetText::tr("Unable to delete mail %1. (Reason: %2)"),
                          {std::to_string(n), e.message()}));
    }
}

void TPop3Socket::Logout() {
    if (m_loggedIn && connected()) {
        try {
            PopTrace(SendLine("QUIT"));
            PopTrace(ReceiveLine());
        } catch (const EWinSockAbort&) {
            throw;
        } catch (const EWinSockError& e) {
            PopError(fillText(NetText::tr("Cannot logout properly. (Reason: %1)"), {e.message()}));
        }
    }
    m_loggedIn = false;
    Disconnect();
}

void TPop3Socket::DropSession() {
    pending.clear();
    owed.clear();
    firstTopsOwed = 0;
    m_loggedIn = false;
    Disconnect();
}

// Commands for numbers[sent] up to numbers[until - 1] in one write (refilled by
// halves of the window: fewer, larger writes).
void TPop3Socket::sendBatch(const std::vector<int>& numbers, std::size_t& sent, std::size_t until,
                            const char* verb, const std::string& rest) {
    std::string batch;
    for (; sent < numbers.size() && sent < until; ++sent) {
        const std::string command = verb + std::to_string(numbers[sent]) + rest;
        PopTrace(command);
        batch += command;
        batch += "\r\n";
    }
    SendData(batch.data(), int(batch.size()));
}

void TPop3Socket::TopMany(const std::vector<int>& numbers, int lines, const TopHandler& onText) {
    // The first TOPs went out with the mailbox commands: their replies are taken
    // when nothing else came between and the numbers run upwards from 1 on.
    std::size_t early = 0;
    if (firstTopsOwed > 0 && owed.size() == firstTopsOwed && firstTopsLines == lines &&
        (numbers.empty() || numbers.front() >= 1) &&
        std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<int>()) ==
            numbers.end()) {
        early = firstTopsOwed;
        owed.clear();
    }
    firstTopsOwed = 0;
    if (!pipelining()) {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            bool cut = false;
            std::string text = topText(numbers[i], lines, &cut);
            onText(i, std::move(text), cut);
        }
        return;
    }
    // Every command in the order sent, with the index in `numbers` its reply
    // goes to; an early one nobody asked for (beyond the mailbox) goes nowhere.
    constexpr std::size_t nowhere = std::size_t(-1);
    std::vector<int> commands;
    std::vector<std::size_t> targets;
    commands.reserve(early + numbers.size());
    targets.reserve(early + numbers.size());
    std::size_t next = 0;
    // As firstTopCommands() sent them: a NOOP (0) after every firstTopsRun TOPs.
    std::size_t earlyTops = 0;
    for (int k = 1; commands.size() < early; ++k) {
        commands.push_back(k);
        ++earlyTops;
        const bool asked = next < numbers.size() && numbers[next] == k;
        targets.push_back(asked ? next++ : nowhere);
        if (std::size_t(k) % firstTopsRun == 0 && commands.size() < early) {
            commands.push_back(0);
            targets.push_back(nowhere);
        }
    }
    for (; next < numbers.size(); ++next) {
        commands.push_back(numbers[next]);
        targets.push_back(next);
    }
    PopTrace("Pipelining " + std::to_string(numbers.size()) + " TOP commands, at most " +
             std::to_string(topWindow) + " in flight" +
             (early > 0 ? ", the first " + std::to_string(earlyTops) + " sent with the sign-in."
                        : std::string(".")));
    const std::size_t window = std::max<std::size_t>(topWindow, 1);
    std::size_t sent = early;
    std::size_t done = 0;
    std::size_t dropped = 0;
    try {
        while (done < commands.size()) {
            if (sent < commands.size() && sent - done <= window / 2)
                sendBatch(commands, sent, done + window, "TOP ", " " + std::to_string(lines));
            const int n = commands[done];
            if (n == 0) {
                // The NOOP between the first TOPs.
                try {
                    ReceiveLine();
                } catch (const EWinSockAbort&) {
                    throw;
                } catch (const EWinSockError& e) {
                    PopError(e.message());
                }
                ++done;
                continue;
            }
            const bool wanted = targets[done] != nowhere;
            std::string text;
            bool cut = false;
            bool refused = false;
            try {
                text = StripReply(receiveMultiLine(wanted ? nullptr : &refused, maxTopBytes, &cut));
            } catch (const EWinSockAbort&) {
                throw;
            } catch (const EWinSockError& e) {
                PopError(
                    fillText(NetText::tr("Unable to retrieve top lines for mail %1. (Reason: %2)"),
                             {std::to_string(n), e.message()}));
            }
            // A status line inside the text means the replies slipped against the
            // commands: every later mail would get another mail's header.
            if (!refused && (text.rfind("+OK", 0) == 0 || text.rfind("-ERR", 0) == 0))
                PopError(fillText(NetText::tr("The server's replies do not match the commands sent "
                                              "(mail %1); the scan was stopped.")
                                      .toStdString(),
                                  {std::to_string(n)}));
            ++done;
            if (!wanted) {
                ++dropped;
                continue;
            }
            traceTop(n, lines, text, cut);
            onText(targets[done - 1], std::move(text), cut);
        }
    } catch (...) {
        // Replies still in flight would be taken for later commands' answers.
        if (sent != done)
            DropSession();
        throw;
    }
    if (dropped > 0)
        PopTrace(std::to_string(dropped) +
                 " TOP replies sent with the sign-in for mails beyond the list were dropped.");
}

// One multi-line reply handed on as it arrives: only one read's worth of it is
// in memory at a time. Beyond `limit` bytes of text it fails, or with mayCut
// the rest is read and dropped.
TPop3Socket::FetchEnd TPop3Socket::streamReply(std::size_t index, std::size_t limit, bool mayCut,
                                               const ChunkHandler& onChunk) {
    firstTopsOwed = 0;
    owed.push_back(Owed::multiLine);
    while (owed.size() > 1)
        skipOwedReply();
    FetchEnd end;
    const std::size_t statusEnd = statusLine(nullptr);
    std::string status = pending.substr(0, statusEnd);
    pending.erase(0, statusEnd);
    owed.clear();
    if (status[0] != '+') {
        PopTrace(status);
        if (status[0] != '-')
            CheckReply(status);
        end.refused = true;
        end.reason = negativeReason(status);
        return end;
    }
    MultiLineStream stream;
    std::string text;
    for (;;) {
        text.clear();
        const std::size_t used = stream.feed(pending.data(), pending.size(), text);
        pending.erase(0, used);
        if (end.bytes + text.size() > limit) {
            if (!mayCut) {
                DropSession();
                PopError(
                    NetText::tr(
                        "The reply is far larger than the server announced; the rest was not read.")
                        .toStdString());
            }
            if (!end.cut)
                PopTrace("Reply longer than " + std::to_string(limit) +
                         " bytes: the rest is read and dropped.");
            end.cut = true;
            text.resize(limit - std::min(limit, end.bytes));
        }
        if (!text.empty()) {
            onChunk(index, text.data(), text.size());
            end.bytes += text.size();
        }
        if (stream.done())
            return end;
        if (!fillPending()) {
            pending.clear();
            PopError(NetText::tr("No response from server.").toStdString());
        }
    }
}

void TPop3Socket::FetchMany(const std::vector<Fetch>& fetches, const ChunkHandler& onChunk,
                            const FetchEndHandler& onEnd) {
    const auto command = [](const Fetch& f) {
        return f.topLines < 0
                   ? "RETR " + std::to_string(f.number)
                   : "TOP " + std::to_string(f.number) + " " + std::to_string(f.topLines);
    };
    const bool pipelined = pipelining();
    if (pipelined)
        PopTrace("Pipelining " + std::to_string(fetches.size()) + " RETR/TOP commands, at most " +
                 std::to_string(pipelineWindow) + " in flight.");
    const std::size_t window = pipelined ? std::max<std::size_t>(pipelineWindow, 1) : 1;
    std::size_t sent = 0;
    std::size_t done = 0;
    try {
        while (done < fetches.size()) {
            if (sent < fetches.size() &&
                (sent == done || (pipelined && sent - done <= window / 2))) {
                std::string batch;
                for (; sent < fetches.size() && sent < done + window; ++sent) {
                    const std::string line = command(fetches[sent]);
                    PopTrace(line);
                    batch += line;
                    batch += "\r\n";
                }
                SendData(batch.data(), int(batch.size()));
            }
            const Fetch& f = fetches[done];
            FetchEnd end;
            try {
                end = f.topLines < 0 ? streamReply(done, retrieveLimit(f.number), false, onChunk)
                                     : streamReply(done, maxTopBytes, true, onChunk);
            } catch (const EWinSockAbort&) {
                throw;
            } catch (const EWinSockError& e) {
                PopError(fillText(NetText::tr("Unable to retrieve mail no %1. (Reason: %2)"),
                                  {std::to_string(f.number), e.message()}));
            }
            if (end.refused)
                PopTrace("Mail # " + std::to_string(f.number) + " refused: " + end.reason);
            else
                PopTrace("Received mail " + std::to_string(f.number) + ". (" +
                         std::to_string(end.bytes) + " bytes" + (end.cut ? ", cut" : "") + ")");
            onEnd(done, end);
            ++done;
        }
    } catch (...) {
        // Replies still in flight, or one read half, would be taken for later
        // commands' answers.
        DropSession();
        throw;
    }
}

// After Cancel during a deletion no further DELE goes out; QUIT is sent at once,
// the replies still owed are read (each +OK counted: the server did mark that
// mail) and then QUIT's, which commits them (RFC 1939 6). A short grace only: a
// server that stalls is dropped, and then it deletes nothing.
void TPop3Socket::quitAfterAbort(std::size_t owedReplies, const std::function<void()>& onDeleted) {
    // The aborted read is taken up again here, not skipped.
    if (!owed.empty())
        owed.pop_back();
    const int savedTimeout = readTimeoutMs;
    readTimeoutMs = savedTimeout > 0 ? std::min(savedTimeout, 2000) : 2000;
    try {
        PopTrace(SendLine("QUIT"));
        for (std::size_t i = 0; i < owedReplies; ++i) {
            try {
                PopTrace(ReceiveLine());
                onDeleted();
            } catch (const EWinSockTimeout&) {
                throw;
            } catch (const EWinSockAbort&) {
                throw;
            } catch (const EWinSockError&) {
                if (!connected())
                    throw;
            }
        }
        PopTrace(ReceiveLine());
        m_loggedIn = false;
        Disconnect();
    } catch (const EWinSockError&) {
        PopTrace("QUIT after the cancelled deletion not answered; the session is dropped.");
        DropSession();
    }
    readTimeoutMs = savedTimeout;
}

void TPop3Socket::DeleteMany(const std::vector<int>& numbers,
                             const std::function<void(std::size_t)>& onDeleted) {
    std::size_t done = 0;
    const auto countOne = [&] { onDeleted(done++); };
    if (!pipelining()) {
        for (; done < numbers.size();) {
            try {
                Delete(numbers[done]);
            } catch (const EWinSockAbort&) {
                quitAfterAbort(1, countOne);
                throw;
            }
            countOne();
        }
        return;
    }
    PopTrace("Pipelining " + std::to_string(numbers.size()) + " DELE commands, at most " +
             std::to_string(pipelineWindow) + " in flight.");
    const std::size_t window = std::max<std::size_t>(pipelineWindow, 1);
    const int savedTimeout = readTimeoutMs;
    std::size_t sent = 0;
    std::exception_ptr failure;
    while (done < sent || (!failure && sent < numbers.size())) {
        try {
            if (!failure && sent < numbers.size() && sent - done <= window / 2)
                sendBatch(numbers, sent, done + window, "DELE ", "");
            const int n = numbers[done];
            std::string reply;
            try {
                reply = ReceiveLine();
            } catch (const EWinSockAbort&) {
                throw;
            } catch (const EWinSockError& e) {
                if (!connected())
                    throw;
                ++done;
                PopError(fillText(NetText::tr("Unable to delete mail %1. (Reason: %2)"),
                                  {std::to_string(n), e.message()}));
            }
            PopTrace(reply);
            countOne();
        } catch (const EWinSockAbort&) {
            if (!failure)
                failure = std::current_exception();
            quitAfterAbort(sent - done, countOne);
            break;
        } catch (const EWinSockError&) {
            const bool first = !failure;
            if (first)
                failure = std::current_exception();
            if (!first || !connected() || done == sent) {
                if (done != sent) {
                    PopTrace("Replies of " + std::to_string(sent - done) +
                             " DELE commands could not be read; the session is dropped.");
                    DropSession();
                }
                break;
            }
            // No further DELE is sent; the replies of those already sent are read
            // within a short grace, so the count stays true.
            readTimeoutMs = savedTimeout > 0 ? std::min(savedTimeout, 2000) : 2000;
        }
    }
    readTimeoutMs = savedTimeout;
    if (failure)
        std::rethrow_exception(failure);
}

void TPop3Socket::KeepAlive() {
    if (!m_loggedIn || !connected())
        return;
    try {
        PopTrace(SendLine("NOOP"));
        owed.push_back(Owed::line);
    } catch (const EWinSockError&) {
        // Found again, and handled, by the next command.
    }
}

bool TPop3Socket::Probe(int timeoutMs) {
    if (!m_loggedIn || !connected())
        return false;
    const int saved = readTimeoutMs;
    readTimeoutMs = timeoutMs;
    bool alive = true;
    try {
        PopTrace(SendLine("NOOP"));
        PopTrace(ReceiveLine());
    } catch (const EWinSockAbort&) {
        readTimeoutMs = saved;
        throw;
    } catch (const EWinSockError&) {
        alive = false;
    }
    readTimeoutMs = saved;
    if (!alive)
        DropSession();
    return alive;
}
