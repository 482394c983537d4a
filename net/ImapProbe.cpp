/*
 * Asks an IMAP server what it offers, one reply line at a time. onLine moves step_ from the
 * greeting to CAPABILITY where needed, through STARTTLS to a second CAPABILITY where offered, and
 * on to LOGOUT; the fixed tags P1 to P4 tell the answers apart. conclude reads the sign-in facts
 * off the last capability list, so a new list replaces the old one.
 */
#include "net/ImapProbe.h"

#include <algorithm>
#include <cctype>

#include "net/ImapAuth.h"

namespace {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Only text is folded, so start must be given in upper case.
bool startsWith(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && upper(text.substr(0, start.size())) == start;
}

// The text of a "[CAPABILITY ...]" response code in a status line; empty when none.
std::string capabilityCode(const std::string& line) {
    // Found in the folded copy but cut from line itself; both have the same length. The 12 below
    // is the length of "[CAPABILITY ".
    const std::string up = upper(line);
    const std::size_t at = up.find("[CAPABILITY ");
    if (at == std::string::npos)
        return {};
    const std::size_t end = up.find(']', at);
    return end == std::string::npos ? std::string() : line.substr(at + 12, end - at - 12);
}

} // namespace

void ImapProbe::takeCapabilities(const std::string& text) {
    result_.capabilities.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        // min turns npos into the end of the text; a double blank gives an empty atom, which is
        // skipped.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            result_.capabilities.push_back(upper(text.substr(at, end - at)));
        at = end + 1;
    }
}

void ImapProbe::askCapabilities() {
    step_ = Step::capability;
    send("P1 CAPABILITY");
}

void ImapProbe::end() {
    // Set first, so that lines arriving after LOGOUT are ignored by onLine.
    step_ = Step::logout;
    send("P4 LOGOUT");
    finish();
}

void ImapProbe::onLine(const std::string& line) {
    switch (step_) {
    case Step::greeting: {
        if (!startsWith(line, "* OK") && !startsWith(line, "* PREAUTH")) {
            finish("not an IMAP greeting");
            return;
        }
        result_.answered = true;
        const std::string code = capabilityCode(line);
        if (code.empty()) {
            askCapabilities();
            return;
        }
        takeCapabilities(code);
        break;
    }
    case Step::capability:
    case Step::secured:
        if (startsWith(line, "* CAPABILITY ")) {
            // 13 is the length of "* CAPABILITY "; step_ stays as it is until the tagged OK.
            takeCapabilities(line.substr(13));
            return;
        }
        if (startsWith(line, "* "))
            return; // other untagged data: not asked for, not needed
        if (!startsWith(line, step_ == Step::secured ? "P3 OK" : "P1 OK")) {
            finish(); // CAPABILITY refused: nothing more to learn
            return;
        }
        break;
    case Step::startTls:
        if (startsWith(line, "* "))
            return;
        if (!startsWith(line, "P2 OK")) {
            // STARTTLS offered but refused: the clear port is what it is.
            end();
            return;
        }
        startEncryption();
        return;
    case Step::logout:
        return;
    }
    // The capabilities of this state are in.
    if (step_ != Step::secured && !tls && result_.offers("STARTTLS")) {
        // Kept apart from the capabilities, which onEncrypted clears. The test on step_ above
        // keeps STARTTLS from being sent a second time.
        offeredStartTls_ = true;
        step_ = Step::startTls;
        send("P2 STARTTLS");
        return;
    }
    end();
}

void ImapProbe::onEncrypted() {
    // What was said before the TLS no longer counts (RFC 9051 6.2.1).
    result_.capabilities.clear();
    step_ = Step::secured;
    send("P3 CAPABILITY");
}

void ImapProbe::conclude() {
    result_.startTls = offeredStartTls_;
    const std::vector<std::string> mechanisms = imapMechanisms(result_.capabilities);
    // all_of is true for an empty list, hence the test for at least one mechanism; LOGINDISABLED
    // rules out a plain LOGIN.
    result_.oauth2Only =
        !mechanisms.empty() && result_.offers("LOGINDISABLED") &&
        std::all_of(mechanisms.begin(), mechanisms.end(),
                    [](const std::string& m) { return m == "XOAUTH2" || m == "OAUTHBEARER"; });
}
