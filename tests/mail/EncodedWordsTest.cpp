#include "mail/EncodedWords.h"
#include "TestText.h"

#include <QTest>

class EncodedWordsTest : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void manyBrokenWords();
};

void EncodedWordsTest::decode_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected"); // UTF-8

    // Encodings and charsets.
    QTest::newRow("Q Latin-1 name")
        << QByteArray("=?ISO-8859-1?Q?J=F6rg?= <j@x.de>") << QByteArray("J\xc3\xb6rg <j@x.de>");
    QTest::newRow("lower-case charset, encoding and hex")
        << QByteArray("=?iso-8859-1?q?J=f6rg?=") << QByteArray("J\xc3\xb6rg");
    QTest::newRow("Q underscore is a blank")
        << QByteArray("=?UTF-8?Q?a_b=5Fc?=") << QByteArray("a b_c");
    QTest::newRow("B UTF-8") << QByteArray("=?UTF-8?B?R3LDvMOfZSBhdXMgS8O2bG4=?=")
                             << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                           "e aus K\xc3\xb6ln");
    QTest::newRow("B without padding")
        << QByteArray("=?utf-8?b?SsO2cmc?=") << QByteArray("J\xc3\xb6rg");
    QTest::newRow("language suffix")
        << QByteArray("=?US-ASCII*EN?Q?Keith_Moore?=") << QByteArray("Keith Moore");
    QTest::newRow("Latin-1 A4 is the currency sign")
        << QByteArray("=?ISO-8859-1?Q?=A4?=") << QByteArray("\xc2\xa4");
    QTest::newRow("Latin-9 A4 is the euro")
        << QByteArray("=?ISO-8859-15?Q?=A4=BD=E9?=") << QByteArray("\xe2\x82\xac\xc5\x93\xc3\xa9");
    QTest::newRow("Windows-1252 C1 range")
        << QByteArray("=?Windows-1252?Q?=80=93=81=9F?=")
        << QByteArray("\xe2\x82\xac\xe2\x80\x9c\xc2\x81\xc5\xb8");

    // White space: dropped only between two decoded words.
    QTest::newRow("adjacent words join")
        << QByteArray("=?UTF-8?Q?a?= =?UTF-8?Q?b?=") << QByteArray("ab");
    QTest::newRow("folded adjacent words join")
        << QByteArray("=?UTF-8?Q?a?=\r\n\t =?ISO-8859-1?Q?b?=") << QByteArray("ab");
    QTest::newRow("encoded blank survives joining")
        << QByteArray("=?UTF-8?Q?a_?= =?UTF-8?Q?b?=") << QByteArray("a b");
    QTest::newRow("text between words keeps its blanks")
        << QByteArray("Re: =?UTF-8?Q?a?= b =?UTF-8?Q?c?= d") << QByteArray("Re: a b c d");
    QTest::newRow("in a comment") << QByteArray("(=?ISO-8859-1?Q?a?= b)") << QByteArray("(a b)");
    QTest::newRow("undecodable word between keeps blanks")
        << QByteArray("=?UTF-8?Q?a?= =?X-UNKNOWN?Q?b?= =?UTF-8?Q?c?=")
        << QByteArray("a =?X-UNKNOWN?Q?b?= c");
    QTest::newRow("word glued to text") << QByteArray("Re:=?UTF-8?Q?x?=!") << QByteArray("Re:x!");

    // Anything malformed stays exactly as written.
    const char* const raw[] = {
        "=?KOI8-R?Q?x?=",           // unknown charset
        "=?UTF-8?X?x?=",            // unknown encoding
        "=?UTF-8?QQ?x?=",           // encoding of two letters
        "=?UTF-8?Q?=G1?=",          // bad hex
        "=?UTF-8?Q?a=4?=",          // "=" cut short
        "=?UTF-8?Q?a=?=",           // "=" at the end
        "=?UTF-8?Q?abc",            // no end
        "=?UTF-8?Q?a b?=",          // blank inside
        "=?UTF-8?Q?\?=",            // nothing encoded
        "=??Q?a?=",                 // no charset
        "=?UT(F?Q?a?=",             // especial in the charset
        "=?UTF-8?B?S*==?=",         // outside the alphabet
        "=?UTF-8?B?QUJDR?=",        // one character too many
        "=?UTF-8?B?QQ=?=",          // padding short of the quantum
        "=?UTF-8?B?Q===?=",         // too much padding
        "=?UTF-8?Q?=C3?=",          // UTF-8 cut short
        "=?UTF-8?Q?=C0=AF?=",       // overlong
        "=?UTF-8?Q?=ED=A0=80?=",    // surrogate
        "=?UTF-8?Q?=F4=90=80=80?=", // beyond U+10FFFF
        "=?US-ASCII?Q?=E9?=",       // not ASCII
        "=?UTF-8?Q?\xc3\xa9?=",     // raw byte in the word
        "=?",
        "=?=?=?",
        "?= =?",
        "plain",
    };
    for (const char* text : raw)
        QTest::newRow(text) << QByteArray(text) << QByteArray(text);
    QTest::newRow("invalid UTF-8 without words unchanged")
        << QByteArray("caf\xe9 =?x") << QByteArray("caf\xe9 =?x");
    QTest::newRow("empty") << QByteArray() << QByteArray();

    // Raw Latin-1 text next to a decoded word is shown as Latin-1.
    QTest::newRow("Latin-1 text beside a word")
        << QByteArray("caf\xe9 =?UTF-8?Q?=E2=82=AC?=") << QByteArray("caf\xc3\xa9 \xe2\x82\xac");
    QTest::newRow("UTF-8 text beside a word") << QByteArray("caf\xc3\xa9 =?UTF-8?Q?=E2=82=AC?=")
                                              << QByteArray("caf\xc3\xa9 \xe2\x82\xac");
}

void EncodedWordsTest::decode() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(q(decodeEncodedWords(text.toStdString())), expected);
}

// Broken words all over a long text are skipped, and the good ones after
// them still decoded.
void EncodedWordsTest::manyBrokenWords() {
    std::string text;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        text += "=?a?q?=?a?b?x=?=?";
        expected += "=?a?q?=?a?b?x=?=?";
    }
    text += " =?UTF-8?Q?=C3=A9?=";
    expected += " \xc3\xa9";
    QCOMPARE(q(decodeEncodedWords(text)), q(expected));
}

QTEST_APPLESS_MAIN(EncodedWordsTest)
#include "EncodedWordsTest.moc"
