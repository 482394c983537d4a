/*
 * Runs the encoder and decoder of a header cache against each other. The cache is a log: a head
 * with an identity and a preview length, then records that each add or drop one entry. The damage
 * tests edit or cut the encoded bytes before decoding, so they depend on the exact spelling of the
 * format. Damage in the head makes the decoder refuse the whole cache, while damage in a record
 * ends the reading there and keeps the entries before it.
 */
#include "mail/HeaderCacheFormat.h"

#include <QtTest>

namespace {

// The entries cover an ordinary mail, one with size 0 and no text, and a 70-byte id with binary
// text. The damage tables search for these bytes and count on this order, so a change here must be
// carried over to them.
HeaderCacheContent sample() {
    HeaderCacheContent c;
    c.identity = "jane\nmail.example.org\n995";
    c.previewLines = 10;
    // The length 10 in the last entry counts the NUL and what follows it; from the bare literal
    // the string would end after "bin".
    c.entries = {{"UID-1", 1234, "Subject: one\r\n\r\nbody\r\n"},
                 {"x", 0, ""},
                 {std::string(70, 'z'), 99, std::string("bin\0ary\xff\r\n", 10)}};
    return c;
}

} // namespace

class TestHeaderCacheFormat : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void laterRecordsReplaceAndDrop();
    void everyCutGivesAnOlderState();
    void damagedHeadIsRefused_data();
    void damagedHeadIsRefused();
    void damagedRecordEndsTheLog_data();
    void damagedRecordEndsTheLog();
};

namespace {

// The sizes are compared first because QCOMPARE returns on a mismatch, which keeps got[i] within
// range in the loop.
void compareEntries(const std::vector<HeaderCacheEntry>& got,
                    const std::vector<HeaderCacheEntry>& want) {
    QCOMPARE(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        QCOMPARE(got[i].uid, want[i].uid);
        QCOMPARE(got[i].size, want[i].size);
        QCOMPARE(got[i].top, want[i].top);
    }
}

} // namespace

void TestHeaderCacheFormat::roundTrip() {
    const HeaderCacheContent c = sample();
    std::string why;
    const std::string bytes = encodeHeaderCache(c);
    const auto back = decodeHeaderCache(bytes, &why);
    QVERIFY2(back.has_value(), why.c_str());
    QCOMPARE(back->identity, c.identity);
    QCOMPARE(back->previewLines, 10);
    QVERIFY(back->complete);
    QCOMPARE(back->usableBytes, bytes.size());
    QCOMPARE(back->deadBytes, std::size_t(0));
    compareEntries(back->entries, c.entries);
}

// What a re-check appends: a new header for an id, the drop of a gone one, a new id.
void TestHeaderCacheFormat::laterRecordsReplaceAndDrop() {
    std::string bytes = encodeHeaderCache(sample());
    appendHeaderCacheEntry(bytes, "UID-1", 1300, "Subject: one again\r\n\r\n");
    appendHeaderCacheDrop(bytes, "x");
    appendHeaderCacheEntry(bytes, "new", 5, "Subject: new\r\n\r\n");
    // Dropping an id that has no entry is no damage: the log still decodes as complete.
    appendHeaderCacheDrop(bytes, "never-there");
    const auto back = decodeHeaderCache(bytes, nullptr);
    QVERIFY(back && back->complete);
    // A replaced entry moves to the place of its new record, so UID-1 now comes after the 70-byte
    // id instead of first.
    compareEntries(back->entries, {{std::string(70, 'z'), 99, std::string("bin\0ary\xff\r\n", 10)},
                                   {"UID-1", 1300, "Subject: one again\r\n\r\n"},
                                   {"new", 5, "Subject: new\r\n\r\n"}});
    QVERIFY(back->deadBytes > 0);
}

// A write cut short at any byte (a full disk, a crash) leaves an older state:
// the records before the cut, each exactly as written; never a wrong header.
void TestHeaderCacheFormat::everyCutGivesAnOlderState() {
    const HeaderCacheContent c = sample();
    const std::string head = encodeHeaderCacheHead(c.identity, c.previewLines);
    // ends[i] is the offset where the first i records end, and ends[0] is the end of the head.
    std::vector<std::size_t> ends{head.size()};
    std::string bytes = head;
    for (const HeaderCacheEntry& e : c.entries) {
        appendHeaderCacheEntry(bytes, e.uid, e.size, e.top);
        ends.push_back(bytes.size());
    }
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const auto back = decodeHeaderCache(bytes.substr(0, n), nullptr);
        if (n < head.size()) {
            QVERIFY2(!back, qPrintable(QString::number(n)));
            continue;
        }
        QVERIFY(back);
        // Counts the records that lie wholly before the cut. A cut exactly at ends[1] gives 1 and
        // a complete log; one byte later it is still 1, but the log is incomplete and usableBytes
        // stays at ends[1].
        std::size_t whole = 0;
        while (whole + 1 < ends.size() && ends[whole + 1] <= n)
            ++whole;
        QCOMPARE(back->complete, ends[whole] == n);
        QCOMPARE(back->usableBytes, ends[whole]);
        compareEntries(back->entries,
                       {c.entries.begin(), c.entries.begin() + std::ptrdiff_t(whole)});
    }
}

// Each replacement is as long as what it replaces, so a refusal can't come from shifted bytes.
void TestHeaderCacheFormat::damagedHeadIsRefused_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::newRow("another version") << QByteArray("CACHE 2") << QByteArray("CACHE 1");
    QTest::newRow("a byte of the identity") << QByteArray("jane") << QByteArray("jant");
    QTest::newRow("preview lines") << QByteArray("L 10") << QByteArray("L 11");
}

void TestHeaderCacheFormat::damagedHeadIsRefused() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    std::string bytes = encodeHeaderCache(sample());
    const std::size_t at = bytes.find(from.toStdString());
    QVERIFY(at != std::string::npos);
    bytes.replace(at, std::size_t(from.size()), to.toStdString());
    QVERIFY(!decodeHeaderCache(bytes, nullptr));
}

// An entry record starts with "E", the id length, the mail size and the text length: "E 5 1234 22"
// for UID-1 and its 22 bytes of text. The kept column is the number of entries before the damaged
// record, for example 2 when the third one is hit.
void TestHeaderCacheFormat::damagedRecordEndsTheLog_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<int>("kept");
    QTest::newRow("a byte inside a text")
        << QByteArray("Subject: one") << QByteArray("Subject: onE") << 0;
    QTest::newRow("a byte of an id") << QByteArray("\nx\n") << QByteArray("\ny\n") << 1;
    QTest::newRow("a size") << QByteArray("E 1 0 0") << QByteArray("E 1 1 0") << 1;
    QTest::newRow("length beyond the file")
        << QByteArray("E 5 1234 22") << QByteArray("E 5 1234 99999") << 0;
    QTest::newRow("negative size") << QByteArray("E 5 1234") << QByteArray("E 5 -123") << 0;
    QTest::newRow("empty id") << QByteArray("E 1 0 0 ") << QByteArray("E 0 0 0 ") << 1;
    QTest::newRow("unknown record") << QByteArray("E 70") << QByteArray("X 70") << 2;
}

void TestHeaderCacheFormat::damagedRecordEndsTheLog() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(int, kept);
    const HeaderCacheContent c = sample();
    std::string bytes = encodeHeaderCache(c);
    const std::size_t at = bytes.find(from.toStdString());
    QVERIFY(at != std::string::npos);
    bytes.replace(at, std::size_t(from.size()), to.toStdString());
    std::string why;
    const auto back = decodeHeaderCache(bytes, &why);
    QVERIFY(back);
    QVERIFY(!back->complete);
    QVERIFY(!why.empty());
    compareEntries(back->entries, {c.entries.begin(), c.entries.begin() + kept});
}

QTEST_APPLESS_MAIN(TestHeaderCacheFormat)
#include "HeaderCacheFormatTest.moc"
