// IMAP response reading over a server stream that arrives in arbitrary pieces.
// The first bytes choose the piece sizes, the rest is what the server sends.
// The responses (and the failure, if any) must be those of the whole stream read
// at once, however it was split; what the reader holds stays within its bounds;
// every FETCH response is read as the client reads it.
#include "net/ImapReply.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fault() {
    std::abort();
}

void describe(const ImapValue& v, std::string& out) {
    out += char('0' + int(v.kind));
    out += std::to_string(v.text.size()) + ":" + v.text + (v.cut ? "!" : "");
    if (v.kind == ImapValue::Kind::list) {
        out += "(";
        for (const ImapValue& item : v.items)
            describe(item, out);
        out += ")";
    }
}

std::string describe(const ImapResponse& r) {
    std::string out = std::to_string(int(r.kind)) + "|" + r.tag + "|" + r.name + "|" +
                      std::to_string(r.number) + "|" + r.code + "|" + r.codeText + "|" + r.text;
    for (const ImapValue& v : r.codeArgs)
        describe(v, out);
    out += "|";
    for (const ImapValue& v : r.data)
        describe(v, out);
    ImapFetch fetch;
    std::string error;
    if (r.name == "FETCH" && readFetch(r, fetch, error)) {
        for (const ImapFetch::Body& b : fetch.bodies)
            if (b.bytes.size() > 300)
                fault();
    }
    return out;
}

std::vector<std::string> readAll(const std::string& stream, const std::vector<std::size_t>& pieces,
                                 const ImapLimits& limits) {
    ImapReader reader(limits);
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t i = 0; at < stream.size(); ++i) {
        const std::size_t n = std::min(pieces[i % pieces.size()], stream.size() - at);
        reader.feed(stream.data() + at, n);
        at += n;
        for (;;) {
            ImapResponse r;
            const ImapReader::Result result = reader.next(r);
            if (reader.buffered() > limits.maxLine + n + 1)
                fault();
            if (result == ImapReader::Result::needMore)
                break;
            if (result == ImapReader::Result::failed) {
                out.push_back("failed " + reader.error());
                return out;
            }
            out.push_back(describe(r));
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    std::vector<std::size_t> pieces(provider.ConsumeIntegralInRange<std::size_t>(1, 8));
    for (std::size_t& p : pieces)
        p = provider.ConsumeIntegralInRange<std::size_t>(1, 64);
    const std::string stream = provider.ConsumeRemainingBytesAsString();
    // Small bounds, so that the fuzzer reaches each of them.
    ImapLimits limits;
    limits.maxLine = 512;
    limits.maxLiteral = 2048;
    limits.keepLiteral = 300;
    limits.maxLiterals = 8;
    limits.maxResponse = 1024;
    limits.maxDepth = 6;
    const std::vector<std::string> whole = readAll(stream, {stream.size() + 1}, limits);
    if (readAll(stream, pieces, limits) != whole)
        fault();
    return 0;
}
