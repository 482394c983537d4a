/*
 * Turns the bracketed code at the start of a server's refusal into advice, and spots refusals that
 * ask for encryption. responseCode cuts out the code in upper case, and explainResponseCode looks
 * it up in a fixed table and puts the translated advice before the reason. asksForEncryption and
 * adviseStartTls work on the whole reason instead and ignore the code. Nothing is kept between
 * calls, and a reason without a known code passes through unchanged.
 */
#include "net/ResponseCodes.h"
#include "net/NetText.h"

#include <cctype>
#include <cstddef>

namespace {

// One table row. The code must be written in upper case, because sameCode raises just the server's
// side to upper case before comparing. The text is the untranslated source string:
// QT_TRANSLATE_NOOP marks it for the translation tools, and the lookup happens later through
// NetText::tr.
struct Advice {
    const char* code;
    const char* text;
};

// Codes are matched without regard to case (RFC 2449 section 8).
constexpr Advice advices[] = {
    {"IN-USE",
     QT_TRANSLATE_NOOP(
         "NetText", "The mailbox is in use by another program. Close it, wait a minute and check "
                    "again.")},
    {"LOGIN-DELAY",
     QT_TRANSLATE_NOOP("NetText",
                       "The server allows only so many logins in a while. Wait some minutes and "
                       "check again.")},
    {"AUTH",
     QT_TRANSLATE_NOOP(
         "NetText", "The server did not accept the user name, password or token. Check them in the "
                    "account's settings.")},
    {"SYS/TEMP",
     QT_TRANSLATE_NOOP("NetText", "The server has a temporary problem. Try again later.")},
    {"SYS/PERM",
     QT_TRANSLATE_NOOP("NetText",
                       "The server has a lasting problem with this mailbox. Ask your provider for "
                       "help.")},
    // IMAP (RFC 5530, RFC 9051 7.1).
    {"AUTHENTICATIONFAILED",
     QT_TRANSLATE_NOOP("NetText", "The server did not accept the user name, password or token. "
                                  "Check them in the account's settings.")},
    {"AUTHORIZATIONFAILED",
     QT_TRANSLATE_NOOP("NetText",
                       "The server accepted the password but does not let this user into "
                       "the mailbox. Ask your provider for help.")},
    {"EXPIRED",
     QT_TRANSLATE_NOOP("NetText",
                       "The password or account has expired. Renew it with your provider.")},
    {"PRIVACYREQUIRED",
     QT_TRANSLATE_NOOP("NetText", "The server takes this only over an encrypted connection. Choose "
                                  "STARTTLS or SSL/TLS in the account's settings.")},
    {"CONTACTADMIN", QT_TRANSLATE_NOOP("NetText", "The server asks you to contact your provider.")},
    {"UNAVAILABLE",
     QT_TRANSLATE_NOOP("NetText", "The server cannot open the mailbox now. Try again later.")},
    {"INUSE",
     QT_TRANSLATE_NOOP(
         "NetText", "The mailbox is in use by another program. Close it, wait a minute and check "
                    "again.")},
    {"LIMIT",
     QT_TRANSLATE_NOOP("NetText",
                       "The server's limit for this was reached. Try again with fewer mails.")},
    {"OVERQUOTA", QT_TRANSLATE_NOOP("NetText", "The mailbox is full on the server.")},
    {"NOPERM",
     QT_TRANSLATE_NOOP("NetText", "The server does not let this user do that in this folder.")},
    {"SERVERBUG",
     QT_TRANSLATE_NOOP("NetText",
                       "The server has a fault. Try again later, or ask your provider for help.")},
    {"ALERT", QT_TRANSLATE_NOOP("NetText", "The server says:")},
};

// Words of refusals that ask for encryption first; matched without regard to case.
constexpr const char* encryptionWords[] = {"tls", "ssl", "secure", "encrypt", "layer", "plaintext"};

// Compares whole codes, not prefixes. For "AUTHENTICATIONFAILED" against "AUTH" the loop passes
// four letters, then the final test finds 4 != 20 and says no. The other way round, the size check
// in the loop stops before reading past the end of the shorter code.
bool sameCode(const std::string& code, const char* known) {
    std::size_t i = 0;
    for (; known[i] != '\0'; ++i) {
        // The cast matters: std::toupper is undefined for negative values, which a plain char can
        // hold when the server sends bytes above 127.
        if (i >= code.size() || std::toupper(static_cast<unsigned char>(code[i])) != known[i])
            return false;
    }
    return i == code.size();
}

} // namespace

std::string responseCode(const std::string& reason) {
    // The shortest reason with a code is "[X]", hence three characters.
    if (reason.size() < 3 || reason[0] != '[')
        return {};
    const std::size_t close = reason.find(']');
    if (close == std::string::npos)
        return {};
    // For "[in-use] x" the bracket closes at index 7, so six characters from index 1 are taken.
    // "[] x" gives an empty code, which callers treat as none. Everything between the brackets
    // counts as the code, including spaces.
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
        // The reason follows the advice with its code still in it, so the server's own words stay
        // visible; the "ALERT" text ends in a colon to lead into them.
        if (sameCode(code, advice.code))
            return NetText::tr(advice.text).toStdString() + " " + reason;
    }
    return reason;
}

bool asksForEncryption(const std::string& reason) {
    std::string lower = reason;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : encryptionWords) {
        // Matches inside words too, so "tls" is found in "STARTTLS" and "secure" in "non-secure".
        // The words in the list must stay lower case, since the reason has been lowered by now.
        if (lower.find(word) != std::string::npos)
            return true;
    }
    return false;
}

// An empty reason gets a sentence of its own, so that the message does not begin with a bare dash.
std::string adviseStartTls(const std::string& reason) {
    return reason.empty()
               ? NetText::tr("The server asks for a secure connection: choose \"STARTTLS (STLS)\" "
                             "for this account.")
                     .toStdString()
               : fillText(NetText::tr("%1 - the server asks for a secure connection: choose "
                                      "\"STARTTLS (STLS)\" for this account."),
                          {reason});
}
