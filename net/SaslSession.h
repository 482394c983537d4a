#pragma once
// One client-side SASL exchange through GNU SASL: the library computes every
// message (SCRAM proofs included) and verifies the server's final message, so
// no hand-written crypto sits here.
#include <string>

struct Gsasl;
struct Gsasl_session;

// Rounds of challenges a sign-in answers before it stops a server that keeps on asking.
inline constexpr int maxSaslRounds = 8;

// Bytes as the base64 text a SASL exchange sends.
std::string saslBase64(const std::string& bytes);

class SaslSession {
public:
    enum class Step { needsMore, done };

    SaslSession();
    ~SaslSession();
    SaslSession(const SaslSession&) = delete;
    SaslSession& operator=(const SaslSession&) = delete;

    // Whether the library has a client for the mechanism (e.g. "SCRAM-SHA-256").
    static bool supports(const std::string& mechanism);

    // Raises EWinSockError when the mechanism cannot be started.
    void start(const std::string& mechanism, const std::string& user, const std::string& password,
               const std::string& service, const std::string& host);
    // Takes the server's challenge (base64, as sent after "+ ") and gives the
    // answer (base64). EWinSockError when the challenge is malformed or, for
    // SCRAM, the server failed to prove that it knows the password.
    Step step(const std::string& challenge64, std::string& response64);
    // True once the library has accepted the server's last message.
    bool complete() const { return m_complete; }

private:
    Gsasl* context = nullptr;
    Gsasl_session* session = nullptr;
    std::string mechanism;
    bool m_complete = false;
};
