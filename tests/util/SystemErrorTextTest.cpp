/*
 * Checks the table behind systemErrorText() from three sides. Selected codes are compared with
 * their full text, a scan compares the set of known codes with a list of ranges, and a last pass
 * checks the form of each text. An empty string means that a code has no text, and all three tests
 * rely on that.
 */
#include "util/SystemErrorText.h"

#include <QTest>

class SystemErrorTextTest : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void codesAreExactlyTheRanges();
    void everyTextEndsInOneBlank();
};

void SystemErrorTextTest::texts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("0") << 0 << QByteArray("The operation completed successfully. ");
    QTest::newRow("2") << 2 << QByteArray("The system cannot find the file specified. ");
    QTest::newRow("3") << 3 << QByteArray("The system cannot find the path specified. ");
    QTest::newRow("5") << 5 << QByteArray("Access is denied. ");
    // The trailing blank is there even when the text has no full stop.
    QTest::newRow("23 has no full stop")
        << 23 << QByteArray("Data error (cyclic redundancy check) ");
    // Lies in the gap between the ranges 0 to 34 and 36, so it has no text.
    QTest::newRow("35 between ranges") << 35 << QByteArray();
    QTest::newRow("190 as 188") << 190 << QByteArray("The operating system cannot run %1. ");
    // Placeholders such as %1 come back as they are; the function takes only the code and has
    // nothing to fill in.
    QTest::newRow("193 marker unfilled")
        << 193 << QByteArray("%1 is not a valid Windows NT application. ");
    QTest::newRow("267") << 267 << QByteArray("The directory name is invalid. ");
    QTest::newRow("317")
        << 317
        << QByteArray(
               "The system cannot find message for message number $%1 in message file for %2. ");
    QTest::newRow("1448") << 1448 << QByteArray("Scroll bar range cannot be greater than $7FFF. ");
    QTest::newRow("2404")
        << 2404
        << QByteArray("The device is in use by an active process and cannot be disconnected. ");
    QTest::newRow("214")
        << 214
        << QByteArray("Too many dynamic-link modules are attached to this program or dynamic-link "
                      "module. ");
    QTest::newRow("1001") << 1001 << QByteArray("Recursion too deep; the stack overflowed. ");
    QTest::newRow("-1") << -1 << QByteArray();
    QTest::newRow("5000") << 5000 << QByteArray();
    // 2404 is the highest known code, so this row checks the upper edge.
    QTest::newRow("2405 just above") << 2405 << QByteArray();
}

void SystemErrorTextTest::texts() {
    QFETCH(int, code);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(systemErrorText(code)), text);
}

void SystemErrorTextTest::codesAreExactlyTheRanges() {
    // Both ends of each pair are included, and a single code is written as a pair of equal
    // numbers.
    const std::vector<std::pair<int, int>> ranges = {
        {0, 34},      {36, 36},     {38, 39},     {50, 72},     {80, 80},     {82, 89},
        {100, 114},   {117, 162},   {164, 164},   {167, 167},   {170, 170},   {173, 174},
        {180, 180},   {182, 183},   {186, 203},   {205, 210},   {212, 212},   {214, 215},
        {230, 234},   {240, 240},   {254, 255},   {259, 259},   {266, 267},   {275, 278},
        {282, 282},   {288, 288},   {298, 299},   {317, 317},   {487, 487},   {534, 536},
        {994, 999},   {1001, 1022}, {1051, 1078}, {1100, 1132}, {1140, 1141}, {1150, 1157},
        {1200, 1248}, {1300, 1338}, {1340, 1395}, {1400, 1449}, {1500, 1503}, {2202, 2202},
        {2250, 2250}, {2401, 2402}, {2404, 2404}};
    int listed = 0;
    // {0, 34} adds 35 and {36, 36} adds 1.
    for (const auto& [lo, hi] : ranges)
        listed += hi - lo + 1;
    // Checks the list itself first, so that a mistyped bound is noticed before the table gets the
    // blame.
    QCOMPARE(listed, 492);
    auto inRanges = [&](int c) {
        for (const auto& [lo, hi] : ranges)
            if (c >= lo && c <= hi)
                return true;
        return false;
    };
    int found = 0;
    // Starts below 0 and runs past 2404, so stray texts just outside the table are found too.
    for (int c = -10; c <= 3000; ++c) {
        const bool has = !systemErrorText(c).empty();
        // Fails in both directions, for a text outside the ranges and for a listed code without
        // one.
        if (has != inRanges(c))
            QFAIL(qPrintable(QStringLiteral("code %1 is %2 the table")
                                 .arg(c)
                                 .arg(has ? "wrongly in" : "missing from")));
        found += has ? 1 : 0;
    }
    // Also shows that the ranges don't overlap: a code listed twice would count twice in the sum
    // above but once here.
    QCOMPARE(found, 492);
}

void SystemErrorTextTest::everyTextEndsInOneBlank() {
    for (int c = 0; c <= 2404; ++c) {
        const std::string t = systemErrorText(c);
        // Gaps between the ranges are not errors in this test.
        if (t.empty())
            continue;
        // The size is tested first because t[t.size() - 2] would be out of bounds for a single
        // character. Exactly one blank may end the text.
        QVERIFY2(t.size() >= 2 && t.back() == ' ' && t[t.size() - 2] != ' ',
                 qPrintable(QString::number(c)));
        // Keeps each text on one line, so it can be put inside a longer message.
        QVERIFY2(t.find_first_of("\r\n\t") == std::string::npos, qPrintable(QString::number(c)));
    }
}

// Only strings are involved, so no application object is created.
QTEST_APPLESS_MAIN(SystemErrorTextTest)
#include "SystemErrorTextTest.moc"
