#pragma once
// text/plain; format=flowed (RFC 3676) as lines to read.
#include <string>
#include <string_view>

// text is UTF-8 with "\n" line breaks. Flowed lines (ending in a space) join
// the next line of the same quote depth, the stuffed space after the quote
// marks goes, delSp drops the joining space, and each line of the result
// starts with its quote marks (">" per level) and a space. The signature
// separator "-- " stays a line of its own.
std::string unflowText(std::string_view text, bool delSp);
