/*
 * Checks how address header text is split into entries of name, address and comment, and how the
 * list that holds them behaves. A table of inputs drives the parser, and each result is compared
 * twice: as the entries themselves and as the text shown to the user. The other tests append to a
 * filled list, run it past its limit, store parts of very different lengths, and copy, assign and
 * move it. Entries are written as name/address/comment, joined by semicolons, so an empty part
 * shows as nothing between two slashes.
 */
#include "mail/EmailId.h"
#include "TestText.h"

#include <QTest>

#include <memory>
#include <string>
#include <vector>

class EmailIdTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void appendsAndReturnsSameList();
    void listIsBounded();
    void entriesOfAnySize_data();
    void entriesOfAnySize();
    void copiesAndMovesKeepEntries();
};

void EmailIdTest::parse_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QByteArray>("display");
    QTest::newRow("bare then quoted name")
        << QByteArray("john@x.org, \"Doe, J\" <jd@y.com>")
        << QByteArray("john@x.org//;Doe, J/jd@y.com/") << QByteArray("john@x.org, Doe, J");
    // A comma closes an entry even when nothing was read, so the middle one is kept as three empty
    // parts.
    QTest::newRow("empty middle entry")
        << QByteArray("a@b.c, , d@e.f") << QByteArray("a@b.c//;//;d@e.f//")
        << QByteArray("a@b.c, , d@e.f");
    QTest::newRow("comment alone") << QByteArray("(nobody)") << QByteArray("") << QByteArray("");
    // The comma makes the difference from the row above: it closes an entry that has just a
    // comment, whereas at the end of the text a lone comment is discarded.
    QTest::newRow("comment then comma")
        << QByteArray("(nobody), a@b.c") << QByteArray("//(nobody);a@b.c//")
        << QByteArray("(nobody), a@b.c");
    QTest::newRow("spaces around dot vanish")
        << QByteArray("mary . jones @ x.org") << QByteArray("mary.jones@x.org//")
        << QByteArray("mary.jones@x.org");
    QTest::newRow("display name keeps space")
        << QByteArray("Mary Jones <mj@x.org>") << QByteArray("Mary Jones/mj@x.org/")
        << QByteArray("Mary Jones");
    QTest::newRow("address only in brackets")
        << QByteArray("<mj@x.org>") << QByteArray("/mj@x.org/") << QByteArray("mj@x.org");
    QTest::newRow("spaces inside brackets dropped")
        << QByteArray("< mj @ x . org >") << QByteArray("/mj@x.org/") << QByteArray("mj@x.org");
    // Each comment replaces the one before, so (a) and (b) are lost and (c) stays.
    QTest::newRow("last comment wins")
        << QByteArray("(a) Bob (b) <b@x> (c)") << QByteArray("Bob/b@x/(c)") << QByteArray("Bob");
    // The comma ends the entry but not the open bracket, so c@y is collected as an address with no
    // name.
    QTest::newRow("unclosed angle keeps collecting")
        << QByteArray("Bob <b@x, c@y") << QByteArray("Bob/b@x/;/c@y/") << QByteArray("Bob, c@y");
    QTest::newRow("group syntax is just text")
        << QByteArray("list: a@b;") << QByteArray("list:a@b;//") << QByteArray("list:a@b;");
    QTest::newRow("trailing comma adds no empty entry")
        << QByteArray("a@b,") << QByteArray("a@b//") << QByteArray("a@b");
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << QByteArray("");
}

void EmailIdTest::parse() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, entries);
    QFETCH(QByteArray, display);
    TEmailIDs ids;
    parseEmailIds(text.toStdString(), ids);
    QCOMPARE(idsText(ids), entries);
    QCOMPARE(q(emailIdsToText(ids)), display);
}

void EmailIdTest::appendsAndReturnsSameList() {
    TEmailIDs ids;
    // The inner call's result is passed on as the outer call's list, so both parses must work on
    // ids itself, the second adding after the first.
    TEmailIDs& result = parseEmailIds("a@b", parseEmailIds("Ann <ann@x>", ids));
    QCOMPARE(&result, &ids);
    QCOMPARE(idsText(ids), QByteArray("Ann/ann@x/;a@b//"));
}

// Entries past the limit are counted, not kept, also when earlier fields
// filled the list; the entries kept are the first ones, unchanged.
void EmailIdTest::listIsBounded() {
    std::string text;
    // One entry short of the limit; the comma after the last address adds none.
    for (std::size_t i = 0; i < maxEmailIds - 1; ++i)
        text += "u" + std::to_string(i) + "@x,";
    TEmailIDs ids;
    std::size_t dropped = 0;
    parseEmailIds(text, ids, &dropped);
    QCOMPARE(ids.size(), maxEmailIds - 1);
    QCOMPARE(dropped, std::size_t(0));
    // Four entries for one free place: Last is kept, while a@x, the empty one and b@x are counted,
    // which gives 3.
    parseEmailIds("Last <l@x>, (c) a@x, , b@x", ids, &dropped);
    QCOMPARE(ids.size(), maxEmailIds);
    QCOMPARE(dropped, std::size_t(3));
    QCOMPARE(idsText({ids.front(), ids.back()}), QByteArray("u0@x//;Last/l@x/"));
    // Empty entries count as well, and the counter is added to, not reset: 3 + 3 = 6.
    parseEmailIds(",,,", ids, &dropped);
    QCOMPARE(dropped, std::size_t(6));
    parseEmailIds("more@x", ids); // no counter given
    QCOMPARE(ids.size(), maxEmailIds);
}

// Parts are kept with their lengths: lengths of one, two and three bytes, empty
// parts, and lists that outgrow their first room read back as they went in.
void EmailIdTest::entriesOfAnySize_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("partSize");
    QTest::newRow("one short") << 1 << 5;
    QTest::newRow("length of two bytes") << 1 << 200;
    QTest::newRow("length of three bytes") << 2 << 20000;
    QTest::newRow("many short, room grows") << 300 << 3;
}

void EmailIdTest::entriesOfAnySize() {
    QFETCH(int, entries);
    QFETCH(int, partSize);
    TEmailIDs ids;
    std::vector<std::string> names;
    for (int i = 0; i < entries; ++i) {
        // The index is appended, so each name is unique and a little longer than partSize: with 3,
        // entry 27 is bbb27, and with 20000, entry 0 has 20001 bytes.
        names.push_back(std::string(std::size_t(partSize), char('a' + i % 26)) + std::to_string(i));
        // Steps of 2 and 3 give every mix of empty and filled parts within six entries: entry 2
        // has neither address nor comment, entry 3 has both.
        ids.push_back(names.back(), i % 2 ? "x@y" : "", i % 3 ? "" : "(c)");
    }
    QCOMPARE(ids.size(), std::size_t(entries));
    int i = 0;
    for (const TEmailID& id : ids) {
        QCOMPARE(q(id.name), q(names[std::size_t(i)]));
        QCOMPARE(q(id.address), QByteArray(i % 2 ? "x@y" : ""));
        QCOMPARE(q(id.comment), QByteArray(i % 3 ? "" : "(c)"));
        ++i;
    }
    // Shows that the iteration visited every entry; a loop that stopped early would pass the
    // checks inside it.
    QCOMPARE(i, entries);
    QCOMPARE(q(ids.back().name), q(names.back()));
}

// A copy owns its entries: they stay right when the original changes or goes.
void EmailIdTest::copiesAndMovesKeepEntries() {
    // Held by pointer so that the original can be destroyed while its copies are still in use.
    auto original = std::make_unique<TEmailIDs>();
    parseEmailIds("Ann <ann@x>, \"Doe, J\" <jd@y> (work)", *original);
    const QByteArray expected = "Ann/ann@x/;Doe, J/jd@y/(work)";
    TEmailIDs copy = *original;
    TEmailIDs assigned;
    // Filled first, because assignment has to replace old@z and not add to it.
    parseEmailIds("old@z", assigned);
    assigned = *original;
    parseEmailIds("more@x", *original);
    // Moved after more@x was appended, so this list alone has the third entry.
    TEmailIDs moved = std::move(*original);
    original.reset();
    QCOMPARE(idsText(copy), expected);
    QCOMPARE(idsText(assigned), expected);
    QCOMPARE(idsText(moved), expected + ";more@x//");
    // Emptying one copy must leave the other untouched.
    copy = TEmailIDs();
    QVERIFY(copy.empty());
    QCOMPARE(idsText(assigned), expected);
}

QTEST_APPLESS_MAIN(EmailIdTest)
#include "EmailIdTest.moc"
