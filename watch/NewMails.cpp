#include "watch/NewMails.h"

#include <algorithm>

NewMailCount NewMails::count(const std::string& account, const AccountCheck& check) {
    NewMailCount out;
    const auto found = last_.find(account);
    const bool known = found != last_.end();
    const auto add = [&out](const CheckedMail& mail) {
        ++out.fresh;
        if (mail.marked)
            ++out.marked;
    };
    Seen now;
    now.uniqueIds = check.uniqueIds;
    for (const CheckedMail& mail : check.mails) {
        if (!mail.uid.empty())
            now.ids.insert(mail.uid);
        now.sizes.insert(mail.size);
    }
    if (check.uniqueIds && known && found->second.uniqueIds) {
        // A mail without an id of its own cannot be told apart: it counts as seen.
        for (const CheckedMail& mail : check.mails)
            if (!mail.uid.empty() && found->second.ids.count(mail.uid) == 0)
                add(mail);
    } else if (check.uniqueIds) {
        const auto& fetched = check.result.fetched;
        for (const CheckedMail& mail : check.mails)
            if (!mail.uid.empty() &&
                std::find(fetched.begin(), fetched.end(), mail.number) != fetched.end())
                add(mail);
    } else if (known) {
        // Sizes the last check did not have, as many times as they are more now; new
        // mails arrive at the end.
        std::multiset<int> before = found->second.sizes;
        for (const CheckedMail& mail : check.mails) {
            const auto same = before.find(mail.size);
            if (same != before.end())
                before.erase(same);
            else
                add(mail);
        }
    }
    last_[account] = std::move(now);
    return out;
}
