/*
 * Converts between raw bytes and widget text. toDisplay() checks the whole input and picks one
 * decoding for all of it; toPlainDisplay() then filters that result unit by unit.
 */
#include "util/DisplayText.h"

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        // Narrowed below for four lead bytes. After 0xE0 the second byte starts at 0xA0, as less
        // would be overlong; after 0xED it ends at 0x9F, as ED A0 80 would be the surrogate
        // U+D800.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        // Tested before the following bytes are read, so a sequence cut off by the end of the text
        // is refused without reading past it.
        if (n - i < static_cast<std::size_t>(len))
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += len;
    }
    return true;
}

bool isHidden(char32_t u) {
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x061C || u == 0x200E || u == 0x200F ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x2028 ||
           u == 0x2029;
}

} // namespace

QString toDisplay(std::string_view bytes) {
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Latin-1 has a character for each byte, so this cannot fail: a lone byte E9 becomes "é".
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string fromDisplay(const QString& text) {
    return text.toUtf8().toStdString();
}

QString toPlainDisplay(std::string_view bytes, bool keepLineBreaks) {
    const QString in = toDisplay(bytes);
    QString out;
    out.reserve(in.size());
    const QChar replacement(0xFFFD);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char16_t u = in[i].unicode();
        if (keepLineBreaks && (u == '\r' || u == '\n')) {
            if (u == '\r' && i + 1 < in.size() && in[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QLatin1Char('\n');
        } else if (u == '\t') {
            // Multi-line texts keep their tabs: table cells of a mail stay apart.
            out += keepLineBreaks ? in[i] : QLatin1Char(' ');
        } else if (isHidden(u)) {
            // CR and LF also end up here when line breaks are not kept, so CR LF gives two
            // replacement characters.
            out += replacement;
        } else {
            out += in[i];
        }
    }
    return out;
}
