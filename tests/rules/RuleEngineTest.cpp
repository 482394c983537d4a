// The rules on real header texts: which mails they mark or keep, and why.
#include <QTest>

#include <algorithm>
#include <string>

#include "mail/HeaderParser.h"
#include "rules/AddressList.h"
#include "rules/ApplyRules.h"
#include "rules/RuleEngine.h"
#include "rules/RuleTexts.h"
#include "rules/ServerVerdicts.h"

// The verdict kind is a column of the verdicts table, and QTest keeps table cells as meta types,
// so the enum has to be declared as one. The macro specializes a Qt template and must stand
// outside the anonymous namespace.
Q_DECLARE_METATYPE(RuleVerdictKind)

namespace {

// Builds one rule for a header field. The enabled switch is left at its default, and the tests
// rely on that default being on: a rule that must not count is switched off by hand afterwards.
UserRule rule(const char* field, int test, const char* text, int action = ruleMark) {
    UserRule r;
    r.field = field;
    r.test = test;
    r.text = text;
    r.action = action;
    return r;
}

// Sets neither action nor text, so the "size above" row also depends on a fresh UserRule marking
// by default. The limit is in single units while the reason shows thousands: 500000 is reported as
// "500 K".
UserRule sizeRule(int limit) {
    UserRule r;
    r.field = "Size";
    r.test = ruleSizeAbove;
    r.sizeLimit = limit;
    return r;
}

// The rules most rows run against.
Rules standardRules() {
    Rules r;
    r.friends = {"boss@example.org", "*@family.example"};
    r.blocked = {"*@news.example.com", "*.spam.example.net", "boss@example.org", "ads.example",
                 "announcements.and.subscriptions.of.the.week@bulk-mailer.example.org"};
    r.spamFlag = r.spamStatus = r.spamScore = r.rspamdAction = r.rspamdScore = r.dmarcFail = true;
    // The two thresholds differ on purpose for the rows: an Rspamd score of 14.99 would be far
    // above the first one, yet must not mark.
    r.spamScoreThreshold = 5.0;
    r.rspamdScoreThreshold = 15.0;
    // The order matters, because the first rule that matches decides. The keep rule for "invoice"
    // has to stay ahead of the "[ad]" pattern, or the "first rule wins" row would get a mark.
    r.rules = {
        rule("Subject", ruleContains, "invoice", ruleKeep),
        rule("subject", ruleMatches, "^\\[ad\\]"),
        rule("Subject", ruleContains, "GRÜßE"),
        rule("X-Mailer", ruleIs, "BulkMailer 2.0"),
        sizeRule(500000),
        rule("To", ruleIs, "list@example.org"),
        rule("From", ruleContains, "Lottery Office"),
    };
    // No other rule or list entry speaks of the subject "disabled", so a verdict in that row could
    // only come from this rule.
    UserRule off = rule("Subject", ruleContains, "disabled");
    off.enabled = false;
    r.rules.push_back(off);
    return r;
}

// Only the server switches go off; lists, thresholds and own rules stay as they are. A row run
// with these rules therefore differs from the standard ones by the switches alone.
Rules verdictsOff() {
    Rules r = standardRules();
    r.spamFlag = r.spamStatus = r.spamScore = r.rspamdAction = r.rspamdScore = r.dmarcFail = false;
    return r;
}

// The header passed in must end with its own line break. The "\r\n" added here then forms the
// empty line that closes the header, and one body line follows.
std::unique_ptr<TMail> mailFrom(const std::string& header, int size = 3000) {
    auto mail = std::make_unique<TMail>();
    parseMail(header + "\r\nFirst body line\r\n", *mail);
    // Assigned after the parse, so the size the rules see is the one the row asks for, whatever
    // the length of the text.
    mail->size = size;
    return mail;
}

// Extra fields go in above From, and each must bring its own line end, as in "X-Spam-Flag:
// YES\r\n"; without it the From field would run into the extra one. The Return-Path and To
// addresses meet no entry or rule of standardRules, so they can't cause a verdict by accident.
std::string mailHeader(const std::string& from, const std::string& subject,
                       const std::string& extra = {}) {
    return "Return-Path: <bounce@relay.example>\r\n" + extra + "From: " + from +
           "\r\nTo: jane@example.net\r\nSubject: " + subject +
           "\r\nDate: Tue, 8 Dec 2026 09:30:00 +0100\r\n";
}

} // namespace

// Checks the rule engine from header text to verdict. QTest calls each private slot in the order
// declared; where a slot has a partner ending in _data, that one fills a table first and the slot
// runs once per row. Most tests build a mail with mailFrom, judge it with evaluate and compare the
// reason text, which names the exact entry or rule that decided. The later ones go through
// applyRules, which also sets marks on the mails, with or without RuleInputs kept between passes.
// The class has no data members, so each test builds its own rules and mails.
class TestRuleEngine : public QObject {
    Q_OBJECT
private slots:
    void verdicts_data();
    void verdicts();
    void scores_data();
    void scores();
    void mailWithoutSource();
    void headerWalkAtEveryOffset();
    void manyEntriesFirstWins();
    void decodingCarriesNothingOver();
    void senderGlobs_data();
    void senderGlobs();
    void hostileTextStaysLinear_data();
    void hostileTextStaysLinear();
    void refusedPatternLeavesItsRuleOut();
    void newListMarksAndKeeps();
    void changedRulesTouchOnlyChangedVerdicts_data();
    void changedRulesTouchOnlyChangedVerdicts();
    void keptInputsFollowTheRecords();
    void repeatedFieldTextsKeepTheirAddresses();
    void senderCommandsEditTheLists();
};

void TestRuleEngine::verdicts_data() {
    QTest::addColumn<bool>("verdictsOn");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("size");
    QTest::addColumn<RuleVerdictKind>("kind");
    QTest::addColumn<QString>("reason");
    const auto mark = RuleVerdictKind::mark;
    const auto keep = RuleVerdictKind::keep;
    const auto none = RuleVerdictKind::none;
    // Size and switches have defaults that fit most rows. They are positional, so a row that turns
    // the verdicts off must also write out the size 3000. Reasons are read as UTF-8 because some
    // contain letters such as ü and ß.
    auto row = [&](const char* name, const std::string& header, RuleVerdictKind kind,
                   const char* reason, int size = 3000, bool on = true) {
        QTest::newRow(name) << on << QByteArray::fromStdString(header) << size << kind
                            << QString::fromUtf8(reason);
    };

    // Friends and blocked senders.
    row("plain mail", mailHeader("Ann <ann@example.org>", "Lunch"), none, "");
    // This address is in both lists of standardRules, and the friend entry has to win.
    row("friend beats block", mailHeader("The Boss <boss@example.org>", "Hi"), keep,
        "Friend boss@example.org");
    row("friend beats server verdict",
        mailHeader("Mum <mum@family.example>", "Photos", "X-Spam-Flag: YES\r\n"), keep,
        "Friend *@family.example");
    // 900000 is well above the size rule's 500000, so without the friend entry this mail would be
    // marked.
    row("friend beats size rule", mailHeader("mum@family.example", "Video"), keep,
        "Friend *@family.example", 900000);
    row("blocked by address wildcard", mailHeader("News <letter@news.example.com>", "Weekly"), mark,
        "Blocked sender *@news.example.com");
    row("blocked ignores case", mailHeader("LETTER@News.Example.COM", "Weekly"), mark,
        "Blocked sender *@news.example.com");
    row("friend address ignores case", mailHeader("The Boss <BOSS@Example.ORG>", "Hi"), keep,
        "Friend boss@example.org");
    row("domain entry ignores case", mailHeader("Ads <Promo@ADS.Example>", "Hello"), mark,
        "Blocked sender ads.example");
    row("domain wildcard ignores case", mailHeader("x <x@MX.Spam.EXAMPLE.net>", "Hello"), mark,
        "Blocked sender *.spam.example.net");
    row("long address ignores case",
        mailHeader("<Announcements.And.Subscriptions.Of.The.Week@Bulk-Mailer.Example.ORG>", "W"),
        mark, "Blocked sender announcements.and.subscriptions.of.the.week@bulk-mailer.example.org");
    // The sender lacks only the final "g" of the blocked entry. A comparison that stopped at the
    // shorter text would mark it.
    row("long address not its prefix",
        mailHeader("announcements.and.subscriptions.of.the.week@bulk-mailer.example.or", "W"), none,
        "");
    row("domain wildcard covers a subdomain", mailHeader("x <x@mx.spam.example.net>", "Hello"),
        mark, "Blocked sender *.spam.example.net");
    // The entry "*.spam.example.net" needs a dot before "spam", and the bare domain has none
    // there.
    row("domain wildcard not the domain itself", mailHeader("x <x@spam.example.net>", "Hello"),
        none, "");
    row("plain domain entry", mailHeader("Ads <promo@ads.example>", "Hello"), mark,
        "Blocked sender ads.example");
    row("plain domain not its subdomain", mailHeader("Ads <promo@eu.ads.example>", "Hello"), none,
        "");
    // The first address meets no entry, so the mark shows that the addresses after it are tested
    // too.
    row("second sender blocked", mailHeader("ann@example.org, letter@news.example.com", "Two"),
        mark, "Blocked sender *@news.example.com");
    // List entry and server flag both lead to a mark here. Only the reason shows that the sender
    // lists are asked before the server's verdicts.
    row("blocked before server verdict",
        mailHeader("letter@news.example.com", "Weekly", "X-Spam-Flag: YES\r\n"), mark,
        "Blocked sender *@news.example.com");

    // The server's verdicts, each on either side of its line.
    row("X-Spam-Flag YES", mailHeader("a@b.example", "Hi", "X-Spam-Flag: YES\r\n"), mark,
        "Server says spam (X-Spam-Flag)");
    row("X-Spam-Flag NO", mailHeader("a@b.example", "Hi", "X-Spam-Flag: NO\r\n"), none, "");
    // The value stands alone on the continuation line, behind a tab and in lower case. It has to
    // be unfolded, trimmed and compared without regard to case.
    row("X-Spam-Flag folded", mailHeader("a@b.example", "Hi", "X-Spam-Flag:\r\n\tyes\r\n"), mark,
        "Server says spam (X-Spam-Flag)");
    row("X-Spam-Flag switched off", mailHeader("a@b.example", "Hi", "X-Spam-Flag: YES\r\n"), none,
        "", 3000, false);
    // With the same field twice, the upper one decides. Here it says NO, and the YES below it must
    // not be consulted.
    row("topmost X-Spam-Flag counts",
        mailHeader("a@b.example", "Hi", "X-Spam-Flag: NO\r\nX-Spam-Flag: YES\r\n"), none, "");
    row("X-Spam-Status Yes",
        mailHeader("a@b.example", "Hi", "X-Spam-Status: Yes, score=7.3 required=5.0\r\n"), mark,
        "Server says spam (X-Spam-Status)");
    row("X-Spam-Status No",
        mailHeader("a@b.example", "Hi", "X-Spam-Status: No, score=1.2 required=5.0\r\n"), none, "");
    row("X-Spam-Score above", mailHeader("a@b.example", "Hi", "X-Spam-Score: 7.5\r\n"), mark,
        "Server says spam (X-Spam-Score)");
    // The threshold itself counts as spam: 5 against 5.0 marks, while 4.9 in the next score row
    // doesn't.
    row("X-Spam-Score at", mailHeader("a@b.example", "Hi", "X-Spam-Score: 5\r\n"), mark,
        "Server says spam (X-Spam-Score)");
    row("X-Spam-Score below", mailHeader("a@b.example", "Hi", "X-Spam-Score: 4.9\r\n"), none, "");
    row("X-Spam-Score negative", mailHeader("a@b.example", "Hi", "X-Spam-Score: -12.0\r\n"), none,
        "");
    row("X-Spam-Score not a number", mailHeader("a@b.example", "Hi", "X-Spam-Score: high\r\n"),
        none, "");
    // Read as a floating-point literal this would be 50 and would mark. The exponent makes the
    // value unreadable, so there is no score and no verdict.
    row("X-Spam-Score with an exponent", mailHeader("a@b.example", "Hi", "X-Spam-Score: 5e1\r\n"),
        none, "");
    // A score that can't be read doesn't end the matter: the level is used in its place, and its
    // six stars count as 6, above 5.0.
    row("X-Spam-Score unreadable, level counts",
        mailHeader("a@b.example", "Hi", "X-Spam-Score: 5x\r\nX-Spam-Level: ******\r\n"), mark,
        "Server says spam (X-Spam-Level)");
    // The number before the slash is the score, here 6.1. The part after it must be well formed,
    // but the stated threshold and the bar are not part of the score.
    row("X-Spam-Score with threshold and bar",
        mailHeader("a@b.example", "Hi", "X-Spam-Score: 6.1 / 5.0 (++++++)\r\n"), mark,
        "Server says spam (X-Spam-Score)");
    row("X-Spam-Level above", mailHeader("a@b.example", "Hi", "X-Spam-Level: ******\r\n"), mark,
        "Server says spam (X-Spam-Level)");
    row("X-Spam-Level below", mailHeader("a@b.example", "Hi", "X-Spam-Level: ****\r\n"), none, "");
    // Eight stars alone would mark. The readable score 1.0 takes precedence even though its field
    // stands below the level.
    row("X-Spam-Score wins over level",
        mailHeader("a@b.example", "Hi", "X-Spam-Level: ********\r\nX-Spam-Score: 1.0\r\n"), none,
        "");
    row("X-Rspamd-Action add header",
        mailHeader("a@b.example", "Hi", "X-Rspamd-Action: add header\r\n"), mark,
        "Server says spam (X-Rspamd-Action)");
    row("X-Rspamd-Action no action",
        mailHeader("a@b.example", "Hi", "X-Rspamd-Action: no action\r\n"), none, "");
    row("X-Rspamd-Action greylist",
        mailHeader("a@b.example", "Hi", "X-Rspamd-Action: greylist\r\n"), none, "");
    row("X-Rspamd-Score above", mailHeader("a@b.example", "Hi", "X-Rspamd-Score: 16.20\r\n"), mark,
        "Server says spam (X-Rspamd-Score)");
    // Above the plain spam threshold of 5.0 but below the Rspamd one of 15.0, so this row fails if
    // the two are mixed up.
    row("X-Rspamd-Score below", mailHeader("a@b.example", "Hi", "X-Rspamd-Score: 14.99\r\n"), none,
        "");
    // The field is folded over three lines and the DMARC result is on the last, behind another
    // method's result. It is found only if the whole unfolded value is searched.
    row("dmarc=fail",
        mailHeader("a@b.example", "Hi",
                   "Authentication-Results: mx.example.net;\r\n spf=pass smtp.mailfrom=b.example;"
                   "\r\n dmarc=fail (p=reject dis=none) header.from=b.example\r\n"),
        mark, "DMARC failed (Authentication-Results)");
    row("dmarc=pass",
        mailHeader("a@b.example", "Hi",
                   "Authentication-Results: mx.example.net; dmarc=pass header.from=b.example\r\n"),
        none, "");
    // Text in parentheses is a comment in this field, so the same words inside it are no result.
    row("dmarc=fail only in a comment",
        mailHeader("a@b.example", "Hi",
                   "Authentication-Results: mx.example.net; spf=pass (not dmarc=fail)\r\n"),
        none, "");
    // The subject meets the keep rule, yet the mail is marked: a user's keep rule doesn't override
    // the server, whereas a friend entry does.
    row("server verdict before own keep rule",
        mailHeader("a@b.example", "Your invoice", "X-Spam-Flag: YES\r\n"), mark,
        "Server says spam (X-Spam-Flag)");

    // The user's own rules, in their order.
    row("keep rule", mailHeader("a@b.example", "Your invoice 42"), keep,
        "Kept by rule: Subject contains \"invoice\"");
    // The subject meets both the "invoice" keep rule and the "[ad]" pattern, which ignores case.
    // The rule that comes first in the list gives the verdict.
    row("first rule wins", mailHeader("a@b.example", "[AD] your invoice"), keep,
        "Kept by rule: Subject contains \"invoice\"");
    row("pattern rule", mailHeader("a@b.example", "[ad] Cheap watches"), mark,
        "Rule: subject matches \"^\\[ad\\]\"");
    row("pattern anchored at the start", mailHeader("a@b.example", "Re: [ad] Cheap watches"), none,
        "");
    // In this encoding an underscore is a space, =C3=BC is ü and =C3=9F is ß, so the rule sees
    // "Viele Grüße aus Berlin". Ü in the rule still has to match ü in the text, so ignoring case
    // must work beyond ASCII.
    row("encoded subject matches its decoded text",
        mailHeader("a@b.example", "=?UTF-8?Q?Viele_Gr=C3=BC=C3=9Fe?= aus Berlin"), mark,
        "Rule: Subject contains \"GRÜßE\"");
    // Nothing in the raw base64 spells the rule's text, so a mark proves that the decoded subject
    // is the one compared.
    row("encoded subject not its raw text", mailHeader("a@b.example", "=?UTF-8?B?R3LDvMOfZQ==?="),
        mark, "Rule: Subject contains \"GRÜßE\"");
    // The "is" test ignores case, drops blanks at both ends and takes a run of blanks as one: the
    // three spaces before "2.0" equal the single one in the rule.
    row("named field is", mailHeader("a@b.example", "Hi", "X-Mailer:  bulkmailer   2.0 \r\n"), mark,
        "Rule: X-Mailer is \"BulkMailer 2.0\"");
    // The rule's text is contained in this value, but "is" wants the whole value to be equal.
    row("named field is not a part",
        mailHeader("a@b.example", "Hi", "X-Mailer: BulkMailer 2.01\r\n"), none, "");
    // Written out in full because mailHeader has a fixed To field. For address fields "is"
    // compares address by address, so the second of two recipients is enough, without its display
    // name and in another case.
    row("address field is one address",
        "From: a@b.example\r\nTo: Jane <jane@example.net>, The List <LIST@example.org>\r\n"
        "Subject: Hi\r\n",
        mark, "Rule: To is \"list@example.org\"");
    // The encoded word decodes to something that looks like an address, and the listed address
    // stands without angle brackets on a folded line. Neither may keep the list address from being
    // recognized as one recipient.
    row("address field bare addresses, one encoded",
        "From: a@b.example\r\nTo: =?UTF-8?Q?x@y.example?=, Jane  <jane@example.net>,\r\n"
        " list@example.org\r\nSubject: Hi\r\n",
        mark, "Rule: To is \"list@example.org\"");
    row("address field display name",
        mailHeader("=?ISO-8859-1?Q?Lottery_Office?= <win@lotto.example>", "Hi"), mark,
        "Rule: From contains \"Lottery Office\"");
    // One above the limit marks; exactly at the limit, in the next row, doesn't. Unlike the score
    // thresholds, this limit is exclusive.
    row("size above", mailHeader("a@b.example", "Hi"), mark, "Rule: Size above 500 K", 500001);
    row("size at the limit", mailHeader("a@b.example", "Hi"), none, "", 500000);
    row("disabled rule", mailHeader("a@b.example", "disabled"), none, "");
    // Mails stored with bare line feeds must split into fields the same way as those with CR LF.
    row("LF line ends", "From: a@b.example\nX-Spam-Flag: YES\nSubject: Hi\n", mark,
        "Server says spam (X-Spam-Flag)");
}

void TestRuleEngine::verdicts() {
    QFETCH(bool, verdictsOn);
    QFETCH(QByteArray, header);
    QFETCH(int, size);
    QFETCH(RuleVerdictKind, kind);
    QFETCH(QString, reason);
    const RuleEngine engine(verdictsOn ? standardRules() : verdictsOff());
    // A refused pattern would silently drop its rule, and rows that expect no verdict would then
    // pass for the wrong reason.
    QVERIFY(engine.problems().empty());
    const auto mail = mailFrom(header.toStdString(), size);
    const RuleVerdict verdict = engine.evaluate(*mail);
    // QCOMPARE leaves the function at the first difference. With the reason compared first, a
    // failure shows which entry or rule spoke, not just mark against keep.
    QCOMPARE(QString::fromStdString(verdict.reason), reason);
    QCOMPARE(verdict.kind, kind);
}

void TestRuleEngine::scores_data() {
    QTest::addColumn<bool>("level"); // read as X-Spam-Level, else as a score field
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("score");
    // The row name is built from the value, so a failure shows the exact text. For refused values
    // the score stays 0 and is never compared.
    auto row = [](const char* value, bool read, double score = 0, bool level = false) {
        QTest::addRow("%s \"%s\"", level ? "level" : "score", value)
            << level << QByteArray(value) << read << score;
    };
    // As filters write them.
    row("5", true, 5);
    row("-1.2", true, -1.2);
    row("+2", true, 2);
    row("12.30", true, 12.3);
    row(" \t7.3 ", true, 7.3);
    row("5.0/5.0", true, 5);
    row("12 / 15", true, 12);
    row("6.1 (++++++)", true, 6.1);
    // Comments in parentheses are skipped wherever they stand, before the number as well as after
    // the slash.
    row("(spam) 6.1 / (required) 5", true, 6.1);
    // Nine digits on each side of the point are still read. The list below has ten on either side,
    // and both of those are refused.
    row("123456789.123456789", true, 123456789.123456789);
    // Anything else is no score, not the number it starts with.
    const char* const notScores[] = {
        "5e1", "5E-1", "5x",  "5 x",   "",        " ",       "1.2.3",      "5.",
        ".5",  "-",    "+-1", "inf",   "-inf",    "nan",     "infinity",   "0x10",
        "1,5", "5/",   "5/x", "5/1e3", "5 (open", "(open 5", "1234567890", "0.1234567890"};
    for (const char* bad : notScores)
        row(bad, false);
    row("99999999999999999999999999999999999999999999999999", false);
    // The level: stars, or a number read the same way.
    row("******", true, 6, true);
    // An empty level means zero stars, a valid score of 0. An empty score field, by contrast, is
    // in the list of values that give no score.
    row("", true, 0, true);
    row("7.5", true, 7.5, true);
    row("5e1", false, 0, true);
    row("0x10", false, 0, true);
}

void TestRuleEngine::scores() {
    QFETCH(bool, level);
    QFETCH(QByteArray, value);
    QFETCH(bool, read);
    QFETCH(double, score);
    const std::optional<double> got =
        level ? spamLevelScore(value.toStdString()) : readScore(value.toStdString());
    QCOMPARE(got.has_value(), read);
    // The optional may be read only when it holds a value. QCOMPARE allows a tiny relative
    // difference between doubles, so 12.3 need not match to the last bit.
    if (read)
        QCOMPARE(*got, score);
}

// A record without the fetched text (as a header cache may give it) still
// meets the rules on its kept fields.
void TestRuleEngine::mailWithoutSource() {
    // The record's fields are filled directly and its source stays empty, so the engine has no
    // header text to search and must use subject and from.
    const RuleEngine engine(standardRules());
    TMail mail;
    mail.subject = "Your invoice";
    QCOMPARE(engine.evaluate(mail).kind, RuleVerdictKind::keep);
    // The subject still meets the keep rule, but the record now has a blocked sender. The changed
    // verdict shows that the lists go first here too, and that nothing is remembered from the
    // evaluation before.
    parseEmailIds("letter@news.example.com", mail.from);
    QCOMPARE(engine.evaluate(mail).reason, std::string("Blocked sender *@news.example.com"));
}

// The walk finds line breaks in blocks: a folded field, a field's last line
// and the header's end at each offset into a block read as they do anywhere.
void TestRuleEngine::headerWalkAtEveryOffset() {
    Rules rules;
    rules.spamFlag = true;
    rules.rules = {rule("X-Mailer", ruleIs, "BulkMailer 2.0")};
    const RuleEngine engine(rules);
    // Each step moves everything behind the padding by one byte. 140 consecutive lengths reach
    // every offset in a block of up to 140 bytes.
    for (int pad = 0; pad < 140; ++pad) {
        const std::string padding = "X-Pad: " + std::string(std::size_t(pad), 'p') + "\r\n";
        const auto folded = mailFrom(padding + "X-Spam-Flag:\r\n\tYES\r\nFrom: a@b.example\r\n");
        QCOMPARE(engine.evaluate(*folded).reason, std::string("Server says spam (X-Spam-Flag)"));
        // Here the folded field is the last of the header, directly before the empty line. Its two
        // lines must join with a single space to equal "BulkMailer 2.0".
        const auto later =
            mailFrom("From: a@b.example\r\n" + padding + "X-Mailer: BulkMailer\r\n 2.0\r\n");
        QCOMPARE(engine.evaluate(*later).reason,
                 std::string("Rule: X-Mailer is \"BulkMailer 2.0\""));
        // Past the empty line nothing counts, nor does a flag without its line end.
        const auto body = mailFrom("From: a@b.example\r\n" + padding + "\r\nX-Spam-Flag: YES\r\n");
        QCOMPARE(engine.evaluate(*body).kind, RuleVerdictKind::none);
        // The source is set directly, without a parse, and the text ends right after "YES" with no
        // line break. The last field must still be read, and the walk must stop at the end of the
        // text.
        TMail bare;
        bare.source = padding + "X-Spam-Flag: YES";
        QCOMPARE(engine.evaluate(bare).kind, RuleVerdictKind::mark);
    }
}

// Hundreds of entries, some written twice in other cases: each address
// finds its entry, and the first of two equal entries is the one reported.
void TestRuleEngine::manyEntriesFirstWins() {
    std::vector<std::string> entries;
    // The position in the list is the expected result, so user N sits at index N. Its host is N
    // modulo 40: user299 is at host19, because 299 = 7 * 40 + 19.
    for (int i = 0; i < 300; ++i)
        entries.push_back("user" + std::to_string(i) + "@host" + std::to_string(i % 40) +
                          ".example");
    // These three get the indices 300, 301 and 302. The first equals entry 7 except for case, so
    // index 300 must never be returned.
    entries.push_back("USER7@HOST7.example");  // again, later
    entries.push_back("host3.example");        // a domain after its addresses
    entries.push_back("*.deep.host5.example"); // subdomains
    const AddressList list(entries);
    const struct {
        const char* address;
        int entry;
    } cases[] = {
        {"user7@host7.example", 7},      {"User7@Host7.Example", 7},
        {"user299@host19.example", 299}, {"user300@host20.example", -1},
        {"user3@host3.example", 3},      {"someone@host3.example", 301},
        {"a@x.deep.host5.example", 302}, {"a@deep.host5.example", -1},
        {"user7@host7.exampl", -1},      {"", -1},
    };
    for (const auto& c : cases)
        QCOMPARE(list.match(c.address), c.entry);
}

// Texts are decoded into buffers kept from one mail to the next: a short
// text after a long one, and a plain one after an encoded one, read as
// they are on their own.
void TestRuleEngine::decodingCarriesNothingOver() {
    Rules rules;
    // Both rules use "is", so a single letter left over from an earlier mail, or one missing,
    // changes the verdict.
    rules.rules = {rule("Subject", ruleIs, "Grüße"), rule("From", ruleIs, "Zoë <z@b.example>")};
    const RuleEngine engine(rules);
    // The order of the cases is part of the test, as one engine judges them in turn. The third
    // subject is "Grüß", one letter short of the rule's text: if the "e" of the decoded subject
    // before it were still there, the rule would match. The plain "Zo" after the encoded "Zoë"
    // does the same for From.
    const struct {
        const char* from;
        const char* subject;
        const char* reason;
    } cases[] = {
        {"=?UTF-8?Q?Zo=C3=AB_and_a_much_longer_name?= <z@b.example>",
         "=?UTF-8?Q?Viele_Gr=C3=BC=C3=9Fe_aus_einer_langen_Zeile?=", ""},
        {"a@b.example", "=?ISO-8859-1?Q?Gr=FC=DFe?=", "Rule: Subject is \"Grüße\""},
        {"a@b.example", "Gr\xC3\xBC\xC3\x9F", ""},
        {"=?UTF-8?B?Wm/Dqw==?= <z@b.example>", "Hi", "Rule: From is \"Zoë <z@b.example>\""},
        {"Zo <z@b.example>", "Hi", ""},
    };
    // Each mail is a new record, so only state kept outside the records, such as the decoding
    // buffers, can carry over from one case to the next.
    for (const auto& c : cases) {
        const auto mail = mailFrom(mailHeader(c.from, c.subject));
        QCOMPARE(engine.evaluate(*mail).reason, std::string(c.reason));
    }
}

void TestRuleEngine::senderGlobs_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("reason");
    // Globs are skipped for an address that starts or ends with none of their
    // literal parts; letters RE2 folds beyond ASCII (k and s) still match.
    QTest::newRow("literal start") << "news7@x.example.org"
                                   << "Blocked sender news*@*.example.org";
    // U+017F, the long s, equals "s" when case is ignored in Unicode. A quick check of the first
    // letters that knows only ASCII would skip the glob and lose this match.
    QTest::newRow("long s in the start") << "new\u017F7@x.example.org"
                                         << "Blocked sender news*@*.example.org";
    QTest::newRow("literal end") << "ann@lists.example.net"
                                 << "Blocked sender *@list*.example.net";
    // U+212A, the Kelvin sign, folds to "k", so the address ends in ".kz" for the pattern though
    // its bytes differ.
    QTest::newRow("Kelvin sign in the end") << "ann@mail1.example.\u212Az"
                                            << "Blocked sender *@mail*.example.kz";
    // This glob has a star at both ends and so offers no literal start or end to test for. It must
    // be tried even when the address fits none of the others' parts.
    QTest::newRow("neither") << "ann@list-mark.example"
                             << "Blocked sender *mark*";
    QTest::newRow("no glob") << "ann@example.org"
                             << "";
    // The start "news" fits, but the end is ".com" and not ".org". Passing the quick check on one
    // part is no match yet; the whole glob has to agree.
    QTest::newRow("start without its end") << "news7@x.example.com"
                                           << "";
}

void TestRuleEngine::senderGlobs() {
    QFETCH(QString, from);
    QFETCH(QString, reason);
    Rules rules;
    rules.blocked = {"news*@*.example.org", "*@list*.example.net", "*@mail*.example.kz", "*mark*"};
    const RuleEngine engine(rules);
    // The sender is converted to UTF-8 and put into the header as it is, not as an encoded word,
    // so the special letters reach the address unchanged.
    const auto mail = mailFrom(mailHeader(from.toStdString(), "Hi"));
    QCOMPARE(QString::fromStdString(engine.evaluate(*mail).reason), reason);
}

void TestRuleEngine::hostileTextStaysLinear_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    // Each of these takes exponential time on a backtracking engine against
    // a long run of "a" without the final character.
    QTest::newRow("nested plus") << "^(a+)+$" << false;
    QTest::newRow("alternation in a star") << "(a|aa)*b" << false;
    QTest::newRow("overlapping groups") << "(a*)*(a*)*c" << false;
    QTest::newRow("bounded repeat") << "(a{1,30}){1,30}z" << false;
    // The subject ends in "!", so this pattern does match. It guards against an engine that is
    // fast only because it gives up on long texts.
    QTest::newRow("still finds a match") << "(a+)+!$" << true;
}

void TestRuleEngine::hostileTextStaysLinear() {
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    Rules rules;
    // The second rule makes the engine search another megabyte, this time in a named field.
    // "needle" isn't in there, so that rule never gives a verdict and the result depends on the
    // pattern alone.
    rules.rules = {rule("Subject", ruleMatches, pattern.toUtf8().constData()),
                   rule("X-Long", ruleContains, "needle")};
    const RuleEngine engine(rules);
    // A pattern refused for its complexity would also be quick and give no match. This makes sure
    // each one is really in use.
    QVERIFY(engine.problems().empty());
    // A megabyte of subject and of a named field: the test's time-out is the
    // check, the benchmark measures it.
    const std::string run(1 << 20, 'a');
    const auto mail =
        mailFrom("From: a@b.example\r\nSubject: " + run + "!\r\nX-Long: " + run + "\r\n");
    // The subject must arrive whole: 1048576 letters plus the "!" make 1048577. If the parser cut
    // it, the time would say nothing about long texts.
    QCOMPARE(mail->subject.size(), run.size() + 1);
    const RuleVerdict verdict = engine.evaluate(*mail);
    QCOMPARE(verdict.kind, matches ? RuleVerdictKind::mark : RuleVerdictKind::none);
}

void TestRuleEngine::refusedPatternLeavesItsRuleOut() {
    // Back-references need backtracking; RE2 refuses them instead of risking it.
    QVERIFY(!checkPattern("(a)\\1").empty());
    QVERIFY(!checkPattern("(unclosed").empty());
    // An empty string means the pattern is accepted; otherwise checkPattern returns the reason for
    // refusing it.
    QVERIFY(checkPattern("^re: .*offer$").empty());
    Rules rules;
    rules.rules = {rule("Subject", ruleMatches, "(unclosed"),
                   rule("Subject", ruleContains, "offer")};
    const RuleEngine engine(rules);
    QCOMPARE(engine.problems().size(), std::size_t(1));
    // A find result of 0 means the message begins with the rule's description, so the user can
    // tell which rule is meant.
    QVERIFY(engine.problems()[0].find("Subject matches \"(unclosed\"") == 0);
    // The subject contains the refused pattern's text as well as "offer". If the engine fell back
    // to a plain text search, the first rule would answer in place of the second.
    const auto mail = mailFrom(mailHeader("a@b.example", "(unclosed offer"));
    QCOMPARE(engine.evaluate(*mail).reason, std::string("Rule: Subject contains \"offer\""));
}

void TestRuleEngine::newListMarksAndKeeps() {
    TMails mails;
    mails.push_back(mailFrom(mailHeader("letter@news.example.com", "Weekly")));
    mails.push_back(mailFrom(mailHeader("boss@example.org", "Hi")));
    mails.push_back(mailFrom(mailHeader("ann@example.org", "Lunch")));
    // Marks left from before (a record used again): a friend is never marked,
    // a mail no rule speaks of keeps its mark.
    mails[1]->markedForDeletion = true;
    mails[2]->markedForDeletion = true;
    const RuleEngine engine(standardRules());
    // The result counts the mails the rules want marked. The third mail is marked too, but not by
    // a rule, so the count is 1 and not 2.
    QCOMPARE(applyRules(engine, mails, RulePass::newList), 1);
    QCOMPARE(mails[0]->markedForDeletion, true);
    QCOMPARE(mails[0]->ruleMarked, true);
    QCOMPARE(mails[0]->ruleReason, std::string("Blocked sender *@news.example.com"));
    QCOMPARE(mails[1]->markedForDeletion, false);
    QCOMPARE(mails[1]->ruleMarked, false);
    QCOMPARE(mails[1]->ruleReason, std::string("Friend boss@example.org"));
    QCOMPARE(mails[2]->markedForDeletion, true);
    QCOMPARE(mails[2]->ruleReason, std::string());
    QCOMPARE(countRuleMarked(mails), 1);
}

// Both rows play the same story, once through each overload of applyRules, so the results must not
// depend on whether inputs are kept.
void TestRuleEngine::changedRulesTouchOnlyChangedVerdicts_data() {
    QTest::addColumn<bool>("keptInputs");
    QTest::newRow("headers read each pass") << false;
    QTest::newRow("inputs kept with the list") << true;
}

void TestRuleEngine::changedRulesTouchOnlyChangedVerdicts() {
    QFETCH(bool, keptInputs);
    RuleInputs inputs;
    // The lambda takes the name of the functions it calls, so the calls below read alike in both
    // rows. The leading :: is needed, since the bare name inside would mean the lambda itself.
    auto applyRules = [&](const RuleEngine& engine, TMails& mails, RulePass pass) {
        return keptInputs ? ::applyRules(engine, mails, pass, inputs)
                          : ::applyRules(engine, mails, pass);
    };
    TMails mails;
    mails.push_back(mailFrom(mailHeader("a@news.example.com", "One"))); // blocked
    mails.push_back(mailFrom(mailHeader("b@news.example.com", "Two"))); // blocked
    mails.push_back(mailFrom(mailHeader("c@example.org", "Three")));    // no rule
    mails.push_back(mailFrom(mailHeader("d@example.org", "Four")));     // no rule
    Rules rules;
    rules.blocked = {"*@news.example.com"};
    QCOMPARE(applyRules(RuleEngine(rules), mails, RulePass::newList), 2);
    // The user unmarks the second and marks the third by hand.
    mails[1]->markedForDeletion = false;
    mails[2]->markedForDeletion = true;

    // A new blocked sender marks its mail; the user's choices stay.
    rules.blocked.push_back("d@example.org");
    // The count is 3, for the first, second and fourth mail: it follows the verdicts, not the
    // marks. The second stays unmarked because its verdict is the same as in the last pass, so the
    // user's choice stands.
    QCOMPARE(applyRules(RuleEngine(rules), mails, RulePass::rulesChanged), 3);
    QCOMPARE(mails[0]->markedForDeletion, true);
    QCOMPARE(mails[1]->markedForDeletion, false);
    QCOMPARE(mails[2]->markedForDeletion, true);
    QCOMPARE(mails[3]->markedForDeletion, true);
    QCOMPARE(mails[3]->ruleReason, std::string("Blocked sender d@example.org"));

    // The first sender becomes a friend: that mail is unmarked at once.
    addSenderToRules(rules, "a@news.example.com", true);
    // The wildcard still blocks the second mail and the new entry the fourth, which makes 2. The
    // first mail's verdict went from mark to keep, and that change takes its mark away.
    QCOMPARE(applyRules(RuleEngine(rules), mails, RulePass::rulesChanged), 2);
    QCOMPARE(mails[0]->markedForDeletion, false);
    QCOMPARE(mails[0]->ruleReason, std::string("Friend a@news.example.com"));

    // Without the block the rules take back their own marks only.
    rules.blocked.clear();
    // The friend entry is still there, so the first mail is kept, and no mail has a verdict to
    // mark. The fourth loses the mark a rule gave it; the third keeps its mark, which came from
    // the user.
    QCOMPARE(applyRules(RuleEngine(rules), mails, RulePass::rulesChanged), 0);
    QCOMPARE(mails[0]->markedForDeletion, false);
    QCOMPARE(mails[1]->markedForDeletion, false);
    QCOMPARE(mails[2]->markedForDeletion, true);
    QCOMPARE(mails[3]->markedForDeletion, false);
    QCOMPARE(mails[3]->ruleReason, std::string());
}

void TestRuleEngine::keptInputsFollowTheRecords() {
    const RuleEngine engine(standardRules());
    TMails mails;
    // Every third mail has the "[ad]" subject and every fourth the X-Mailer field. Mail 1 has
    // neither, mail 4 only the field, and mails such as 0 and 12 have both, where the earlier rule
    // must win.
    for (int i = 0; i < 60; ++i)
        mails.push_back(mailFrom(mailHeader("s" + std::to_string(i) + "@example.org",
                                            i % 3 ? "Lunch" : "[ad] x",
                                            i % 4 ? "" : "X-Mailer: BulkMailer 2.0\r\n")));
    RuleInputs inputs;
    // Whatever happened to the records, the kept inputs judge as the headers do.
    auto judgedAsTheHeaders = [&](RulePass pass) {
        applyRules(engine, mails, pass, inputs);
        for (const auto& mail : mails)
            QCOMPARE(mail->ruleReason, engine.evaluate(*mail).reason);
        QCOMPARE(inputs.mailCount(), mails.size());
    };
    judgedAsTheHeaders(RulePass::newList);
    QCOMPARE(mails[1]->ruleReason, std::string());
    QCOMPARE(mails[4]->ruleReason, std::string("Rule: X-Mailer is \"BulkMailer 2.0\""));

    // Parsed again with another text of the same length: the same room holds
    // it, yet it is read again.
    const char* const room = mails[1]->source.data();
    // "[ad]x" and "Lunch" both have five letters, so the new source has the same length as the old
    // one.
    parseMail(mailHeader("s1@example.org", "[ad]x") + "\r\nFirst body line\r\n", *mails[1]);
    // Makes sure the case is the hard one: with the same address and the same length, the kept
    // inputs can't tell from pointer and size alone that the text has changed.
    QCOMPARE(mails[1]->source.data(), room);
    // Fetched again with more lines.
    parseMail(mailHeader("s2@example.org", "Lunch", "X-Mailer: BulkMailer 2.0\r\n") +
                  "\r\nFirst body line\r\nSecond\r\n",
              *mails[2]);
    judgedAsTheHeaders(RulePass::rulesChanged);
    QCOMPARE(mails[1]->ruleReason, std::string("Rule: subject matches \"^\\[ad\\]\""));
    QCOMPARE(mails[2]->ruleReason, std::string("Rule: X-Mailer is \"BulkMailer 2.0\""));

    // Sorted otherwise, some deleted, new ones added.
    std::reverse(mails.begin(), mails.end());
    mails.erase(mails.begin() + 10, mails.begin() + 30);
    mails.push_back(mailFrom(mailHeader("letter@news.example.com", "Lunch")));
    judgedAsTheHeaders(RulePass::rulesChanged);
    QCOMPARE(mails.back()->ruleReason, std::string("Blocked sender *@news.example.com"));

    // Every header fetched again, senders and subjects changed.
    for (std::size_t i = 0; i < mails.size(); ++i)
        parseMail(mailHeader(i % 2 ? "boss@example.org" : "a@ads.example", "Invoice") + "\r\n",
                  *mails[i]);
    // The subject "Invoice" would keep each of these mails by rule, but the sender lists come
    // first: even positions are blocked, odd ones are friends.
    judgedAsTheHeaders(RulePass::rulesChanged);
    QCOMPARE(mails[0]->ruleReason, std::string("Blocked sender ads.example"));
    QCOMPARE(mails[1]->ruleReason, std::string("Friend boss@example.org"));
}

// The inputs keep a field text that repeats once; the addresses the sender
// lists read lie in it for every mail that has it.
void TestRuleEngine::repeatedFieldTextsKeepTheirAddresses() {
    Rules rules;
    rules.blocked = {"ads.example"};
    rules.rules = {rule("To", ruleContains, "Team")};
    const RuleEngine engine(rules);
    // The blocked address is the second in the text, so its place within the field matters and not
    // just the field's start.
    const std::string twoSenders = "Ann <ann@x.org>, Ads <a@ads.example>";
    TMails mails;
    // The same From text comes back three times with others in between. Each time the mail has to
    // find the blocked address again in the text that is stored once.
    for (const std::string& from : {twoSenders, std::string("ann@x.org"), twoSenders,
                                    std::string("Ads <a@ads.example>"), twoSenders})
        mails.push_back(mailFrom(mailHeader(from, "Hi")));
    // The same repetition for a field read by a user rule: both mails have an equal To text, and
    // both must meet the rule through the display name.
    mails.push_back(mailFrom("From: ann@x.org\r\nTo: The Team <t@x.org>\r\n"));
    mails.push_back(mailFrom("From: ann@x.org\r\nTo: The Team <t@x.org>\r\n"));
    RuleInputs inputs;
    applyRules(engine, mails, RulePass::newList, inputs);
    const char* const expected[] = {"Blocked sender ads.example", "",
                                    "Blocked sender ads.example", "Blocked sender ads.example",
                                    "Blocked sender ads.example", "Rule: To contains \"Team\"",
                                    "Rule: To contains \"Team\""};
    for (std::size_t i = 0; i < mails.size(); ++i) {
        QCOMPARE(mails[i]->ruleReason, std::string(expected[i]));
        QCOMPARE(mails[i]->ruleReason, engine.evaluate(*mails[i]).reason);
    }
}

void TestRuleEngine::senderCommandsEditTheLists() {
    Rules rules;
    rules.blocked = {"Jane@Example.org", "*@news.example.com"};
    // Making a sender a friend takes the address out of the blocked list even when it is written
    // there in another case. The wildcard entry is a different text and stays.
    addSenderToRules(rules, "jane@example.org", true);
    QCOMPARE(rules.friends, std::vector<std::string>({"jane@example.org"}));
    QCOMPARE(rules.blocked, std::vector<std::string>({"*@news.example.com"}));
    // The address is already a friend in other letters, so it isn't added a second time.
    addSenderToRules(rules, "JANE@example.org", true);
    QCOMPARE(rules.friends.size(), std::size_t(1));
    // The reverse command moves the address over: it leaves the friends and is appended behind the
    // existing blocked entries.
    addSenderToRules(rules, "jane@example.org", false);
    QCOMPARE(rules.friends, std::vector<std::string>());
    QCOMPARE(rules.blocked, std::vector<std::string>({"*@news.example.com", "jane@example.org"}));
    // An empty address changes nothing; the list still has its two entries.
    addSenderToRules(rules, "", false);
    QCOMPARE(rules.blocked.size(), std::size_t(2));
}

// No application object is created, as nothing here needs an event loop. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestRuleEngine)
#include "RuleEngineTest.moc"
