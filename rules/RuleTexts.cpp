/*
 * Builds the texts of rules and reasons as small trees of a pattern and its parts, turns a tree
 * into its English text, and reads such text back. ruleDescription makes the inner text, the
 * functions in reasons wrap it, and storedText fills the blanks recursively. reasons::read goes
 * the other way: filledParts splits a stored string along the same pattern constants, and
 * readDescription takes the rule inside apart. Since both directions share these constants,
 * rewording one makes text stored with the old wording unreadable. Header decoding and sender
 * addresses are handled here too.
 */
#include "rules/RuleTexts.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "mail/GroupedNumber.h"
#include "mime/HeaderText.h"
#include "rules/HeaderFields.h"

// The marker lupdate reads; the texts are translated where they are shown. Defined
// here too for the builds of this library without Qt (the fuzz targets).
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

namespace {

const char* const testTexts[ruleTestCount] = {
    QT_TRANSLATE_NOOP("RuleTexts", "contains"), QT_TRANSLATE_NOOP("RuleTexts", "is"),
    QT_TRANSLATE_NOOP("RuleTexts", "matches"), QT_TRANSLATE_NOOP("RuleTexts", "above")};
const char* const actionTexts[ruleActionCount] = {
    QT_TRANSLATE_NOOP("RuleTexts", "Mark for deletion"),
    QT_TRANSLATE_NOOP("RuleTexts", "Keep unmarked")};

std::string trimmedLower(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return lowerAscii(text);
}

// An 8-bit byte or "=?" anywhere; eight bytes at a time, as most texts have neither.
bool needsDecoding(std::string_view raw) {
    // The XOR turns each "=" into a zero byte, and the test below is non-zero if there is one:
    // 0x3D ^ 0x3D = 0, 0 - 1 borrows to 0xFF, and 0xFF & ~0 & 0x80 leaves 0x80. Byte order does
    // not matter, as only zero or non-zero is asked.
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const char* data = raw.data();
    const std::size_t size = raw.size();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        const std::uint64_t equals = word ^ (ones * '=');
        // A zero byte in equals (an "=") or a high bit in word: look closer.
        if (((equals - ones) & ~equals & highs) == 0 && (word & highs) == 0)
            continue;
        // i stays at the start of this block, so the loop below reads its bytes again. An "=" that
        // ends the block is thus still compared with the byte after it.
        break;
    }
    for (; i < size; ++i) {
        const char c = data[i];
        if (static_cast<unsigned char>(c) >= 0x80 ||
            (c == '=' && i + 1 < size && data[i + 1] == '?'))
            return true;
    }
    return false;
}

} // namespace

// The result points into raw or storage, so both must outlive it.
std::string_view decodedText(std::string_view raw, std::string& storage) {
    // Plain ASCII without encoded words reads as it is (most headers): no copy.
    if (!needsDecoding(raw))
        return raw;
    decodeHeaderText(raw, storage);
    return storage;
}

std::string senderAddress(const TEmailID& id) {
    // The name is read when the address part is empty. A name such as "Jane Doe" has no "@" and
    // gives an empty result, as does text with a space inside.
    std::string address = trimmedLower(id.address.empty() ? id.name : id.address);
    if (address.find('@') == std::string::npos || address.find(' ') != std::string::npos)
        return {};
    return address;
}

std::string firstSenderAddress(const TEmailIDs& from) {
    for (const TEmailID& id : from) {
        std::string address = senderAddress(id);
        if (!address.empty())
            return address;
    }
    return {};
}

const char* ruleTestText(int test) {
    return test >= 0 && test < ruleTestCount ? testTexts[test] : "";
}

const char* ruleActionText(int action) {
    return action >= 0 && action < ruleActionCount ? actionTexts[action] : "";
}

bool RuleText::operator==(const RuleText& other) const {
    // strcmp must not get a null pointer: the first comparison ensures that both are null or
    // neither is. Equal wording counts, not the same pointer.
    const bool samePattern = (pattern == nullptr) == (other.pattern == nullptr) &&
                             (pattern == nullptr || std::strcmp(pattern, other.pattern) == 0);
    return kind == other.kind && samePattern && bytes == other.bytes && number == other.number &&
           parts == other.parts;
}

std::string storedText(const RuleText& text) {
    switch (text.kind) {
    case RuleText::Kind::bytes:
        return text.bytes;
    case RuleText::Kind::number:
        return intToGroupedStr(std::int32_t(text.number));
    case RuleText::Kind::text:
        break;
    }
    // One pass, so that a "%1" inside a part stays as it is.
    const std::string_view pattern = text.pattern ? text.pattern : "";
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The digit gives the index: in "%1" it is '1' - '1' = 0. A character below '1' wraps to a
        // huge number and the last character gets parts.size(), so both fail the test below and
        // the "%" is copied as it is.
        const std::size_t n =
            i + 1 < pattern.size() ? std::size_t(pattern[i + 1] - '1') : text.parts.size();
        if (pattern[i] == '%' && n < text.parts.size()) {
            out += storedText(text.parts[n]);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

namespace {

// The pattern is kept as a pointer, so it must outlive the text; string literals do.
RuleText textOf(const char* pattern, std::vector<RuleText> parts = {}) {
    RuleText t;
    t.pattern = pattern;
    t.parts = std::move(parts);
    return t;
}

RuleText bytesOf(std::string_view bytes) {
    RuleText t;
    t.kind = RuleText::Kind::bytes;
    t.bytes = std::string(bytes);
    return t;
}

RuleText numberOf(std::int64_t number) {
    RuleText t;
    t.kind = RuleText::Kind::number;
    t.number = number;
    return t;
}

const char* const fieldRulePattern = QT_TRANSLATE_NOOP("RuleTexts", "%1 %2 \"%3\"");
const char* const sizeKPattern = QT_TRANSLATE_NOOP("RuleTexts", "Size above %1 K");
const char* const sizeBytesPattern = QT_TRANSLATE_NOOP("RuleTexts", "Size above %1 bytes");
const char* const markPattern = QT_TRANSLATE_NOOP("RuleTexts", "Mark: %1");
const char* const keepPattern = QT_TRANSLATE_NOOP("RuleTexts", "Keep: %1");
const char* const friendPattern = QT_TRANSLATE_NOOP("RuleTexts", "Friend %1");
const char* const blockedPattern = QT_TRANSLATE_NOOP("RuleTexts", "Blocked sender %1");
const char* const spamPattern = QT_TRANSLATE_NOOP("RuleTexts", "Server says spam (%1)");
const char* const dmarcPattern =
    QT_TRANSLATE_NOOP("RuleTexts", "DMARC failed (Authentication-Results)");
const char* const markedPattern = QT_TRANSLATE_NOOP("RuleTexts", "Rule: %1");
const char* const keptPattern = QT_TRANSLATE_NOOP("RuleTexts", "Kept by rule: %1");

// The parts of STORED if it is PATTERN filled in (blanks %1, %2, ... in order): each blank
// but the last reaches to the first place where the text after it follows, the last to the
// text that ends the pattern.
std::optional<std::vector<std::string_view>> filledParts(std::string_view pattern,
                                                         std::string_view stored) {
    // The fixed text around the blanks, one piece more than there are blanks. The field rule
    // pattern gives four: an empty one, a space, a space with a quote, and a quote.
    std::vector<std::string_view> literals;
    std::size_t from = 0;
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i)
        if (pattern[i] == '%' && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            literals.push_back(pattern.substr(from, i - from));
            from = i + 2;
            ++i;
        }
    literals.push_back(pattern.substr(from));
    const std::string_view first = literals.front();
    const std::string_view last = literals.back();
    if (stored.substr(0, first.size()) != first)
        return std::nullopt;
    // Without blanks the whole text must match. Success is then an empty list, which differs from
    // nullopt.
    if (literals.size() == 1)
        return stored == first ? std::optional(std::vector<std::string_view>{}) : std::nullopt;
    // The length is checked first so that the opening and closing text cannot overlap and the
    // subtraction cannot wrap.
    if (stored.size() < first.size() + last.size() ||
        stored.substr(stored.size() - last.size()) != last)
        return std::nullopt;
    std::vector<std::string_view> parts;
    std::size_t at = first.size();
    const std::size_t end = stored.size() - last.size();
    // For Subject contains "win" the space at 7 ends "Subject", and the space with the quote at 16
    // ends "contains". The last blank then runs from 18 to the closing quote at 21, so quotes
    // inside the rule's text stay in it.
    for (std::size_t k = 1; k + 1 < literals.size(); ++k) {
        const std::size_t next = stored.find(literals[k], at);
        if (next == std::string_view::npos || next > end)
            return std::nullopt;
        parts.push_back(stored.substr(at, next - at));
        at = next + literals[k].size();
    }
    // The last piece found may have used up the closing text, as in a b ", where at is 5 and end
    // is 4; end - at would wrap.
    if (at > end)
        return std::nullopt;
    parts.push_back(stored.substr(at, end - at));
    return parts;
}

// A size as intToGroupedStr writes it, and only so: the stored text must come back the same.
std::optional<std::int64_t> groupedNumber(std::string_view text) {
    std::int64_t n = 0;
    int digits = 0;
    for (const char c : text) {
        if (c == ',')
            continue;
        // Ten digits are enough for INT32_MAX and keep n far from overflowing; the range is
        // checked after the loop.
        if (c < '0' || c > '9' || ++digits > 10)
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    // Writing the number again refuses other spellings: "1000" would come back as "1,000".
    if (digits == 0 || n > INT32_MAX || intToGroupedStr(std::int32_t(n)) != text)
        return std::nullopt;
    return n;
}

std::optional<RuleText> readDescription(std::string_view stored) {
    for (const char* pattern : {sizeKPattern, sizeBytesPattern})
        if (const auto parts = filledParts(pattern, stored))
            if (const auto n = groupedNumber((*parts)[0]))
                return textOf(pattern, {numberOf(*n)});
    const auto parts = filledParts(fieldRulePattern, stored);
    if (!parts || (*parts)[0].empty())
        return std::nullopt;
    // The size test is left out because ruleDescription writes it with patterns of its own. The
    // name found goes back in as a text, not as bytes, so it can be translated.
    for (int test = 0; test < ruleTestCount; ++test)
        if (test != ruleSizeAbove && (*parts)[1] == testTexts[test])
            return textOf(fieldRulePattern,
                          {bytesOf((*parts)[0]), textOf(testTexts[test]), bytesOf((*parts)[2])});
    return std::nullopt;
}

} // namespace

RuleText ruleDescription(const UserRule& rule) {
    if (rule.test == ruleSizeAbove) {
        // 500000 becomes "Size above 500 K", while 1500 is no whole thousand and becomes "Size
        // above 1,500 bytes".
        const bool wholeK = rule.sizeLimit % 1000 == 0;
        return textOf(wholeK ? sizeKPattern : sizeBytesPattern,
                      {numberOf(wholeK ? rule.sizeLimit / 1000 : rule.sizeLimit)});
    }
    return textOf(fieldRulePattern,
                  {bytesOf(rule.field), textOf(ruleTestText(rule.test)), bytesOf(rule.text)});
}

std::string describeRule(const UserRule& rule) {
    return storedText(ruleDescription(rule));
}

RuleText ruleDescriptionWithAction(const UserRule& rule) {
    return textOf(rule.action == ruleKeep ? keepPattern : markPattern, {ruleDescription(rule)});
}

std::string describeRuleWithAction(const UserRule& rule) {
    return storedText(ruleDescriptionWithAction(rule));
}

RuleText unusableRuleText(const UserRule& rule, const std::string& why) {
    return textOf(QT_TRANSLATE_NOOP("RuleTexts",
                                    "The rule %1 in the settings cannot be used, so it is not "
                                    "applied: %2. It is kept as it is; correct its pattern on "
                                    "the Rules tab of the options."),
                  {ruleDescription(rule), bytesOf(why)});
}

namespace reasons {
RuleText friendSender(const std::string& entry) {
    return textOf(friendPattern, {bytesOf(entry)});
}
RuleText blockedSender(const std::string& entry) {
    return textOf(blockedPattern, {bytesOf(entry)});
}
// field must not be null, since a string_view is made from it.
RuleText serverSpam(const char* field) {
    return textOf(spamPattern, {bytesOf(field)});
}
RuleText dmarcFail() {
    return textOf(dmarcPattern);
}
RuleText markedByRule(const UserRule& rule) {
    return textOf(markedPattern, {ruleDescription(rule)});
}
RuleText keptByRule(const UserRule& rule) {
    return textOf(keptPattern, {ruleDescription(rule)});
}

// The patterns begin differently, so the order in which they are tried does not change the result.
std::optional<RuleText> read(std::string_view stored) {
    if (filledParts(dmarcPattern, stored))
        return dmarcFail();
    for (const char* pattern : {friendPattern, blockedPattern, spamPattern})
        if (const auto parts = filledParts(pattern, stored))
            return textOf(pattern, {bytesOf((*parts)[0])});
    // A matching prefix is not enough: if the rule inside cannot be read, the whole reason is
    // refused.
    for (const char* pattern : {markedPattern, keptPattern})
        if (const auto parts = filledParts(pattern, stored))
            if (auto rule = readDescription((*parts)[0]))
                return textOf(pattern, {std::move(*rule)});
    return std::nullopt;
}
} // namespace reasons
