/*
 * Table-driven checks of splitCommandLine() and isAlpha(): each row's text is split into a new
 * list and the words are compared byte by byte, while splitAppends() starts from a list that
 * already has an entry and alpha() tries all 256 byte values.
 */
#include "util/CommandLine.h"

#include <QTest>

using Words = std::vector<std::string>;
Q_DECLARE_METATYPE(Words)

namespace {
QStringList toList(const Words& w) {
    QStringList l;
    for (const std::string& s : w)
        l << QString::fromStdString(s);
    return l;
}
} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void splitAppends();
    void alpha();
};

void CommandLineTest::split_data() {
    QTest::addColumn<QByteArray>("text");
    // Byte arrays, not QString, keep the words exact: the single byte \xe9 in the last row is not
    // valid UTF-8 and would not survive decoding as such.
    QTest::addColumn<QByteArrayList>("words");
    QTest::newRow("empty") << QByteArray("") << QByteArrayList{};
    QTest::newRow("blanks only") << QByteArray("   ") << QByteArrayList{};
    QTest::newRow("quoted path and switch") << QByteArray("\"/opt/My Mail/mail\" -compose")
                                            << QByteArrayList{"/opt/My Mail/mail", "-compose"};
    QTest::newRow("two blanks, no empty word") << QByteArray("a  b") << QByteArrayList{"a", "b"};
    QTest::newRow("leading blank") << QByteArray(" a b") << QByteArrayList{"a", "b"};
    QTest::newRow("tab separates") << QByteArray("a\tb") << QByteArrayList{"a", "b"};
    // A blank right after a joining character, such as the comma here or those in the next row, is
    // dropped and the word goes on, so "a, b" is one word.
    QTest::newRow("comma blank joins") << QByteArray("a, b") << QByteArrayList{"a,b"};
    QTest::newRow("every joiner") << QByteArray("( ) < > @ , ; : \\ . [ ] x")
                                  << QByteArrayList{"()<>@,;:\\.[]x"};
    QTest::newRow("empty quotes") << QByteArray("\"\"") << QByteArrayList{""};
    QTest::newRow("empty quotes between") << QByteArray("a \"\" b") << QByteArrayList{"a", "", "b"};
    QTest::newRow("unclosed quote to CR")
        << QByteArray("prog \"rest of it\rignored") << QByteArrayList{"prog", "rest of it"};
    QTest::newRow("CR stops") << QByteArray("a b\rc d") << QByteArrayList{"a", "b"};
    QTest::newRow("LF is ordinary") << QByteArray("a\nb c") << QByteArrayList{"a\nb", "c"};
    // A quote opens inside the word begun before it, but the closing quote ends the word, so
    // "post" starts a new one without a blank between.
    QTest::newRow("prefix stays before quote")
        << QByteArray("pre\"fix x\"post") << QByteArrayList{"prefix x", "post"};
    QTest::newRow("blank after closing quote")
        << QByteArray("\"a b\" c") << QByteArrayList{"a b", "c"};
    QTest::newRow("trailing blank") << QByteArray("a ") << QByteArrayList{"a"};
    QTest::newRow("high bytes kept")
        << QByteArray("\xe9t\xe9 x") << QByteArrayList{"\xe9t\xe9", "x"};
}

void CommandLineTest::split() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, words);
    Words out;
    splitCommandLine(text.toStdString(), out);
    QByteArrayList got;
    for (const std::string& s : out)
        got << QByteArray::fromStdString(s);
    QCOMPARE(got, words);
}

void CommandLineTest::splitAppends() {
    Words out{"already"};
    splitCommandLine("x y", out);
    QCOMPARE(toList(out), (QStringList{"already", "x", "y"}));
}

void CommandLineTest::alpha() {
    for (int b = 0; b < 256; ++b) {
        const bool want = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        // Where char is signed, values from 128 up arrive negative; they must give false too, even
        // Latin-1 letters such as \xe9.
        QCOMPARE(isAlpha(static_cast<char>(b)), want);
    }
}

QTEST_APPLESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
