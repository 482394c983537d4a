#pragma once
// An HTML body as plain text for reading. Nothing is fetched or rendered:
// tags are dropped, blocks become line breaks, scripts and styles vanish, a
// link shows its text and, where it differs, its real target in angle
// brackets, and an image only its alternative text. Linear in the input.
#include <string>
#include <string_view>

// html is UTF-8; so is the result, with "\n" line breaks.
std::string htmlToText(std::string_view html);

// The charset an HTML text names in a <meta> element near its start, or empty.
std::string htmlMetaCharset(std::string_view html);
