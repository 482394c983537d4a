/*
 * Checks the conversion of HTML mail bodies to plain text and the lookup of a charset named in a
 * meta tag. The table pairs markup with the exact text expected, covering layout, links, character
 * references, tables and markup that is cut off or lacks end tags. A last test repeats unclosed
 * constructs up to a megabyte to show that time and output stay in proportion to the input.
 */
#include "mime/HtmlText.h"

#include <QTest>

class TestHtmlText : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void metaCharset();
    void hostileMarkupIsLinear();
};

void TestHtmlText::text_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("blanks collapse") << QByteArray("<p>a \n\t b</p>") << QByteArray("a b");
    // A paragraph border gives an empty line and <br> a single line break, so two <br> in a row
    // look like a paragraph border.
    QTest::newRow("paragraphs and breaks")
        << QByteArray("<p>one</p><p>two<br>three<br><br>four</p>")
        << QByteArray("one\n\ntwo\nthree\n\nfour");
    // The real target is shown when it differs from the visible text, so the reader can see where
    // the link leads. References in the attribute are decoded as well: "&amp;" becomes "&".
    QTest::newRow("link whose text is not its target")
        << QByteArray("<a href='https://evil.example/?a=1&amp;b=2'>https://bank.example</a>")
        << QByteArray("https://bank.example <https://evil.example/?a=1&b=2>");
    QTest::newRow("link whose text is its target")
        << QByteArray("<a href=\"https://x.example/\">https://x.example/</a>")
        << QByteArray("https://x.example/");
    // The image has no alt text, so the target is all there is to show.
    QTest::newRow("image link")
        << QByteArray("<a href=\"http://x.example/\"><img src=\"http://t.example/a.gif\"></a>")
        << QByteArray("<http://x.example/>");
    QTest::newRow("tracking pixel leaves nothing")
        << QByteArray("Hi<img src=\"http://t.example/p.gif\" width=1 height=1>!")
        << QByteArray("Hi!");
    // Script content is not parsed as markup, so the "<" in "a < b" must not open a tag and
    // swallow the end of the script.
    QTest::newRow("scripts, styles, comments vanish")
        << QByteArray("<style>a{}</style><script>if (a < b) x()</script><!-- c -->ok")
        << QByteArray("ok");
    // Number 150 is a control character in Unicode but is read by its Windows-1252 meaning, an en
    // dash, as browsers do. The non-breaking space turns into a plain blank, an unknown name stays
    // as written, and "&copy" works without its semicolon.
    QTest::newRow("references")
        << QByteArray("&lt;&amp;&gt; &#246;&#x20AC;&#150;&nbsp;&bogus; &copy")
        << QByteArray("<&> \xc3\xb6\xe2\x82\xac\xe2\x80\x93 &bogus; \xc2\xa9");
    QTest::newRow("pre keeps its lines")
        << QByteArray("<pre>a  b\n  c</pre>") << QByteArray("a  b\n  c");
    // A "<" followed by a blank or a digit starts no tag and is kept as text.
    QTest::newRow("less-than that is no tag")
        << QByteArray("1 < 2 and 3<4") << QByteArray("1 < 2 and 3<4");
    QTest::newRow("unclosed tag at the end")
        << QByteArray("text <a href=\"x") << QByteArray("text");
    // The end of the input may fall inside a quoted attribute. The unfinished tag must not show up
    // as text, and the blank before it goes too.
    QTest::newRow("preview cut inside a tag drops it")
        << QByteArray("<p>Photos</p><p>From the trip <img src=\"https://cdn.example/a.jpg\" "
                      "alt=\"Lav")
        << QByteArray("Photos\n\nFrom the trip");
    QTest::newRow("preview cut inside an end tag drops it")
        << QByteArray("<p>Done</p") << QByteArray("Done");
    // Head content is hidden, so without a rule that ends the head at <body> a missing </head>
    // would hide the whole mail. The next two rows end it at a body element and at plain text.
    QTest::newRow("head without its end tag ends at <body>")
        << QByteArray("<!DOCTYPE html><html><head><meta charset=utf-8><title>News</title>"
                      "<style>p{color:red}</style>\n<body><p>Hello <b>world</b></p>")
        << QByteArray("Hello world");
    QTest::newRow("head without its end tag ends at body content")
        << QByteArray("<html><head><!-- c --><link rel=stylesheet href=s.css>"
                      "<script>if (a < b) x()</script>\n<div>First</div><p>Second</p>")
        << QByteArray("First\n\nSecond");
    QTest::newRow("head without its end tag ends at text")
        << QByteArray("<head><base href=\"https://x.example/\">Plain <b>text</b>")
        << QByteArray("Plain text");
    // Cells are separated by tabs, and the <p> or <div> wrapped around a cell's text does not
    // break the row. Empty cells at the end leave no trailing tabs, as in the "Pear" row.
    QTest::newRow("table: a row's cells on one line, rows on their own")
        << QByteArray("<p>Your order</p><table><tr><th>Item</th><th>Qty</th><th>Price</th></tr>"
                      "<tr><td><p>Apple</p></td><td><p>2</p></td><td><div>1.50</div></td></tr>"
                      "<tr><td>Pear</td><td></td><td></td></tr></table><p>Thanks</p>")
        << QByteArray("Your order\n\nItem\tQty\tPrice\nApple\t2\t1.50\nPear\n\nThanks");
    // Only one cell has text, so the row gives no tab and the paragraphs inside keep their empty
    // line.
    QTest::newRow("layout table: paragraphs of one cell stay paragraphs")
        << QByteArray("<table><tr><td><img src=spacer.gif></td><td><p>One</p><p>Two</p></td></tr>"
                      "</table>")
        << QByteArray("One\n\nTwo");
}

void TestHtmlText::text() {
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(htmlToText(html.toStdString())), text);
}

// Both notations are understood, the charset attribute and the charset parameter within content.
// The name comes back spelled as in the markup; without one the result is empty.
void TestHtmlText::metaCharset() {
    QCOMPARE(htmlMetaCharset("<html><head><meta charset=\"windows-1251\">"),
             std::string("windows-1251"));
    QCOMPARE(htmlMetaCharset("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                             "charset=ISO-8859-2\">"),
             std::string("ISO-8859-2"));
    QCOMPARE(htmlMetaCharset("<p>no charset here</p>"), std::string());
}

// Markup that makes naive converters quadratic or deep: unclosed tags,
// quotes and elements, a megabyte of each (a hang ends in the test's time-out).
void TestHtmlText::hostileMarkupIsLinear() {
    for (const char* piece : {"<a '", "<a href=\"", "<script>", "&#", "<", "<b>"}) {
        std::string html;
        while (html.size() < 1000000)
            html += piece;
        const std::string text = htmlToText(html);
        // The bound of three times the input catches output that grows out of proportion, and
        // piece names the failing markup in the message.
        QVERIFY2(text.size() <= html.size() * 3, piece);
    }
}

QTEST_APPLESS_MAIN(TestHtmlText)
#include "HtmlTextTest.moc"
