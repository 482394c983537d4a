#pragma once
// MIME encoded words (RFC 2047) in header texts, decoded for display only:
// the mail record keeps the bytes the server sent.
#include <string>
#include <string_view>

// Decodes "=?charset?Q|B?text?=" words to UTF-8 (charsets UTF-8, US-ASCII,
// ISO-8859-1, ISO-8859-15, Windows-1252, with an optional "*language").
// White space between two decoded words is dropped. A malformed word, one of
// an unknown charset, or a UTF-8 word that is not valid UTF-8 stays as written.
// Text outside the words is kept; when it is not valid UTF-8 and a word was
// decoded, its bytes are taken as Latin-1 so that the result stays UTF-8.
// Without any decodable word the text comes back unchanged.
std::string decodeEncodedWords(std::string_view text);
