// Parser throughput on a generated corpus of realistic headers, and the
// hostile shapes whose cost must grow linearly with their length.
#include "bench/mail/MailCorpus.h"
#include "mail/HeaderParser.h"
#include "mail/Tokenizer.h"
#include "mime/HeaderText.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Bytes asked of the heap, so a benchmark can show what one parse costs. Not
// inlined: seen inside, malloc and free mislead the compiler's check that
// new and delete are paired.
static std::size_t heapBytes = 0;

// Adds up the sizes requested and never subtracts, so a difference of two readings is the bytes
// asked for in between, not the bytes still held. A request for zero bytes still has to return a
// distinct pointer, hence malloc(1).
[[gnu::noinline]] void* operator new(std::size_t size) {
    heapBytes += size;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form, which the compiler may call instead of the plain one. It must be replaced too,
// so that memory from malloc goes back through free.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Read from disk on the first call and kept until the program ends, so views into these strings
// stay valid. The benchmarks call it before their timed loops, which keeps the file reading out of
// the figures.
const std::vector<std::string>& corpus() {
    static const std::vector<std::string> mails = readMailCorpus(VELMORA_MAIL_CORPUS);
    return mails;
}

std::size_t corpusBytes() {
    std::size_t total = 0;
    for (const std::string& mail : corpus())
        total += mail.size();
    return total;
}

// Both amounts are for one iteration and are multiplied by the iteration count here; kIsRate then
// divides by the elapsed time. For example, 200 mails in 50 iterations are 10000 mails, shown as
// 5000 mails/s if they took 2 seconds.
void setRates(benchmark::State& state, std::size_t bytes, std::size_t mails) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["mails/s"] = benchmark::Counter(static_cast<double>(state.iterations() * mails),
                                                   benchmark::Counter::kIsRate);
}

void BM_parseMail(benchmark::State& state) {
    // A fixed zone keeps any local-time work in the date parsing the same on every machine; tzset
    // makes the C library take up the change.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    const auto& mails = corpus();
    for (auto _ : state) {
        for (const std::string& text : mails) {
            TMail mail;
            parseMail(text, mail);
            benchmark::DoNotOptimize(mail.date);
        }
    }
    setRates(state, corpusBytes(), mails.size());
}
BENCHMARK(BM_parseMail)->Unit(benchmark::kMillisecond);

// tokenize stops at CR, so each mail is fed to it line by line.
void BM_tokenize(benchmark::State& state) {
    const auto& mails = corpus();
    // The lines are cut before timing starts, as views into the corpus strings, so the loop below
    // measures tokenize and not the splitting.
    std::vector<std::vector<std::string_view>> lines(mails.size());
    for (std::size_t i = 0; i < mails.size(); ++i) {
        std::string_view rest = mails[i];
        while (!rest.empty()) {
            const std::size_t end = rest.find("\r\n");
            lines[i].push_back(rest.substr(0, end));
            // Skips the two bytes of the line end. Without a further CRLF, the substr above has
            // already taken the whole remainder, so an empty rest ends the loop: "a\r\nb" gives
            // "a" and "b".
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        }
    }
    TTokens tokens;
    for (auto _ : state) {
        for (const auto& mailLines : lines) {
            for (std::string_view line : mailLines) {
                tokens.clear();
                tokenize(line, tokens);
                benchmark::DoNotOptimize(tokens.data());
            }
        }
    }
    setRates(state, corpusBytes(), mails.size());
}
BENCHMARK(BM_tokenize)->Unit(benchmark::kMillisecond);

// The display texts of the list: subjects and senders, many with encoded words.
void BM_decodeHeaderText(benchmark::State& state) {
    // Parsing happens here, ahead of the timed loop, so only decodeHeaderText is measured.
    std::vector<std::string> texts;
    std::size_t bytes = 0;
    for (const std::string& text : corpus()) {
        TMail mail;
        parseMail(text, mail);
        texts.push_back(mail.subject);
        texts.push_back(emailIdsToText(mail.from));
        // Adds the two texts just pushed, subject and sender, so the byte rate refers to the
        // decoder's input and not to whole mails.
        bytes += texts[texts.size() - 2].size() + texts.back().size();
    }
    for (auto _ : state) {
        for (const std::string& text : texts) {
            std::string decoded = decodeHeaderText(text);
            benchmark::DoNotOptimize(decoded.data());
        }
    }
    setRates(state, bytes, corpus().size());
}
BENCHMARK(BM_decodeHeaderText)->Unit(benchmark::kMillisecond);

std::string repeated(std::string_view piece, std::int64_t count) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        text.append(piece);
    return text;
}

// The callers build the text before the timed loop begins. The complexity fit uses the repeat
// count, not the byte length; as each piece has a fixed size, linear in one is linear in the
// other.
void parseHostile(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        TMail mail;
        parseMail(text, mail);
        benchmark::DoNotOptimize(mail.ToWhom.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}

void BM_addressSemicolons(benchmark::State& state) {
    parseHostile(state, "To: " + repeated(";", state.range(0)) + "\r\n\r\n");
}
// Parentheses open nested comments in an address field, and none of these is ever closed.
void BM_addressParentheses(benchmark::State& state) {
    parseHostile(state, "To: " + repeated("(", state.range(0)) + "\r\n\r\n");
}
// Each piece is a complete six-byte address entry, so 25000 repeats make a field value of 150000
// bytes.
void BM_addressList(benchmark::State& state) {
    parseHostile(state, "To: " + repeated("a@b.c,", state.range(0)) + "\r\n\r\n");
}
// range(0) is the number of 76-byte continuation lines; 131072 is about 10 MB.
void BM_foldedSubject(benchmark::State& state) {
    // The leading tab makes every line a continuation of Subject, so the parser has one huge value
    // to unfold: 1 tab, 73 letters and CRLF per line.
    parseHostile(state, "Subject: start\r\n" +
                            repeated("\t" + std::string(73, 'w') + "\r\n", state.range(0)) +
                            "\r\n");
}
// In contrast to the folded subject, each line is a field of its own, so the cost of many short
// fields is measured.
void BM_headerLines(benchmark::State& state) {
    parseHostile(state, repeated("X-Line: some value\r\n", state.range(0)) + "\r\nbody\r\n");
}

// Readers that need only the first tokens of a long value of tiny tokens.
void BM_dateOfTinyTokens(benchmark::State& state) {
    parseHostile(state, "Date: " + repeated("a,", state.range(0)) + "\r\n\r\n");
}
void BM_priorityOfTinyTokens(benchmark::State& state) {
    parseHostile(state, "X-Priority: " + repeated("a,", state.range(0)) + "\r\n\r\n");
}

// A To field of 10 MB of commas: every comma ends an entry. Reports the heap
// bytes one parse asks for and the entries it keeps.
void BM_toOf10MBCommas(benchmark::State& state) {
    const std::string text = "To: " + repeated(",", 10000000) + "\r\n\r\n";
    std::size_t heap = 0;
    std::size_t kept = 0;
    for (auto _ : state) {
        // The counter runs for the whole program, so one parse is measured as a difference.
        // Freeing the mail at the end of the block does not lower it, and the value reported is
        // that of the last iteration.
        const std::size_t before = heapBytes;
        {
            TMail mail;
            parseMail(text, mail);
            kept = mail.ToWhom.size();
            benchmark::DoNotOptimize(mail.ToWhom.data());
        }
        heap = heapBytes - before;
    }
    state.counters["heapMB"] = static_cast<double>(heap) / 1e6;
    state.counters["kept"] = static_cast<double>(kept);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// A fixed count of three replaces the library's own choice of how long to repeat, as each pass
// works through 10 MB.
BENCHMARK(BM_toOf10MBCommas)->Unit(benchmark::kMillisecond)->Iterations(3);

// Word starts that never complete, and words that all decode.
void BM_encodedWordsBroken(benchmark::State& state) {
    const std::string text = repeated("=?a?q?=?", state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeHeaderText(text).data());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}
void BM_encodedWordsAdjacent(benchmark::State& state) {
    // Each word decodes to one accented letter. The space between two adjacent encoded words is
    // not part of the displayed text, so the decoder has to look past it to the next word.
    const std::string text = repeated("=?UTF-8?Q?=C3=A9?= ", state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeHeaderText(text).data());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}

// Runs at both ends of the range and at the powers of two between them: 25000, 32768, 65536,
// 131072 and 200000. Complexity(oN) fits a straight line through the times and prints its error;
// growth faster than linear shows up as a poor fit and does not fail the run.
BENCHMARK(BM_addressSemicolons)
    ->RangeMultiplier(2)
    ->Range(25000, 200000)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_addressParentheses)
    ->RangeMultiplier(2)
    ->Range(25000, 200000)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_addressList)->RangeMultiplier(2)->Range(25000, 200000)->Complexity(benchmark::oN);
// Starts at a power of two, so the sizes double exactly: 16384, 32768, 65536 and 131072 lines.
BENCHMARK(BM_foldedSubject)
    ->RangeMultiplier(2)
    ->Range(16384, 131072)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_headerLines)
    ->RangeMultiplier(2)
    ->Range(25000, 200000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_dateOfTinyTokens)->RangeMultiplier(2)->Range(25000, 200000)->Complexity(benchmark::oN);
BENCHMARK(BM_priorityOfTinyTokens)
    ->RangeMultiplier(2)
    ->Range(25000, 200000)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_encodedWordsBroken)
    ->RangeMultiplier(2)
    ->Range(25000, 200000)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_encodedWordsAdjacent)
    ->RangeMultiplier(2)
    ->Range(25000, 200000)
    ->Complexity(benchmark::oN);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
