/*
 * Checks how raw mail bytes become text for the screen, how such text turns back into bytes, and
 * which row counts as the last selected one in a list. Each function ending in _data fills a
 * table, and Qt Test runs the test of the same name once for each row, which fetches its columns
 * by name. The tables hold the input as QByteArray, which can carry NUL and malformed bytes, and
 * the tests turn it into std::string for the call.
 */
#include "util/DisplayText.h"
#include "util/ListSelection.h"

#include <QListWidget>
#include <QTest>

class DisplayTextTest : public QObject {
    Q_OBJECT
private slots:
    void display_data();
    void display();
    void roundTrip_data();
    void roundTrip();
    void plain_data();
    void plain();
    void lastSelected_data();
    void lastSelected();
};

void DisplayTextTest::display_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("Hello") << QStringLiteral("Hello");
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac") << QStringLiteral("café €");
    // The byte 0xE9 would open a three-byte UTF-8 sequence, but nothing follows it, so the input
    // is read as Latin-1.
    QTest::newRow("latin-1") << QByteArray("caf\xe9") << QStringLiteral("café");
    // These two bytes are a longer spelling of the slash, which UTF-8 forbids. Each byte becomes a
    // character of its own instead.
    QTest::newRow("overlong is not utf-8") << QByteArray("\xc0\xaf") << QStringLiteral("À¯");
    QTest::newRow("surrogate is not utf-8")
        << QByteArray("\xed\xa0\x80") << QString::fromLatin1("\xed\xa0\x80");
    QTest::newRow("cut sequence") << QByteArray("ab\xe2\x82") << QString::fromLatin1("ab\xe2\x82");
    // The length is given because QByteArray would otherwise stop at the NUL.
    QTest::newRow("nul kept") << QByteArray("a\0b", 3)
                              << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
}

void DisplayTextTest::display() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(toDisplay(bytes.toStdString()), text);
}

void DisplayTextTest::roundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QByteArray("user@example.org");
    QTest::newRow("utf-8") << QByteArray("p\xc3\xa4ss \xf0\x9f\x94\x91");
    QTest::newRow("empty") << QByteArray();
}

void DisplayTextTest::roundTrip() {
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(fromDisplay(toDisplay(bytes.toStdString()))), bytes);
}

void DisplayTextTest::plain_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<QString>("text");
    const QChar r(0xFFFD);
    // Each control byte gives one replacement character. Of the escape sequence only the ESC
    // itself is replaced, and "[2J" stays as plain text.
    QTest::newRow("controls") << QByteArray("a\x01\x1b[2Jb\x7f") << false
                              << QString(QStringLiteral("a") + r + r + QStringLiteral("[2Jb") + r);
    QTest::newRow("tab is a blank") << QByteArray("a\tb") << false << QStringLiteral("a b");
    QTest::newRow("tab kept with line breaks")
        << QByteArray("Item\tQty\r\nPen\t2") << true << QStringLiteral("Item\tQty\nPen\t2");
    // Without line breaks CR and LF are replaced one by one, so the pair gives two marks. With
    // them, as in the next row, the pair is a single break.
    QTest::newRow("line breaks replaced")
        << QByteArray("a\r\nb") << false
        << QString(QStringLiteral("a") + r + r + QStringLiteral("b"));
    QTest::newRow("line breaks kept")
        << QByteArray("a\r\nb\rc\nd") << true << QStringLiteral("a\nb\nc\nd");
    QTest::newRow("double CR two lines")
        << QByteArray("a\r\rb") << true << QStringLiteral("a\n\nb");
    // The literal is split because the "e" of "exe" would otherwise be read as part of the hex
    // escape before it.
    QTest::newRow("bidi override")
        << QByteArray("gpj.\xe2\x80\xae"
                      "exe")
        << false << QString(QStringLiteral("gpj.") + r + QStringLiteral("exe"));
    QTest::newRow("isolate and mark") << QByteArray("\xe2\x81\xa6x\xe2\x81\xa9\xe2\x80\x8f")
                                      << false << QString(r + QStringLiteral("x") + r + r);
    // The input is not valid UTF-8, so 0x85 becomes U+0085, a control character that is replaced
    // even when line breaks are kept.
    QTest::newRow("C1 from latin-1") << QByteArray("x\x85y\xe9") << true
                                     << QString(QStringLiteral("x") + r + QStringLiteral("yé"));
    QTest::newRow("ordinary unicode stays")
        << QByteArray("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d") << false << QStringLiteral("שלום");
}

void DisplayTextTest::plain() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lines);
    QFETCH(QString, text);
    QCOMPARE(toPlainDisplay(bytes.toStdString(), lines), text);
}

void DisplayTextTest::lastSelected_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("index");
    // Rows count from 0, and the highest selected one is expected.
    QTest::newRow("1 and 3") << 5 << QList<int>{1, 3} << 3;
    QTest::newRow("none") << 5 << QList<int>{} << -1;
    QTest::newRow("empty list") << 0 << QList<int>{} << -1;
    QTest::newRow("last row") << 4 << QList<int>{0, 3} << 3;
    QTest::newRow("first only") << 4 << QList<int>{0} << 0;
}

void DisplayTextTest::lastSelected() {
    QFETCH(int, count);
    QFETCH(QList<int>, selected);
    QFETCH(int, index);
    QListWidget list;
    // In single selection mode each setSelected would drop the row selected before it.
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    for (int i = 0; i < count; ++i)
        list.addItem(QString::number(i));
    for (int i : selected)
        list.item(i)->setSelected(true);
    QCOMPARE(lastSelectedIndex(&list), index);
}

QTEST_MAIN(DisplayTextTest)
#include "DisplayTextTest.moc"
