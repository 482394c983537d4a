/*
 * Pins down how tokenize splits header text into words, single special characters and comments in
 * parentheses. The table rows are rendered with tokensText and compared as text; the other two
 * slots call tokenize directly to check appending and very long input.
 */
#include "mail/Tokenizer.h"
#include "TestText.h"

#include <QTest>

class TokenizerTest : public QObject {
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
    void appendsToList();
    void longInputsStayFlat();
};

void TokenizerTest::tokens_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("address with name and comment")
        << QByteArray("\"Smith, J.\" <js.home> (home)")
        << QByteArray("W:Smith, J.|S:<|W:js|S:.|W:home|S:>|C:(home)");
    QTest::newRow("comma") << QByteArray("a,b") << QByteArray("W:a|S:,|W:b");
    QTest::newRow("at sign") << QByteArray("x@y.z") << QByteArray("W:x|S:@|W:y|S:.|W:z");
    // A pair of quotes makes a word even with nothing inside, while the empty text further down
    // gives no token.
    QTest::newRow("empty quotes") << QByteArray("\"\"") << QByteArray("W:");
    QTest::newRow("text before quote joins") << QByteArray("x\"y z\"") << QByteArray("W:xy z");
    // Inner parentheses are counted, so the comment ends at the one that closes the first, and its
    // text keeps them all.
    QTest::newRow("nested comment") << QByteArray("(a (b) c) d") << QByteArray("C:(a (b) c)|W:d");
    // CR ends the input: c is dropped, not made a third word.
    QTest::newRow("stops at CR") << QByteArray("a b\rc") << QByteArray("W:a|W:b");
    QTest::newRow("LF is ordinary") << QByteArray("a\nb c") << QByteArray("W:a\nb|W:c");
    QTest::newRow("tabs and runs of spaces") << QByteArray(" \ta  \t b ") << QByteArray("W:a|W:b");
    QTest::newRow("specials inside quotes") << QByteArray("\"<a@b>\"") << QByteArray("W:<a@b>");
    // The backslash is a special of its own, so the quote after it still opens a quoted word.
    QTest::newRow("backslash quotes nothing")
        << QByteArray("a\\\"b\"") << QByteArray("W:a|S:\\|W:b");
    QTest::newRow("date") << QByteArray("Mon, 2 Mar 1998 10:00:00 -0500")
                          << QByteArray(
                                 "W:Mon|S:,|W:2|W:Mar|W:1998|W:10|S::|W:00|S::|W:00|W:-0500");
    QTest::newRow("unterminated quote runs to end")
        << QByteArray("a \"b c") << QByteArray("W:a|W:b c");
    // Without a closing parenthesis the blank does not split, and the rest stays one word.
    QTest::newRow("unclosed comment is a word") << QByteArray("a (b c") << QByteArray("W:a|W:(b c");
    // The blank after the stray parenthesis is dropped but does not end the word.
    QTest::newRow("stray close paren ends nothing") << QByteArray("a) b") << QByteArray("W:a)b");
    // The closing quote ends the token as a word even inside parentheses; what follows, leading
    // blank included, becomes the comment.
    QTest::newRow("quote inside comment")
        << QByteArray("(a \"b\" c)") << QByteArray("W:(a b|C: c)");
    QTest::newRow("special after special") << QByteArray("<<>>") << QByteArray("S:<|S:<|S:>|S:>");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    // The lengths 5 and 13 are given because a QByteArray made from a plain literal stops at the
    // first NUL.
    QTest::newRow("NUL is ordinary") << QByteArray("a\0b,c", 5) << QByteArray("W:a\0b|S:,|W:c", 13);
}

void TokenizerTest::tokens() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    TTokens tokens;
    tokenize(text.toStdString(), tokens);
    QCOMPARE(tokensText(tokens), expected);
}

// tokenize adds to the list it is given, so a caller reusing a list has to clear it first, as
// longInputsStayFlat does.
void TokenizerTest::appendsToList() {
    TTokens tokens;
    tokenize("a", tokens);
    tokenize("b", tokens);
    QCOMPARE(tokensText(tokens), QByteArray("W:a|W:b"));
}

// Deep nesting and long runs must neither overflow nor split oddly.
void TokenizerTest::longInputsStayFlat() {
    TTokens tokens;
    // One comment of 200000 characters and one word must come out; a call per nesting level could
    // exhaust the stack.
    tokenize(std::string(100000, '(') + std::string(100000, ')') + " x", tokens);
    QCOMPARE(tokens.size(), std::size_t(2));
    QCOMPARE(tokens[0].kind, tkComment);
    QCOMPARE(tokens[0].text.size(), std::size_t(200000));
    QCOMPARE(q(tokens[1].text), QByteArray("x"));

    tokens.clear();
    // Stray closing parentheses join the word that follows: 50000 of them and y make 50001
    // characters.
    tokenize(std::string(50000, ')') + "y", tokens);
    QCOMPARE(tokens.size(), std::size_t(1));
    QCOMPARE(tokens[0].text.size(), std::size_t(50001));
}

QTEST_APPLESS_MAIN(TokenizerTest)
#include "TokenizerTest.moc"
