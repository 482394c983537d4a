/*
 * Reads a provider's XML configuration into a list of checked servers. readAutoConfig gathers the
 * fields of each matching incomingServer element as plain strings in an Entry, and takeEntry turns
 * that into a FoundServer or refuses it. A refused entry is just skipped, while a fault in the
 * document itself gives an error and no servers at all. validHostName, portNumber and emailDomain
 * report bad input as false, 0 or an empty string, which the callers must check.
 */
#include "net/AutoConfig.h"
#include "net/NetText.h"

#include <algorithm>
#include <cctype>

#include <QByteArray>
#include <QXmlStreamReader>

#include "base/Security.h"
#include "net/Pop3Auth.h"

namespace {

constexpr std::size_t maxFieldLength = 255;

bool isLdh(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
}

// One POP3 entry as written, before it is checked.
struct Entry {
    std::string hostname, port, socketType, username;
    std::vector<std::string> authentication;
};

// False means the entry is unusable; out may then be half filled and must be thrown away, as
// readAutoConfig does.
bool takeEntry(const Entry& e, const std::string& emailAddress, FoundServer& out) {
    out.host = expandPlaceholders(e.hostname, emailAddress);
    while (!out.host.empty() && out.host.back() == '.')
        out.host.pop_back();
    if (!validHostName(out.host))
        return false;
    out.port = portNumber(e.port);
    if (out.port == 0)
        return false;
    std::string type = e.socketType;
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // A missing or unknown socket type refuses the entry. Reading it as PLAIN would offer an
    // unencrypted connection the file never named.
    if (type == "SSL" || type == "TLS")
        out.security = securitySslTls;
    else if (type == "STARTTLS")
        out.security = securityStartTls;
    else if (type == "PLAIN")
        out.security = securityNone;
    else
        return false;
    out.userName = e.username.empty() ? emailAddress : expandPlaceholders(e.username, emailAddress);
    // An entry that names no method is taken to accept a password. "OAuth2" alone sets oauth2Only;
    // with "password-cleartext" beside it the sign-in stays automatic, and so it does when only
    // unknown methods are listed.
    bool password = e.authentication.empty();
    bool oauth2 = false;
    for (const std::string& a : e.authentication) {
        if (a == "OAuth2")
            oauth2 = true;
        else if (a == "password-cleartext" || a == "password-encrypted" || a == "plain" ||
                 a == "secure")
            password = true;
    }
    out.oauth2Only = oauth2 && !password;
    out.signIn = out.oauth2Only ? signInOAuth2 : signInAutomatic;
    return true;
}

// Reads the whole element, past its end tag, and ignores the text of child elements. A value over
// the limit comes back empty rather than shortened: an empty host, port or socket type makes
// takeEntry refuse the entry, an empty user name falls back to the mail address.
std::string fieldText(QXmlStreamReader& xml) {
    const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
    if (text.size() > static_cast<qsizetype>(maxFieldLength))
        return {};
    return text.toStdString();
}

} // namespace

bool validHostName(const std::string& hostIn) {
    std::string host = hostIn;
    if (!host.empty() && host.back() == '.')
        host.pop_back();
    if (host.empty() || host.size() > 253)
        return false;
    std::size_t start = 0;
    // The comparison includes the end so that an empty last label is seen: "a.." loses one dot,
    // and the second round then starts at the end of "a." with length 0 and fails.
    while (start <= host.size()) {
        const std::size_t end = std::min(host.find('.', start), host.size());
        const std::size_t length = end - start;
        if (length == 0 || length > 63)
            return false;
        // The length test above has ruled out an empty label, so both the first and the last
        // character exist.
        if (host[start] == '-' || host[end - 1] == '-')
            return false;
        for (std::size_t i = start; i < end; ++i) {
            if (!isLdh(host[i]))
                return false;
        }
        start = end + 1;
    }
    return true;
}

int portNumber(const std::string& text) {
    // At most five digits keep the value at 99999 or below, so it cannot overflow. Signs and
    // blanks fail the digit test; leading zeros are allowed, so "00110" gives 110.
    if (text.empty() || text.size() > 5)
        return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535 ? value : 0;
}

std::string emailDomain(const std::string& emailAddress) {
    // The last "@" divides the address, as a quoted local part may hold one itself. An address
    // with nothing before it is refused.
    const std::size_t at = emailAddress.rfind('@');
    if (at == std::string::npos || at == 0)
        return {};
    for (char c : emailAddress.substr(0, at)) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return {};
    }
    std::string domain = emailAddress.substr(at + 1);
    std::transform(domain.begin(), domain.end(), domain.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    while (!domain.empty() && domain.back() == '.')
        domain.pop_back();
    if (!validHostName(domain))
        return {};
    return domain;
}

std::string expandPlaceholders(const std::string& pattern, const std::string& emailAddress) {
    const std::size_t at = emailAddress.rfind('@');
    // Text without an "@" counts as a local part with an empty domain. The table below holds
    // references to these strings, so they must stay alive until the loop is done.
    const std::string local = at == std::string::npos ? emailAddress : emailAddress.substr(0, at);
    const std::string domain = at == std::string::npos ? std::string() : emailDomain(emailAddress);
    const struct {
        const char* name;
        const std::string& value;
    } names[] = {
        {"%EMAILADDRESS%", emailAddress}, {"%EMAILLOCALPART%", local}, {"%EMAILDOMAIN%", domain}};
    std::string out;
    std::size_t i = 0;
    // One pass from left to right. Inserted values are not scanned again, so an address that
    // itself contains "%EMAILDOMAIN%" is copied as it stands. An unknown placeholder is kept
    // character by character.
    while (i < pattern.size()) {
        bool replaced = false;
        for (const auto& n : names) {
            const std::string key = n.name;
            if (pattern.compare(i, key.size(), key) == 0) {
                out += n.value;
                i += key.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += pattern[i++];
    }
    return out;
}

AutoConfigResult readAutoConfig(const std::string& bytes, const std::string& emailAddress,
                                bool imap) {
    const QLatin1String wanted(imap ? "imap" : "pop3");
    AutoConfigResult result;
    // Checked before any parsing; a file of exactly 131072 bytes is still read.
    if (bytes.size() > maxAutoConfigBytes) {
        result.error = NetText::tr("The configuration file is too large.").toStdString();
        return result;
    }
    // QXmlStreamReader never fetches external entities; a document type declaration
    // is refused outright, so no internal entity can be expanded either.
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    bool sawRoot = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            result.error =
                NetText::tr("The configuration file declares a document type.").toStdString();
            // Servers may have been collected before this token, and an error must not come with
            // servers.
            result.servers.clear();
            return result;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!sawRoot) {
            if (xml.name() != QLatin1String("clientConfig")) {
                result.error = NetText::tr("This is not a mail configuration file.").toStdString();
                return result;
            }
            sawRoot = true;
            continue;
        }
        if (xml.name() != QLatin1String("incomingServer"))
            continue;
        if (xml.attributes().value("type") != wanted) {
            // Skips the element with all its children, so the outer loop goes on behind its end
            // tag.
            xml.skipCurrentElement();
            continue;
        }
        Entry entry;
        // Runs until the end tag of incomingServer. Every branch must consume its child
        // completely, or the next call would step into that child instead of on to its sibling. A
        // repeated field overwrites the earlier one, while authentication elements add up.
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("hostname"))
                entry.hostname = fieldText(xml);
            else if (name == QLatin1String("port"))
                entry.port = fieldText(xml);
            else if (name == QLatin1String("socketType"))
                entry.socketType = fieldText(xml);
            else if (name == QLatin1String("username"))
                entry.username = fieldText(xml);
            else if (name == QLatin1String("authentication"))
                entry.authentication.push_back(fieldText(xml));
            else
                xml.skipCurrentElement();
        }
        FoundServer server;
        if (takeEntry(entry, emailAddress, server))
            result.servers.push_back(std::move(server));
    }
    // The reader stops at the first error, perhaps after good entries; those are dropped too, as a
    // broken or truncated file is not used in part.
    if (xml.hasError()) {
        result.error = NetText::tr("The configuration file is not well-formed XML.").toStdString();
        result.servers.clear();
        return result;
    }
    if (!sawRoot) {
        result.error = NetText::tr("This is not a mail configuration file.").toStdString();
        return result;
    }
    // The order relies on larger security values being the more secure ones. The sort must be
    // stable to keep the file's order among equals.
    std::stable_sort(
        result.servers.begin(), result.servers.end(),
        [](const FoundServer& a, const FoundServer& b) { return a.security > b.security; });
    if (result.servers.empty())
        result.error = (imap ? NetText::tr("The configuration file names no usable IMAP server.")
                             : NetText::tr("The configuration file names no usable POP3 server."))
                           .toStdString();
    return result;
}
