// POP3 reply framing over a server stream that arrives in arbitrary pieces.
// The last bytes choose the piece sizes, the rest is what the server sends.
//
// 1. The stream is read as the socket reads it: the status line's end is
//    searched from where the last search stopped, the multi-line terminator
//    from four bytes before the end of what had arrived (the status line's
//    CR LF may begin it). The ends found must be those found in the whole
//    stream at once, however it was split.
// 2. The same bytes as a mail body, dot-stuffed into a positive reply, must
//    frame at exactly its end and un-stuff to the body again.
#include "net/Pop3Reply.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t npos = std::string::npos;

[[noreturn]] void fault() {
    std::abort();
}

struct Framing {
    std::size_t status = npos;
    std::size_t reply = npos; // multi-line end, for a positive status only
};

// The searches as the socket makes them, one piece of the stream at a time.
Framing readInPieces(const std::string& stream, const std::vector<std::size_t>& pieces) {
    Framing found;
    std::string pending;
    std::size_t scanned = 0;
    std::size_t from = 0;
    std::size_t searchStart = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; at < stream.size(); ++i) {
        const std::size_t n = std::min(pieces[i % pieces.size()], stream.size() - at);
        pending.append(stream, at, n);
        at += n;
        if (found.status == npos) {
            found.status = statusLineEnd(pending, scanned);
            if (found.status == npos) {
                scanned = pending.size();
                continue;
            }
            if (found.status > pending.size() || found.status <= scanned)
                fault();
            if (pending[0] != '+')
                return found;
            searchStart = found.status >= 2 ? found.status - 2 : 0;
            from = searchStart;
        }
        found.reply = multiLineEnd(pending, from);
        if (found.reply != npos) {
            if (found.reply > pending.size() || found.reply <= from)
                fault();
            return found;
        }
        from = std::max(searchStart, pending.size() >= 4 ? pending.size() - 4 : 0);
    }
    return found;
}

Framing readAtOnce(const std::string& stream) {
    Framing found;
    found.status = statusLineEnd(stream);
    if (found.status != npos && stream[0] == '+')
        found.reply = multiLineEnd(stream, found.status >= 2 ? found.status - 2 : 0);
    return found;
}

// "+OK" reply carrying body, every line that begins with "." given another;
// expected is the body as un-stuffing gives it back, ended by CR LF.
std::string stuffedReply(const std::string& body, std::string& expected) {
    expected = body;
    if (!expected.empty() && !expected.ends_with("\r\n"))
        expected += "\r\n";
    std::string reply = "+OK message follows\r\n";
    bool lineStart = true;
    for (char c : expected) {
        if (lineStart && c == '.')
            reply += '.';
        reply += c;
        lineStart = c == '\n';
    }
    return reply + ".\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    std::vector<std::size_t> pieces(provider.ConsumeIntegralInRange<std::size_t>(1, 8));
    for (std::size_t& p : pieces)
        p = provider.ConsumeIntegralInRange<std::size_t>(1, 64);
    const std::string stream = provider.ConsumeRemainingBytesAsString();

    const Framing whole = readAtOnce(stream);
    const Framing split = readInPieces(stream, pieces);
    if (whole.status != split.status || whole.reply != split.reply)
        fault();
    if (whole.reply != npos) {
        const std::string reply = stream.substr(0, whole.reply);
        if (StripReply(reply).size() > reply.size())
            fault();
    }

    std::string expected;
    const std::string reply = stuffedReply(stream, expected);
    const Framing stuffed = readInPieces(reply, pieces);
    if (stuffed.reply != reply.size() || readAtOnce(reply).reply != reply.size())
        fault();
    if (StripReply(reply) != expected)
        fault();
    return 0;
}
