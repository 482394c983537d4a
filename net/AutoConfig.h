// The mail provider's own configuration file (the autoconfig XML that mail programs
// share), read from untrusted bytes: only its POP3 (or, when asked, IMAP) servers are
// taken, each checked.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One POP3 server as a source describes it.
struct FoundServer {
    std::string host;
    int port = 0;
    int security = 0; // base/Security.h
    // The user name to sign in with, placeholders filled in.
    std::string userName;
    // A SignIn value (base/SignIn.h); Automatic unless the source says more.
    int signIn = 0;
    // Only OAuth2 will do: a token command is needed.
    bool oauth2Only = false;
};

struct AutoConfigResult {
    // The POP3 servers, the most secure first (the file's order among equals).
    std::vector<FoundServer> servers;
    // Why the file was not usable; empty when it was read.
    std::string error;
};

// A configuration file is a few kilobytes; anything this large is not one.
inline constexpr std::size_t maxAutoConfigBytes = 128 * 1024;

// imap: the file's IMAP servers instead of its POP3 ones.
AutoConfigResult readAutoConfig(const std::string& xml, const std::string& emailAddress,
                                bool imap = false);

// A DNS host name (letters, digits, "-" inside labels, 1..63 per label, 253 in all)
// or an IPv4 literal; a trailing dot is allowed.
bool validHostName(const std::string& host);
// A decimal port 1..65535, else 0.
int portNumber(const std::string& text);
// The domain of an address (lower case), or empty when the text is not one.
std::string emailDomain(const std::string& emailAddress);
// %EMAILADDRESS%, %EMAILLOCALPART% and %EMAILDOMAIN% replaced.
std::string expandPlaceholders(const std::string& pattern, const std::string& emailAddress);
