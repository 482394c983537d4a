/*
 * Checks a new TMail's field values, the thousands grouping of integers, the mail sort functions
 * and the sample values a mail can be filled with. In the table-driven tests a _data slot adds
 * named rows, and Qt Test then runs the slot without that suffix once per row, where QFETCH reads
 * the columns by name. The sort tests build their mails anew from one fixture, so no run sees the
 * order left by another. The sample-value test changes process-wide state, the time zone and the
 * mail clock.
 */
#include "mail/Mail.h"
#include "TestText.h"
#include "mail/GroupedNumber.h"
#include "mail/LocalTime.h"
#include "mail/MailSort.h"

#include <QTest>
#include <cstdlib>
#include <functional>
#include <limits>

class MailTest : public QObject {
    Q_OBJECT
private slots:
    void newMailValues();
    void groupedNumbers_data();
    void groupedNumbers();
    void sorts_data();
    void sorts();
    void sortKeepsRecords();
    void dummyValues();
};

void MailTest::newMailValues() {
    const TMail mail;
    QVERIFY(mail.from.empty() && mail.ToWhom.empty() && mail.Cc.empty() && mail.Bcc.empty());
    // An unset date shows as midnight of 1899-12-30, the zero point of OLE Automation dates, not
    // as blank text.
    QCOMPARE(dateText(mail.date), QByteArray("1899-12-30 00:00:00"));
    QCOMPARE(mail.size, 1000);
    QCOMPARE(mail.priority, 0);
    QCOMPARE(mail.msgNumber, 0);
    QCOMPARE(mail.hasAttachment, false);
    QCOMPARE(mail.markedForDeletion, false);
    QVERIFY(mail.subject.empty() && mail.body().empty() && mail.source.empty());
}

void MailTest::groupedNumbers_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("0") << 0 << QByteArray("0");
    QTest::newRow("999") << 999 << QByteArray("999");
    QTest::newRow("1000") << 1000 << QByteArray("1,000");
    QTest::newRow("1001") << 1001 << QByteArray("1,001");
    QTest::newRow("1234567") << 1234567 << QByteArray("1,234,567");
    // Groups of zeros must keep their three digits: the result is 1,000,000 and not 1,0,0.
    QTest::newRow("1000000") << 1000000 << QByteArray("1,000,000");
    // The minus sign is not a digit to be grouped, so three digits after it still take no comma.
    QTest::newRow("-999") << -999 << QByteArray("-999");
    QTest::newRow("-1234") << -1234 << QByteArray("-1,234");
    QTest::newRow("max") << std::numeric_limits<int>::max() << QByteArray("2,147,483,647");
    // The magnitude 2,147,483,648 does not fit in an int, so an implementation that simply negates
    // n would overflow on this row.
    QTest::newRow("min") << std::numeric_limits<int>::min() << QByteArray("-2,147,483,648");
}

void MailTest::groupedNumbers() {
    QFETCH(int, n);
    QFETCH(QByteArray, text);
    QCOMPARE(q(intToGroupedStr(n)), text);
}

using SortFunction = void (*)(TMails&, int);
// Lets the function pointer travel in a QVariant, which addColumn and QFETCH need; it has to stand
// before their first use with this type.
Q_DECLARE_METATYPE(SortFunction)

// Each mail carries its key in the field being sorted and its name in body.
static TMails sortFixture() {
    struct Row {
        const char* name;
        int priority;
        bool attachment;
        int size;
        double date;
        const char* from;
        const char* subject;
    };
    // No two rows tie on priority, size, date, sender or subject, so each of those sorts has
    // exactly one right order. The attachment flag does tie and is tested apart.
    const Row rows[] = {
        {"a", 3, true, 500, 36000.5, "Zed <z@x>", "beta"},
        {"b", 0, false, 20000, 35000.0, "<adam@x>", "Beta"},
        {"c", 1, false, 7, 36000.25, "Adam", "be"},
        {"d", 5, true, 1000, -10.0, "\xe9ve <e@x>", "\xe9t\xe9"},
    };
    TMails mails;
    // sorts() later reads the names back from ruleReason to spell out the order it got.
    for (const Row& r : rows) {
        auto mail = std::make_unique<TMail>();
        mail->ruleReason = r.name; // the row's name
        mail->priority = r.priority;
        mail->hasAttachment = r.attachment;
        mail->size = r.size;
        mail->date = r.date;
        parseEmailIds(r.from, mail->from);
        mail->subject = r.subject;
        mails.push_back(std::move(mail));
    }
    return mails;
}

void MailTest::sorts_data() {
    QTest::addColumn<SortFunction>("sort");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QByteArray>("order");
    // Direction 1 is ascending and -1 descending. The priorities b=0, c=1, a=3, d=5 give "bcad".
    QTest::newRow("priority up") << &sortMailsByPriority << 1 << QByteArray("bcad");
    QTest::newRow("priority down") << &sortMailsByPriority << -1 << QByteArray("dacb");
    QTest::newRow("size up") << &sortMailsBySize << 1 << QByteArray("cadb");
    QTest::newRow("size down") << &sortMailsBySize << -1 << QByteArray("bdac");
    // Rows a and c fall on the same day and differ only in the fraction, .5 against .25, so the
    // time of day has to count. The negative date of d comes first.
    QTest::newRow("date up") << &sortMailsByDate << 1 << QByteArray("dbca");
    QTest::newRow("date down") << &sortMailsByDate << -1 << QByteArray("acbd");
    // Bytewise: upper case before lower case, 0xE9 after ASCII, prefix first.
    QTest::newRow("from up") << &sortMailsByFrom << 1 << QByteArray("cabd");
    QTest::newRow("from down") << &sortMailsByFrom << -1 << QByteArray("dbac");
    // Bytewise "Beta" < "be" < "beta" < "\xe9t\xe9", hence b, c, a, d.
    QTest::newRow("subject up") << &sortMailsBySubject << 1 << QByteArray("bcad");
    QTest::newRow("subject down") << &sortMailsBySubject << -1 << QByteArray("dacb");
}

void MailTest::sorts() {
    QFETCH(SortFunction, sort);
    QFETCH(int, direction);
    QFETCH(QByteArray, order);
    TMails mails = sortFixture();
    sort(mails, direction);
    QByteArray names;
    for (const auto& mail : mails)
        names += QByteArray::fromStdString(mail->ruleReason);
    QCOMPARE(names, order);
}

// Attachment keys tie, so only the grouping is fixed; records must survive intact.
void MailTest::sortKeepsRecords() {
    TMails mails = sortFixture();
    // The address is remembered, not the content: after both sorts the same object must still be
    // in the list, which shows that records are moved around by pointer and not replaced.
    const TMail* first = mails[0].get();
    sortMailsByAttachment(mails, 1);
    QCOMPARE(mails.size(), std::size_t(4));
    QCOMPARE(mails[0]->hasAttachment, false);
    QCOMPARE(mails[1]->hasAttachment, false);
    QCOMPARE(mails[2]->hasAttachment, true);
    QCOMPARE(mails[3]->hasAttachment, true);
    sortMailsByAttachment(mails, -1);
    QCOMPARE(mails[0]->hasAttachment, true);
    bool found = false;
    for (const auto& mail : mails)
        found = found || mail.get() == first;
    QVERIFY(found);

    // An empty list must pass through a sort unharmed.
    TMails empty;
    sortMailsByFrom(empty, 1);
    QVERIFY(empty.empty());
}

static std::time_t fixedClock() {
    return 1700000000; // 2023-11-14 22:13:20 UT
}

void MailTest::dummyValues() {
    // The expected date below is local time, so the zone is pinned before any date is computed.
    // Tokyo is nine hours ahead of UT and has no summer time; tzset() makes the C library read the
    // changed variable.
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    setClockFunction(&fixedClock);
    TMail mail;
    mail.setDummyValues(7);
    setClockFunction(nullptr);
    QCOMPARE(q(emailIdsToText(mail.from)), QByteArray("Sender 7"));
    QCOMPARE(q(mail.from.at(0).address), QByteArray("sender@example.com"));
    QCOMPARE(q(emailIdsToText(mail.ToWhom)), QByteArray("Receipient 7"));
    QCOMPARE(q(emailIdsToText(mail.Cc)), QByteArray("CC-Receipient 7"));
    QCOMPARE(q(emailIdsToText(mail.Bcc)), QByteArray("BCC-Receipient 7"));
    QCOMPARE(q(mail.subject), QByteArray("Mail Subject  7"));
    // 22:13:20 UT on the 14th is 07:13:20 on the 15th in Tokyo, and the argument 7 adds seven
    // days, which gives the 22nd.
    QCOMPARE(dateText(mail.date), QByteArray("2023-11-22 07:13:20"));
    QCOMPARE(mail.hasAttachment, false);
    QCOMPARE(q(mail.body()), QByteArray("Sample body  7"));
    QCOMPARE(q(mail.source), QByteArray("Sample Source  7\r\n\r\nSample body  7"));

    // A second call appends a sender to the list and does not replace the first.
    mail.setDummyValues(8);
    QCOMPARE(mail.from.size(), std::size_t(2));
}

QTEST_APPLESS_MAIN(MailTest)
#include "MailTest.moc"
