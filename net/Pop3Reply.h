#pragma once
// POP3 reply framing as plain functions over bytes.
#include <cstddef>
#include <string>
#include <vector>

// Position just past the LF that ends the first line at or after `from`, or
// npos when the line is not complete yet.
std::size_t statusLineEnd(const std::string& data, std::size_t from = 0);
// Position just past the (CR) LF "." CR LF that ends a multi-line reply; the
// search starts at `from` (the CR LF of the status line may belong to the
// terminator). npos when not complete yet.
std::size_t multiLineEnd(const std::string& data, std::size_t from = 0);
// The reason of a negative reply: from its sixth character up to CR or the end.
std::string negativeReason(const std::string& reply);
// The text of a multi-line reply without its status line and terminator, with
// the stuffing dot removed from every line that begins with "." (RFC 1939 3).
std::string StripReply(const std::string& reply);
// Leading blanks and control characters skipped; a word in double quotes or up
// to the first blank; `rest` receives what follows.
std::string SplitFirstWord(const std::string& text, std::string& rest);
// Lines ended by CR LF, CR or LF; a final line end adds no empty line.
std::vector<std::string> splitLines(const std::string& text);
