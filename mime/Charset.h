#pragma once
// Text in a mail's charset to UTF-8, for display.
#include <string>
#include <string_view>

// Bytes that are valid UTF-8 as they are, anything else as Windows-1252 (its
// five unassigned bytes become U+FFFD).
std::string utf8OrWindows1252(std::string_view bytes);

// Converts bytes of the named charset (any that iconv knows; the names mails
// use for a subset are read as the superset senders really mean, e.g.
// GB2312 as GB18030, ISO-8859-1 as Windows-1252, US-ASCII with 8-bit bytes as
// utf8OrWindows1252 does). Bytes that are not valid in
// the charset become U+FFFD, and so does a sequence cut at the end. Returns
// false, with out holding utf8OrWindows1252 of the bytes, when the charset is
// unknown.
bool charsetToUtf8(std::string_view bytes, std::string_view charset, std::string& out);

bool isValidUtf8(std::string_view text);

// The code point as UTF-8 (no check: the caller passes a valid one).
void appendUtf8CodePoint(std::string& out, char32_t cp);
// What a Windows-1252 byte stands for (U+FFFD for its five unassigned bytes).
char32_t windows1252CodePoint(unsigned char b);

// Whether charsetToUtf8 can convert from this charset.
bool isKnownCharset(std::string_view charset);
