#pragma once
// Signing in to a POP3 server: the choice of method, APOP (RFC 1939 7), the
// SASL exchange of RFC 5034 (through GNU SASL for PLAIN and SCRAM), and OAuth2
// bearer tokens (XOAUTH2, OAUTHBEARER of RFC 7628) from the user's command.
// Nothing secret is traced: passwords, digests, tokens and SCRAM proofs show as
// "*****".
#include <functional>
#include <string>
#include <vector>

#include "base/SignIn.h"

class TPop3Socket;

// What one sign-in does on the wire.
struct SignInChoice {
    enum Kind { userPass, apop, sasl, oauth2 } kind = userPass;
    // SASL or OAuth2 mechanism name as sent with AUTH ("SCRAM-SHA-256", "XOAUTH2").
    std::string mechanism;
    // The password or token would be readable on the wire.
    bool needsConsent = false;
};

// The mechanisms of CAPA's "SASL" line, upper case; empty without one.
std::vector<std::string> saslMechanisms(const std::vector<std::string>& capabilityLines);
// The APOP timestamp of a greeting ("<1896.697170952@dbc.mtview.ca.us>"), angle
// brackets included; empty when the greeting carries none.
std::string apopTimestamp(const std::string& greeting);
// The hex MD5 of the timestamp followed by the password (RFC 1939 7).
std::string apopDigest(const std::string& timestamp, const std::string& password);
// The method a sign-in uses. Automatic takes the strongest that the server
// offers: SCRAM-SHA-256, SCRAM-SHA-1, PLAIN (only inside TLS), APOP, USER/PASS.
// `supported` says which SASL mechanisms this client can run. An explicit APOP
// without a timestamp raises EWinSockError.
SignInChoice chooseSignIn(int method, const std::vector<std::string>& serverMechanisms,
                          bool greetingHasTimestamp, bool encrypted,
                          bool (*supported)(const std::string&) = nullptr);
// "localhost" or a loopback address literal.
bool isLoopbackHost(const std::string& host);
// Initial client responses of the OAuth2 mechanisms, not yet in base64. Their
// fields end with ^A, so a control character in a user name, token, host or
// port would change the message: EWinSockError instead. The OAUTHBEARER user
// name goes into the GS2 header with "," and "=" escaped (RFC 5801 4).
std::string xoauth2Response(const std::string& user, const std::string& token);
std::string oauthBearerResponse(const std::string& user, const std::string& token,
                                const std::string& host, const std::string& port);
// The user name check of those two, for a refusal before the token is fetched.
void checkOAuthUser(const std::string& user, const std::string& mechanism);
// The "status" of an OAuth2 error challenge (base64 of a JSON object, RFC 7628
// 3.2.2); empty when it has none. Server text: bounded and printable only.
std::string oauthErrorStatus(const std::string& challenge64);

// The server-error of a SCRAM server-final message ("e=invalid-proof", RFC 5802 7):
// the server's verdict on the proof. Empty for none. Server text: bounded and
// printable only.
std::string scramServerError(const std::string& challenge64);
// Whether a password or token may cross an unencrypted connection: the consent
// given before, no question set, this machine's own address (when loopback is
// private), or the user's yes to `ask`, which then sets `consent`.
using PlainTextQuestion = std::function<bool(const std::string& server)>;
bool plainTextAllowed(bool& consent, const PlainTextQuestion& ask, bool loopbackIsPrivate,
                      const std::string& server);
// Why a password stayed back when the user did not allow it over plain text.
std::string plainTextRefusedText();

class Pop3Auth {
public:
    explicit Pop3Auth(TPop3Socket& socket) : pop(socket) {}
    // Signs in with the socket's account, password, signIn and tokenCommand on
    // the open session; EWinSockError with the reason when refused.
    void signIn();

private:
    // The next reply of the sign-in, counted off what it is owed.
    std::string signInReply();
    void userPass();
    void apop(const std::string& timestamp);
    void sasl(const std::string& mechanism);
    void oauth2(const std::string& mechanism);
    std::string fetchToken();
    // Sends "AUTH mechanism", with the initial response when the line stays
    // within 255 octets (RFC 5034 4); traced with "*****" for the response.
    void sendAuth(const std::string& mechanism, const std::string& initial64);
    // One reply of the exchange: true for a "+ " continuation (its base64 in
    // `challenge`), false for "+OK"; a refusal raises with the server's reason.
    bool readExchange(std::string& challenge);
    // Cancels the exchange with "*" (RFC 5034 4) and reads the server's answer.
    void cancelExchange();
    void askConsent();

    TPop3Socket& pop;
};
