// A reason is stored in English and read back into its parts to be shown translated: every
// text the rules make comes back as it was built, and any other text is left as it is.
#include <QTest>

#include "rules/RuleTexts.h"

// Round-trips the reason texts of the mail rules through two pairs of a data function and a test
// function. In the first pair, each row holds a reason and its exact stored bytes; the test
// compares storedText with those bytes, then reads them back and expects an equal reason. The
// second pair feeds strings that come close to a stored reason and expects no value. The metatype
// declaration lets a RuleText travel through a data column to QFETCH.
Q_DECLARE_METATYPE(RuleText)

namespace {

// The action defaults to ruleMark, so just a row about another action, such as ruleKeep, has to
// name it.
UserRule fieldRule(std::string field, int test, std::string text, int action = ruleMark) {
    UserRule rule;
    rule.field = std::move(field);
    rule.test = test;
    rule.text = std::move(text);
    rule.action = action;
    return rule;
}

// Field, text and action stay as UserRule sets them: the stored form of a size rule shows the
// limit alone.
UserRule sizeRule(int limit) {
    UserRule rule;
    rule.test = ruleSizeAbove;
    rule.sizeLimit = limit;
    return rule;
}

} // namespace

class TestRuleTexts : public QObject {
    Q_OBJECT
private slots:
    void readsBackWhatItStored_data() {
        QTest::addColumn<RuleText>("reason");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("friend") << reasons::friendSender("*@example.org")
                                << QByteArray("Friend *@example.org");
        // The entry holds a blank and a %1, which QString::arg would take for a placeholder; both
        // have to survive.
        QTest::newRow("blocked, a blank in the entry")
            << reasons::blockedSender("%1 x") << QByteArray("Blocked sender %1 x");
        QTest::newRow("server") << reasons::serverSpam("X-Spam-Flag")
                                << QByteArray("Server says spam (X-Spam-Flag)");
        QTest::newRow("dmarc") << reasons::dmarcFail()
                               << QByteArray("DMARC failed (Authentication-Results)");
        // The pattern has quotes of its own and even the words of a test in it, so the first quote
        // that follows cannot be taken for its end.
        QTest::newRow("quotes in the pattern")
            << reasons::markedByRule(fieldRule("X-Mailer", ruleMatches, "^\"Bulk\" is \"x"))
            << QByteArray("Rule: X-Mailer matches \"^\"Bulk\" is \"x\"");
        // The literal is split before the "e" because a hex escape takes in every hex digit after
        // it: \x9fe would be one oversized escape.
        QTest::newRow("8-bit pattern") << reasons::keptByRule(fieldRule("Subject", ruleIs,
                                                                        "Gr\xc3\xbc\xc3\x9f"
                                                                        "e",
                                                                        ruleKeep))
                                       << QByteArray("Kept by rule: Subject is \"Gr\xc3\xbc\xc3\x9f"
                                                     "e\"");
        // 1,234,000 is a whole multiple of 1,000 and is written in K; 1,234,567 in the next row is
        // not, so it keeps its bytes.
        QTest::newRow("size in K")
            << reasons::markedByRule(sizeRule(1234000)) << QByteArray("Rule: Size above 1,234 K");
        QTest::newRow("size in bytes") << reasons::markedByRule(sizeRule(1234567))
                                       << QByteArray("Rule: Size above 1,234,567 bytes");
    }
    void readsBackWhatItStored() {
        QFETCH(RuleText, reason);
        QFETCH(QByteArray, stored);
        QCOMPARE(QByteArray::fromStdString(storedText(reason)), stored);
        // The expected bytes are read, not the output of storedText, so reading is tested on its
        // own.
        const std::optional<RuleText> read = reasons::read(stored.toStdString());
        QVERIFY(read.has_value());
        QVERIFY(*read == reason);
    }

    // Texts of other programs or versions, and near misses, are not taken apart.
    void leavesOtherTextsAsTheyAre_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("marked by you") << QByteArray("marked by you");
        QTest::newRow("no entry") << QByteArray("Friend");
        QTest::newRow("unknown test") << QByteArray("Rule: Subject resembles \"x\"");
        QTest::newRow("size is no field test") << QByteArray("Rule: Subject above \"x\"");
        QTest::newRow("no closing quote") << QByteArray("Rule: Subject contains \"x");
        QTest::newRow("no field") << QByteArray("Rule:  contains \"x\"");
        // A size is stored with a comma between thousands, so this one could not be rebuilt as it
        // was found.
        QTest::newRow("size grouped otherwise") << QByteArray("Rule: Size above 1234 K");
        QTest::newRow("size not a number") << QByteArray("Rule: Size above many bytes");
        // Beyond 2,147,483,647, the largest value of a 32-bit int.
        QTest::newRow("size too large") << QByteArray("Rule: Size above 99,999,999,999 bytes");
        QTest::newRow("text after") << QByteArray("DMARC failed (Authentication-Results) x");
    }
    void leavesOtherTextsAsTheyAre() {
        QFETCH(QByteArray, stored);
        QVERIFY(!reasons::read(stored.toStdString()).has_value());
    }
};

QTEST_MAIN(TestRuleTexts)
#include "RuleTextsTest.moc"
