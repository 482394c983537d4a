/*
 * Checks how header text with RFC 2047 encoded words becomes UTF-8 for display. One table pins
 * exact results for well-formed and malformed input, a second asks only that damaged input leaves
 * something readable and valid UTF-8. The remaining tests go through parseMail to the display
 * texts of whole records, follow those texts through copying, moving, reparsing and editing, and
 * feed the decoder a very long run of false word starts.
 */
#include "mime/HeaderText.h"
#include "mail/HeaderParser.h"

#include <QTest>

#include <memory>

class TestHeaderText : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void brokenTextStaysVisible_data();
    void brokenTextStaysVisible();
    void mailTexts();
    void textsOfCopiedAndMovedRecords_data();
    void textsOfCopiedAndMovedRecords();
    void longTextOfBrokenWords();
};

void TestHeaderText::decode_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("shown"); // UTF-8

    // Double and trailing blanks survive: text without encoded words is not tidied.
    QTest::newRow("plain ASCII unchanged")
        << QByteArray("Re: hello  there ") << QByteArray("Re: hello  there ");
    QTest::newRow("Q UTF-8") << QByteArray("=?UTF-8?Q?J=C3=B6rg?=") << QByteArray("J\xc3\xb6rg");
    QTest::newRow("Q Latin-1, lower case")
        << QByteArray("=?iso-8859-1?q?J=f6rg?= <j@x.de>") << QByteArray("J\xc3\xb6rg <j@x.de>");
    // Seven base64 characters carry five bytes; strict base64 would want one "=" more, but the
    // word is decoded anyway.
    QTest::newRow("B without padding")
        << QByteArray("=?utf-8?b?SsO2cmc?=") << QByteArray("J\xc3\xb6rg");
    // RFC 2231 allows a language after "*", which must be dropped before the charset is looked up.
    // In Q encoding "_" stands for a blank.
    QTest::newRow("language suffix")
        << QByteArray("=?US-ASCII*EN?Q?Keith_Moore?=") << QByteArray("Keith Moore");
    // Blanks between two encoded words only separate them and are not shown; the next row shows
    // that blanks next to ordinary text are.
    QTest::newRow("adjacent words join")
        << QByteArray("=?UTF-8?Q?a?= =?UTF-8?Q?b?=") << QByteArray("ab");
    QTest::newRow("text between words keeps its blanks")
        << QByteArray("Re: =?UTF-8?Q?a?= b =?UTF-8?Q?c?= d") << QByteArray("Re: a b c d");
    // The first word holds the bytes E6 97 and the second A5, which form a single character only
    // together. The bytes of adjacent words therefore have to be joined before the charset
    // conversion; converting word by word would give two broken pieces.
    QTest::newRow("character split across two words")
        << QByteArray("=?UTF-8?B?5pc=?= =?UTF-8?B?pQ==?=") << QByteArray("\xe6\x97\xa5");
    // The first word switches to the two-byte set with ESC $ B and the second goes on in it
    // without repeating the escape. Converted on its own, the second word would be read as ASCII.
    QTest::newRow("ISO-2022-JP shift split across two words")
        << QByteArray("=?ISO-2022-JP?B?GyRCN28=?= =?ISO-2022-JP?B?TD4bKEI=?=")
        << QByteArray("\xe4\xbb\xb6\xe5\x90\x8d");
    // A word that cannot be decoded counts as ordinary text, so the blanks on both sides of it
    // stay.
    QTest::newRow("unknown charset stays as sent, blanks too")
        << QByteArray("=?UTF-8?Q?a?= =?X-UNKNOWN?Q?b?= =?UTF-8?Q?c?=")
        << QByteArray("a =?X-UNKNOWN?Q?b?= c");
    // "=G1" is no hex pair, "*" is not in the base64 alphabet, and the last "=?" opens nothing.
    // Each is shown unchanged, not partly decoded.
    QTest::newRow("malformed words stay as sent")
        << QByteArray("=?UTF-8?Q?=G1?= =?UTF-8?B?S*==?= =?")
        << QByteArray("=?UTF-8?Q?=G1?= =?UTF-8?B?S*==?= =?");
    // The word is recognised although no blank sets it off from the text around it.
    QTest::newRow("word glued to text") << QByteArray("Re:=?UTF-8?Q?x?=!") << QByteArray("Re:x!");
    QTest::newRow("ISO-2022-JP") << QByteArray("=?ISO-2022-JP?B?GyRCN29MPhsoQg==?=")
                                 << QByteArray("\xe4\xbb\xb6\xe5\x90\x8d");
    QTest::newRow("Shift_JIS") << QByteArray("=?Shift_JIS?B?k/qWe4zq?=")
                               << QByteArray("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e");
    QTest::newRow("GB2312") << QByteArray("=?GB2312?B?xOO6ww==?=")
                            << QByteArray("\xe4\xbd\xa0\xe5\xa5\xbd");
    QTest::newRow("GBK") << QByteArray("=?GBK?B?xOO6ww==?=")
                         << QByteArray("\xe4\xbd\xa0\xe5\xa5\xbd");
    QTest::newRow("Big5") << QByteArray("=?Big5?B?pKSk5Q==?=")
                          << QByteArray("\xe4\xb8\xad\xe6\x96\x87");
    QTest::newRow("EUC-KR") << QByteArray("=?EUC-KR?B?x9GxuQ==?=")
                            << QByteArray("\xed\x95\x9c\xea\xb5\xad");
    QTest::newRow("KOI8-R") << QByteArray("=?KOI8-R?B?8NLJ18XU?=")
                            << QByteArray("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82");
    QTest::newRow("Windows-1251") << QByteArray("=?windows-1251?B?z/Do4uXy?=")
                                  << QByteArray("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82");
    QTest::newRow("unencoded valid UTF-8 is UTF-8")
        << QByteArray("Caf\xc3\xa9") << QByteArray("Caf\xc3\xa9");
    // Raw bytes that are not valid UTF-8 are read as Windows-1252, where 80 is the euro sign and
    // 93 and 94 are curly quotes. In ISO-8859-1 these three would be control characters.
    QTest::newRow("unencoded other 8-bit is Windows-1252")
        << QByteArray("Caf\xe9 \x80 \x93x\x94")
        << QByteArray("Caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d");
    // The charset is chosen for the raw stretch alone: E9 is read as Windows-1252 even though the
    // word beside it is UTF-8.
    QTest::newRow("Windows-1252 beside a word")
        << QByteArray("caf\xe9 =?UTF-8?Q?=E2=82=AC?=") << QByteArray("caf\xc3\xa9 \xe2\x82\xac");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestHeaderText::decode() {
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(decodeHeaderText(raw.toStdString())), shown);
}

// A charset nobody knows, a broken word, a NUL: something readable is
// shown, never nothing, and always UTF-8.
void TestHeaderText::brokenTextStaysVisible_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("mustShow");
    QTest::newRow("unknown charset")
        << QByteArray("=?x-unknown?Q?J=F6rg?= tail") << QByteArray("tail");
    QTest::newRow("broken base64") << QByteArray("Re: =?UTF-8?B?!!!?=") << QByteArray("Re:");
    QTest::newRow("unfinished word") << QByteArray("=?UTF-8?Q?abc") << QByteArray("abc");
    QTest::newRow("invalid UTF-8 in a UTF-8 word")
        << QByteArray("=?UTF-8?Q?=FF?= x") << QByteArray("x");
    // The length is given because the literal contains a NUL, at which the constructor would
    // otherwise stop: 4 bytes up to the blank and 13 for the word make 17.
    QTest::newRow("NUL byte") << QByteArray("a\0b =?UTF-8?Q?c?=", 17) << QByteArray("b c");
    // A name mapped to UTF-8 by the charset table: iconv passes code points
    // beyond U+10FFFF through (found by fuzzing).
    QTest::newRow("beyond Unicode through iconv")
        << QByteArray("i=?U`TF-8?B?ppr3ppC9?=yI") << QByteArray("yI");
}

void TestHeaderText::brokenTextStaysVisible() {
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, mustShow);
    const QByteArray shown = QByteArray::fromStdString(decodeHeaderText(raw.toStdString()));
    // Only a fragment is required, since the exact look of the damaged part is left open; the
    // whole text is printed on failure.
    QVERIFY2(shown.contains(mustShow), shown.constData());
    // fromUtf8 puts U+FFFD in place of invalid sequences, so the round trip gives the same bytes
    // back only if the text was valid UTF-8.
    QCOMPARE(QString::fromUtf8(shown).toUtf8(), shown);
}

// What the list shows and sorts on, as a rule would match it.
void TestHeaderText::mailTexts() {
    TMail mail;
    parseMail("From: \"=?UTF-8?Q?J=C3=B6rg?=\" <j@x.de>, =?ISO-8859-1?Q?Ren=E9?= <r@x.de>\r\n"
              "To: =?KOI8-R?B?8NLJ18XU?= <p@x.ru>\r\n"
              "Subject: =?UTF-8?B?R3LDvMOfZQ==?= aus K\xc3\xb6ln\r\n\r\n",
              mail);
    // Senders are shown by name without their addresses, joined with ", ". The first name is
    // decoded although its encoded word stands inside quotes.
    QCOMPARE(QByteArray::fromStdString(mailFromDisplayText(mail)),
             QByteArray("J\xc3\xb6rg, Ren\xc3\xa9"));
    // The literal is split because a hex escape takes all hex digits that follow: "\x9fe" would be
    // read as one escape and not as 9F and the letter e.
    QCOMPARE(QByteArray::fromStdString(mailSubjectDisplayText(mail)),
             QByteArray("Gr\xc3\xbc\xc3\x9f"
                        "e aus K\xc3\xb6ln"));
    QCOMPARE(QByteArray::fromStdString(addressListDisplayText(mail.ToWhom)),
             QByteArray("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"));
    // The record keeps the bytes as sent.
    QCOMPARE(QByteArray::fromStdString(mail.subject),
             QByteArray("=?UTF-8?B?R3LDvMOfZQ==?= aus K\xc3\xb6ln"));
}

// The display texts read from the record's own subject and sender where
// decoding leaves them as they are: a copy or a moved record shows its own,
// also when the record it came from was changed or is gone.
void TestHeaderText::textsOfCopiedAndMovedRecords_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("subject");
    // Short strings usually live inside the string object and longer ones on the heap, so a copy
    // or move treats their memory differently. This row and the next cover both cases.
    QTest::newRow("plain, short") << QByteArray("From: Ann <a@x>\r\nSubject: Hi\r\n")
                                  << QByteArray("Ann") << QByteArray("Hi");
    QTest::newRow("plain, beyond a short string")
        << QByteArray("From: <a.rather.long.address@example.org>\r\n"
                      "Subject: A subject longer than a short string holds\r\n")
        << QByteArray("a.rather.long.address@example.org")
        << QByteArray("A subject longer than a short string holds");
    QTest::newRow("encoded") << QByteArray("From: =?UTF-8?Q?J=C3=B6rg?= <j@x>\r\n"
                                           "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\r\n")
                             << QByteArray("J\xc3\xb6rg")
                             << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                           "e");
    // A sender without a name is shown by address, and two senders need a joined text that is not
    // a plain piece of the record.
    QTest::newRow("two senders, plain subject")
        << QByteArray("From: a@x, Bob <b@y>\r\nSubject: Hi\r\n") << QByteArray("a@x, Bob")
        << QByteArray("Hi");
    QTest::newRow("Latin-1 bytes") << QByteArray("From: Ren\xe9 <r@x>\r\nSubject: \xe9t\xe9\r\n")
                                   << QByteArray("Ren\xc3\xa9") << QByteArray("\xc3\xa9t\xc3\xa9");
}

void TestHeaderText::textsOfCopiedAndMovedRecords() {
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, subject);
    // Held by pointer so that it can be destroyed while the copies live on; a display text still
    // pointing into it would then refer to freed memory.
    auto original = std::make_unique<TMail>();
    parseMail(header.toStdString() + "\r\nbody", *original);
    mailDisplayTexts(*original); // decoded before the copies are made
    TMail copy = *original;
    auto moved = std::make_unique<TMail>(std::move(*original));
    // The original is parsed anew, then destroyed.
    parseMail(std::string("From: Zed <z@q>\r\nSubject: Other\r\n\r\n"), *original);
    // Parsing anew must also replace the subject text that was decoded earlier, in a record that
    // has been moved from.
    QCOMPARE(QByteArray::fromStdString(mailSubjectDisplayText(*original)), QByteArray("Other"));
    original.reset();
    for (const TMail* mail : {&copy, moved.get()}) {
        QCOMPARE(QByteArray::fromStdString(mailFromDisplayText(*mail)), from);
        QCOMPARE(QByteArray::fromStdString(mailSubjectDisplayText(*mail)), subject);
        // The body too must belong to each record itself and outlive the original.
        QCOMPARE(QByteArray(mail->body().data(), qsizetype(mail->body().size())),
                 QByteArray("body"));
    }
    // A subject set anew (the cut mark) is read again.
    copy.subject = "[cut] " + copy.subject;
    // The mark is plain ASCII, so decoding leaves it alone and the expected text is the row's
    // subject with the mark in front, also where the subject is still encoded in the record.
    QCOMPARE(QByteArray::fromStdString(mailSubjectDisplayText(copy)), "[cut] " + subject);
}

// Each piece looks like the start of several words, and there are 340,000 bytes of them. A decoder
// that searched the rest of the text again at every "=?" would take quadratic time. The good word
// at the end must still be decoded, so giving up early does not pass either, and the size check
// limits how far broken input may grow.
void TestHeaderText::longTextOfBrokenWords() {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "=?a?q?=?a?b?x=?=?";
    text += " =?UTF-8?Q?=C3=A9?=";
    const std::string shown = decodeHeaderText(text);
    QVERIFY(!shown.empty());
    QVERIFY(shown.size() < 2 * text.size());
    QVERIFY(QByteArray::fromStdString(shown).endsWith("\xc3\xa9"));
}

QTEST_APPLESS_MAIN(TestHeaderText)
#include "HeaderTextTest.moc"
