/*
 * Checks that the cache of mail headers survives encoding and decoding unchanged, and that
 * decodeHeaderCache refuses bytes that are cut short or altered. All tests start from the same
 * sample, so the damage rows can search for pieces of its encoded form.
 */
#include "mail/HeaderCacheFormat.h"

#include <QtTest>

namespace {

HeaderCacheContent sample() {
    HeaderCacheContent c;
    c.identity = "jane\nmail.example.org\n995";
    c.previewLines = 10;
    // Covers the awkward entries: an empty text with size 0, a long id, and a text with a NUL and
    // a non-ASCII byte. That text needs its length of 10 spelled out, since a plain literal would
    // end at the NUL.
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
    void everyCutIsRefused();
    void damageIsRefused_data();
    void damageIsRefused();
};

void TestHeaderCacheFormat::roundTrip() {
    const HeaderCacheContent c = sample();
    std::string why;
    const auto back = decodeHeaderCache(encodeHeaderCache(c), &why);
    QVERIFY2(back.has_value(), why.c_str());
    QCOMPARE(back->identity, c.identity);
    QCOMPARE(back->previewLines, 10);
    QCOMPARE(back->entries.size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        QCOMPARE(back->entries[i].uid, c.entries[i].uid);
        QCOMPARE(back->entries[i].size, c.entries[i].size);
        QCOMPARE(back->entries[i].top, c.entries[i].top);
    }
}

// A write cut short at any byte (a full disk, a crash) is never read as a cache.
void TestHeaderCacheFormat::everyCutIsRefused() {
    const std::string bytes = encodeHeaderCache(sample());
    // Runs from no bytes at all up to one byte short of the whole, which is the longest cut that
    // must still fail.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        QVERIFY2(!decodeHeaderCache(bytes.substr(0, n), nullptr), qPrintable(QString::number(n)));
}

void TestHeaderCacheFormat::damageIsRefused_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    // The length stays the same, so lengths and counts still fit and the change of content itself
    // has to be noticed.
    QTest::newRow("a byte inside a text")
        << QByteArray("Subject: one") << QByteArray("Subject: onE");
    QTest::newRow("another version") << QByteArray("CACHE 1") << QByteArray("CACHE 2");
    QTest::newRow("count larger than the entries") << QByteArray("N 3") << QByteArray("N 4");
    // In the encoded line, 5 is the length of "UID-1", 1234 the mail size and 22 the length of the
    // text that follows.
    QTest::newRow("length beyond the file")
        << QByteArray("E 5 1234 22") << QByteArray("E 5 1234 99999");
    QTest::newRow("negative size") << QByteArray("E 5 1234") << QByteArray("E 5 -123");
    QTest::newRow("empty id") << QByteArray("E 1 0 0\nx") << QByteArray("E 0 0 0\nx");
    QTest::newRow("trailing bytes") << QByteArray("END ") << QByteArray("XEND ");
}

void TestHeaderCacheFormat::damageIsRefused() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    std::string bytes = encodeHeaderCache(sample());
    const std::size_t at = bytes.find(from.toStdString());
    // If the encoded form changes and the piece is no longer found, the row fails here instead of
    // testing undamaged bytes.
    QVERIFY(at != std::string::npos);
    bytes.replace(at, std::size_t(from.size()), to.toStdString());
    QVERIFY(!decodeHeaderCache(bytes, nullptr));
}

QTEST_APPLESS_MAIN(TestHeaderCacheFormat)
#include "HeaderCacheFormatTest.moc"
