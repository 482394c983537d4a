#pragma once
// What the receiving server's spam filter wrote into the header, read from
// one field's unfolded value. The values are server text and may be anything.
#include <iterator>
#include <optional>
#include <string_view>

#include "settings/Rules.h"

// The marker lupdate reads, as Qt defines it, for the builds of this library without Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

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

// How a verdict field's value is read.
enum class VerdictReading {
    spamFlag,     // spamFlagSaysSpam
    spamStatus,   // spamStatusSaysSpam
    score,        // readScore, compared with the switch's threshold
    spamLevel,    // spamLevelScore, compared with the threshold
    rspamdAction, // rspamdActionSaysSpam
    dmarc,        // dmarcFailed
};

// One field the server's filter writes. The rules read the first of each (the
// receiving side puts its fields on top) and ask them in this order.
struct ServerVerdict {
    const char* field;
    VerdictReading reading;
    bool Rules::*enabled;
    double Rules::*threshold; // null for a yes-or-no verdict
    // Asked only when the mail has no readable value of the entry before it (the
    // level stands in for a missing score), and then shown with that entry's switch.
    bool standsInForPrevious;
    // The Rules tab: the object name of its check box (and of its threshold with
    // "Edit" for "Check"), its text and tooltip; null for a stand-in.
    const char* checkName;
    const char* checkText;
    const char* checkTip;
};

inline constexpr ServerVerdict serverVerdicts[] = {
    {"X-Spam-Flag", VerdictReading::spamFlag, &Rules::spamFlag, nullptr, false, "SpamFlagCheck",
     QT_TRANSLATE_NOOP("ServerVerdicts",
                       "Mails your provider's spam filter marked as spam (X-Spam-&Flag: YES)"),
     ""},
    {"X-Spam-Status", VerdictReading::spamStatus, &Rules::spamStatus, nullptr, false,
     "SpamStatusCheck",
     QT_TRANSLATE_NOOP("ServerVerdicts",
                       "Mails your provider's spam filter found to be spam (X-Spam-S&tatus: Yes)"),
     ""},
    {"X-Spam-Score", VerdictReading::score, &Rules::spamScore, &Rules::spamScoreThreshold, false,
     "SpamScoreCheck",
     QT_TRANSLATE_NOOP("ServerVerdicts", "Mails whose spam score is at &least (X-Spam-Score)"),
     QT_TRANSLATE_NOOP("ServerVerdicts",
                       "Without X-Spam-Score, X-Spam-Level counts: one star per point.")},
    {"X-Spam-Level", VerdictReading::spamLevel, &Rules::spamScore, &Rules::spamScoreThreshold, true,
     nullptr, nullptr, nullptr},
    {"X-Rspamd-Action", VerdictReading::rspamdAction, &Rules::rspamdAction, nullptr, false,
     "RspamdActionCheck",
     QT_TRANSLATE_NOOP("ServerVerdicts",
                       "Mails your provider's spam filter would refuse or flag (X-Rspamd-&Action)"),
     QT_TRANSLATE_NOOP("ServerVerdicts", "The action is reject, add header or rewrite subject.")},
    {"X-Rspamd-Score", VerdictReading::score, &Rules::rspamdScore, &Rules::rspamdScoreThreshold,
     false, "RspamdScoreCheck",
     QT_TRANSLATE_NOOP("ServerVerdicts", "Mails whose Rspamd score is at l&east (X-Rspamd-Score)"),
     ""},
    {"Authentication-Results", VerdictReading::dmarc, &Rules::dmarcFail, nullptr, false,
     "DmarcFailCheck",
     QT_TRANSLATE_NOOP(
         "ServerVerdicts",
         "Mails that fail their sender domain's own check (Authentication-Results: dmarc=fa&il)"),
     QT_TRANSLATE_NOOP(
         "ServerVerdicts",
         "The sender's domain publishes a DMARC policy, and the mail does not pass it: it "
         "probably does not come from that domain.")},
};
inline constexpr int serverVerdictCount = int(std::size(serverVerdicts));

// The value of one verdict field: 1 for a yes and 0 for a no of a yes-or-no
// verdict, the number of a score, NaN for a score that is no number.
double readVerdict(VerdictReading reading, std::string_view value);
// Whether a mail with that value (NaN: the field is missing) is spam by the
// verdict as the rules have it switched and set; false when it is switched off.
bool verdictSaysSpam(const ServerVerdict& verdict, const Rules& rules, double value);
