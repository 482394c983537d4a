/*
 * Turns an HTML mail body into plain text, and finds the charset that an HTML text names for
 * itself. htmlToText walks the markup once: readTag and readReference decode what stands at the
 * current position, skipElement and skipHead jump over content that is not shown, and the rest
 * goes to a TextWriter. The writer holds spaces, tabs and line breaks back until the next text
 * arrives, so what several tags ask for merges into one separation. Links and table rows are
 * tracked in htmlToText itself, which compares the writer's size at different moments to learn
 * whether text was written in between. htmlMetaCharset is independent of all this and searches
 * only the first 4096 bytes.
 */
#include "mime/HtmlText.h"

#include "mime/Charset.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// ASCII only and independent of the locale: bytes from 0x80 up pass unchanged, so UTF-8 sequences
// survive and a lowered copy keeps the length and positions of its source.
char lowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAlnum(char c) {
    return isAlpha(c) || (c >= '0' && c <= '9');
}

// Zero, surrogates and values above 0x10ffff become U+FFFD, so a numeric reference cannot put a
// NUL or an invalid code point into the output.
void appendCodePoint(std::string& out, char32_t cp) {
    if (cp == 0 || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        cp = 0xfffd;
    appendUtf8CodePoint(out, cp);
}

// Latin-1's named characters, U+00A0 to U+00FF in order.
constexpr const char* latin1Names[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

struct NamedChar {
    const char* name;
    char32_t cp;
};
// Names outside the Latin-1 block. Dagger and dagger, or Prime and prime, are different
// characters, so the lookup must stay case-sensitive.
constexpr NamedChar otherNames[] = {
    {"amp", '&'},       {"lt", '<'},        {"gt", '>'},        {"quot", '"'},
    {"apos", '\''},     {"euro", 0x20ac},   {"hellip", 0x2026}, {"mdash", 0x2014},
    {"ndash", 0x2013},  {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"sbquo", 0x201a},
    {"ldquo", 0x201c},  {"rdquo", 0x201d},  {"bdquo", 0x201e},  {"bull", 0x2022},
    {"trade", 0x2122},  {"dagger", 0x2020}, {"Dagger", 0x2021}, {"permil", 0x2030},
    {"lsaquo", 0x2039}, {"rsaquo", 0x203a}, {"OElig", 0x0152},  {"oelig", 0x0153},
    {"Scaron", 0x0160}, {"scaron", 0x0161}, {"Yuml", 0x0178},   {"fnof", 0x0192},
    {"circ", 0x02c6},   {"tilde", 0x02dc},  {"ensp", 0x2002},   {"emsp", 0x2003},
    {"thinsp", 0x2009}, {"zwnj", 0x200c},   {"zwj", 0x200d},    {"lrm", 0x200e},
    {"rlm", 0x200f},    {"larr", 0x2190},   {"rarr", 0x2192},   {"uarr", 0x2191},
    {"darr", 0x2193},   {"hearts", 0x2665}, {"check", 0x2713},  {"minus", 0x2212},
    {"prime", 0x2032},  {"Prime", 0x2033},  {"infin", 0x221e},  {"ne", 0x2260},
    {"le", 0x2264},     {"ge", 0x2265},     {"asymp", 0x2248},  {"star", 0x2606},
};

// The index in latin1Names is the offset from U+00A0: "copy" is entry 9 and gives 0xa9. Inserting,
// removing or reordering an entry there would shift every character after it.
std::optional<char32_t> namedCharacter(std::string_view name) {
    for (int i = 0; i < 96; ++i)
        if (name == latin1Names[i])
            return static_cast<char32_t>(0xa0 + i);
    for (const NamedChar& n : otherNames)
        if (name == n.name)
            return n.cp;
    return std::nullopt;
}

// The reference at text[at] ("&"), appended decoded; returns the length read,
// or 0 when it is no reference (the "&" is then plain text).
std::size_t readReference(std::string_view text, std::size_t at, std::string& out) {
    // Nothing is appended to out before the reference is known to be good, so a return of 0 leaves
    // out untouched and the caller can go on with the plain "&".
    std::size_t i = at + 1;
    const std::size_t n = text.size();
    if (i < n && text[i] == '#') {
        ++i;
        const bool hex = i < n && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;
        const std::size_t digitsStart = i;
        std::uint32_t value = 0;
        // At most eight digits are read, so the value fits 32 bits in both bases: 99999999 in
        // decimal, 0xffffffff in hex. "&#8364;" gives 8364, which is 0x20ac, and a length of 7.
        while (i < n && i - digitsStart < 8) {
            const char c = text[i];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && lowerChar(c) >= 'a' && lowerChar(c) <= 'f')
                digit = lowerChar(c) - 'a' + 10;
            if (digit < 0)
                break;
            value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            ++i;
        }
        if (i == digitsStart)
            return 0;
        // The semicolon is optional here and after a name, but is counted in the length when it is
        // there.
        if (i < n && text[i] == ';')
            ++i;
        // Numeric references to 0x80-0x9f mean Windows-1252, as browsers read them.
        char32_t cp = value;
        if (cp >= 0x80 && cp < 0xa0)
            cp = windows1252CodePoint(static_cast<unsigned char>(cp));
        appendCodePoint(out, cp);
        return i - at;
    }
    const std::size_t nameStart = i;
    while (i < n && isAlnum(text[i]) && i - nameStart < 10)
        ++i;
    if (i == nameStart)
        return 0;
    const std::optional<char32_t> cp = namedCharacter(text.substr(nameStart, i - nameStart));
    if (!cp)
        return 0;
    if (i < n && text[i] == ';')
        ++i;
    appendCodePoint(out, *cp);
    return i - at;
}

// One pass only, and decoded output is not read again: "&amp;lt;" becomes "&lt;" and not "<".
std::string decodeReferences(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            const std::size_t used = readReference(text, i, out);
            if (used > 0) {
                // One less than the length read, because the loop's own increment adds the last
                // step.
                i += used - 1;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// readTag appends to the name and the attributes and sets flags without clearing them first, so
// each call needs a fresh Tag. After a failed call the fields may be partly filled.
struct Tag {
    std::string name; // lower case
    bool closing = false;
    bool selfClosing = false;
    std::vector<std::pair<std::string, std::string>> attributes; // names lower case
    std::size_t end = 0;                                         // just past ">"

    // The first attribute of that name wins when it is repeated. An absent attribute and an empty
    // one both give an empty string; wanted must be in lower case.
    std::string attribute(std::string_view wanted) const {
        for (const auto& [key, value] : attributes)
            if (key == wanted)
                return value;
        return {};
    }
};

// Reads the tag at text[at] ("<"). A tag without its ">" ends at the next
// ">" whatever the quotes say, and without any ">" it is no tag.
bool readTag(std::string_view text, std::size_t at, Tag& tag) {
    const std::size_t n = text.size();
    std::size_t i = at + 1;
    if (i < n && text[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < n && (isAlnum(text[i]) || text[i] == '-' || text[i] == ':'))
        ++i;
    // A name has to start with a letter, so the "<" in "a < b" or "<3" is not taken for a tag.
    if (i == nameStart || !isAlpha(text[nameStart]))
        return false;
    for (std::size_t k = nameStart; k < i; ++k)
        tag.name.push_back(lowerChar(text[k]));
    while (i < n) {
        while (i < n && (isSpace(text[i]) || text[i] == '/')) {
            if (text[i] == '/')
                tag.selfClosing = true;
            ++i;
        }
        if (i >= n)
            break;
        if (text[i] == '>') {
            tag.end = i + 1;
            return true;
        }
        // A slash counts as self-closing only when no attribute follows it. In an unquoted value
        // the slash belongs to the value, so href=/x/ before the ">" does not close the tag.
        tag.selfClosing = false;
        const std::size_t attrStart = i;
        while (i < n && !isSpace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/')
            ++i;
        std::string name;
        for (std::size_t k = attrStart; k < i; ++k)
            name.push_back(lowerChar(text[k]));
        while (i < n && isSpace(text[i]))
            ++i;
        std::string value;
        if (i < n && text[i] == '=') {
            ++i;
            while (i < n && isSpace(text[i]))
                ++i;
            if (i < n && (text[i] == '"' || text[i] == '\'')) {
                const char quote = text[i];
                const std::size_t close = text.find(quote, i + 1);
                // A quote that is never closed ends the attribute reading. The attributes read so
                // far are kept, this one is dropped, and the search below takes the first ">"
                // after the tag's start.
                if (close == std::string_view::npos)
                    break;
                value = decodeReferences(text.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < n && !isSpace(text[i]) && text[i] != '>')
                    ++i;
                value = decodeReferences(text.substr(valueStart, i - valueStart));
            }
        }
        if (name.empty() && i < n && text[i] != '>')
            ++i; // a stray character such as a lone quote
        // Attributes past the 64th are still read, so that the end of the tag is found correctly,
        // but they are not stored.
        if (tag.attributes.size() < 64)
            tag.attributes.emplace_back(std::move(name), std::move(value));
    }
    const std::size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos)
        return false;
    tag.end = close + 1;
    return true;
}

// The position just past "</name ...>", or the end of the text.
std::size_t skipElement(std::string_view text, std::size_t from, std::string_view name) {
    // Tags inside the element are not parsed, so a "<" in a script cannot be mistaken for markup.
    // The name must come in lower case, as readTag gives it. Without an end tag the element
    // swallows the rest of the text.
    for (std::size_t i = text.find("</", from); i != std::string_view::npos;
         i = text.find("</", i + 2)) {
        bool match = i + 2 + name.size() <= text.size();
        for (std::size_t k = 0; match && k < name.size(); ++k)
            match = lowerChar(text[i + 2 + k]) == name[k];
        if (!match)
            continue;
        const std::size_t close = text.find('>', i);
        return close == std::string_view::npos ? text.size() : close + 1;
    }
    return text.size();
}

bool oneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

// The position where the body's content starts after "<head>". Without its
// end tag (HTML5 lets it go) a head ends, as browsers read it, at text or at
// the first element that a head cannot hold, "<body>" among them.
std::size_t skipHead(std::string_view text, std::size_t from) {
    const std::size_t n = text.size();
    std::size_t i = from;
    while (i < n) {
        if (isSpace(text[i])) {
            ++i;
            continue;
        }
        if (text[i] != '<')
            return i;
        if (text.compare(i, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", i + 4);
            i = end == std::string_view::npos ? n : end + 3;
            continue;
        }
        if (i + 1 < n && (text[i + 1] == '!' || text[i + 1] == '?')) {
            const std::size_t end = text.find('>', i);
            i = end == std::string_view::npos ? n : end + 1;
            continue;
        }
        // Declared inside the loop so that each tag starts empty, as readTag needs.
        Tag tag;
        if (!readTag(text, i, tag))
            return i;
        if (tag.closing) {
            if (tag.name == "head")
                return tag.end;
            // Returns the position of the tag and not the one past it, so that the caller's main
            // loop reads the tag again and gives it its usual effect. The same holds for the last
            // return in the loop.
            if (oneOf(tag.name, {"body", "html", "br"}))
                return i;
            i = tag.end; // any other end tag means nothing in a head
            continue;
        }
        if (oneOf(tag.name, {"title", "style", "script", "template", "noscript", "noframes"})) {
            // The content of these elements is skipped whole, since a title's text would otherwise
            // look like the first text of the body.
            i = tag.selfClosing ? tag.end : skipElement(text, tag.end, tag.name);
            continue;
        }
        if (oneOf(tag.name, {"meta", "link", "base", "basefont", "bgsound", "head", "html"})) {
            i = tag.end;
            continue;
        }
        return i;
    }
    return n;
}

// Collects the output and decides on white space late. Breaks, tabs and spaces are only noted when
// asked for and are written by the next text, so those still pending at the end vanish. hardBreak
// and a newline in preformatted text are written at once.
class TextWriter {
public:
    void text(std::string_view s) {
        if (s.empty())
            return;
        flush();
        out_ += s;
        atLineStart_ = false;
    }
    void preText(char c) {
        if (c == '\r')
            return;
        if (c == '\n') {
            // Only the breaks are written, not a pending space or tab, so no blank is put before
            // the newline.
            flushBreaks();
            out_ += '\n';
            atLineStart_ = true;
            return;
        }
        flush();
        out_ += c;
        atLineStart_ = false;
    }
    // <br>: every one ends a line, so several make empty lines.
    void hardBreak() {
        if (out_.empty())
            return;
        // The pending tab and the hold on breaks are dropped first: after an explicit line end the
        // next text starts a line, and later blocks may ask for breaks again.
        pendingTab_ = false;
        holdBreaks_ = false;
        flushBreaks();
        while (!out_.empty() && out_.back() == ' ')
            out_.pop_back();
        out_ += '\n';
        atLineStart_ = true;
        pendingSpace_ = false;
    }
    // Runs of white space shrink to one space, and a space at the start of a line or after a
    // cell's tab is dropped.
    void space() {
        if (!atLineStart_ && !pendingTab_)
            pendingSpace_ = true;
    }
    // n = 1: a new line; n = 2: an empty line between blocks.
    void lineBreak(int n) {
        // The blocks a cell starts with stay on its row.
        if (out_.empty() || holdBreaks_)
            return;
        // The larger request wins instead of the sum: the end of one paragraph and the start of
        // the next both ask for 2, and together they make one empty line.
        pendingBreaks_ = std::max(pendingBreaks_, n);
        pendingSpace_ = false;
    }
    // Between two cells of a row: a tab, instead of the breaks that the
    // blocks of the cells would make.
    void cellBreak() {
        // With a paragraph in each of two cells, the break after "a" is cancelled here and the one
        // before "b" is refused by the hold, giving "a", a tab and "b". Several empty cells in
        // between still make one tab, as the tab is only a flag.
        pendingBreaks_ = 0;
        pendingSpace_ = false;
        pendingTab_ = true;
        holdBreaks_ = true;
    }
    // A row's end: an empty cell leaves no tab behind.
    void endRow() {
        pendingTab_ = false;
        holdBreaks_ = false;
    }
    // A row after the first: on the next line, however its cells end or start.
    void rowBreak() {
        endRow();
        if (out_.empty())
            return;
        // Assigned and not merged with max, so an empty line asked for by the last cell's
        // paragraph is cut to a plain new line and the rows stay together.
        pendingBreaks_ = 1;
        pendingSpace_ = false;
        holdBreaks_ = true;
    }
    // Counts written bytes only; pending breaks, tabs and spaces are not in it.
    std::size_t size() const { return out_.size(); }
    const std::string& result() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void flushBreaks() {
        if (pendingBreaks_ > 0) {
            // Trailing blanks of the line go.
            while (!out_.empty() && out_.back() == ' ')
                out_.pop_back();
            // A newline already written counts towards the request: after a "<br>" a request for 2
            // adds one newline, and a request for 1 adds none.
            const int have = out_.empty() ? 0 : (out_.back() == '\n' ? 1 : 0);
            for (int k = have; k < pendingBreaks_; ++k)
                out_ += '\n';
            pendingBreaks_ = 0;
            atLineStart_ = true;
        }
    }
    void flush() {
        // Breaks must come first, because they set atLineStart_, which then suppresses a space
        // noted between two blocks. A tab takes precedence over a space.
        flushBreaks();
        if (pendingTab_)
            out_ += '\t';
        else if (pendingSpace_ && !atLineStart_)
            out_ += ' ';
        pendingSpace_ = false;
        pendingTab_ = false;
        holdBreaks_ = false;
    }

    std::string out_;
    // True at the beginning too, so that leading white space is not written.
    bool atLineStart_ = true;
    bool pendingSpace_ = false;
    bool pendingTab_ = false;
    bool holdBreaks_ = false; // until the next text, as a cell starts
    // Newlines due before the next text, from 0 to 2.
    int pendingBreaks_ = 0;
};

} // namespace

// Text is copied byte for byte while references are added as UTF-8, so the input has to be UTF-8
// already for the result to be in one encoding.
std::string htmlToText(std::string_view html) {
    TextWriter w;
    int preDepth = 0;
    struct Link {
        std::string href;
        std::size_t textStart;
    };
    std::optional<Link> link;
    // Per open table, its current row: a row's cells stay on one line.
    struct TableRow {
        int rows = 0;
        int cells = 0;
        std::size_t start = 0; // the text's size where the row began
    };
    std::vector<TableRow> tables;
    // Tables nested deeper than any mail's share the deepest one's rows.
    constexpr std::size_t maxOpenTables = 256;
    std::size_t tablesBeyond = 0;
    // Writes the link's target in angle brackets after its text. It does nothing when no link is
    // open, so it may be called at each "a" tag and once more at the end, which also completes a
    // link that was never closed.
    const auto endLink = [&] {
        if (!link)
            return;
        // A hardBreak inside the link can remove blanks written before it, so the output may be
        // shorter than textStart; substr would throw for a start past the end. The trimming below
        // removes separators that were still pending when the link began.
        std::string shown = w.result().substr(std::min(link->textStart, w.size()));
        while (!shown.empty() && isSpace(shown.back()))
            shown.pop_back();
        while (!shown.empty() && isSpace(shown.front()))
            shown.erase(shown.begin());
        std::string target = link->href;
        while (!target.empty() && isSpace(target.back()))
            target.pop_back();
        while (!target.empty() && isSpace(target.front()))
            target.erase(target.begin());
        // A link whose text already is its address, apart from a scheme or a final slash, is not
        // shown twice. Targets within the page, which start with "#", are left out as well.
        const bool same = target == shown || target == "mailto:" + shown ||
                          target == "http://" + shown || target == "https://" + shown ||
                          target == shown + "/";
        if (!target.empty() && target[0] != '#' && !same) {
            w.text(shown.empty() ? "<" : " <");
            w.text(target);
            w.text(">");
        }
        link.reset();
    };

    const std::size_t n = html.size();
    // The loop has no increment of its own, so each path through the body has to advance i or
    // leave the loop.
    for (std::size_t i = 0; i < n;) {
        const char c = html[i];
        if (c == '<') {
            if (html.compare(i, 4, "<!--") == 0) {
                const std::size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? n : end + 3;
                continue;
            }
            if (i + 1 < n && (html[i + 1] == '!' || html[i + 1] == '?')) {
                const std::size_t end = html.find('>', i);
                i = end == std::string_view::npos ? n : end + 1;
                continue;
            }
            Tag tag;
            if (!readTag(html, i, tag)) {
                // readTag fails either because no ">" follows or because the "<" starts no name.
                // In the second case only the "<" is written as text and reading goes on behind
                // it.
                if (html.find('>', i) == std::string_view::npos) {
                    // A tag that a preview cut short is markup, not text.
                    if (i + 1 < n && (isAlpha(html[i + 1]) ||
                                      (html[i + 1] == '/' && i + 2 < n && isAlpha(html[i + 2]))))
                        break;
                    // No tag can follow: the rest is text.
                    for (; i < n; ++i)
                        preDepth > 0 ? w.preText(html[i])
                                     : (isSpace(html[i]) ? w.space()
                                                         : w.text(std::string_view(&html[i], 1)));
                    break;
                }
                w.text("<");
                ++i;
                continue;
            }
            // Moved past the tag before the name is looked at, so that the branches below can
            // simply continue.
            i = tag.end;
            const std::string& name = tag.name;
            if (!tag.closing && !tag.selfClosing &&
                oneOf(name, {"script", "style", "title", "template", "object", "svg"})) {
                i = skipElement(html, i, name);
                continue;
            }
            if (name == "head") {
                if (!tag.closing && !tag.selfClosing)
                    i = skipHead(html, i);
                continue;
            }
            if (name == "br") {
                w.hardBreak();
                continue;
            }
            if (name == "a") {
                endLink();
                if (!tag.closing) {
                    // The size is taken before the link's text is written, so the text can later
                    // be cut out of the output.
                    link = Link{tag.attribute("href"), w.size()};
                }
                continue;
            }
            if (name == "img" && !tag.closing) {
                const std::string alt = tag.attribute("alt");
                bool blank = true;
                for (const char a : alt)
                    blank = blank && isSpace(a);
                if (!blank) {
                    // The spaces on both sides keep the bracketed text apart from the neighbouring
                    // words; they merge with white space that is already there.
                    w.space();
                    w.text("[" + alt + "]");
                    w.space();
                }
                continue;
            }
            if (name == "pre") {
                // A stray end tag cannot take the depth below 0, which would make a later "<pre>"
                // have no effect.
                preDepth = tag.closing ? std::max(0, preDepth - 1) : preDepth + 1;
                w.lineBreak(2);
                continue;
            }
            if (name == "li" && !tag.closing) {
                w.lineBreak(1);
                w.text("\xE2\x80\xA2 ");
                continue;
            }
            if (name == "hr") {
                w.lineBreak(1);
                w.text("----------");
                w.lineBreak(1);
                continue;
            }
            if (name == "table") {
                // Tables past the limit are only counted, and end tags use up that count first.
                // With 258 tables open, the first two end tags lower tablesBeyond from 2 to 0 and
                // the third pops the stack.
                if (!tag.closing && tables.size() < maxOpenTables)
                    tables.push_back({});
                else if (!tag.closing)
                    ++tablesBeyond;
                else if (tablesBeyond > 0)
                    --tablesBeyond;
                else if (!tables.empty())
                    tables.pop_back();
                // Must come before lineBreak, which does nothing while a cell's hold on breaks is
                // set. A table inside a cell thus starts on its own line.
                w.endRow();
                w.lineBreak(2);
                continue;
            }
            if (name == "tr") {
                if (tag.closing) {
                    w.endRow();
                    w.lineBreak(1);
                    continue;
                }
                // A row or cell outside a table gets an entry of its own, because back() on an
                // empty vector is undefined.
                if (tables.empty())
                    tables.push_back({});
                TableRow& row = tables.back();
                // The first row uses lineBreak, so the empty line asked for by the table is kept;
                // later rows force exactly one new line, even when the previous row has no end
                // tag.
                if (row.rows++ > 0)
                    w.rowBreak();
                else
                    w.lineBreak(1);
                row.cells = 0;
                row.start = w.size();
                continue;
            }
            if (oneOf(name, {"td", "th"}) && !tag.closing) {
                if (tables.empty())
                    tables.push_back({});
                TableRow& row = tables.back();
                // The cell is counted in either case, but a tab is asked for only once the row has
                // written text. Empty cells at the start of a row therefore leave no tabs in
                // front.
                if (row.cells++ > 0 && w.size() > row.start)
                    w.cellBreak();
                else
                    w.space();
                continue;
            }
            if (oneOf(name, {"p",       "h1",         "h2",       "h3",      "h4",    "h5",
                             "h6",      "blockquote", "ul",       "ol",      "dl",    "section",
                             "article", "header",     "footer",   "aside",   "nav",   "main",
                             "figure",  "form",       "fieldset", "address", "center"})) {
                // Start and end tags are treated alike; the writer merges their requests, so an
                // end tag that is left out does no harm to the layout.
                w.lineBreak(2);
                continue;
            }
            if (oneOf(name, {"div", "dt", "dd", "caption", "details", "summary", "body", "html",
                             "tbody", "thead", "tfoot", "option", "label"})) {
                w.lineBreak(1);
                continue;
            }
            // Any other tag (span, b, font, ...) leaves only its text.
            continue;
        }
        if (c == '&') {
            std::string decoded;
            // When this is no reference, the code below takes the "&" as the first character of a
            // plain run, whose end starts at i + 1, so the loop still moves on.
            const std::size_t used = readReference(html, i, decoded);
            if (used > 0) {
                // A no-break space is still a space for the lines.
                if (decoded == "\xC2\xA0" && preDepth == 0)
                    w.space();
                else
                    w.text(decoded);
                i += used;
                continue;
            }
        }
        if (preDepth > 0) {
            w.preText(c);
        } else if (isSpace(c)) {
            w.space();
        } else {
            // Plain text up to the next markup at once.
            std::size_t end = i + 1;
            while (end < n && html[end] != '<' && html[end] != '&' && !isSpace(html[end]))
                ++end;
            w.text(html.substr(i, end - i));
            i = end;
            continue;
        }
        ++i;
    }
    // Must run before take(), since it reads the output written so far and may append to it.
    endLink();
    std::string out = w.take();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// The first "charset" followed by "=" and a name wins, whatever tag it stands in, which covers
// both a charset attribute and a content value such as "text/html; charset=ISO-8859-1". The result
// is empty when there is none.
std::string htmlMetaCharset(std::string_view html) {
    const std::string_view head = html.substr(0, std::min<std::size_t>(html.size(), 4096));
    std::string lower;
    lower.reserve(head.size());
    for (const char c : head)
        lower.push_back(lowerChar(c));
    // The step of 7 is the length of "charset", both for going on to the next match and for
    // reaching what follows this one.
    for (std::size_t at = lower.find("charset"); at != std::string::npos;
         at = lower.find("charset", at + 7)) {
        std::size_t i = at + 7;
        while (i < lower.size() && isSpace(lower[i]))
            ++i;
        if (i >= lower.size() || lower[i] != '=')
            continue;
        ++i;
        while (i < lower.size() && (isSpace(lower[i]) || lower[i] == '"' || lower[i] == '\''))
            ++i;
        const std::size_t start = i;
        while (i < lower.size() && (isAlnum(lower[i]) || lower[i] == '-' || lower[i] == '_' ||
                                    lower[i] == ':' || lower[i] == '.'))
            ++i;
        // Cut from head and not from the lowered copy, so the name keeps its spelling; the
        // positions agree because lowering changes no lengths. An empty name lets the search go
        // on.
        if (i > start)
            return std::string(head.substr(start, i - start));
    }
    return {};
}
