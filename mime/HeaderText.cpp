#include "mime/HeaderText.h"

#include "mail/EmailId.h"
#include "mime/Charset.h"
#include "mime/GMimeSupport.h"

namespace {

bool isPlainAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0')
            return false;
    return true;
}

// B words whose padding was left out lose their last bytes in GMime; senders
// do leave it out, so it is put back. GMime joins the payloads of adjacent
// words before decoding (a character split across words survives), so only
// the last word of a run gets it.
std::string withBase64Padding(std::string_view raw) {
    std::string out;
    out.reserve(raw.size() + 8);
    std::size_t copied = 0;
    for (std::size_t at = raw.find("=?"); at != std::string_view::npos;
         at = raw.find("=?", at + 2)) {
        const std::size_t q1 = raw.find('?', at + 2);
        if (q1 == std::string_view::npos || q1 + 2 >= raw.size() || raw[q1 + 2] != '?')
            continue;
        if (raw[q1 + 1] != 'B' && raw[q1 + 1] != 'b')
            continue;
        const std::size_t payload = q1 + 3;
        const std::size_t end = raw.find("?=", payload);
        if (end == std::string_view::npos)
            break;
        bool blank = false;
        for (std::size_t k = payload; k < end && !blank; ++k)
            blank = raw[k] == ' ' || raw[k] == '\t' || raw[k] == '\r' || raw[k] == '\n';
        const std::size_t rest = (end - payload) % 4;
        std::size_t next = end + 2;
        while (next < raw.size() && (raw[next] == ' ' || raw[next] == '\t' || raw[next] == '\r' ||
                                     raw[next] == '\n'))
            ++next;
        const bool lastOfRun = raw.compare(next, 2, "=?") != 0;
        if (!blank && lastOfRun && (rest == 2 || rest == 3) && raw[end - 1] != '=') {
            out.append(raw.substr(copied, end - copied));
            out.append(4 - rest, '=');
            copied = end;
        }
        at = end;
    }
    out.append(raw.substr(copied));
    return out;
}

// One stretch without NUL bytes, which a C string cannot carry.
void decodeStretch(std::string_view raw, std::string& out) {
    if (raw.empty())
        return;
    if (raw.find("=?") == std::string_view::npos) {
        out += utf8OrWindows1252(raw);
        return;
    }
    const std::string terminated = withBase64Padding(raw);
    mime_detail::GString_ decoded(
        g_mime_utils_header_decode_text(mime_detail::headerOptions(), terminated.c_str()));
    if (!decoded) {
        out += utf8OrWindows1252(raw);
        return;
    }
    const std::string_view text(decoded.get());
    // GMime gives UTF-8; checked all the same, since the text is the sender's.
    if (isValidUtf8(text) && (!text.empty() || raw.empty()))
        out += text;
    else
        out += utf8OrWindows1252(raw);
}

} // namespace

std::string decodeHeaderText(std::string_view raw) {
    if (raw.find("=?") == std::string_view::npos && isPlainAscii(raw))
        return std::string(raw);
    std::string out;
    out.reserve(raw.size() + raw.size() / 4);
    for (std::size_t start = 0;;) {
        const std::size_t nul = raw.find('\0', start);
        decodeStretch(raw.substr(start, nul == std::string_view::npos ? nul : nul - start), out);
        if (nul == std::string_view::npos)
            break;
        out += "\xEF\xBF\xBD";
        start = nul + 1;
    }
    return out;
}

std::string mailFromDisplayText(const TMail& mail) {
    return addressListDisplayText(mail.from);
}

std::string mailSubjectDisplayText(const TMail& mail) {
    return decodeHeaderText(mail.subject);
}

std::string addressListDisplayText(const TEmailIDs& ids) {
    return decodeHeaderText(emailIdsToText(ids));
}
