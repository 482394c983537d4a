/*
 * Fills a mail with numbered sample data and issues the program-wide stamps that show when
 * header-derived caches are stale.
 */
#include "mail/Mail.h"

#include "mail/LocalTime.h"

#include <atomic>

std::uint64_t nextHeaderStamp() {
    // The first stamp is 1; mailDisplayTexts takes 0 as unstamped and decodes again each time.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void TMail::setDummyValues(int n) {
    const std::string number = std::to_string(n);
    const std::string s = " " + number;
    parseEmailIds("\"Sender " + number + "\" <sender@example.com>", from);
    parseEmailIds("\"Receipient " + number + "\" <receipient@example.com>", ToWhom);
    parseEmailIds("\"CC-Receipient " + number + "\" <cc@example.com>", Cc);
    parseEmailIds("\"BCC-Receipient " + number + "\" <bcc@example.com>", Bcc);
    subject = "Mail Subject " + s;
    date = nowLocal() + n;
    source = "Sample Source " + s + "\r\n\r\n";
    // Measured before the body is appended, so body() begins there.
    bodyStart = std::uint32_t(source.size());
    source += "Sample body " + s;
    headerStamp = nextHeaderStamp();
}
