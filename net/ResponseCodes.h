#pragma once
// Extended response codes of a refusal (POP3: RFC 2449 section 8, RFC 3206;
// IMAP: RFC 5530, RFC 9051 7.1) in words that say what to do.
#include <string>

// The server's reason with advice put before it when it begins with a known
// code ("[IN-USE] locked" -> "The mailbox is in use ... [IN-USE] locked").
// Anything else comes back unchanged. The server's text is untrusted and kept
// as it is: the advice only adds to it.
std::string explainResponseCode(const std::string& reason);
// The code a reason begins with, upper case ("[in-use] x" -> "IN-USE"); empty for none.
std::string responseCode(const std::string& reason);
// Whether the server's reason says that it takes a sign-in only over an encrypted
// connection ("USER command only available under a layer", "Plaintext
// authentication disallowed on non-secure (SSL/TLS) connections").
bool asksForEncryption(const std::string& reason);
// The reason with the advice to secure the connection with STLS.
std::string adviseStartTls(const std::string& reason);
