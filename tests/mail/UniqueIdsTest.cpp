/*
 * Checks that a UniqueIds list returns each id at its own index, empty ids included, whether it is
 * built from a vector or filled by push_back.
 */
#include "mail/UniqueIds.h"
#include "TestText.h"

#include <QTest>

#include <string>
#include <vector>

class UniqueIdsTest : public QObject {
    Q_OBJECT
private slots:
    void keepsEveryIdInPlace_data();
    void keepsEveryIdInPlace();
};

// Mails without an id of their own (empty) sit between others, first and last too.
void UniqueIdsTest::keepsEveryIdInPlace_data() {
    QTest::addColumn<QByteArray>("ids"); // separated by "|"
    QTest::newRow("none") << QByteArray();
    QTest::newRow("one") << QByteArray("0000000a5f3a1b2c");
    // Splits into five ids: "", "a", "", "bb", "".
    QTest::newRow("empty ones between") << QByteArray("|a||bb|");
    // A 70-character id followed by a short one, which must still be found behind it.
    QTest::newRow("long") << QByteArray(std::string(70, '~').c_str()) + "|x";
}

void UniqueIdsTest::keepsEveryIdInPlace() {
    QFETCH(QByteArray, ids);
    std::vector<std::string> given;
    // split() on an empty array yields one empty element, so without this test "none" would become
    // a list of one empty id.
    if (!ids.isEmpty())
        for (const QByteArray& id : ids.split('|'))
            given.push_back(id.toStdString());
    const UniqueIds list(given);
    QCOMPARE(list.size(), given.size());
    QCOMPARE(list.toVector(), given);
    UniqueIds appended;
    for (const std::string& id : given)
        appended.push_back(id);
    for (std::size_t i = 0; i < given.size(); ++i) {
        QCOMPARE(q(list[i]), q(given[i]));
        QCOMPARE(q(appended[i]), q(given[i]));
    }
    appended.clear();
    QVERIFY(appended.empty());
}

QTEST_APPLESS_MAIN(UniqueIdsTest)
#include "UniqueIdsTest.moc"
