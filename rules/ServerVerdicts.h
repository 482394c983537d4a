#pragma once
// What the receiving server's spam filter wrote into the header, read from
// one field's unfolded value. The values are server text and may be anything.
#include <optional>
#include <string_view>

// X-Spam-Flag: YES
bool spamFlagSaysSpam(std::string_view value);
// X-Spam-Status: Yes, score=7.3 required=5.0 ...
bool spamStatusSaysSpam(std::string_view value);
// X-Spam-Score / X-Rspamd-Score: a decimal number as the filters write it ("7.3", "-0.5",
// "+2", "12.30"), optionally followed by "/" and the filter's threshold ("12 / 15") and by
// comments ("6.1 (++++++)"). Anything else is no score: "5e1", "5x", "1.2.3", "inf", "0x10",
// an empty value, a number of more digits than any filter writes.
std::optional<double> readScore(std::string_view value);
// X-Spam-Level: one "*" per point ("*******"); a number there is read as readScore reads it.
std::optional<double> spamLevelScore(std::string_view value);
// X-Rspamd-Action: reject, add header or rewrite subject (soft reject and
// greylist only delay the mail).
bool rspamdActionSaysSpam(std::string_view value);
// Authentication-Results: authserv-id; ... dmarc=fail ...
bool dmarcFailed(std::string_view value);
