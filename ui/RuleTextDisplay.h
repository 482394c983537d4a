#pragma once
// The rules' texts in the user's language. They are stored in English (a mail's reason, a
// kept copy's header, the command line's JSON) and translated only where they are shown.
#include <string>

#include <QString>

#include "rules/RuleTexts.h"

// The patterns translated (context "RuleTexts"), what the user or the server wrote shown as
// one plain line (decoded, control characters defused) and numbers as the language writes
// them.
QString shownRuleText(const RuleText& text);

// A stored reason as the user reads it: translated when the rules make such a text (it is
// read back into its parts), else as it was stored, as one plain line.
QString shownReason(const std::string& stored);
