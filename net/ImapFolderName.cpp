#include "net/ImapFolderName.h"

#include <iconv.h>

#include <algorithm>

#include "mail/AsciiCase.h"
#include "net/NetText.h"

namespace {

// The C library's converter writes exactly the modified form: "&" as "&-", every
// character beyond printable US-ASCII as "&", base64 of its UTF-16 with "," for
// "/", "-". False for bytes that are no UTF-8.
bool toModifiedUtf7(const std::string& name, std::string& out) {
    const iconv_t cd = iconv_open("UTF-7-IMAP", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string in = name;
    out.assign(name.size() * 4 + 16, '\0');
    char* from = in.data();
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const bool ok = iconv(cd, &from, &fromLeft, &to, &toLeft) != std::size_t(-1) &&
                    iconv(cd, nullptr, nullptr, &to, &toLeft) != std::size_t(-1);
    iconv_close(cd);
    out.resize(out.size() - toLeft);
    return ok;
}

} // namespace

std::string imapFolderOrInbox(const std::string& name) {
    return name.empty() ? std::string("INBOX") : name;
}

bool imapIsInbox(const std::string& name) {
    return name.empty() || upperCase(name) == "INBOX";
}

bool imapFolderNeedsUtf8(const std::string& name) {
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string imapMailboxName(const std::string& name, bool utf8, std::string& wire) {
    wire.clear();
    // Either would end the command line, and the rest of the name would be read as
    // a command of its own.
    if (name.find_first_of("\r\n") != std::string::npos)
        return NetText::tr("The folder name must not contain a line break.").toStdString();
    if (name.find('\0') != std::string::npos)
        return NetText::tr("The folder name must not contain a zero byte.").toStdString();
    std::string encoded;
    if (!toModifiedUtf7(name, encoded))
        return NetText::tr("The folder name is not valid UTF-8.").toStdString();
    wire = utf8 ? name : encoded;
    return {};
}

std::string imapFolderNameProblem(const std::string& name) {
    std::string wire;
    return imapMailboxName(name, false, wire);
}
