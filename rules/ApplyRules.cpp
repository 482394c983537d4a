#include "rules/ApplyRules.h"

namespace {

RuleVerdictKind recordedKind(const TMail& mail) {
    if (mail.ruleReason.empty())
        return RuleVerdictKind::none;
    return mail.ruleMarked ? RuleVerdictKind::mark : RuleVerdictKind::keep;
}

} // namespace

int applyRules(const RuleEngine& engine, TMails& mails, RulePass pass) {
    int marked = 0;
    for (const auto& mail : mails) {
        RuleVerdict verdict = engine.evaluate(*mail);
        const RuleVerdictKind before = recordedKind(*mail);
        if (pass == RulePass::newList || verdict.kind != before) {
            switch (verdict.kind) {
            case RuleVerdictKind::mark:
                mail->markedForDeletion = true;
                break;
            case RuleVerdictKind::keep:
                mail->markedForDeletion = false;
                break;
            case RuleVerdictKind::none:
                // Take back only a mark the rules had set.
                if (before == RuleVerdictKind::mark)
                    mail->markedForDeletion = false;
                break;
            }
        }
        mail->ruleMarked = verdict.kind == RuleVerdictKind::mark;
        mail->ruleReason = std::move(verdict.reason);
        marked += mail->ruleMarked ? 1 : 0;
    }
    return marked;
}

int countRuleMarked(const TMails& mails) {
    int count = 0;
    for (const auto& mail : mails)
        count += mail->ruleMarked ? 1 : 0;
    return count;
}
