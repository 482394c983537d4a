/*
 * Checks the date code in two directions: day numbers to text and back, and mail date texts
 * through parseDate into a number in the user's time zone. The tables feed dateValues and parse,
 * and the day numbers come first because the later rows are read through the same dateText. Each
 * parse row sets the process time zone itself, presets the target with a date that no other text
 * yields, and then compares both the target and whether EConvertError came. A failing row
 * therefore also shows how far parseDate got before it gave up. The last test covers the error
 * texts and the helpers monthNumber and applyZoneOffset.
 */
#include "mail/DateParser.h"
#include "TestText.h"
#include "mail/ConvertError.h"
#include "mail/DateTime.h"

#include <QTest>
#include <cstdlib>
#include <ctime>

// TZ belongs to the whole process and stays set after a row ends, so a test that depends on the
// zone has to call this first.
static void setZone(const QByteArray& zone) {
    // The 1 overwrites a value already there; with 0 the zone of the first row would stick for the
    // later ones.
    setenv("TZ", zone.constData(), 1);
    // Makes the C library take over the changed TZ now; a conversion that does not look at TZ
    // itself could otherwise still use the previous zone.
    tzset();
}

// Qt Test runs the private slots in the order declared here and calls a test once for each row its
// _data slot of the same name adds.
class DateParserTest : public QObject {
    Q_OBJECT
private slots:
    void dateValues_data();
    void dateValues();
    void parse_data();
    void parse();
    void errorTexts();
};

// A value counts days from 1899-12-30, and its fraction is the part of the day gone by, so 0.5 is
// noon.
void DateParserTest::dateValues_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("zero") << 0.0 << QByteArray("1899-12-30 00:00:00");
    QTest::newRow("noon") << 0.5 << QByteArray("1899-12-30 12:00:00");
    QTest::newRow("unix epoch") << 25569.0 << QByteArray("1970-01-01 00:00:00");
    // 35856 is 10287 days after 25569, the Unix epoch: 10227 days to 1 January 1998 and 60 more to
    // 2 March. The .75 is 18 hours.
    QTest::newRow("1998") << 35856.75 << QByteArray("1998-03-02 18:00:00");
    // Values below zero run on in a straight line: -1.25 is day -2 plus 0.75, so 28 December at
    // 18:00. Counting the fraction forward from day -1 would give 29 December 06:00 instead.
    QTest::newRow("before 1899") << -1.25 << QByteArray("1899-12-28 18:00:00");
}

// The anchors every other row relies on.
void DateParserTest::dateValues() {
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    QCOMPARE(dateText(value), text);
    // The way back: the decoded parts are encoded again as date and time, and their sum must be
    // the value that went in. For -1.25 that is -2 and 0.75.
    const DateTimeParts p = decodeDateTime(value);
    double encoded = 0;
    double time = 0;
    QVERIFY(encodeDate(p.year, p.month, p.day, encoded));
    QVERIFY(encodeTime(p.hour, p.minute, p.second, time));
    QCOMPARE(encoded + time, value);
}

// The rows with ok true expect the mail's time moved to UT by its own zone and from there to the
// user's zone. The rows with ok false expect whatever the target held when parsing stopped.
void DateParserTest::parse_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("ok");
    const QByteArray utc = "UTC";
    const QByteArray before = "1930-10-19 12:00:00"; // the target's value before the call

    // 10:00 at -0500 is 15:00 UT; the next rows add the user's offset to that, such as 8 hours for
    // Shanghai, which gives 23:00.
    const char* mar2 = "Mon, 2 Mar 1998 10:00:00 -0500";
    QTest::newRow("-0500 at UT") << utc << QByteArray(mar2) << QByteArray("1998-03-02 15:00:00")
                                 << true;
    QTest::newRow("-0500 at +0800") << QByteArray("Asia/Shanghai") << QByteArray(mar2)
                                    << QByteArray("1998-03-02 23:00:00") << true;
    QTest::newRow("-0500 at -0500") << QByteArray("America/New_York") << QByteArray(mar2)
                                    << QByteArray("1998-03-02 10:00:00") << true;
    // 15:00 UT plus 9 hours is midnight, so the date has to move on to 3 March as well.
    QTest::newRow("-0500 in Tokyo") << QByteArray("Asia/Tokyo") << QByteArray(mar2)
                                    << QByteArray("1998-03-03 00:00:00") << true;
    QTest::newRow("Berlin winter") << QByteArray("Europe/Berlin") << QByteArray(mar2)
                                   << QByteArray("1998-03-02 16:00:00") << true;
    QTest::newRow("Berlin summer")
        << QByteArray("Europe/Berlin") << QByteArray("Wed, 1 Jul 1998 10:00:00 +0000")
        << QByteArray("1998-07-01 12:00:00") << true;
    // The offset is the one in force at the mail's own instant.
    QTest::newRow("Berlin before spring change")
        << QByteArray("Europe/Berlin") << QByteArray("28 Mar 2021 00:59:59 +0000")
        << QByteArray("2021-03-28 01:59:59") << true;
    // One second after the row before, Berlin goes from +1 to +2 hours, so local time jumps from
    // 01:59:59 to 03:00:00.
    QTest::newRow("Berlin after spring change")
        << QByteArray("Europe/Berlin") << QByteArray("28 Mar 2021 01:00:00 +0000")
        << QByteArray("2021-03-28 03:00:00") << true;
    // In autumn the local hour from 02:00 to 03:00 comes twice. This row and the next lie one
    // second apart but read 02:59:59 and 02:00:00, so the offset must be found from the UT
    // instant; the local time alone cannot tell them apart.
    QTest::newRow("Berlin before autumn change")
        << QByteArray("Europe/Berlin") << QByteArray("31 Oct 2021 00:59:59 +0000")
        << QByteArray("2021-10-31 02:59:59") << true;
    QTest::newRow("Berlin after autumn change")
        << QByteArray("Europe/Berlin") << QByteArray("31 Oct 2021 01:00:00 +0000")
        << QByteArray("2021-10-31 02:00:00") << true;

    // Seconds may be left out as long as a zone follows; they count as 0. Without a zone the same
    // short time is refused, as a row further down shows.
    QTest::newRow("no weekday, no seconds")
        << utc << QByteArray("2 Mar 98 10:00 GMT") << QByteArray("1998-03-02 10:00:00") << true;
    QTest::newRow("no seconds in Tokyo")
        << QByteArray("Asia/Tokyo") << QByteArray("2 Mar 98 10:00 GMT")
        << QByteArray("1998-03-02 19:00:00") << true;
    QTest::newRow("lower-case month and zone") << utc << QByteArray("2 mar 1998 10:00:00 gmt")
                                               << QByteArray("1998-03-02 10:00:00") << true;
    // 2000 is a leap year because 400 divides it; 1900 is not, and its 29 February is among the
    // failures below.
    QTest::newRow("leap day") << utc << QByteArray("29 Feb 2000 10:00:00 GMT")
                              << QByteArray("2000-02-29 10:00:00") << true;

    // Years: two digits 00-49 are 20xx, 50-99 and three digits are 19xx.
    QTest::newRow("year 05") << utc << QByteArray("2 Mar 05 10:00:00 GMT")
                             << QByteArray("2005-03-02 10:00:00") << true;
    QTest::newRow("year 49") << utc << QByteArray("2 Mar 49 10:00:00 GMT")
                             << QByteArray("2049-03-02 10:00:00") << true;
    // 49 and 50 are the two sides of the border: one more in the text takes the year from 2049
    // back to 1950.
    QTest::newRow("year 50") << utc << QByteArray("2 Mar 50 10:00:00 GMT")
                             << QByteArray("1950-03-02 10:00:00") << true;
    QTest::newRow("year 00") << utc << QByteArray("2 Mar 00 10:00:00 GMT")
                             << QByteArray("2000-03-02 10:00:00") << true;
    QTest::newRow("year 098") << utc << QByteArray("2 Mar 098 10:00:00 GMT")
                              << QByteArray("1998-03-02 10:00:00") << true;
    // The number of digits decides, not the number: 098 becomes 1998, while the four digits 0998
    // stay the year 998.
    QTest::newRow("year 0998 as written") << utc << QByteArray("2 Mar 0998 10:00:00 GMT")
                                          << QByteArray("0998-03-02 10:00:00") << true;

    // Zones, at UT so only the zone moves the time: 10:00 in the zone is the
    // UT time given. Names outside the table count as -0000 (RFC 5322 4.3),
    // single letters as the military zones, numeric zones as written.
    struct Zone {
        const char* zone;
        const char* result;
    };
    // EST is -0500, so 10:00 there is 15:00 UT. The letters have the signs of RFC 822: A is -0100,
    // M is -1200, N is +0100 and Y is +1200, while J counts as zero. ESTX and GM show that a name
    // must match as a whole, and +0100junk that text after the four digits is passed over.
    const Zone zones[] = {
        {"UT", "1998-03-02 10:00:00"},        {"GMT", "1998-03-02 10:00:00"},
        {"EST", "1998-03-02 15:00:00"},       {"EDT", "1998-03-02 14:00:00"},
        {"CST", "1998-03-02 16:00:00"},       {"CDT", "1998-03-02 15:00:00"},
        {"MST", "1998-03-02 17:00:00"},       {"MDT", "1998-03-02 16:00:00"},
        {"PST", "1998-03-02 18:00:00"},       {"pst", "1998-03-02 18:00:00"},
        {"PDT", "1998-03-02 17:00:00"},       {"CEST", "1998-03-02 10:00:00"},
        {"BST", "1998-03-02 10:00:00"},       {"JST", "1998-03-02 10:00:00"},
        {"MSK", "1998-03-02 10:00:00"},       {"IST", "1998-03-02 10:00:00"},
        {"cest", "1998-03-02 10:00:00"},      {"ESTX", "1998-03-02 10:00:00"},
        {"GM", "1998-03-02 10:00:00"},        {"Z", "1998-03-02 10:00:00"},
        {"J", "1998-03-02 10:00:00"},         {"A", "1998-03-02 11:00:00"},
        {"a", "1998-03-02 11:00:00"},         {"I", "1998-03-02 19:00:00"},
        {"K", "1998-03-02 20:00:00"},         {"M", "1998-03-02 22:00:00"},
        {"N", "1998-03-02 09:00:00"},         {"Y", "1998-03-01 22:00:00"},
        {"+0200", "1998-03-02 08:00:00"},     {"+0530", "1998-03-02 04:30:00"},
        {"-0330", "1998-03-02 13:30:00"},     {"-0000", "1998-03-02 10:00:00"},
        {"+0100junk", "1998-03-02 09:00:00"}, {"(GMT)", "1998-03-02 10:00:00"},
        {"1", "1998-03-02 10:00:00"},
    };
    for (const Zone& z : zones)
        QTest::newRow(qPrintable(QByteArray("zone ") + z.zone))
            << utc << QByteArray("2 Mar 1998 10:00:00 ") + z.zone << QByteArray(z.result) << true;
    // A name outside the table is still read in the user's zone like any other.
    QTest::newRow("CEST in Tokyo")
        << QByteArray("Asia/Tokyo") << QByteArray("Mon, 2 Mar 1998 10:00:00 CEST")
        << QByteArray("1998-03-02 19:00:00") << true;

    // Failures keep what the steps before wrote.
    const QByteArray tokyo = "Asia/Tokyo";
    // The date is stored before the time is looked at, so a text that ends after the date leaves
    // midnight of that day behind.
    QTest::newRow("date only") << tokyo << QByteArray("Mon, 2 Mar 1998")
                               << QByteArray("1998-03-02 00:00:00") << false;
    // The 10:00 is not stored here: a time without seconds needs a zone after it, and the target
    // stays at midnight.
    QTest::newRow("neither seconds nor zone")
        << tokyo << QByteArray("2 Mar 1998 10:00") << QByteArray("1998-03-02 00:00:00") << false;
    // Here the time is complete and gets stored before the missing zone is noticed. It stays as
    // written, without the 9 hours of Tokyo.
    QTest::newRow("seconds, no zone")
        << tokyo << QByteArray("2 Mar 1998 10:00:30") << QByteArray("1998-03-02 10:00:30") << false;
    // A sign needs four digits after it. With +05 the zone step fails and leaves the stored
    // 10:00:00 unmoved.
    QTest::newRow("zone too short") << tokyo << QByteArray("2 Mar 1998 10:00:00 +05")
                                    << QByteArray("1998-03-02 10:00:00") << false;
    QTest::newRow("lone sign") << tokyo << QByteArray("2 Mar 1998 10:00:00 -")
                               << QByteArray("1998-03-02 10:00:00") << false;
    // A time with one part out of range is refused as a whole: neither the hour nor the other
    // parts reach the target, which stays at midnight. The next three rows do the same for minute,
    // second and sign.
    QTest::newRow("hour 24") << tokyo << QByteArray("2 Mar 1998 24:00:00 GMT")
                             << QByteArray("1998-03-02 00:00:00") << false;
    QTest::newRow("minute 60") << tokyo << QByteArray("2 Mar 1998 10:60:00 GMT")
                               << QByteArray("1998-03-02 00:00:00") << false;
    QTest::newRow("second 60") << tokyo << QByteArray("2 Mar 1998 10:00:60 GMT")
                               << QByteArray("1998-03-02 00:00:00") << false;
    QTest::newRow("negative hour") << tokyo << QByteArray("2 Mar 1998 -1:00:00 GMT")
                                   << QByteArray("1998-03-02 00:00:00") << false;
    // An impossible date fails before the first write, so from here on the target keeps the value
    // it had before the call.
    QTest::newRow("day 32") << tokyo << QByteArray("Mon, 32 Mar 1998 10:00:00 GMT") << before
                            << false;
    QTest::newRow("day 0") << tokyo << QByteArray("0 Mar 1998 10:00:00 GMT") << before << false;
    QTest::newRow("29 Feb 1900") << tokyo << QByteArray("29 Feb 1900 10:00:00 GMT") << before
                                 << false;
    QTest::newRow("year 10000") << tokyo << QByteArray("1 Jan 10000 10:00:00 GMT") << before
                                << false;
    QTest::newRow("bad month") << tokyo << QByteArray("Mon, 2 Foo 1998 10:00:00 GMT") << before
                               << false;
    QTest::newRow("weekday without comma")
        << tokyo << QByteArray("Mon 2 Mar 1998 10:00:00 GMT") << before << false;
    // The number does not fit in 32 bits; it has to end as a conversion error and not wrap round
    // to some other day.
    QTest::newRow("day beyond 32 bits")
        << tokyo << QByteArray("99999999999 Mar 1998 10:00 GMT") << before << false;
    QTest::newRow("empty") << tokyo << QByteArray("") << before << false;
    QTest::newRow("weekday only") << tokyo << QByteArray("Mon,") << before << false;
}

void DateParserTest::parse() {
    QFETCH(QByteArray, zone);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QFETCH(bool, ok);
    setZone(zone);
    // A date that the rows do not produce by parsing, so finding it afterwards means parseDate
    // wrote nothing.
    double target = 11250.5; // 1930-10-19 12:00:00
    bool succeeded = true;
    try {
        const double result = parseDate(text.toStdString(), target);
        // On success the returned value and the one written through the reference must be the
        // same.
        QCOMPARE(result, target);
    } catch (const EConvertError&) {
        succeeded = false;
    }
    // Compared after success and failure alike; this is what checks the partly written dates.
    QCOMPARE(dateText(target), expected);
    QCOMPARE(succeeded, ok);
}

// Gives the message of the conversion error, or a fixed text when none came, so that a call which
// wrongly succeeds shows up as a readable mismatch. Exceptions of other types pass through.
static QByteArray errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EConvertError& e) {
        return QByteArray::fromStdString(e.message());
    }
    return "no error";
}

void DateParserTest::errorTexts() {
    double target = 0;
    // monthNumber has its own message for a bad month, but parseDate reports its general one. The
    // doubled word belongs to the expected text.
    QCOMPARE(errorOf([&] { parseDate("2 Foo 1998 10:00:00 GMT", target); }),
             QByteArray("Invalid time time format"));
    QCOMPARE(errorOf([&] { parseDate("2 Mar 1998 10:00", target); }),
             QByteArray("Invalid time time format"));
    // The message shows the name in capitals, whatever the case of the input.
    QCOMPARE(errorOf([] { monthNumber("foo"); }), QByteArray("FOO is not a valid month"));
    QCOMPARE(monthNumber("jan"), 1);
    QCOMPARE(monthNumber("Dec"), 12);
    double value = 1.0;
    // An offset that is too short must throw before it changes the value, which is why 1.0 is
    // checked next.
    QCOMPARE(errorOf([&] { applyZoneOffset(value, "+05"); }) != "no error", true);
    QCOMPARE(value, 1.0);
}

// The tests need no application object. The moc file is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_APPLESS_MAIN(DateParserTest)
#include "DateParserTest.moc"
