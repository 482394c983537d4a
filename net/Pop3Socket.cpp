#include "net/Pop3Socket.h"

#include "mail/Tokenizer.h"
#include "net/Pop3Reply.h"

#include <cctype>
#include <charconv>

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
        PopError("No response from server.");
    if (reply[0] == '+')
        return;
    if (reply[0] == '-')
        PopError(negativeReason(reply));
    PopError("Unexpected server reply.");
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
            PopError("The server's reply line is too long.");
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
// multi-line reply whose status line is not positive is one line.
std::size_t TPop3Socket::replyEnd(bool multiLine, int* counter) {
    const std::size_t statusEnd = statusLine(counter);
    if (!multiLine || pending[0] != '+')
        return statusEnd;
    // The status line's own CR LF may begin the terminator of an empty reply.
    const std::size_t searchStart = statusEnd >= 2 ? statusEnd - 2 : 0;
    std::size_t from = searchStart;
    for (;;) {
        const std::size_t end = multiLineEnd(pending, from);
        if (end != std::string::npos)
            return end;
        from = std::max(searchStart, pending.size() >= 4 ? pending.size() - 4 : 0);
        if (counter)
            PopTrace("ReceiveServerdata() - repeat " + std::to_string((*counter)++));
        if (!fillPending()) {
            pending.clear();
            owed.clear();
            PopError("No response from server.");
        }
    }
}

// The rest of a reply whose read was aborted still comes first; without this
// it would be taken as the answer to the next command. If this read is cut
// short too, its own reply stays owed behind the older ones.
std::size_t TPop3Socket::nextReply(bool multiLine, int* counter) {
    owed.push_back(multiLine ? Owed::multiLine : Owed::line);
    while (owed.size() > 1)
        skipOwedReply();
    const std::size_t end = replyEnd(multiLine, counter);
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
            PopError("No response from server.");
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
std::string TPop3Socket::receiveMultiLine(bool* refused) {
    int counter = 1;
    const std::size_t end = nextReply(true, &counter);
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

static bool offersStls(const std::vector<std::string>& capabilities) {
    for (const std::string& line : capabilities) {
        std::string rest;
        std::string word = SplitFirstWord(line, rest);
        for (char& c : word)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (word == "STLS")
            return true;
    }
    return false;
}

// Connects and, when asked for, secures the connection; ends before USER.
void TPop3Socket::openSession() {
    pending.clear();
    owed.clear();
    Connect(server, port);
    if (security == secSslTls)
        StartTls(server);
    PopTrace(ReceiveLine());
    if (security != secStartTls)
        return;
    // Never fall back to plain text: the password would travel in clear.
    if (!offersStls(capabilities())) {
        Disconnect();
        PopError("The server does not offer STLS, so the password was not sent.");
    }
    PopTrace(SendLine("STLS"));
    try {
        PopTrace(ReceiveLine());
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError&) {
        Disconnect();
        throw;
    }
    // Bytes after the "+OK" and before the handshake were not protected and
    // could be read as answers to later commands.
    if (!pending.empty() || hasBufferedBytes()) {
        pending.clear();
        Disconnect();
        PopError("The server sent data after its STLS reply; the connection was stopped.");
    }
    StartTls(server);
    // What was learnt before TLS cannot be trusted; ask again.
    capabilities();
}

void TPop3Socket::Login() {
    if (DeepTrace)
        OnTrace = onTrace;
    try {
        m_loggedIn = false;
        // A line break would let the text after it run as a command of its own.
        if (account.find_first_of("\r\n") != std::string::npos)
            PopError("The user name must not contain a line break.");
        if (password.find_first_of("\r\n") != std::string::npos)
            PopError("The password must not contain a line break.");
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
        PopTrace(SendLine("USER " + account));
        PopTrace(ReceiveLine());
        SendLine("PASS " + password);
        PopTrace("PASS *****");
        PopTrace(ReceiveLine());
        m_loggedIn = true;
        if (Stat() != 0)
            List();
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        PopError("Unable to login to mail server (" + e.message() + ")");
    }
}

int TPop3Socket::Stat() {
    PopTrace(SendLine("STAT"));
    const std::string reply = ReceiveLine();
    PopTrace(reply);
    TTokens tokens;
    tokenize(reply, tokens);
    if (tokens.size() < 3)
        PopError("Stat command error");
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
        PopError("Fail to get a list of mails. (Reason: " + e.message() + ")");
    }
}

int TPop3Socket::MailSize(int n) {
    if (n < 1 || std::size_t(n) > f_MailList.size())
        throw Exception("List index out of bounds");
    std::string rest;
    SplitFirstWord(f_MailList[std::size_t(n) - 1], rest);
    return integerValue<int>(rest);
}

std::string TPop3Socket::multiLine(const std::string& command) {
    PopTrace(SendLine(command));
    return StripReply(ReceiveServerdata());
}

std::string TPop3Socket::Top(int n, int lines) {
    try {
        std::string text = multiLine("TOP " + std::to_string(n) + " " + std::to_string(lines));
        PopTrace("Received top " + std::to_string(lines) + " lines for mail # " +
                 std::to_string(n) + " (" + std::to_string(text.size()) + " bytes).");
        return text;
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        PopError("Unable to retrieve top lines for mail " + std::to_string(n) +
                 ". (Reason: " + e.message() + ")");
    }
}

std::string TPop3Socket::Retrieve(int n) {
    try {
        std::string text = multiLine("RETR " + std::to_string(n));
        PopTrace("Received mail " + std::to_string(n) + ". (" + std::to_string(text.size()) +
                 " bytes)");
        return text;
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        PopError("Unable to retrieve mail no " + std::to_string(n) + ". (Reason: " + e.message() +
                 ")");
    }
}

void TPop3Socket::Delete(int n) {
    try {
        PopTrace(SendLine("DELE " + std::to_string(n)));
        PopTrace(ReceiveLine());
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        PopError("Unable to delete mail " + std::to_string(n) + ". (Reason: " + e.message() + ")");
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
            PopError("Cannot logout properly. (Reason: " + e.message() + ")");
        }
    }
    m_loggedIn = false;
    Disconnect();
}
