#pragma once
// Small mail records for the list and viewer tests.
#include "mail/EmailId.h"
#include "mail/Mail.h"

#include <memory>
#include <string>

// The tests name only the fields they care about; GCC 12 warns about every
// field a designated initializer leaves to its default.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

struct MailFields {
    int msgNumber = 1;
    int size = 1000;
    double date = 0;
    std::string from;
    std::string subject;
    int priority = 0;
    bool attachment = false;
    bool marked = false;
};

inline std::unique_ptr<TMail> makeMail(const MailFields& s) {
    auto m = std::make_unique<TMail>();
    m->msgNumber = s.msgNumber;
    m->size = s.size;
    m->date = s.date;
    if (!s.from.empty())
        parseEmailIds(s.from, m->from);
    m->subject = s.subject;
    m->priority = s.priority;
    m->hasAttachment = s.attachment;
    m->markedForDeletion = s.marked;
    return m;
}

// n mails numbered 1..n with sizes, dates, senders and subjects in orders that
// differ from each other and from the numbering.
inline TMails makeMails(int n) {
    TMails mails;
    for (int i = 1; i <= n; ++i) {
        MailFields s;
        s.msgNumber = i;
        s.size = (i * 7919) % 100003;
        s.date = 40000 + (i * 104729) % 5003 + 0.25;
        s.from =
            "Sender " + std::to_string((i * 31) % 97) + " <s" + std::to_string(i) + "@example.org>";
        s.subject = "Subject " + std::to_string((i * 61) % 89);
        s.priority = i % 5;
        s.attachment = i % 3 == 0;
        mails.push_back(makeMail(s));
    }
    return mails;
}
