#include "net/Pop3Reply.h"

#include <algorithm>

std::size_t statusLineEnd(const std::string& data, std::size_t from) {
    const std::size_t lf = data.find('\n', from);
    return lf == std::string::npos ? std::string::npos : lf + 1;
}

std::size_t multiLineEnd(const std::string& data, std::size_t from) {
    // Stuffing guarantees that a line of a lone "." is only the terminator. The
    // line before it may end in a bare LF on servers that break RFC 1939 (a
    // status line "+OK\n" straight before ".\r\n"): read that too, never wait.
    const std::size_t at = data.find("\n.\r\n", from);
    // Skips the four matched bytes: in "+OK\r\n.\r\n" the match is at 4, so the end is 8.
    return at == std::string::npos ? std::string::npos : at + 4;
}

std::string negativeReason(const std::string& reply) {
    // Five characters are "-ERR" and its blank.
    if (reply.size() <= 5)
        return {};
    const std::size_t end = reply.find_first_of("\r\n", 5);
    return reply.substr(5, end == std::string::npos ? std::string::npos : end - 5);
}

std::string StripReply(const std::string& reply) {
    std::size_t pos = reply.find('\n');
    if (pos == std::string::npos)
        return {};
    pos += 1;
    if (reply.size() < pos + 3)
        return {};
    // Drops ".\r\n" unchecked, so the reply must be complete. "+OK\r\n..a\r\n.\r\n" gives
    // ".a\r\n".
    const std::size_t end = reply.size() - 3;
    std::string text;
    text.reserve(end - pos);
    while (pos < end) {
        if (reply[pos] == '.')
            ++pos;
        const std::size_t lf = reply.find('\n', pos);
        const std::size_t stop = (lf == std::string::npos || lf >= end) ? end : lf + 1;
        if (stop > pos)
            text.append(reply, pos, stop - pos);
        pos = stop;
    }
    return text;
}

// `text` and `rest` must be different strings, because `rest` is assigned before the word is
// copied out of `text`.
std::string SplitFirstWord(const std::string& text, std::string& rest) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32)
        ++i;
    if (i < text.size() && text[i] == '"') {
        const std::size_t close = text.find('"', i + 1);
        if (close != std::string::npos) {
            rest = text.substr(close + 1);
            return text.substr(i + 1, close - i - 1);
        }
        // A quote that is never closed is skipped, and the word ends at a blank as usual.
        ++i;
    }
    const std::size_t blank = text.find(' ', i);
    if (blank == std::string::npos) {
        rest.clear();
        return text.substr(i);
    }
    rest = text.substr(blank + 1);
    return text.substr(i, blank - i);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    // One line per LF (CR LF from a server): the LIST and UIDL lines of a large
    // mailbox are kept, and a doubled table would leave half its room unused.
    lines.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return lines;
}
