/*
 * Runs an IMAP client session over a line socket: connect and sign in, open a folder, fetch, move
 * or delete mails, wait for changes, log out. Commands go out through send(), which gives each a
 * tag; complete() then reads replies with receive() until that tag returns, and a reply its
 * handler does not take goes to general(), which keeps the folder state. The number-to-UID table
 * m_uids, the mail count and the list of expunged UIDs are shared by these methods and start
 * afresh with a select. Login must come first, then a select, then the fetches and changes.
 * Failures are thrown as EWinSockError; where the stream can no longer be followed, DropSession
 * closes the connection before the throw.
 */
#include "net/ImapSocket.h"

#include "mail/AsciiCase.h"
#include "net/ImapAuth.h"
#include "net/ImapFolderName.h"
#include "net/NetText.h"
#include "net/ResponseCodes.h"

#include <QDeadlineTimer>
#include <QScopeGuard>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

namespace {

// Bounds outside the fetches of mail text: folder names, capability lists.
ImapLimits commandLimits() {
    // The reader works under these bounds by default. scan() and fetchBody() put larger ones in
    // place for one command and set the old ones back when they leave, by return or by exception.
    ImapLimits limits;
    limits.maxLiteral = 1024 * 1024;
    limits.keepLiteral = 1024 * 1024;
    limits.maxResponse = 4 * 1024 * 1024;
    return limits;
}

std::string shortText(const std::string& text) {
    // A text of exactly 200 bytes stays whole; one of 201 becomes its first 200 bytes plus three
    // dots.
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

std::string traceText(const ImapResponse& r) {
    // Rebuilds a reply in the order it had on the wire, for instance "* 12 EXISTS" or "V0007 OK
    // [READ-WRITE] done".
    std::string line = r.kind == ImapResponse::Kind::tagged         ? r.tag
                       : r.kind == ImapResponse::Kind::continuation ? std::string("+")
                                                                    : std::string("*");
    if (r.number >= 0)
        line += " " + std::to_string(r.number);
    if (!r.name.empty())
        line += " " + r.name;
    if (r.isStatus()) {
        const std::string reason = r.reason();
        if (!reason.empty())
            line += " " + shortText(reason);
    } else if (r.kind != ImapResponse::Kind::continuation && !r.text.empty()) {
        // A continuation is left out on purpose: it shows as a bare "+", because its text can be a
        // SASL challenge that belongs to the sign-in.
        line += " " + shortText(r.text);
    }
    return line;
}

} // namespace

TImapSocket::TImapSocket(QObject* owner) : TIPSocket(owner), reader(commandLimits()) {}

TImapSocket::~TImapSocket() {
    // The connection is just closed, without a LOGOUT, since that would mean waiting for a
    // server's reply inside a destructor. Call Logout() for an orderly end.
    if (m_loggedIn)
        DropSession();
}

void TImapSocket::ImapTrace(const std::string& text) {
    if (onTrace)
        onTrace("IMAP: " + text);
}

// Does not return: callers rely on the throw and put no return or else after it. Inside a public
// method the text is usually caught again and wrapped in a sentence that names the operation.
void TImapSocket::ImapError(const std::string& text) {
    ImapTrace("*** ERROR *** " + text);
    throw EWinSockError(text);
}

bool TImapSocket::offers(const std::string& capability) const {
    // Names are stored in upper case by takeCapabilities(), so the question is raised to upper
    // case as well and the match ignores case.
    return m_capabilities.count(upperCase(capability)) > 0;
}

void TImapSocket::takeCapabilities(const std::vector<ImapValue>& values) {
    // A capability list is complete in itself, so it replaces the old set. Adding to the set would
    // keep offers the server has since withdrawn, for example after the sign-in.
    m_capabilities.clear();
    for (const ImapValue& v : values)
        if (v.kind == ImapValue::Kind::atom)
            m_capabilities.insert(upperCase(v.text));
}

// Returns one whole response, reading from the socket only when the reader's buffered bytes do not
// hold one. It does not look at tags or at who is waiting; that is up to send(), complete() and
// Idle(). A failure is thrown, so a returned response is a complete one.
ImapResponse TImapSocket::receive() {
    for (;;) {
        ImapResponse r;
        const ImapReader::Result result = reader.next(r);
        if (result == ImapReader::Result::response) {
            // FETCH replies would flood the trace during a scan, so they are skipped here; the
            // fetching methods write their own lines.
            if (r.name != "FETCH")
                ImapTrace(traceText(r));
            if (r.kind == ImapResponse::Kind::untagged && r.name == "BYE") {
                // BYE is only noted and then returned like other replies. The close that follows
                // it shows up later as an empty read, and the text kept here then explains that
                // close better than "No response" would.
                m_byeSeen = true;
                m_byeText = r.reason();
            }
            return r;
        }
        if (result == ImapReader::Result::failed) {
            // Copied first, because error() refers to a string inside the reader and DropSession()
            // clears the reader.
            const std::string error = reader.error();
            DropSession();
            ImapError(error + " The connection was stopped.");
        }
        const std::string chunk = ReceiveText();
        // An empty read is taken as the end of the connection. m_loggedIn is reset before
        // Disconnect(), so that the destructor and Logout() do not treat the session as live.
        if (chunk.empty()) {
            m_loggedIn = false;
            Disconnect();
            if (m_byeSeen)
                ImapError(m_byeText.empty()
                              ? NetText::tr("The server ended the session.").toStdString()
                              : fillText(NetText::tr("The server ended the session: %1"),
                                         {explainResponseCode(m_byeText)}));
            ImapError(NetText::tr("No response from server.").toStdString());
        }
        reader.feed(chunk);
    }
}

// Takes in what a reply says about the session or the open folder. It gets untagged replies that
// no handler claimed and also the tagged reply of a command, since response codes such as
// HIGHESTMODSEQ can come with either. Replies it has no use for are passed over silently.
void TImapSocket::general(const ImapResponse& r) {
    if (r.isStatus()) {
        if (r.code == "ALERT") {
            m_alerts.push_back(r.text);
            ImapTrace("Server alert: " + r.text);
        } else if (r.code == "CAPABILITY") {
            takeCapabilities(r.codeArgs);
        } else if (r.code == "HIGHESTMODSEQ") {
            std::uint64_t n = 0;
            // A missing, surplus or non-numeric argument leaves the old value standing. Zero
            // stands for "no mod-sequence known", which is also what NOMODSEQ sets below.
            if (r.codeArgs.size() == 1 && imapNumber(r.codeArgs[0], n))
                m_highestModSeq = n;
        } else if (r.code == "NOMODSEQ") {
            m_highestModSeq = 0;
        } else if (r.code == "UIDVALIDITY" || r.code == "UIDNEXT") {
            std::uint64_t n = 0;
            // Both values are 32-bit in IMAP. The bound is checked before the cast, as 4294967297
            // would otherwise be stored as 1 and could pass for a valid number.
            if (r.codeArgs.size() == 1 && imapNumber(r.codeArgs[0], n) && n <= 0xffffffffu)
                (r.code == "UIDVALIDITY" ? m_uidValidity : m_uidNext) = std::uint32_t(n);
        }
        return;
    }
    if (r.name == "CAPABILITY") {
        takeCapabilities(r.data);
    } else if (r.name == "EXISTS" && r.number >= 0) {
        // Servers may repeat EXISTS with an unchanged count; only a different count marks the
        // folder as changed and so ends the wait in Idle().
        if (r.number != m_exists)
            m_changed = true;
        m_exists = r.number;
        // New mails: their UIDs are not known yet.
        if (m_uidsKnown && std::size_t(r.number) > m_uids.size())
            m_uids.resize(std::size_t(r.number), 0);
    } else if (r.name == "EXPUNGE" && r.number >= 1) {
        // EXPUNGE names a sequence number, and all later mails move down by one at once. With
        // m_uids {11, 12, 13}, "2 EXPUNGE" records UID 12 and leaves {11, 13}, so a second "2
        // EXPUNGE" means UID 13. The replies must therefore be applied one by one in the order
        // they arrive.
        const auto n = std::size_t(r.number);
        if (n <= m_uids.size()) {
            // A zero entry is a mail whose UID was never reported. It leaves the table and is
            // counted below, but cannot be listed as an expunged UID.
            if (m_uids[n - 1] != 0)
                m_expunged.push_back(m_uids[n - 1]);
            m_uids.erase(m_uids.begin() + std::ptrdiff_t(n - 1));
        }
        // Counted even when the number lies beyond the table, as it does when the folder was
        // opened but not yet scanned.
        ++m_expungeCount;
        m_exists = std::max<std::int64_t>(m_exists - 1, 0);
        m_changed = true;
    } else if (r.name == "VANISHED") {
        vanished(r);
    } else if (r.name == "FETCH") {
        // A FETCH that reaches this place was not claimed by a handler, so it reports a change
        // nobody asked for, such as a flag set by another client.
        m_changed = true;
    }
}

// With QRESYNC the server names expunged mails by UID (RFC 7162 3.2.10):
// "(EARLIER)" ones vanished before this command, the others now.
void TImapSocket::vanished(const ImapResponse& r) {
    // "(EARLIER) 41,43:116" arrives as a one-item list followed by an atom, whereas "41,43:116" is
    // the atom alone. So `at` is the index of the UID set and the data must hold exactly at + 1
    // values.
    const bool earlier = !r.data.empty() && r.data[0].kind == ImapValue::Kind::list &&
                         r.data[0].items.size() == 1 && r.data[0].items[0].isAtom("EARLIER");
    const std::size_t at = earlier ? 1 : 0;
    std::vector<ImapUidRange> ranges;
    if (r.data.size() != at + 1 || r.data[at].kind != ImapValue::Kind::atom ||
        !imapParseUidSet(r.data[at].text, ranges)) {
        // Skipping an unreadable set would leave the table and the count out of step with the
        // server, and later sequence numbers would then point at the wrong mails.
        DropSession();
        ImapError(NetText::tr(
                      "The server sent a VANISHED response that cannot be read; the connection was "
                      "stopped.")
                      .toStdString());
    }
    if (earlier) {
        // One SELECT's worth; more is a server out of control.
        if (m_vanishedEarlier.size() + ranges.size() > 1000000) {
            DropSession();
            ImapError(NetText::tr("The server reported more vanished mails than this client "
                                  "takes; the connection was stopped.")
                          .toStdString());
        }
        // Earlier ranges are only collected. They concern mails that were gone before this SELECT,
        // so neither the count nor the table of the open folder may change for them.
        m_vanishedEarlier.insert(m_vanishedEarlier.end(), ranges.begin(), ranges.end());
        return;
    }
    imapSortRanges(ranges);
    m_changed = true;
    std::uint64_t count = 0;
    // The sum is 64 bits wide because several ranges can together exceed 32 bits. Ranges are
    // counted by their ends and never expanded, so "1:4294967295" costs one step.
    for (const ImapUidRange& range : ranges)
        count += std::uint64_t(range.last - range.first) + 1;
    std::vector<std::uint32_t> kept;
    kept.reserve(m_uids.size());
    // The survivors are copied in their old order, which keeps entry i at sequence number i + 1.
    // Entries with UID 0 are kept, since nothing shows that they are among the vanished.
    for (const std::uint32_t uid : m_uids) {
        if (uid != 0 && imapInRanges(ranges, uid))
            m_expunged.push_back(uid);
        else
            kept.push_back(uid);
    }
    m_uids = std::move(kept);
    // Only mails of the folder may be named, each one expunged.
    m_expungeCount += std::size_t(std::min<std::uint64_t>(count, std::uint64_t(m_exists)));
    m_exists = std::max<std::int64_t>(
        m_exists - std::int64_t(std::min<std::uint64_t>(count, std::uint64_t(m_exists))), 0);
}

// Sends one command and returns its tag for complete(). The pieces alternate between command text
// and literal, beginning and ending with text, so {"X ", "abc", ""} goes out as "V0001 X {3}",
// then the bytes abc, then an empty line end. When `shown` is given it replaces the whole command
// in the trace, which keeps secrets out of it.
std::string TImapSocket::send(const std::vector<std::string>& pieces, const std::string& shown) {
    char tag[16];
    // Tags run from V0001 to V9999, then V0000 and round again. A tag therefore repeats only after
    // 10000 commands, long after the earlier reply with that tag is due.
    std::snprintf(tag, sizeof tag, "V%04u", ++m_nextTag % 10000);
    std::string line = std::string(tag) + " " + pieces[0];
    std::string traced = std::string(tag) + " " + (shown.empty() ? pieces[0] : shown);
    for (std::size_t i = 1; i + 1 < pieces.size(); i += 2) {
        // LITERAL- allows the unasked form only up to 4096 bytes, so 4096 goes at once and 4097
        // waits for the server's "+".
        const std::string& literal = pieces[i];
        // LITERAL+ sends it at once (RFC 7888); otherwise the server must ask.
        const bool now = offers("LITERAL+") || (offers("LITERAL-") && literal.size() <= 4096);
        line += "{" + std::to_string(literal.size()) + (now ? "+" : "") + "}";
        SendLine(line);
        if (!now) {
            for (;;) {
                const ImapResponse r = receive();
                if (r.kind == ImapResponse::Kind::continuation)
                    break;
                // The server has refused the command instead of asking for the literal. The rest
                // must not be sent, as the server would read it as a new command. This is an error
                // even for callers that let the final reply fail, because complete() has not been
                // reached yet.
                if (r.kind == ImapResponse::Kind::tagged && r.tag == tag)
                    ImapError(explainResponseCode(r.reason()));
                if (r.kind == ImapResponse::Kind::tagged) {
                    DropSession();
                    ImapError(imapNeverSentText(r.tag));
                }
                // Untagged news can arrive while waiting for the "+". It has to be applied here,
                // since no later code sees it again.
                general(r);
            }
        }
        SendData(literal.data(), int(literal.size()));
        line = pieces[i + 1];
        if (shown.empty())
            traced += "{" + std::to_string(literal.size()) + "} " + pieces[i + 1];
    }
    SendLine(line);
    ImapTrace(traced);
    return tag;
}

std::string TImapSocket::sendLine(const std::string& command, const std::string& shown) {
    return send({command}, shown);
}

// Reads until the tagged reply of `tag` arrives and returns its status, code and text. Each
// untagged reply is offered to onData first; true means it was taken, false passes it to
// general(). With mayFail a NO or BAD is returned for the caller to judge, otherwise it is thrown.
// The callback may throw too.
TImapSocket::Completion TImapSocket::complete(const std::string& tag, const UntaggedHandler& onData,
                                              std::size_t maxUntagged, bool mayFail) {
    std::size_t untagged = 0;
    try {
        for (;;) {
            const ImapResponse r = receive();
            if (r.kind == ImapResponse::Kind::tagged) {
                if (r.tag == tag) {
                    // The code in the final reply must be applied before the status is judged, so
                    // that an ALERT in a refusal is not lost.
                    general(r);
                    if (r.name != "OK" && !mayFail)
                        ImapError(explainResponseCode(r.reason()));
                    return {r.name, r.code, r.reason()};
                }
                // The late reply of a command that was given up, for instance after an abort. It
                // is dropped and its tag forgotten, and the wait goes on. A tag that is in neither
                // place cannot be assigned, so the connection ends.
                if (abandoned.erase(r.tag) > 0)
                    continue;
                DropSession();
                ImapError(imapNeverSentText(r.tag));
            }
            // send() has already used up the continuations its literals needed, so there is
            // nothing left that the server could be asking for.
            if (r.kind == ImapResponse::Kind::continuation) {
                DropSession();
                ImapError(
                    NetText::tr("The server asked for more of a command that was complete; the "
                                "connection was stopped.")
                        .toStdString());
            }
            // Bounds a server that goes on sending without ever finishing the command. With a
            // limit of 100 the 101st untagged reply closes the connection.
            if (++untagged > maxUntagged) {
                DropSession();
                ImapError(fillText(NetText::tr("The server sent more than %1 responses to one "
                                               "command; the connection was stopped."),
                                   {std::to_string(maxUntagged)}));
            }
            if (!onData || !onData(r))
                general(r);
        }
    } catch (...) {
        // Its reply still comes, and must not be taken for a later command's.
        if (connected())
            abandoned.insert(tag);
        throw;
    }
}

TImapSocket::Completion TImapSocket::run(const std::string& command, const UntaggedHandler& onData,
                                         std::size_t maxUntagged, bool mayFail) {
    return complete(sendLine(command), onData, maxUntagged, mayFail);
}

void TImapSocket::readCapabilities() {
    // Needs no handler: the untagged CAPABILITY reply falls through to general(), which stores it.
    run("CAPABILITY");
}

// Connects and, when asked for, secures the connection; ends before the sign-in.
void TImapSocket::openSession() {
    // A new reader, not just a cleared one, so the limits go back to the command bounds as well.
    // The rest of the session state follows, because Login() can call this a second time after a
    // certificate error.
    reader = ImapReader(commandLimits());
    abandoned.clear();
    m_capabilities.clear();
    m_greeting.clear();
    m_alerts.clear();
    m_byeSeen = false;
    m_byeText.clear();
    m_selected = false;
    // What ENABLE turned on holds for one session only.
    m_selectSent = false;
    m_qresync = false;
    m_utf8 = false;
    m_uids.clear();
    m_uidsKnown = false;
    Connect(server, port);
    // In this mode the handshake comes before any IMAP text, so it must be done before the
    // greeting is read. With STARTTLS it happens further down, after the greeting and the
    // capabilities.
    if (security == securitySslTls)
        StartTls(server);
    const ImapResponse greeting = receive();
    if (greeting.kind != ImapResponse::Kind::untagged ||
        (greeting.name != "OK" && greeting.name != "PREAUTH" && greeting.name != "BYE")) {
        DropSession();
        ImapError(NetText::tr("The server's greeting is no IMAP greeting.").toStdString());
    }
    m_greeting = traceText(greeting);
    if (greeting.name == "BYE") {
        DropSession();
        ImapError(fillText(NetText::tr("The server refused the connection: %1"),
                           {explainResponseCode(greeting.reason())}));
    }
    const bool preauth = greeting.name == "PREAUTH";
    general(greeting);
    // A greeting such as "* OK [CAPABILITY IMAP4rev1 STARTTLS]" already carried the list through
    // general(), which saves a round trip.
    if (greeting.code != "CAPABILITY")
        readCapabilities();
    if (security == securityStartTls) {
        // RFC 9051 7.1.4: a session signed in before TLS cannot be secured.
        if (preauth) {
            DropSession();
            ImapError(
                NetText::tr("The server signed in before STARTTLS could secure the connection, so "
                            "the connection was stopped.")
                    .toStdString());
        }
        // There is no falling back to plain text: without the offer the session ends here, and a
        // refused STARTTLS below throws out of run().
        if (!offers("STARTTLS")) {
            DropSession();
            ImapError(
                NetText::tr("The server does not offer STARTTLS, so the password was not sent.")
                    .toStdString());
        }
        run("STARTTLS");
        // Bytes after the OK and before the handshake were not protected and
        // could be read as answers to later commands.
        if (reader.buffered() > 0 || hasBufferedBytes()) {
            DropSession();
            ImapError(
                NetText::tr("The server sent data after its STARTTLS reply; the connection was "
                            "stopped.")
                    .toStdString());
        }
        StartTls(server);
        // What was learnt before TLS cannot be trusted; ask again.
        m_capabilities.clear();
        readCapabilities();
    }
    // Set last, so that an exception on the way leaves the session signed out. True here means
    // PREAUTH, and Login() then skips the sign-in.
    m_loggedIn = preauth;
}

void TImapSocket::Login() {
    if (DeepTrace)
        onSocketTrace = onTrace;
    try {
        m_loggedIn = false;
        m_credentialsRefused = false;
        signInMethod.clear();
        // A line break would let the text after it run as a command of its own.
        if (account.find_first_of("\r\n") != std::string::npos)
            ImapError(NetText::tr("The user name must not contain a line break.").toStdString());
        if (password.find_first_of("\r\n") != std::string::npos)
            ImapError(NetText::tr("The password must not contain a line break.").toStdString());
        // At most two tries. If the first fails on the certificate and the callback accepts it,
        // its fingerprint is stored and the session is opened again from the start. A second
        // certificate error is thrown, so a server that keeps changing its certificate cannot
        // cause an endless loop.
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
        if (m_loggedIn) {
            ImapTrace("The server signed the session in itself (PREAUTH).");
            return;
        }
        // Declared outside the inner block because capabilitiesSent() is asked afterwards. The
        // block ends the life of the SecretWrites object with the sign-in, before the capability
        // query is sent.
        ImapAuth auth(*this);
        {
            const SecretWrites secret(*this);
            auth.signIn();
        }
        m_loggedIn = true;
        // The capabilities change with the sign-in (RFC 9051 6.2.2); servers that do
        // not send them with their OK are asked.
        if (!auth.capabilitiesSent())
            readCapabilities();
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        ImapError(fillText(NetText::tr("Unable to login to mail server (%1)"), {e.message()}));
    }
}

// Returns the name as a quoted string ready to stand in a command. The name must already be in its
// wire form; nothing is translated here, only quoted.
std::string TImapSocket::folderArgument(const std::string& folder) {
    std::string quoted;
    if (imapQuoted(folder, quoted))
        return quoted;
    // With UTF8=ACCEPT a quoted string carries UTF-8 as well (RFC 6855 3); what
    // would end the line never goes.
    if (m_utf8 && folder.find_first_of(std::string("\r\n\0", 3)) == std::string::npos) {
        quoted = "\"";
        for (const char c : folder) {
            // Quote and backslash have a meaning inside a quoted string. The name a"b is sent as
            // "a\"b"; without the backslash the string would end after the a.
            if (c == '"' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        return quoted + "\"";
    }
    ImapError(fillText(NetText::tr("The folder name \"%1\" cannot be sent."), {shortText(folder)}));
}

std::string TImapSocket::serverName(const std::string& folder) const {
    std::string wire;
    // The result depends on m_utf8, which select() may switch on, so the same folder can have
    // another wire name before and after that.
    imapMailboxName(imapFolderOrInbox(folder), m_utf8, wire);
    return wire;
}

void TImapSocket::Select(const std::string& folder, bool readOnly, bool condStore) {
    select(folder, readOnly, nullptr, condStore);
}

void TImapSocket::SelectChangedSince(const std::string& folder, bool readOnly,
                                     const ImapResync& known) {
    select(folder, readOnly, &known, false);
}

// Succeeds only if the server names the capability in an ENABLED reply and also ends with OK. An
// OK alone is not enough, since a server may answer so without having turned anything on. A
// refusal gives false, not an exception.
bool TImapSocket::enable(const std::string& capability) {
    bool enabled = false;
    const Completion done = run(
        "ENABLE " + capability,
        [&](const ImapResponse& r) {
            if (r.name != "ENABLED")
                return false;
            for (const ImapValue& v : r.data)
                if (v.isAtom(capability.c_str()))
                    enabled = true;
            return true;
        },
        maxUntaggedExtra, true);
    if (done.status != "OK")
        enabled = false;
    ImapTrace(enabled ? capability + " is in force."
                      : "The server did not enable " + capability + ".");
    return enabled;
}

bool TImapSocket::EnableQresync() {
    // Calling again is harmless: once in force, the answer comes without a command. openSession()
    // resets the flag for a new connection.
    if (m_qresync || !offers("QRESYNC"))
        return m_qresync;
    try {
        m_qresync = enable("QRESYNC");
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        ImapError(fillText(NetText::tr("Unable to enable QRESYNC (%1)"), {e.message()}));
    }
    return m_qresync;
}

// Supplies the UID table from the caller's knowledge in place of a full scan. Entry 0 must be the
// mail with sequence number 1 and so on without gaps, because EXPUNGE looks up UIDs by position.
void TImapSocket::assumeUids(std::vector<std::uint32_t> uids) {
    m_uids = std::move(uids);
    m_uidsKnown = true;
}

// Opens a folder, in three forms: plain, with CONDSTORE, or with `known` to learn only what
// changed since an earlier visit. The server's counts and codes arrive during the command and are
// stored by general(), so the old folder's state has to be emptied before it is sent.
void TImapSocket::select(const std::string& folder, bool readOnly, const ImapResync* known,
                         bool condStore) {
    bool notFound = false;
    m_folderNotFound = false;
    try {
        if (!m_loggedIn)
            ImapError(NetText::tr("Not signed in.").toStdString());
        // A server closes the current folder when it gets a SELECT, even one that fails, so the
        // folder counts as closed from here until the new one is confirmed.
        m_selected = false;
        m_exists = 0;
        m_uidValidity = 0;
        m_uidNext = 0;
        m_uids.clear();
        m_uidsKnown = false;
        m_expunged.clear();
        m_highestModSeq = 0;
        m_vanishedEarlier.clear();
        m_changedUids.clear();
        // ENABLE only before the first SELECT of the session (RFC 5161 3.1).
        if (!m_utf8 && !m_selectSent && imapFolderNeedsUtf8(folder) && offers("UTF8=ACCEPT"))
            m_utf8 = enable("UTF8=ACCEPT");
        std::string wire;
        // Worked out only after the ENABLE above, because its result decides in which form the
        // name is sent.
        const std::string problem = imapMailboxName(imapFolderOrInbox(folder), m_utf8, wire);
        if (!problem.empty())
            ImapError(problem);
        std::string command = (readOnly ? "EXAMINE " : "SELECT ") + folderArgument(wire);
        UntaggedHandler onData;
        // Not asked for when QRESYNC is in force, as enabling that turns CONDSTORE on too (RFC
        // 7162).
        if (condStore && known == nullptr && !m_qresync && offers("CONDSTORE"))
            command += " (CONDSTORE)";
        if (known != nullptr) {
            if (!m_qresync)
                ImapError(NetText::tr("QRESYNC is not in force.").toStdString());
            command += " (QRESYNC (" + std::to_string(known->uidValidity) + " " +
                       std::to_string(known->modSeq);
            const std::vector<std::string> sets =
                imapUidSets(known->knownUids, std::numeric_limits<std::size_t>::max());
            if (!sets.empty())
                command += " " + sets.front();
            command += "))";
            onData = [this](const ImapResponse& r) {
                if (r.name != "FETCH")
                    return false;
                ImapFetch fetch;
                std::string error;
                if (!readFetch(r, fetch, error)) {
                    DropSession();
                    ImapError(error);
                }
                // The table is empty at this point, so a changed mail without a UID could not be
                // identified by its sequence number either.
                if (fetch.uid == 0) {
                    DropSession();
                    ImapError(NetText::tr("The server reported a changed mail without its UID; the "
                                          "connection was stopped.")
                                  .toStdString());
                }
                m_changedUids.push_back(fetch.uid);
                return true;
            };
        }
        m_selectSent = true;
        // Changed mails come one response each, at most one per mail of the folder.
        const Completion done =
            run(command, onData, maxUntaggedExtra + (known ? known->knownUids.size() + 1000000 : 0),
                true);
        if (done.status != "OK") {
            // The user must hear in plain words that the folder is not there: from the
            // code (RFC 5530), or, since not every server sends it, from a LIST of the name.
            notFound = done.code == "NONEXISTENT" || !listed(wire);
            if (!notFound)
                ImapError(explainResponseCode(done.reason));
        }
        if (!notFound) {
            // The server may open a folder read-only although SELECT asked for more, and says so
            // in the code of its final reply. requireWritable() relies on this flag.
            m_readOnly = readOnly || done.code == "READ-ONLY";
            // Sorted once after all replies are in, as a lookup with imapInRanges() needs ranges
            // ordered by their start.
            imapSortRanges(m_vanishedEarlier);
            m_selected = true;
            if (m_uidValidity == 0)
                ImapTrace("The server gave no UIDVALIDITY: mails cannot be known again by UID.");
        }
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        ImapError(fillText(NetText::tr("Unable to open the folder %1 (%2)"),
                           {imapFolderOrInbox(folder), e.message()}));
    }
    // Set and thrown outside the try, so that the message is not wrapped in "Unable to open the
    // folder" and the caller can tell this case by the flag.
    m_folderNotFound = notFound;
    if (notFound)
        ImapError(fillText(NetText::tr("The folder %1 was not found on the server."),
                           {imapFolderOrInbox(folder)}));
}

void TImapSocket::FetchHeaders(std::size_t previewBytes, const MailHandler& onMail) {
    scan(true, previewBytes, onMail);
}

void TImapSocket::FetchSizes(const MailHandler& onMail) {
    scan(false, 0, onMail);
}

void TImapSocket::FetchHeadersOf(const std::vector<std::uint32_t>& uids, std::size_t previewBytes,
                                 const MailHandler& onMail) {
    const std::set<std::uint32_t> asked(uids.begin(), uids.end());
    // The server may also report mails that were not asked for; the filter keeps those from
    // onMail. A filter also tells scan() that this is a partial scan, so the existing UID table
    // stays.
    const UidFilter only = [&](std::uint32_t uid) { return asked.count(uid) > 0; };
    for (const std::string& set : imapUidSets(uids))
        scan(true, previewBytes, onMail, set, only);
}

void TImapSocket::FetchHeadersFrom(std::uint32_t first, std::size_t previewBytes,
                                   const MailHandler& onMail) {
    // "n:*" names the last mail too when its UID is below n (RFC 9051 6.4.8).
    scan(true, previewBytes, onMail, std::to_string(first) + ":*",
         [first](std::uint32_t uid) { return uid >= first; });
}

// Fetches the envelope data of a set of mails and hands each to onMail as its reply arrives, so
// the whole folder is never held in memory. `headers` adds the header and, with previewBytes above
// zero, the start of the text. BODY.PEEK is used so that reading does not mark mails as seen.
void TImapSocket::scan(bool headers, std::size_t previewBytes, const MailHandler& onMail,
                       const std::string& set, const UidFilter& only) {
    if (!m_selected)
        ImapError(NetText::tr("No folder is open.").toStdString());
    // There is nothing to ask for in an empty folder; onMail is not called and this is no error.
    if (m_exists == 0) {
        ImapTrace("The folder holds no mail.");
        return;
    }
    const ImapLimits saved = reader.limits;
    const auto restore = qScopeGuard([&] { reader.limits = saved; });
    // A header beyond maxHeaderBytes is cut as the POP3 scan cuts its TOP reply;
    // one announced beyond any sense ends the scan.
    reader.limits.keepLiteral = maxHeaderBytes;
    reader.limits.maxLiteral = 256 * 1024 * 1024;
    reader.limits.maxLiterals = 8;
    reader.limits.maxResponse = 3 * maxHeaderBytes + reader.limits.maxLine;
    std::string items = "UID RFC822.SIZE FLAGS INTERNALDATE";
    if (headers)
        items += " BODY.PEEK[HEADER]";
    if (headers && previewBytes > 0)
        items += " BODY.PEEK[TEXT]<0." + std::to_string(previewBytes) + ">";
    // A full scan builds the table anew, with one unknown entry per mail, which the replies then
    // fill. A partial scan must not do this, or the UIDs of the mails outside its set would be
    // lost.
    if (!only) {
        m_uids.assign(std::size_t(m_exists), 0);
        m_uidsKnown = true;
    }
    std::set<std::uint32_t> seen;
    std::size_t count = 0;
    try {
        run(
            "UID FETCH " + set + " (" + items + ")",
            [&](const ImapResponse& r) {
                if (r.name != "FETCH")
                    return false;
                ImapFetch fetch;
                std::string error;
                if (!readFetch(r, fetch, error)) {
                    DropSession();
                    ImapError(error);
                }
                // Done before the reply is judged below, so a passing flag change that names a UID
                // also fills the table. Sequence number 1 belongs in entry 0; numbers outside the
                // table are ignored.
                if (fetch.uid != 0 && fetch.sequence >= 1 &&
                    std::size_t(fetch.sequence) <= m_uids.size())
                    m_uids[std::size_t(fetch.sequence) - 1] = fetch.uid;
                const ImapFetch::Body* header = fetch.body("HEADER");
                // A flag change another client made, reported on the way.
                if ((headers ? header == nullptr : fetch.size < 0) || fetch.uid == 0 ||
                    (only && !only(fetch.uid))) {
                    m_changed = true;
                    return true;
                }
                // A server may send a mail twice, for instance once more with new flags. Only the
                // first reply is handed on and counted.
                if (!seen.insert(fetch.uid).second)
                    return true;
                ImapMail mail;
                mail.uid = fetch.uid;
                mail.size = fetch.size;
                mail.flags = fetch.flags;
                mail.internalDate = fetch.internalDate;
                if (header != nullptr) {
                    mail.header = header->bytes;
                    mail.headerCut = header->cut;
                }
                if (const ImapFetch::Body* text = fetch.body("TEXT"))
                    mail.text = text->bytes;
                if (headers)
                    ImapTrace("Received header of mail UID " + std::to_string(mail.uid) + " (" +
                              std::to_string(mail.header.size() + mail.text.size()) + " bytes).");
                if (mail.headerCut)
                    ImapTrace("Mail UID " + std::to_string(mail.uid) + ": header larger than " +
                              std::to_string(maxHeaderBytes) + " bytes; the rest was dropped.");
                ++count;
                onMail(std::move(mail));
                return true;
            },
            std::size_t(m_exists) + maxUntaggedExtra);
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        ImapError(fillText(headers ? NetText::tr("Unable to retrieve the headers (%1)")
                                   : NetText::tr("Unable to retrieve the sizes (%1)"),
                           {e.message()}));
    }
    ImapTrace("Received the " + std::string(headers ? "headers" : "sizes") + " of " +
              std::to_string(count) + " mails.");
}

// Runs one fetch and returns the bytes of `section` for `uid`; the command must ask for both. The
// empty section stands for the whole mail. Limits are the caller's, as only it knows how much to
// expect, and they hold for this command alone.
std::string TImapSocket::fetchBody(const std::string& command, std::uint32_t uid,
                                   const char* section, const ImapLimits& limits) {
    if (!m_selected)
        ImapError(NetText::tr("No folder is open.").toStdString());
    const ImapLimits saved = reader.limits;
    const auto restore = qScopeGuard([&] { reader.limits = saved; });
    reader.limits = limits;
    bool found = false;
    std::string bytes;
    try {
        run(command, [&](const ImapResponse& r) {
            if (r.name != "FETCH")
                return false;
            ImapFetch fetch;
            std::string error;
            if (!readFetch(r, fetch, error)) {
                DropSession();
                ImapError(error);
            }
            const ImapFetch::Body* body = fetch.body(section);
            // A reply for another mail, or one without the body, is news that crossed the command.
            // It marks the folder as changed and the wait goes on.
            if (fetch.uid != uid || body == nullptr) {
                m_changed = true;
                return true;
            }
            found = true;
            bytes = body->bytes;
            return true;
        });
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        ImapError(fillText(NetText::tr("Unable to retrieve the mail with UID %1 (%2)"),
                           {std::to_string(uid), e.message()}));
    }
    // The server answers a UID that no longer exists with a plain OK and no FETCH, so the absence
    // of a reply is the only sign. Thrown outside the try to keep the message unwrapped.
    if (!found)
        ImapError(fillText(NetText::tr("The mail with UID %1 is no longer on the server."),
                           {std::to_string(uid)}));
    ImapTrace("Received mail UID " + std::to_string(uid) + " (" + std::to_string(bytes.size()) +
              " bytes).");
    return bytes;
}

std::string TImapSocket::FetchMail(std::uint32_t uid, std::int64_t size) {
    ImapLimits limits = reader.limits;
    // Servers count line ends differently; far beyond the size is an error.
    const std::uint64_t bound =
        size > 0 ? std::uint64_t(size) + std::uint64_t(size) / 2 + 65536 : 512ULL * 1024 * 1024;
    limits.maxLiteral = bound;
    limits.keepLiteral = std::size_t(bound);
    limits.maxResponse = std::size_t(bound) + limits.maxLine;
    return fetchBody("UID FETCH " + std::to_string(uid) + " (UID BODY.PEEK[])", uid, "", limits);
}

std::string TImapSocket::FetchStart(std::uint32_t uid, std::size_t bytes) {
    ImapLimits limits = reader.limits;
    // Here the two lengths differ. For 1000 bytes a literal of up to 66536 is accepted but only
    // the first 1000 are kept, so a server that sends somewhat more than asked does no harm.
    limits.maxLiteral = bytes + 65536;
    limits.keepLiteral = bytes;
    limits.maxResponse = bytes + 65536 + limits.maxLine;
    return fetchBody("UID FETCH " + std::to_string(uid) + " (UID BODY.PEEK[]<0." +
                         std::to_string(bytes) + ">)",
                     uid, "", limits);
}

bool TImapSocket::listed(const std::string& wire) {
    bool found = false;
    run(
        "LIST \"\" " + folderArgument(wire),
        [&](const ImapResponse& r) {
            if (r.name != "LIST")
                return false;
            // The name is a pattern too: only the folder of exactly this name counts.
            if (r.data.size() >= 3 && r.data[2].kind != ImapValue::Kind::list &&
                r.data[2].kind != ImapValue::Kind::nil &&
                (r.data[2].text == wire ||
                 (upperCase(wire) == "INBOX" && upperCase(r.data[2].text) == "INBOX")))
                found = true;
            return true;
        },
        100000, true);
    return found;
}

// Returns the first folder marked \Trash, or an empty string if there is none. The name stays as
// the server sent it, which is the form MoveToFolder() quotes and sends back.
std::string TImapSocket::FindTrash() {
    // LIST (SPECIAL-USE) lists only the folders with such an attribute (RFC 6154 5.1).
    const bool selectSpecial = offers("SPECIAL-USE") && offers("LIST-EXTENDED");
    std::string trash;
    try {
        run(
            selectSpecial ? "LIST (SPECIAL-USE) \"\" \"*\"" : "LIST \"\" \"*\"",
            [&](const ImapResponse& r) {
                if (r.name != "LIST")
                    return false;
                // A reply too short or of the wrong shape is taken and ignored, so one odd entry
                // does not spoil the search.
                if (r.data.size() < 3 || r.data[0].kind != ImapValue::Kind::list ||
                    r.data[2].kind == ImapValue::Kind::list ||
                    r.data[2].kind == ImapValue::Kind::nil)
                    return true;
                const bool isTrash =
                    std::any_of(r.data[0].items.begin(), r.data[0].items.end(),
                                [](const ImapValue& f) { return f.isAtom("\\Trash"); });
                if (isTrash && trash.empty())
                    trash = r.data[2].text;
                return true;
            },
            100000);
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        ImapError(fillText(NetText::tr("Unable to list the folders (%1)"), {e.message()}));
    }
    ImapTrace(trash.empty() ? std::string("No folder is marked as the trash (\\Trash).")
                            : "The trash folder is " + trash + ".");
    return trash;
}

// Used where a tagged reply matches no command. The callers drop the session first, because
// replies can then no longer be assigned to commands with certainty.
std::string imapNeverSentText(const std::string& tag) {
    return fillText(NetText::tr("The server answered a command that was never sent (%1); the "
                                "connection was stopped."),
                    {tag});
}

void TImapSocket::requireWritable(const std::string& readOnlyText) {
    if (!m_selected)
        ImapError(NetText::tr("No folder is open.").toStdString());
    if (m_readOnly)
        ImapError(readOnlyText);
}

// The UIDs reported as gone since the list had `before` entries, in ascending order. The list only
// grows while a folder is open, so its earlier length is enough as a mark. Mails expunged by
// another client in that time are included.
std::vector<std::uint32_t> TImapSocket::expunged(std::size_t before) {
    std::vector<std::uint32_t> gone(m_expunged.begin() + std::ptrdiff_t(before), m_expunged.end());
    std::sort(gone.begin(), gone.end());
    return gone;
}

std::vector<std::uint32_t> TImapSocket::MoveToFolder(const std::vector<std::uint32_t>& uids,
                                                     const std::string& folder) {
    try {
        requireWritable(NetText::tr("The folder is open read-only, so the mails cannot be moved.")
                            .toStdString());
        const bool move = offers("MOVE");
        if (!move && !offers("UIDPLUS"))
            ImapError(fillText(NetText::tr("The server offers neither MOVE nor UIDPLUS: moving "
                                           "the mails to %1 cannot be done safely, so they were "
                                           "left where they are."),
                               {folder}));
        // Built before the first command, so a name that cannot be sent fails while all mails are
        // still in place.
        const std::string target = folderArgument(folder);
        const std::size_t before = m_expunged.size();
        for (const std::string& set : imapUidSets(uids)) {
            if (move) {
                run("UID MOVE " + set + " " + target);
                continue;
            }
            // The order protects the mails: run() throws on a refusal, so nothing is marked or
            // expunged unless its copy succeeded. UID EXPUNGE is limited to the given set and
            // leaves other mails marked \Deleted alone. Sets already done stay done if a later one
            // fails.
            run("UID COPY " + set + " " + target);
            run("UID STORE " + set + " +FLAGS.SILENT (\\Deleted)");
            run("UID EXPUNGE " + set);
        }
        return expunged(before);
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        ImapError(
            fillText(NetText::tr("Unable to move the mails to %1 (%2)"), {folder, e.message()}));
    }
}

std::vector<std::uint32_t> TImapSocket::DeleteForGood(const std::vector<std::uint32_t>& uids) {
    try {
        requireWritable(NetText::tr("The folder is open read-only, so the mails cannot be deleted.")
                            .toStdString());
        // A plain EXPUNGE would also remove the mails another client marked \Deleted.
        if (!offers("UIDPLUS"))
            ImapError(
                NetText::tr("The server does not offer UIDPLUS: deleting the mails for good cannot "
                            "be done safely, so they were left on the server.")
                    .toStdString());
        const std::size_t before = m_expunged.size();
        for (const std::string& set : imapUidSets(uids)) {
            // SILENT asks the server not to report the new flags back, which would be one needless
            // FETCH per mail.
            run("UID STORE " + set + " +FLAGS.SILENT (\\Deleted)");
            run("UID EXPUNGE " + set);
        }
        return expunged(before);
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        ImapError(fillText(NetText::tr("Unable to delete the mails (%1)"), {e.message()}));
    }
}

void TImapSocket::Noop() {
    try {
        // The command does nothing itself, but it gives the server an occasion to send waiting
        // news, which general() then applies.
        run("NOOP");
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        ImapError(fillText(NetText::tr("The server did not answer NOOP (%1)"), {e.message()}));
    }
}

// Waits up to timeoutMs for a change in the folder and returns whether one came. The command has
// three steps: IDLE and the server's "+", the wait, then DONE, after which the tagged reply is
// read by complete().
bool TImapSocket::Idle(int timeoutMs) {
    if (!offers("IDLE"))
        ImapError(NetText::tr("The server does not offer IDLE.").toStdString());
    // Reset before the command, not after the "+", so that a change reported while waiting for the
    // "+" counts and ends the wait at once.
    m_changed = false;
    const std::string tag = sendLine("IDLE");
    try {
        for (;;) {
            const ImapResponse r = receive();
            if (r.kind == ImapResponse::Kind::continuation)
                break;
            if (r.kind == ImapResponse::Kind::tagged && r.tag == tag)
                ImapError(fillText(NetText::tr("The server refused IDLE (%1)"),
                                   {explainResponseCode(r.reason())}));
            if (r.kind == ImapResponse::Kind::tagged && abandoned.erase(r.tag) > 0)
                continue;
            if (r.kind == ImapResponse::Kind::tagged) {
                DropSession();
                ImapError(imapNeverSentText(r.tag));
            }
            general(r);
        }
        if (onIdling)
            onIdling();
        const QDeadlineTimer deadline(timeoutMs);
        // Each read gets only the time still left, so a stream of unimportant replies cannot
        // stretch the wait. The guard ends with the try block, so DONE and the final reply run
        // under the normal timeout again.
        const int saved = readTimeoutMs;
        const auto restore = qScopeGuard([&] { readTimeoutMs = saved; });
        while (!m_changed) {
            const qint64 left = deadline.remainingTime();
            if (left <= 0)
                break;
            readTimeoutMs = int(left);
            try {
                const ImapResponse r = receive();
                // While idling only untagged replies are valid. A tagged one would mean that the
                // server has ended IDLE on its own.
                if (r.kind != ImapResponse::Kind::untagged) {
                    DropSession();
                    ImapError(fillText(NetText::tr("The server broke IDLE with \"%1\"; the "
                                                   "connection was stopped."),
                                       {traceText(r)}));
                }
                general(r);
            } catch (const EWinSockTimeout&) {
                break;
            }
        }
    } catch (const EWinSockAbort&) {
        // The server must leave IDLE before it takes another command, so DONE is tried even now. A
        // failure to send it is ignored in favour of the abort. Its reply is not awaited;
        // complete() drops it later by its tag.
        try {
            SendLine("DONE");
        } catch (const EWinSockError&) {
        }
        abandoned.insert(tag);
        throw;
    }
    const bool changed = m_changed;
    SendLine("DONE");
    ImapTrace("DONE");
    complete(tag);
    return changed;
}

void TImapSocket::Logout() {
    if (m_loggedIn && connected()) {
        try {
            run("LOGOUT", {}, maxUntaggedExtra, true);
        } catch (const EWinSockAbort&) {
            throw;
        } catch (const EWinSockError& e) {
            // A server that closes straight after its BYE has said goodbye.
            if (!m_byeSeen)
                ImapError(
                    fillText(NetText::tr("Cannot logout properly. (Reason: %1)"), {e.message()}));
        }
    }
    m_loggedIn = false;
    m_selected = false;
    Disconnect();
}

// Closes the connection at once, without LOGOUT, for cases where the stream can no longer be
// followed. Unread bytes and abandoned tags belong to this connection alone and must not carry
// over to the next. It does not throw an error of its own; callers follow it with ImapError().
void TImapSocket::DropSession() {
    reader.clear();
    abandoned.clear();
    m_loggedIn = false;
    m_selected = false;
    Disconnect();
}
