// The IMAP side of the header cache file: the folder's state and the mails of
// one UIDVALIDITY, read from a file that may also hold the account's POP3 ids
// (a changed protocol) or be damaged.
#include "session/HeaderCache.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using Entries = std::vector<HeaderCacheEntry>;

// Each call makes a new HeaderCache for the same folder and account, so what one object saves
// another has to read from disk.
HeaderCache cacheIn(const QTemporaryDir& dir) {
    return HeaderCache(dir.path(), HeaderCache::identityOf("joe", "mail.example", "993"), 2);
}

} // namespace

// The macro must stand at global scope; it lets a whole entry list be a data column.
Q_DECLARE_METATYPE(Entries)

class TestHeaderCache : public QObject {
    Q_OBJECT
private slots:
    void imapState_data();
    void imapState();
    void imapEntriesOfOneValidity();
};

void TestHeaderCache::imapState_data() {
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<bool>("found");
    QTest::addColumn<quint32>("validity");
    QTest::addColumn<quint64>("modSeq");
    const HeaderCacheEntry mail{HeaderCache::imapKey(7, 1), 10, "Subject: a\r\n\r\n"};
    // The state comes after a mail here, so it has to be found by its key and not by its place in
    // the file.
    QTest::newRow("one state") << Entries{mail, {HeaderCache::imapStateKey(7, 90), 0, ""}} << true
                               << 7u << quint64(90);
    QTest::newRow("none (a POP3 scan's file)")
        << Entries{{"7", 10, "x"}} << false << 0u << quint64(0);
    // With two states neither can be trusted to be current, so the result is none, not the first
    // or the last.
    QTest::newRow("two states") << Entries{{HeaderCache::imapStateKey(7, 90), 0, ""},
                                           {HeaderCache::imapStateKey(8, 3), 0, ""}}
                                << false << 0u << quint64(0);
    QTest::newRow("no number") << Entries{{"imap state x 90", 0, ""}} << false << 0u << quint64(0);
    // IMAP requires a UIDVALIDITY other than zero.
    QTest::newRow("UIDVALIDITY 0")
        << Entries{{"imap state 0 90", 0, ""}} << false << 0u << quint64(0);
    // 4294967296 is 2 to the power of 32; cut down to 32 bits it would turn into 0.
    QTest::newRow("UIDVALIDITY beyond 32 bits")
        << Entries{{"imap state 4294967296 90", 0, ""}} << false << 0u << quint64(0);
    // Both numbers are the largest of their types. A parse through a signed 64-bit type would stop
    // at 9223372036854775807.
    QTest::newRow("largest HIGHESTMODSEQ")
        << Entries{{HeaderCache::imapStateKey(4294967295u, 18446744073709551615ull), 0, ""}} << true
        << 4294967295u << quint64(18446744073709551615ull);
}

void TestHeaderCache::imapState() {
    QFETCH(Entries, entries);
    QFETCH(bool, found);
    QFETCH(quint32, validity);
    QFETCH(quint64, modSeq);
    QTemporaryDir dir;
    cacheIn(dir).save(entries);
    HeaderCache cache = cacheIn(dir);
    cache.load();
    std::uint32_t gotValidity = 0;
    std::uint64_t gotModSeq = 0;
    QCOMPARE(cache.imapStateOf(gotValidity, gotModSeq), found);
    // The rows without a state carry zeros just to fill the columns; they are not compared.
    if (found) {
        QCOMPARE(gotValidity, validity);
        QCOMPARE(gotModSeq, modSeq);
    }
}

// POP3 ids of the same account, another UIDVALIDITY's mails and the state are
// never taken for mails of this one.
void TestHeaderCache::imapEntriesOfOneValidity() {
    QTemporaryDir dir;
    // The number 42 occurs as a POP3 id and as a UID under two validities, each with its own size
    // and text, so a mix-up shows. The key "7 x" begins with the right validity but has no number
    // after it.
    cacheIn(dir).save({{"42", 5, "pop3"},
                       {HeaderCache::imapKey(7, 42), 10, "a"},
                       {HeaderCache::imapKey(7, 3), 11, "b"},
                       {HeaderCache::imapKey(8, 42), 12, "c"},
                       {"7 x", 13, "d"},
                       {HeaderCache::imapStateKey(7, 90), 0, ""}});
    HeaderCache cache = cacheIn(dir);
    cache.load();
    using Listed = std::vector<std::pair<std::uint32_t, std::int64_t>>;
    // Pairs of UID and size, in the order of the UIDs although 42 was saved before 3.
    QCOMPARE(cache.imapEntries(7), (Listed{{3, 11}, {42, 10}}));
    QCOMPARE(cache.imapEntries(8), (Listed{{42, 12}}));
    QVERIFY(cache.imapEntries(9).empty());
    std::string text;
    QVERIFY(cache.take(HeaderCache::imapKey(7, 42), 10, text));
    QCOMPARE(text, std::string("a"));
    // Listing the IMAP mails leaves the POP3 entry within reach under its own id and size.
    QVERIFY(cache.take("42", 5, text));
    QCOMPARE(text, std::string("pop3"));
}

QTEST_GUILESS_MAIN(TestHeaderCache)
#include "HeaderCacheTest.moc"
