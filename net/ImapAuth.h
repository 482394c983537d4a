#pragma once
// Signing in to an IMAP server: the method chosen as the POP3 side chooses it
// (net/Pop3Auth), AUTHENTICATE (RFC 9051 6.2.2, with SASL-IR of RFC 4959 when
// offered) through GNU SASL or with an OAuth2 token, or LOGIN where the server
// allows it. Nothing secret is traced.
#include <string>
#include <vector>

class TImapSocket;
struct ImapResponse;

// The mechanisms of the "AUTH=" capabilities, upper case.
std::vector<std::string> imapMechanisms(const std::vector<std::string>& capabilities);

class ImapAuth {
public:
    explicit ImapAuth(TImapSocket& socket) : imap(socket) {}
    // Signs in with the socket's account, password, signIn and tokenCommand;
    // EWinSockError with the reason (and advice for its code) when refused.
    void signIn();
    // The server's OK carried its capabilities.
    bool capabilitiesSent() const { return m_capabilitiesSent; }

private:
    void login();
    void sasl(const std::string& mechanism);
    void oauth2(const std::string& mechanism);
    std::string startAuthenticate(const std::string& mechanism, const std::string& initial64);
    // The next step: true for a continuation (its text in `challenge`), false
    // for the OK of `tag`; a refusal raises with the server's reason.
    bool exchange(const std::string& tag, std::string& challenge);
    void cancel(const std::string& tag);
    [[noreturn]] void refused(const ImapResponse& reply);
    void askConsent();

    TImapSocket& imap;
    bool m_capabilitiesSent = false;
};
