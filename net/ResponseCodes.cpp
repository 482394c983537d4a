#include "net/ResponseCodes.h"

#include <cctype>
#include <cstddef>

namespace {

struct Advice {
    const char* code;
    const char* text;
};

// Codes are matched without regard to case (RFC 2449 section 8).
constexpr Advice advices[] = {
    {"IN-USE", "The mailbox is in use by another program. Close it, wait a minute and check "
               "again."},
    {"LOGIN-DELAY", "The server allows only so many logins in a while. Wait some minutes and "
                    "check again."},
    {"AUTH", "The server did not accept the user name, password or token. Check them in the "
             "account's settings."},
    {"SYS/TEMP", "The server has a temporary problem. Try again later."},
    {"SYS/PERM", "The server has a lasting problem with this mailbox. Ask your provider for "
                 "help."},
};

// Words of refusals that ask for encryption first; matched without regard to case.
constexpr const char* encryptionWords[] = {"tls", "ssl", "secure", "encrypt", "layer", "plaintext"};

bool sameCode(const std::string& code, const char* known) {
    std::size_t i = 0;
    for (; known[i] != '\0'; ++i) {
        if (i >= code.size() || std::toupper(static_cast<unsigned char>(code[i])) != known[i])
            return false;
    }
    return i == code.size();
}

} // namespace

std::string responseCode(const std::string& reason) {
    if (reason.size() < 3 || reason[0] != '[')
        return {};
    const std::size_t close = reason.find(']');
    if (close == std::string::npos)
        return {};
    std::string code = reason.substr(1, close - 1);
    for (char& c : code)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

std::string explainResponseCode(const std::string& reason) {
    const std::string code = responseCode(reason);
    if (code.empty())
        return reason;
    for (const Advice& advice : advices) {
        if (sameCode(code, advice.code))
            return std::string(advice.text) + " " + reason;
    }
    return reason;
}

bool asksForEncryption(const std::string& reason) {
    std::string lower = reason;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : encryptionWords) {
        if (lower.find(word) != std::string::npos)
            return true;
    }
    return false;
}

std::string adviseStartTls(const std::string& reason) {
    const std::string advice =
        "server asks for a secure connection: choose \"STARTTLS (STLS)\" for this account.";
    return reason.empty() ? "The " + advice : reason + " - the " + advice;
}
