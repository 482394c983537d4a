#pragma once

class TMail;

// What the mail list needs from the mailbox connection to fetch more of a
// mail. Both update the record in place, show their own progress and report
// their own failures; the result says whether the fetch succeeded.
class MailFetcher {
public:
    virtual ~MailFetcher() = default;
    virtual bool retrieveMailTop(TMail& mail, int lines) = 0;
    virtual bool retrieveMail(TMail& mail) = 0;
};
