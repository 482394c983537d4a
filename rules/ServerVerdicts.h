#pragma once
// What the receiving server's spam filter wrote into the header, read from
// one field's unfolded value. The values are server text and may be anything.
#include <optional>
#include <string_view>

// X-Spam-Flag: YES
bool spamFlagSaysSpam(std::string_view value);
// X-Spam-Status: Yes, score=7.3 required=5.0 ...
bool spamStatusSaysSpam(std::string_view value);
// X-Spam-Score / X-Rspamd-Score: the number at the start ("7.3", "-0.5", "12 / 15").
std::optional<double> leadingScore(std::string_view value);
// X-Spam-Level: one "*" per point ("*******"); a number there is read as the score.
std::optional<double> spamLevelScore(std::string_view value);
// X-Rspamd-Action: reject, add header or rewrite subject (soft reject and
// greylist only delay the mail).
bool rspamdActionSaysSpam(std::string_view value);
// Authentication-Results: authserv-id; ... dmarc=fail ...
bool dmarcFailed(std::string_view value);
