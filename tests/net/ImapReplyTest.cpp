// The IMAP response reader over byte streams: the grammar, literals and line ends
// split at any byte, and the bounds a hostile server meets.
#include "net/ImapReply.h"
#include "tests/support/Bytes.h"

#include <QtTest>

namespace {

// Writes a value as compact text so that tests can compare whole trees as strings. Lists recurse.
// String content is not escaped, so a quote inside it appears as it is: the expected texts hold
// "In"b)" with three quotes. "<cut>" follows a string whose value was shortened by the reader.
std::string describe(const ImapValue& v) {
    switch (v.kind) {
    case ImapValue::Kind::atom:
        return v.text;
    case ImapValue::Kind::nil:
        return "NIL";
    case ImapValue::Kind::string:
        return "\"" + v.text + "\"" + (v.cut ? "<cut>" : "");
    case ImapValue::Kind::list: {
        std::string out = "(";
        for (std::size_t i = 0; i < v.items.size(); ++i)
            out += (i ? " " : "") + describe(v.items[i]);
        return out + ")";
    }
    }
    // Reached just when kind matches none of the cases above.
    return {};
}

// One response as "kind tag name number [code|args] {data} text".
std::string describe(const ImapResponse& r) {
    // A tag is printed for tagged responses alone; the other two kinds show the mark that starts
    // their line.
    std::string out = r.kind == ImapResponse::Kind::tagged     ? "tagged " + r.tag
                      : r.kind == ImapResponse::Kind::untagged ? std::string("*")
                                                               : std::string("+");
    if (!r.name.empty())
        out += " " + r.name;
    // A negative number means the response had none, so a count of 0 would still print as "#0".
    if (r.number >= 0)
        out += " #" + std::to_string(r.number);
    // Code arguments are printed inside this block, so arguments without a code would not show up
    // in a comparison.
    if (!r.code.empty()) {
        out += " [" + r.code;
        for (const ImapValue& a : r.codeArgs)
            out += "|" + describe(a);
        out += "]";
    }
    if (!r.data.empty()) {
        out += " {";
        for (std::size_t i = 0; i < r.data.size(); ++i)
            out += (i ? " " : "") + describe(r.data[i]);
        out += "}";
    }
    if (!r.text.empty())
        out += " '" + r.text + "'";
    return out;
}

// Every response of the stream, fed in pieces of the given sizes (cycled); a
// failure ends the list with "failed: <error>".
std::vector<std::string> readAll(const std::string& stream, const std::vector<std::size_t>& pieces,
                                 ImapLimits limits = {}) {
    // One reader serves the whole stream, since a response may begin in one piece and end in a
    // later one.
    ImapReader reader(limits);
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t i = 0; at < stream.size(); ++i) {
        // The last piece is clipped to what is left, so a size larger than the stream means "all
        // the rest". Sizes must not be zero: with {0} the position would stand still and the loop
        // would not end.
        const std::size_t n = std::min(pieces[i % pieces.size()], stream.size() - at);
        reader.feed(stream.data() + at, n);
        at += n;
        // Reused for all responses taken from one piece, so a field left over from the response
        // before would appear in the text of the next.
        ImapResponse r;
        // A single piece can complete several responses; they are drained until the reader asks
        // for more before the next piece is fed.
        for (;;) {
            const ImapReader::Result result = reader.next(r);
            if (result == ImapReader::Result::needMore)
                break;
            if (result == ImapReader::Result::failed) {
                out.push_back("failed: " + reader.error());
                return out;
            }
            out.push_back(describe(r));
        }
    }
    // A response still unfinished when the stream ends leaves no entry and no failure here.
    return out;
}

// As a QStringList the lines can be compared by QCOMPARE, which then names the first index that
// differs.
QStringList q(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& l : lines)
        out << QString::fromStdString(l);
    return out;
}

} // namespace

// Tests the reader and the helpers around it by turning results into text and comparing that with
// tables. The stream tests share readAll() and describe(), so a change to describe()'s format
// changes their expected strings too. fetchItems() and endlessStreamsStayBounded() drive a reader
// themselves, one because it needs the response object, the other because it measures the buffer
// between feeds. The UID set and quoting tests use no reader.
class TestImapReply : public QObject {
    Q_OBJECT
private slots:
    void grammar_data();
    void grammar();
    void splitAtAnyByte_data();
    void splitAtAnyByte();
    void bounds_data();
    void bounds();
    void endlessStreamsStayBounded_data();
    void endlessStreamsStayBounded();
    void literalBeyondKeepIsCut();
    void fetchItems_data();
    void fetchItems();
    void uidSets_data();
    void uidSets();
    void parseUidSet_data();
    void parseUidSet();
    void parseUidSetBounded();
    void rangesLookup();
    void quoted_data();
    void quoted();
};

// "parsed" holds the describe() lines joined by line feeds, so a row with two responses has a line
// feed in its expected text.
void TestImapReply::grammar_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("parsed");
    QTest::newRow("greeting with capabilities")
        << QByteArray("* OK [CAPABILITY IMAP4rev1 STARTTLS AUTH=PLAIN] Dovecot ready.\r\n")
        << "* OK [CAPABILITY|IMAP4rev1|STARTTLS|AUTH=PLAIN] 'Dovecot ready.'";
    QTest::newRow("tagged with code")
        << QByteArray("a1 NO [AUTHENTICATIONFAILED] Authentication failed.\r\n")
        << "tagged a1 NO [AUTHENTICATIONFAILED] 'Authentication failed.'";
    // The name comes out in upper case whatever the server sent, so callers can compare with one
    // spelling.
    QTest::newRow("status names any case") << QByteArray("a2 ok done\r\n") << "tagged a2 OK 'done'";
    QTest::newRow("permanent flags") << QByteArray("* OK [PERMANENTFLAGS (\\Deleted \\Seen \\*)] "
                                                   "Flags permitted.\r\n")
                                     << "* OK [PERMANENTFLAGS|(\\Deleted \\Seen \\*)] "
                                        "'Flags permitted.'";
    QTest::newRow("uidvalidity") << QByteArray("* OK [UIDVALIDITY 3857529045] UIDs valid\r\n")
                                 << "* OK [UIDVALIDITY|3857529045] 'UIDs valid'";
    QTest::newRow("code without text")
        << QByteArray("* OK [UNAVAILABLE]\r\n") << "* OK [UNAVAILABLE]";
    // The argument is a quoted string without its end. It is kept raw as one atom, because a
    // broken code argument must not fail the response around it.
    QTest::newRow("code args that are no values")
        << QByteArray("* NO [BADCHARSET \"x] y\r\n") << "* NO [BADCHARSET|\"x] 'y'";
    // Without a "]" there is no code, and the bracket stays part of the text.
    QTest::newRow("unended code is text")
        << QByteArray("* OK [ALERT no end\r\n") << "* OK '[ALERT no end'";
    QTest::newRow("exists") << QByteArray("* 23 EXISTS\r\n") << "* EXISTS #23";
    QTest::newRow("expunge") << QByteArray("* 5 EXPUNGE\r\n") << "* EXPUNGE #5";
    QTest::newRow("flags") << QByteArray("* FLAGS (\\Answered \\Flagged $Junk)\r\n")
                           << "* FLAGS {(\\Answered \\Flagged $Junk)}";
    // The backslashes before the inner quotes are removed by the parser; describe() adds none
    // back.
    QTest::newRow("list with special use")
        << QByteArray("* LIST (\\HasNoChildren \\Trash) \".\" \"Deleted \\\"Items\\\"\"\r\n")
        << "* LIST {(\\HasNoChildren \\Trash) \".\" \"Deleted \"Items\"\"}";
    // The five literal bytes are In"b) and none of them is syntax: neither the quote nor the
    // parenthesis may open or close anything.
    QTest::newRow("list with NIL delimiter and literal name")
        << QByteArray("* LIST () NIL {5}\r\nIn\"b)\r\n") << "* LIST {() NIL \"In\"b)\"}";
    // The four bytes are "A", CR, LF, CR. The list goes on right after them on the same response,
    // and a literal of size 0 gives an empty string, not NIL.
    QTest::newRow("fetch with literals")
        << QByteArray("* 1 FETCH (UID 7 FLAGS (\\Seen) BODY[HEADER] {4}\r\nA\r\n\r BODY[TEXT]<0> "
                      "{0}\r\n)\r\n")
        << "* FETCH #1 {(UID 7 FLAGS (\\Seen) BODY[HEADER] \"A\r\n\r\" BODY[TEXT]<0> \"\")}";
    // Blanks and parentheses between the square brackets belong to the item name, so the whole
    // section stays one atom.
    QTest::newRow("section with a list inside")
        << QByteArray("* 2 FETCH (BODY[HEADER.FIELDS (SUBJECT FROM)] \"x\")\r\n")
        << "* FETCH #2 {(BODY[HEADER.FIELDS (SUBJECT FROM)] \"x\")}";
    QTest::newRow("continuation with challenge") << QByteArray("+ cj1hYmM=\r\n") << "+ 'cj1hYmM='";
    QTest::newRow("bare continuation") << QByteArray("+\r\n") << "+";
    QTest::newRow("bare LF line ends")
        << QByteArray("* BYE going\na3 OK x\n") << "* BYE 'going'\ntagged a3 OK 'x'";
    // Data of an unknown name that does not parse falls back to text, while the same kind of
    // damage in a FETCH, as in the "malformed fetch" row, is an error.
    QTest::newRow("unknown extension kept as text")
        << QByteArray("* XWEIRD ( \"unended\r\n") << "* XWEIRD '( \"unended'";
    QTest::newRow("NIL in any case")
        << QByteArray("* 3 FETCH (BODY[] nil)\r\n") << "* FETCH #3 {(BODY[] NIL)}";
    QTest::newRow("malformed fetch fails")
        << QByteArray("* 3 FETCH (UID 1\r\n")
        << "failed: The server's response holds an unended list.";
    QTest::newRow("tagged data fails") << QByteArray("a1 FETCH x\r\n")
                                       << "failed: The server answered a command with \"FETCH\" "
                                          "instead of OK, NO or BAD.";
    QTest::newRow("tagged BYE fails")
        << QByteArray("a1 BYE x\r\n") << "failed: The server answered a command with BYE.";
    QTest::newRow("no blank after tag")
        << QByteArray("hello\r\n") << "failed: The server sent a line that is no IMAP response.";
    QTest::newRow("number without name") << QByteArray("* 12\r\n")
                                         << "failed: The server sent a number without the data it "
                                            "counts.";
    // A "{" outside a string must start a size such as {5} at the end of the line. Here "x"
    // follows, so the reader cannot tell how many bytes to take.
    QTest::newRow("brace inside a line")
        << QByteArray("* LIST () \"/\" {x\r\n")
        << "failed: The server's response holds a \"{\" that begins no literal.";
}

void TestImapReply::grammar() {
    QFETCH(QByteArray, stream);
    QFETCH(QString, parsed);
    // One piece longer than the stream, so everything arrives in a single feed; splitAtAnyByte()
    // covers the other ways of cutting.
    QCOMPARE(q(readAll(stream.toStdString(), {stream.size() + std::size_t(1)})).join('\n'), parsed);
}

void TestImapReply::splitAtAnyByte_data() {
    QTest::addColumn<QByteArray>("stream");
    // The 12-byte literal is "Subject: {" with CR LF, so it ends in a brace and a line end that
    // must not be read as syntax. The next literal is CR LF CR, directly followed by the closing
    // parenthesis.
    QTest::newRow("fetch session")
        << QByteArray("* OK [CAPABILITY IMAP4rev1] hi\r\n"
                      "* 1 FETCH (UID 3 RFC822.SIZE 10 BODY[HEADER] {12}\r\nSubject: {\r\n"
                      " BODY[TEXT]<0> {3}\r\n\r\n\r)\r\n"
                      "* 2 FETCH (UID 4 BODY[HEADER] {2}\r\n\r\n BODY[TEXT]<0> NIL)\r\n"
                      "a1 OK [READ-WRITE] done\r\n");
    // The seven bytes are "ab{1}" and CR LF. Taking "{1}" for a new literal would swallow the
    // parenthesis and lose the rest of the stream.
    QTest::newRow("literal ending in what looks like a marker")
        << QByteArray("* 1 FETCH (BODY[] {7}\r\nab{1}\r\n)\r\n* 2 EXISTS\r\n");
    QTest::newRow("CR of a line end in its own piece")
        << QByteArray("* 1 EXISTS\r\n* 2 EXISTS\r\n+ go\r\n");
}

// The same responses however the stream is cut: at every single byte, and in
// pieces of one to seven bytes.
void TestImapReply::splitAtAnyByte() {
    QFETCH(QByteArray, stream);
    const std::string s = stream.toStdString();
    // The uncut reading is the reference for all the cuts below.
    const std::vector<std::string> whole = readAll(s, {s.size()});
    QVERIFY(!whole.empty());
    // If the reference itself failed, cut streams failing in the same way would compare equal and
    // the test would prove nothing.
    QVERIFY(whole.back().rfind("failed", 0) != 0);
    // Two pieces: the first cut bytes, then the remainder, since readAll() clips the second size.
    for (std::size_t cut = 1; cut < s.size(); ++cut)
        QCOMPARE(q(readAll(s, {cut, s.size()})), q(whole));
    for (std::size_t size = 1; size < 8; ++size)
        QCOMPARE(q(readAll(s, {size})), q(whole));
}

void TestImapReply::bounds_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("error");
    // One byte over maxLiteral. No literal data follows, so the refusal has to come from the
    // announced size alone.
    QTest::newRow("literal larger than the limit")
        << QByteArray("* 1 FETCH (BODY[] {1001}\r\n")
        << "The server announced a literal of 1001 bytes, more than the 1000 this client takes.";
    // The size does not fit in 64 bits. It must be refused as too large, not wrapped into a small
    // number that passes the limit; the message therefore names no figure.
    QTest::newRow("literal size past 64 bits")
        << QByteArray("* 1 FETCH (BODY[] {99999999999999999999999}\r\n")
        << "The server announced a literal of too many bytes, more than the 1000 this client "
           "takes.";
    QTest::newRow("literal8 refused")
        << QByteArray("* 1 FETCH (BINARY[] ~{3}\r\nabc)\r\n")
        << "The server sent binary data (literal8), which was not asked for.";
    // Three one-byte literals use up maxLiterals; the fourth marker is refused before its byte
    // arrives.
    QTest::newRow("too many literals") << QByteArray("* LIST () {1}\r\na{1}\r\nb{1}\r\nc{1}\r\n")
                                       << "The server's response holds more than 3 literals.";
    // More lists are open at once than the maxDepth of 8 allows.
    QTest::newRow("lists nested too deeply") << QByteArray("* FLAGS (((((((((x)))))))))\r\n")
                                             << "The server's response nests its lists too deeply.";
    // Each literal of 600 bytes is within maxLiteral, but the two make 1200 and pass maxResponse.
    // The limit on single literals does not bound the sum.
    QTest::newRow("response larger than the limit")
        << QByteArray("* 1 FETCH (BODY[] {600}\r\n" + QByteArray(600, 'x') + " BODY[] {600}\r\n" +
                      QByteArray(600, 'y') + ")\r\n")
        << "The server's response is larger than 1000 bytes; the rest was not read.";
}

void TestImapReply::bounds() {
    QFETCH(QByteArray, stream);
    QFETCH(QString, error);
    // Small limits let short streams reach them. Several error texts quote these numbers, so the
    // table must change along with them.
    ImapLimits limits;
    limits.maxLine = 100;
    limits.maxLiteral = 1000;
    limits.keepLiteral = 1000;
    limits.maxLiterals = 3;
    limits.maxResponse = 1000;
    limits.maxDepth = 8;
    const std::vector<std::string> got = readAll(stream.toStdString(), {7}, limits);
    QVERIFY(!got.empty());
    // Just the last entry is compared, as readAll() stops at the failure.
    QCOMPARE(QString::fromStdString(got.back()), "failed: " + error);
}

void TestImapReply::endlessStreamsStayBounded_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("fill");
    QTest::addColumn<bool>("fails");
    // The 5 bytes of the start plus 16 fills of 4096 make 65541, more than the maxLine of 65536,
    // so the failure comes long before the loop ends.
    QTest::newRow("endless line") << QByteArray("* OK ") << QByteArray(4096, 'a') << true;
    // The loop feeds at most 4096 times 4096 bytes, about 16.8 million, far short of the
    // 9000000000 announced. The reader is therefore still waiting at the end.
    QTest::newRow("endless literal beyond keep")
        << QByteArray("* 1 FETCH (BODY[] {9000000000}\r\n") << QByteArray(4096, 'b') << false;
}

// Megabytes of an endless line fail once the line limit is passed; a huge
// literal is dropped as it comes: what the reader holds stays small either way.
void TestImapReply::endlessStreamsStayBounded() {
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, fill);
    QFETCH(bool, fails);
    ImapLimits limits;
    limits.maxLine = 64 * 1024;
    // Above the announced size, so the literal is accepted and keepLiteral alone decides how much
    // of it stays in memory.
    limits.maxLiteral = 10'000'000'000ULL;
    limits.keepLiteral = 1000;
    ImapReader reader(limits);
    reader.feed(start.toStdString());
    ImapResponse r;
    ImapReader::Result result = ImapReader::Result::needMore;
    // Stops at the first result other than needMore; a response completed by mistake would end the
    // loop too and be caught by the last check.
    for (int i = 0; i < 4096 && result == ImapReader::Result::needMore; ++i) {
        reader.feed(fill.constData(), std::size_t(fill.size()));
        result = reader.next(r);
        // One fill of slack is allowed, because a whole piece is handed over before the reader can
        // judge the limit.
        QVERIFY(reader.buffered() <= limits.maxLine + std::size_t(fill.size()));
    }
    QCOMPARE(result == ImapReader::Result::failed, fails);
    // The comparison above just rules out a failure; this one also rules out a finished response.
    if (!fails)
        QCOMPARE(result, ImapReader::Result::needMore);
}

void TestImapReply::literalBeyondKeepIsCut() {
    ImapLimits limits;
    limits.keepLiteral = 10;
    const std::string big(100, 'z');
    // Of the 100 bytes 10 are kept, but the other 90 must still be counted off exactly. Otherwise
    // the BODY[TEXT] item and the second response would start at the wrong byte.
    const std::string stream = "* 1 FETCH (UID 9 BODY[HEADER] {100}\r\n" + big +
                               " BODY[TEXT]<0> {3}\r\nabc)\r\n* 2 FETCH (UID 10 BODY[HEADER] "
                               "{4}\r\nabcd)\r\n";
    // The mark belongs to the one shortened string; the literals of 3 and 4 bytes are below the
    // limit and come whole.
    QCOMPARE(q(readAll(stream, {9}, limits)),
             QStringList({"* FETCH #1 {(UID 9 BODY[HEADER] \"zzzzzzzzzz\"<cut> BODY[TEXT]<0> "
                          "\"abc\")}",
                          "* FETCH #2 {(UID 10 BODY[HEADER] \"abcd\")}"}));
}

// "fetch" is the text that fetchItems() builds, or "error " and the message when readFetch refuses
// the response.
void TestImapReply::fetchItems_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("fetch");
    QTest::newRow("everything the scan asks for")
        << QByteArray("* 4 FETCH (UID 17 RFC822.SIZE 2345 FLAGS (\\Seen $Junk) INTERNALDATE "
                      "\"17-Jul-1996 02:44:25 -0700\" BODY[HEADER] {3}\r\nH\r\n BODY[TEXT]<0> "
                      "\"tx\")\r\n")
        << "#4 uid 17 size 2345 flags \\Seen,$Junk date 17-Jul-1996 02:44:25 -0700 "
           "[HEADER]=H\r\n [TEXT]<0>=tx";
    QTest::newRow("item names in any case, NIL body")
        << QByteArray("* 1 FETCH (uid 2 body[] NIL)\r\n") << "#1 uid 2 []=NIL";
    // Values of unasked items may be lists. They are stepped over as one value, so the UID between
    // them is still found.
    QTest::newRow("unasked items skipped")
        << QByteArray("* 1 FETCH (MODSEQ (12) UID 5 X-GM-LABELS (a b))\r\n") << "#1 uid 5";
    QTest::newRow("UID zero") << QByteArray("* 1 FETCH (UID 0)\r\n")
                              << "error The server's FETCH response holds an invalid UID.";
    // 4294967296 is 2^32, one more than a 32-bit UID can hold; cut to 32 bits it would become 0.
    QTest::newRow("UID past 32 bits") << QByteArray("* 1 FETCH (UID 4294967296)\r\n")
                                      << "error The server's FETCH response holds an invalid UID.";
    // Items come as pairs of name and value, and UID has no value here.
    QTest::newRow("odd item count")
        << QByteArray("* 1 FETCH (UID)\r\n") << "error The server's FETCH response is malformed.";
    // The quoted "1" is a string, and a size is taken from a bare number alone.
    QTest::newRow("size no number") << QByteArray("* 1 FETCH (RFC822.SIZE \"1\")\r\n")
                                    << "error The server's FETCH response holds an invalid size.";
    QTest::newRow("bad origin") << QByteArray("* 1 FETCH (BODY[]<x> \"a\")\r\n")
                                << "error The server's FETCH response holds a malformed origin.";
    QTest::newRow("section as list")
        << QByteArray("* 1 FETCH (BODY[TEXT] (a))\r\n")
        << "error The server's FETCH response holds a section that is no string.";
}

void TestImapReply::fetchItems() {
    QFETCH(QByteArray, stream);
    QFETCH(QString, fetch);
    ImapReader reader;
    reader.feed(stream.toStdString());
    ImapResponse r;
    // The reader accepts these responses, so an error in this table comes from readFetch and not
    // from the grammar.
    QCOMPARE(reader.next(r), ImapReader::Result::response);
    ImapFetch f;
    std::string error;
    std::string got;
    if (!readFetch(r, f, error)) {
        got = "error " + error;
    } else {
        got = "#" + std::to_string(f.sequence);
        // A uid of 0 stands for "not sent". That is unambiguous because readFetch refuses a UID of
        // 0 from the server.
        if (f.uid)
            got += " uid " + std::to_string(f.uid);
        if (f.size >= 0)
            got += " size " + std::to_string(f.size);
        // hasFlags tells an empty flag list from a response without FLAGS; the vector is empty in
        // both cases.
        if (f.hasFlags) {
            got += " flags ";
            for (std::size_t i = 0; i < f.flags.size(); ++i)
                got += (i ? "," : "") + f.flags[i];
        }
        if (!f.internalDate.empty())
            got += " date " + f.internalDate;
        // A negative origin means the item name had no "<n>", so BODY[TEXT] and BODY[TEXT]<0> stay
        // distinct. nil is shown apart from an empty body for the same reason.
        for (const ImapFetch::Body& b : f.bodies)
            got += " [" + b.section + "]" +
                   (b.origin >= 0 ? "<" + std::to_string(b.origin) + ">" : std::string()) + "=" +
                   (b.nil ? std::string("NIL") : b.bytes);
    }
    QCOMPARE(QString::fromStdString(got), fetch);
}

void TestImapReply::uidSets_data() {
    QTest::addColumn<QList<uint>>("uids");
    QTest::addColumn<int>("maxRanges");
    QTest::addColumn<QStringList>("sets");
    // Sorted, with the zero and the second 3 dropped, the input is 1, 2, 3, 7, 9, 10, which gives
    // the three ranges 1:3, 7 and 9:10.
    QTest::newRow("runs, repeats and zero")
        << QList<uint>{9, 1, 2, 3, 3, 7, 10, 0} << 500 << QStringList{"1:3,7,9:10"};
    // 1, 3 and 5:6 are three ranges. With two allowed per set the third opens a new string, so
    // maxRanges counts ranges, not UIDs.
    QTest::newRow("split by ranges") << QList<uint>{1, 3, 5, 6} << 2 << QStringList{"1,3", "5:6"};
    // Adding one to this value wraps to 0 in 32 bits, which matters to code that looks for the end
    // of a run.
    QTest::newRow("largest uid") << QList<uint>{4294967295u} << 500 << QStringList{"4294967295"};
    // With zero dropped nothing remains, and the result is no set at all rather than one empty
    // string.
    QTest::newRow("none") << QList<uint>{0} << 500 << QStringList{};
}

void TestImapReply::uidSets() {
    QFETCH(QList<uint>, uids);
    QFETCH(int, maxRanges);
    QFETCH(QStringList, sets);
    std::vector<std::uint32_t> in(uids.begin(), uids.end());
    QStringList got;
    for (const std::string& s : imapUidSets(in, std::size_t(maxRanges)))
        got << QString::fromStdString(s);
    QCOMPARE(got, sets);
}

void TestImapReply::parseUidSet_data() {
    QTest::addColumn<QString>("text");
    // The ranges as "first-last", or "bad".
    QTest::addColumn<QString>("ranges");
    QTest::newRow("one") << "7"
                         << "7-7";
    // Reversed bounds are swapped, so 12:10 becomes 10-12 and first is not above last in the
    // result.
    QTest::newRow("ranges either way round") << "3:1,9,12:10"
                                             << "1-3 9-9 10-12";
    // A range is stored by its two ends; expanding it would take over four thousand million
    // entries.
    QTest::newRow("the whole space costs one range") << "1:4294967295"
                                                     << "1-4294967295";
    QTest::newRow("zero") << "0:3"
                          << "bad";
    QTest::newRow("beyond 32 bits") << "4294967296"
                                    << "bad";
    QTest::newRow("star") << "5:*"
                          << "bad";
    QTest::newRow("empty") << ""
                           << "bad";
    QTest::newRow("trailing comma") << "1,"
                                    << "bad";
    QTest::newRow("sign") << "-1"
                          << "bad";
    // The value would be 1, yet the long run of leading zeros is refused.
    QTest::newRow("endless digits") << "00000000000000000001"
                                    << "bad";
}

void TestImapReply::parseUidSet() {
    QFETCH(QString, text);
    QFETCH(QString, ranges);
    std::vector<ImapUidRange> got;
    QStringList shown;
    if (!imapParseUidSet(text.toStdString(), got))
        shown << "bad";
    // Runs after a refusal as well: ranges left in got would follow "bad" and break the
    // comparison, so the rows also require an empty result.
    for (const ImapUidRange& r : got)
        shown << QString("%1-%2").arg(r.first).arg(r.last);
    QCOMPARE(shown.join(' '), ranges);
}

// Sorted and merged, a UID is found in the one range before it.
void TestImapReply::rangesLookup() {
    std::vector<ImapUidRange> ranges;
    QVERIFY(imapParseUidSet("20:30,5,25:40,1:3,9", ranges));
    // The lookup needs this order. 20:30 and 25:40 overlap and become 20-40, while 1-3 and 5 stay
    // apart because 4 is missing.
    imapSortRanges(ranges);
    QStringList shown;
    for (const ImapUidRange& r : ranges)
        shown << QString("%1-%2").arg(r.first).arg(r.last);
    QCOMPARE(shown.join(' '), QString("1-3 5-5 9-9 20-40"));
    // Covers the ends of the ranges, and 35, which was just in the second of the two merged
    // ranges.
    for (const std::uint32_t uid : {1u, 3u, 5u, 9u, 20u, 35u, 40u})
        QVERIFY2(imapInRanges(ranges, uid), std::to_string(uid).c_str());
    // Values in the gaps, right beside the ends and past the last range, where a search that is
    // off by one would show.
    for (const std::uint32_t uid : {4u, 6u, 10u, 19u, 41u, 4294967295u})
        QVERIFY2(!imapInRanges(ranges, uid), std::to_string(uid).c_str());
    QVERIFY(!imapInRanges({}, 1));
}

void TestImapReply::parseUidSetBounded() {
    std::vector<ImapUidRange> got;
    // The third argument is the largest number of ranges taken, and exactly that many still pass.
    QVERIFY(imapParseUidSet("1,3,5", got, 3));
    // Without this the ranges of the first call would remain and the check for an empty result
    // below would mean nothing.
    got.clear();
    QVERIFY(!imapParseUidSet("1,3,5,7", got, 3));
    QVERIFY(got.empty());
}

void TestImapReply::quoted_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("quoted");
    QTest::newRow("plain") << QByteArray("INBOX") << QByteArray("\"INBOX\"");
    QTest::newRow("escapes") << QByteArray("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
    QTest::newRow("empty") << QByteArray("") << QByteArray("\"\"");
    // An empty expected value means imapQuoted must return false. It cannot be confused with the
    // row before, whose result is the two quote characters.
    QTest::newRow("8-bit needs a literal") << QByteArray("p\xe4ss") << QByteArray();
    QTest::newRow("line break needs a literal") << QByteArray("a\r\nb") << QByteArray();
}

void TestImapReply::quoted() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, quoted);
    std::string out;
    const bool ok = imapQuoted(text.toStdString(), out);
    QCOMPARE(ok, !quoted.isEmpty());
    // The output is compared on success alone; after a refusal the test makes no demand on it.
    if (ok)
        QCOMPARE(B(out), quoted);
}

QTEST_GUILESS_MAIN(TestImapReply)
#include "ImapReplyTest.moc"
