#pragma once
// Which mails of a check are new since the account's last check: by unique id, or,
// for a server without UIDL, by count and sizes. The first check of a run knows no
// last one: then the mails whose header was not in the cache are new (the cache holds
// what any earlier check, the wizard's too, has seen); without UIDL nothing is.
#include <map>
#include <set>
#include <string>

#include "watch/AccountCheck.h"

struct NewMailCount {
    int fresh = 0;
    // Of those, marked by the rules.
    int marked = 0;
};

class NewMails {
public:
    // Counts the new mails of this (successful) check and remembers it as the last one.
    NewMailCount count(const std::string& account, const AccountCheck& check);
    void forget(const std::string& account) { last_.erase(account); }

private:
    struct Seen {
        bool uniqueIds = false;
        std::set<std::string> ids;
        std::multiset<int> sizes;
    };
    std::map<std::string, Seen> last_;
};
