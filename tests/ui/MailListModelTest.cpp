/*
 * Tests the mail list model through its Qt interface: the texts, tool tips and accessible names of
 * its cells, its sorting, its filter and its undoable marks. A test usually builds a list of
 * mails, hands the model a pointer to it with setMails, acts on the model, then reads back cells
 * or the records themselves. The model works on those very records, so a test can change a mail
 * behind its back and look for the effect. Marks live in the records, while row order and filter
 * live in the model until applyRowOrder writes the order to the list. Tests that change the
 * default locale put the old one back, because it is shared by the whole program.
 */
#include "ui/MailListModel.h"
#include "mail/HeaderParser.h"
#include "rules/ApplyRules.h"
#include "rules/RuleEngine.h"
#include "rules/RuleInputs.h"
#include "tests/ui/MailSamples.h"
#include "ui/MailTexts.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <algorithm>

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. A new test therefore needs its
// declaration here, and a _data name must match its test exactly.
class TestMailListModel : public QObject {
    Q_OBJECT
private slots:
    void passesModelTester();
    void captionsAndColumns();
    void sizeText_data();
    void sizeText();
    void onlyPriorityOneIsUrgent_data();
    void onlyPriorityOneIsUrgent();
    void mailTextIsPlainAndDefused_data();
    void mailTextIsPlainAndDefused();
    void oversizedHeaderIsShortened();
    void encodedWordsShownDecoded();
    void reparsedMailGivesNewTextsToListRulesAndSort();
    void sortsOnTheShownText_data();
    void sortsOnTheShownText();
    void sortFollowsTheLocale_data();
    void sortFollowsTheLocale();
    void sortIsStableAndKeepsIndexesOnTheirMails_data();
    void sortIsStableAndKeepsIndexesOnTheirMails();
    void rowsReadToScreenReaders();
    void dateText_data();
    void dateText();
    void followsTheListInPlace();
    void filterIgnoresCaseAndAccents_data();
    void filterIgnoresCaseAndAccents();
    void filterKeepsHiddenMarks();
    void undoRedoEachMarkChange_data();
    void undoRedoEachMarkChange();
    void marksSurviveSortFilterAndUndo();
    void urgentFirst();
    void emptyDateForNoDate();
    void addedColumnShowsAndSorts();
};

namespace {

// Reads the mails row by row through the model, so the result shows both what the filter lets
// through and the order of the sort.
QList<int> shownNumbers(const MailListModel& model) {
    QList<int> n;
    for (int r = 0; r < model.rowCount(); ++r)
        n << model.mailAt(r)->msgNumber;
    return n;
}

// Reads the records and not the model, so marks on mails hidden by the filter are included. The
// numbers are sorted, which makes the result independent of the order of the list.
QList<int> markedNumbers(const TMails& mails) {
    QList<int> n;
    for (const auto& m : mails)
        if (m->markedForDeletion)
            n << m->msgNumber;
    std::sort(n.begin(), n.end());
    return n;
}

} // namespace

// Four mails are searched. Each row names the mails expected to stay, in list order.
void TestMailListModel::filterIgnoresCaseAndAccents_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("empty shows all") << "" << QList<int>{1, 2, 3, 4};
    QTest::newRow("subject, other case") << "LUNCH" << QList<int>{1};
    // Matches in two different columns: mail 2 by its sender, which has to be decoded first, and
    // mail 3 by its subject.
    QTest::newRow("accent typed without it") << "jorg" << QList<int>{2, 3};
    // Differs from the texts in case only, but has to find the same mails as the unaccented word.
    QTest::newRow("accent typed with it") << QStringLiteral("J\u00d6RG") << QList<int>{2, 3};
    QTest::newRow("sender address") << "bob@x" << QList<int>{4};
    // Mail 3 has this word in its rule reason and in no other field.
    QTest::newRow("reason") << "blocked" << QList<int>{3};
    QTest::newRow("nothing matches") << "zzz" << QList<int>{};
    // The size and date columns are not searched.
    QTest::newRow("not the size") << "1 K" << QList<int>{};
}

void TestMailListModel::filterIgnoresCaseAndAccents() {
    QFETCH(QString, text);
    QFETCH(QList<int>, shown);
    TMails mails;
    mails.push_back(makeMail({.msgNumber = 1, .from = "Ann <a@x>", .subject = "Lunch?"}));
    mails.push_back(
        makeMail({.msgNumber = 2, .from = "=?UTF-8?Q?J=C3=B6rg?= <j@x>", .subject = "Hello"}));
    mails.push_back(makeMail({.msgNumber = 3, .from = "Eve <e@x>", .subject = "Re: J\xC3\xB6rg"}));
    mails.push_back(makeMail({.msgNumber = 4, .from = "bob@x", .subject = "Other"}));
    mails[2]->ruleReason = "Blocked sender e@x";
    MailListModel model;
    // The tester listens to the model's signals and checks its consistency at each change. It is
    // attached before setMails so that filling the list and both filter changes are covered.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setMails(&mails);
    model.setFilterText(text);
    QCOMPARE(shownNumbers(model), shown);
    // mailCount is the whole list whatever the filter; rowCount is what is shown.
    QCOMPARE(model.mailCount(), 4);
    // A null string clears the filter just as the empty one does, and the rows return in list
    // order.
    model.setFilterText(QString());
    QCOMPARE(shownNumbers(model), (QList<int>{1, 2, 3, 4}));
}

// The commands act on the shown rows; a mark the filter hides stays, and
// counts.
void TestMailListModel::filterKeepsHiddenMarks() {
    TMails mails = makeMails(6); // subjects "Subject 61", "Subject 33", ...
    // Mail 1 carries the mark and the filter below shows mail 2 alone, so this is the hidden mark
    // that the commands must leave.
    mails[0]->markedForDeletion = true;
    MailListModel model;
    model.setMails(&mails);
    model.setFilterText(QString::fromStdString(mails[1]->subject));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.hiddenMarkedCount(), 1);
    // Clearing finds no mark on the one shown row, then inverting marks it. Had either command
    // reached the hidden mails, mail 1 would have lost its mark or mails 3 to 6 would have gained
    // one.
    model.clearMarks();
    model.invertMarks();
    QCOMPARE(markedNumbers(mails), (QList<int>{1, 2}));
    // Two marks in all, mails 1 and 2, of which only mail 1's is hidden.
    QCOMPARE(model.markedCount(), 2);
    QCOMPARE(model.hiddenMarkedCount(), 1);
    // Sorting with a filter keeps it.
    model.sort(MailListModel::SizeColumn, Qt::DescendingOrder);
    QCOMPARE(shownNumbers(model), QList<int>{2});
    // The sort was made while one row was shown, yet it governs the rows that now come back:
    // applyRowOrder below hands the list all six in descending size.
    model.setFilterText(QString());
    QCOMPARE(model.rowCount(), 6);
    QCOMPARE(model.hiddenMarkedCount(), 0);
    // The list takes the rows' order, hidden mails included.
    model.applyRowOrder();
    // Neighbours may have equal sizes, hence >= and not >.
    for (size_t i = 1; i < mails.size(); ++i)
        QVERIFY(mails[i - 1]->size >= mails[i]->size);
}

// The change column is a keyword that the test turns into a call; after holds the numbers of the
// marked mails, and undoText the name the step must carry.
void TestMailListModel::undoRedoEachMarkChange_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<QString>("undoText");
    // Mails 2 and 4 are marked before each change.
    QTest::newRow("toggle") << "toggle 0" << QList<int>{1, 2, 4} << "Mark";
    // Row 1 is mail 2, which is marked already, so the toggle takes the mark off and the step is
    // named for that.
    QTest::newRow("untoggle") << "toggle 1" << QList<int>{4} << "Unmark";
    QTest::newRow("Select All") << "all" << QList<int>{1, 2, 3, 4, 5} << "Select All";
    QTest::newRow("Clear All") << "clear" << QList<int>{} << "Clear All";
    QTest::newRow("Invert") << "invert" << QList<int>{1, 3, 5} << "Invert";
    // Rows 2 to 0 are mails 3 to 1, given with the larger row first. Mail 4 was marked before and
    // lies outside the range, and it ends without its mark.
    QTest::newRow("range") << "range" << QList<int>{1, 2, 3} << "Mark";
    // Mail 4 loses its mark and mail 5 gains one, which turns {2, 4} into {2, 5}.
    QTest::newRow("rules") << "outside" << QList<int>{2, 5} << "Always mark";
}

// Each change has to make exactly one undo step, which undo and redo then carry back and forth
// between the two sets of marks.
void TestMailListModel::undoRedoEachMarkChange() {
    QFETCH(QString, change);
    QFETCH(QList<int>, after);
    QFETCH(QString, undoText);
    TMails mails = makeMails(5);
    // Set on the records before the model gets the list, so these marks are the starting state and
    // not a step on the undo stack.
    mails[1]->markedForDeletion = mails[3]->markedForDeletion = true;
    MailListModel model;
    model.setMails(&mails);
    QSignalSpy changed(&model, &MailListModel::marksChanged);
    QUndoStack* undo = model.undoStack();
    if (change == "toggle 0")
        model.toggleMark(0);
    else if (change == "toggle 1")
        model.toggleMark(1);
    else if (change == "all")
        model.markAll();
    else if (change == "clear")
        model.clearMarks();
    else if (change == "invert")
        model.invertMarks();
    else if (change == "range")
        model.markRows(2, 0, true);
    else {
        // The rules changed the records themselves.
        const auto before = model.snapshotMarks();
        // The model's own methods are bypassed here, so it can't know the earlier marks by itself.
        // The snapshot has to be taken before these two lines, or undo would have nothing to
        // return to.
        mails[3]->markedForDeletion = false;
        mails[4]->markedForDeletion = true;
        model.marksChangedOutside(before, "Always mark");
    }
    QCOMPARE(markedNumbers(mails), after);
    // One step even where several mails change: "all" marks mails 1, 3 and 5 at once.
    QCOMPARE(undo->count(), 1);
    QCOMPARE(undo->undoText(), undoText);
    QVERIFY(!changed.isEmpty());
    undo->undo();
    QCOMPARE(markedNumbers(mails), (QList<int>{2, 4}));
    undo->redo();
    QCOMPARE(markedNumbers(mails), after);
    // A change that changes nothing is no step.
    model.setMarks(model.isMarked(0) ? std::vector<char>{1} : std::vector<char>{0}, "none");
    // The vector above holds row 0's present mark, 1 after "toggle 0" and 0 after "clear", so
    // setting it alters nothing. An empty step here would make the user press undo once without
    // effect.
    QCOMPARE(undo->count(), 1);
    // A new list starts without steps.
    model.setMails(&mails);
    // Handing over the same list again counts as a new list too.
    QCOMPARE(undo->count(), 0);
}

// Marks are the mails' own: no sort, filter or undo moves one to another mail.
void TestMailListModel::marksSurviveSortFilterAndUndo() {
    TMails mails = makeMails(10);
    MailListModel model;
    model.setMails(&mails);
    // No sort has been made yet, so row 2 is still the third mail of the list.
    model.toggleMark(2); // mail 3
    model.sort(MailListModel::SubjectColumn, Qt::AscendingOrder);
    // The sort has moved the rows but not the list, so mails[6] is still mail 7 and its row has to
    // be looked up.
    const int row7 = model.rowOf(mails[6].get());
    model.toggleMark(row7);           // mail 7
    model.setFilterText("Subject 2"); // hides mail 3 ("Subject 5")
    // rowOf gives a negative number for a mail the filter hides, so its result needs a check
    // before it is used as a row.
    QVERIFY(model.rowOf(mails[2].get()) < 0);
    model.sort(MailListModel::SizeColumn, Qt::DescendingOrder);
    // Sorting and filtering put nothing on the undo stack, so the latest step is still mail 7's
    // mark. A step that remembered row numbers would now hit another mail.
    model.undoStack()->undo(); // mail 7 again, wherever it is
    QCOMPARE(markedNumbers(mails), QList<int>{3});
    model.setFilterText(QString());
    model.undoStack()->redo();
    QCOMPARE(markedNumbers(mails), (QList<int>{3, 7}));
    // Checks every row and not just the two marked ones, so a mark shown on a wrong row is found
    // as well.
    for (int r = 0; r < model.rowCount(); ++r)
        QCOMPARE(model.isMarked(r),
                 model.mailAt(r)->msgNumber == 3 || model.mailAt(r)->msgNumber == 7);
    // The tick column shows the mark as a check state, which must agree with isMarked and with the
    // record.
    QCOMPARE(model.index(model.rowOf(mails[6].get()), MailListModel::TickColumn)
                 .data(Qt::CheckStateRole)
                 .value<Qt::CheckState>(),
             Qt::Checked);
}

// The "!" column's first (ascending) sort puts the urgent mails on top, a
// mail without a priority among the normal ones.
void TestMailListModel::urgentFirst() {
    TMails mails;
    int n = 0;
    // Numbered from 1 in this order, so mail 1 has no priority and mails 3 and 6 are urgent.
    for (int priority : {0, 5, 1, 3, 2, 1, 4})
        mails.push_back(makeMail({.msgNumber = ++n, .priority = priority}));
    MailListModel model;
    model.setMails(&mails);
    model.sort(MailListModel::PriorityColumn, Qt::AscendingOrder);
    // Priorities in this order: 1, 1, 2, 0, 3, 4, 5. The 0 ranks as 3, and mail 1 stays ahead of
    // mail 4 because equal keys keep their list order.
    QCOMPARE(shownNumbers(model), (QList<int>{3, 6, 5, 1, 4, 7, 2}));
}

// A check of sizes only reads no date: the cell stays empty.
void TestMailListModel::emptyDateForNoDate() {
    TMails mails;
    // mailDateText would turn 0 into a day in 1899, as dateText expects, so it is the model that
    // has to leave this cell empty.
    mails.push_back(makeMail({.date = 0}));
    mails.push_back(makeMail({.date = 45000.5}));
    MailListModel model;
    model.setMails(&mails);
    QCOMPARE(model.index(0, MailListModel::DateColumn).data().toString(), QString());
    QCOMPARE(model.index(1, MailListModel::DateColumn).data().toString(), mailDateText(45000.5));
    // Showing the cell must not write to the record.
    QCOMPARE(mails[0]->date, 0.0);
}

// A column is one entry of the table: it shows and sorts with nothing else.
void TestMailListModel::addedColumnShowsAndSorts() {
    MailListColumns columns = standardMailListColumns();
    // The text function fills the cell and the number function gives the sort key. Numeric keys
    // put 9 before 10, which sorting on the texts would not.
    columns.push_back({.caption = "Number",
                       .spokenName = "Number",
                       .layoutKey = "Column8",
                       .width = 50,
                       .alignment = Qt::AlignRight | Qt::AlignVCenter,
                       .text = [](const TMail& m) { return QString::number(m.msgNumber); },
                       .number = [](const TMail& m) { return double(m.msgNumber); }});
    TMails mails = makeMails(4);
    // The column table is passed at construction; the other tests leave it out and get the
    // standard columns.
    MailListModel model(nullptr, columns);
    model.setMails(&mails);
    // Eight standard columns and the new one, whose index is therefore 8.
    QCOMPARE(model.columnCount(), 9);
    QCOMPARE(model.headerData(8, Qt::Horizontal).toString(), QString("Number"));
    QCOMPARE(model.index(2, 8).data().toString(), QString("3"));
    QCOMPARE(model.index(2, 8).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    model.sort(8, Qt::DescendingOrder);
    QCOMPARE(shownNumbers(model), (QList<int>{4, 3, 2, 1}));
}

void TestMailListModel::passesModelTester() {
    // Both lists are declared before the model, so they are destroyed after it. The model keeps
    // reading the list it was pointed to, which must outlive that use.
    TMails mails = makeMails(20);
    TMails other = makeMails(3);
    MailListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setMails(&mails);
    QCOMPARE(model.rowCount(), 20);
    // A shorter list replaces a longer one, so no row of the first may remain.
    model.setMails(&other);
    QCOMPARE(model.rowCount(), 3);
    model.refreshAll();
    // A null list is allowed and means no rows.
    model.setMails(nullptr);
    QCOMPARE(model.rowCount(), 0);
}

void TestMailListModel::captionsAndColumns() {
    MailListModel model;
    // The order matters as much as the words: these positions are the column indexes that views
    // and saved layouts work with.
    const QStringList expected = {"PRIORITY", "ATTACH",  "Size",   "Date",
                                  "From",     "Subject", "Reason", "Marked"};
    QCOMPARE(model.columnCount(), expected.size());
    for (int c = 0; c < expected.size(); ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), expected[c]);
}

// Sizes are shown in thousands of bytes, not 1024s, cut off and not rounded, with 1 K as the
// least: 1999 gives 1 K, 2000 gives 2 K, and even 0 gives 1 K.
void TestMailListModel::sizeText_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "1 K";
    QTest::newRow("999") << 999 << "1 K";
    QTest::newRow("1999") << 1999 << "1 K";
    QTest::newRow("2000") << 2000 << "2 K";
    // No larger unit and no thousands separator, whatever the size.
    QTest::newRow("1,500,000") << 1500000 << "1500 K";
}

void TestMailListModel::sizeText() {
    QFETCH(int, size);
    QFETCH(QString, text);
    TMails mails;
    mails.push_back(makeMail({.size = size}));
    MailListModel model;
    model.setMails(&mails);
    QCOMPARE(model.index(0, MailListModel::SizeColumn).data().toString(), text);
}

void TestMailListModel::onlyPriorityOneIsUrgent_data() {
    QTest::addColumn<int>("priority");
    QTest::addColumn<bool>("urgent");
    // 0 and -1 lie outside the usual 1 to 5 and must not pass for urgent, as a test for "1 or
    // less" would let them.
    for (int p : {0, 2, 3, 5, -1})
        QTest::addRow("%d", p) << p << false;
    QTest::newRow("1") << 1 << true;
}

void TestMailListModel::onlyPriorityOneIsUrgent() {
    QFETCH(int, priority);
    QFETCH(bool, urgent);
    TMails mails;
    // The two mails differ only in the attachment, so the attachment sign is seen both present and
    // absent for every priority.
    mails.push_back(makeMail({.priority = priority, .attachment = true}));
    mails.push_back(makeMail({.priority = priority}));
    MailListModel model;
    model.setMails(&mails);
    // A cell with a sign has a tool tip to explain it, so an empty tool tip is taken as no sign.
    const auto sign = [&](int row, int column) {
        return !model.index(row, column).data(Qt::ToolTipRole).toString().isEmpty();
    };
    QCOMPARE(sign(0, MailListModel::PriorityColumn), urgent);
    QCOMPARE(sign(0, MailListModel::AttachColumn), true);
    QCOMPARE(sign(1, MailListModel::AttachColumn), false);
}

void TestMailListModel::mailTextIsPlainAndDefused_data() {
    QTest::addColumn<QByteArray>("subject");
    QTest::addColumn<QString>("shown");
    QTest::newRow("markup stays characters")
        << QByteArray("<img src=http://x/y.png><b>hi</b>") << "<img src=http://x/y.png><b>hi</b>";
    // Only the escape character is replaced. The rest of the sequence, [31m, stays as
    // harmless-looking plain characters.
    QTest::newRow("terminal escape") << QByteArray("a\x1b[31mb") << QString("a\uFFFD[31mb");
    // The three bytes are U+202E, which would make the name after it read backwards, so that
    // gpj.exe looks like exe.jpg.
    QTest::newRow("right-to-left override")
        << QByteArray("invoice \xE2\x80\xAEgpj.exe") << QString("invoice \uFFFDgpj.exe");
    // Carriage return and line feed are replaced one by one, which gives two replacement
    // characters.
    QTest::newRow("line break") << QByteArray("one\r\ntwo") << QString("one\uFFFD\uFFFDtwo");
    // Decoding comes first, so what an encoded word hides is defused as well.
    QTest::newRow("encoded escape and override")
        << QByteArray("=?UTF-8?Q?a=1B[31mb_=E2=80=AEgpj.exe?=")
        << QString("a\uFFFD[31mb \uFFFDgpj.exe");
}

void TestMailListModel::mailTextIsPlainAndDefused() {
    QFETCH(QByteArray, subject);
    QFETCH(QString, shown);
    TMails mails;
    // The same bytes go into sender and subject, since both come from the mail and both are shown.
    mails.push_back(makeMail({.from = subject.toStdString(), .subject = subject.toStdString()}));
    MailListModel model;
    model.setMails(&mails);
    QCOMPARE(model.index(0, MailListModel::SubjectColumn).data().toString(), shown);
    // Tool tips guess rich text, so theirs is escaped.
    const QString tip =
        model.index(0, MailListModel::SubjectColumn).data(Qt::ToolTipRole).toString();
    // The tip is compared in its escaped form: <b> has to stand there as &lt;b&gt;, or the tool
    // tip would render it as bold.
    QVERIFY(tip.contains(shown.toHtmlEscaped()));
    QVERIFY(!model.index(0, MailListModel::FromColumn).data().toString().contains(QChar(0x202E)));
}

void TestMailListModel::oversizedHeaderIsShortened() {
    // A hostile server's megabyte subject; é is two bytes and must not be split.
    std::string subject;
    // Two bytes are added at a time, which ends at exactly 1,000,000 bytes or 500,000 characters.
    while (subject.size() < 1000000)
        subject += "\xC3\xA9";
    TMails mails;
    mails.push_back(makeMail({.subject = subject}));
    MailListModel model;
    model.setMails(&mails);
    const QString shown = model.index(0, MailListModel::SubjectColumn).data().toString();
    // A thousand whole characters and an ellipsis. A cut between the two bytes of the last one
    // would show here as a wrong character.
    QCOMPARE(shown, QString(1000, QChar(0xE9)) + QChar(0x2026));
}

void TestMailListModel::encodedWordsShownDecoded() {
    // Two encoded words in different charsets. The blank between adjacent encoded words is not
    // part of the text, so the one shown before "aus" belongs to the second word.
    const std::string subject = "Re: =?ISO-8859-1?Q?Gr=FC=DFe?= =?UTF-8?B?IGF1cyBLw7Zsbg==?=";
    TMails mails;
    mails.push_back(makeMail({.from = "=?ISO-8859-1?Q?J=F6rg?= <j@x.de>", .subject = subject}));
    mails.push_back(
        makeMail({.from = "=?KOI8-R?B?8NLJ18XU?= <k@x.ru>", .subject = "=?UTF-8?Q?=C3?="}));
    // The second mail's subject breaks off inside a character: C3 opens a two-byte UTF-8 sequence
    // and nothing follows.
    MailListModel model;
    model.setMails(&mails);
    // The cell shows the decoded name without the address.
    QCOMPARE(model.index(0, MailListModel::FromColumn).data().toString(),
             QStringLiteral("J\u00f6rg"));
    const QString shown = QStringLiteral("Re: Gr\u00fc\u00dfe aus K\u00f6ln");
    QCOMPARE(model.index(0, MailListModel::SubjectColumn).data().toString(), shown);
    QVERIFY(model.index(0, MailListModel::SubjectColumn)
                .data(Qt::ToolTipRole)
                .toString()
                .contains(shown.toHtmlEscaped()));
    // Any charset iconv knows; a broken word shows a replacement character.
    QCOMPARE(model.index(1, MailListModel::FromColumn).data().toString(),
             QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"));
    QVERIFY(!model.index(1, MailListModel::SubjectColumn).data().toString().isEmpty());
    // The record keeps the server's bytes.
    QCOMPARE(mails[0]->subject, subject);
}

// The list, its sort keys and the rules read one decoded text per record: a
// record parsed again (a re-check, the viewer's whole mail) is read anew by all
// three, without being told.
void TestMailListModel::reparsedMailGivesNewTextsToListRulesAndSort() {
    TMails mails;
    for (const char* text :
         {"From: =?UTF-8?Q?Zo=C3=AB?= <z@example.org>\r\nSubject: =?UTF-8?Q?Zebra?=\r\n\r\n",
          "From: Mia <m@example.org>\r\nSubject: Mango\r\n\r\n"}) {
        // Parsed into a record that already exists, the same way the re-parse further down treats
        // it.
        mails.push_back(std::make_unique<TMail>());
        parseMail(std::string(text), *mails.back());
    }
    // The list holds pointers, so this reference stays good while the model sorts its rows.
    TMail& changed = *mails[0];
    Rules rules;
    rules.rules.push_back({.field = "Subject", .text = "Apple"});
    rules.rules.push_back({.field = "From", .text = "Ann"});
    RuleInputs inputs;
    // A first pass over the old texts, in which neither rule matches. The same inputs object goes
    // into the second pass, so texts left over from here would make that one fail.
    QCOMPARE(applyRules(RuleEngine(rules), mails, RulePass::newList, inputs), 0);

    MailListModel model;
    model.setMails(&mails);
    auto shown = [&](int row, int column) { return model.index(row, column).data().toString(); };
    // Ascending by default: Mango, then Zebra, so the mail to be changed is on row 1.
    model.sort(MailListModel::SubjectColumn);
    QCOMPARE(shown(1, MailListModel::SubjectColumn), QStringLiteral("Zebra"));
    QCOMPARE(shown(1, MailListModel::FromColumn), QStringLiteral("Zo\u00eb"));
    QCOMPARE(model.mailAt(1), &changed);

    // The record is overwritten in place and the model is not told. The cells must show the new
    // texts at once, while the row stays where it was until the next sort.
    parseMail(std::string("From: =?UTF-8?Q?Ann_=C3=A9?= <a@example.org>\r\n"
                          "Subject: =?UTF-8?Q?Apple_=C3=A9?=\r\n\r\n"),
              changed);
    QCOMPARE(shown(1, MailListModel::SubjectColumn), QStringLiteral("Apple \u00e9"));
    QCOMPARE(shown(1, MailListModel::FromColumn), QStringLiteral("Ann \u00e9"));
    // Apple now comes before Mango. A key kept from the first sort would still say Zebra and leave
    // the mail on row 1.
    model.sort(MailListModel::SubjectColumn);
    QCOMPARE(model.mailAt(0), &changed);
    // The same for the sender: Ann goes before Mia, where the old Zoë went after.
    model.sort(MailListModel::FromColumn);
    QCOMPARE(model.mailAt(0), &changed);
    // One mail is newly marked. Both rules match it, but the reason checked below names the
    // Subject rule, the first in the list.
    QCOMPARE(applyRules(RuleEngine(rules), mails, RulePass::rulesChanged, inputs), 1);
    QVERIFY(changed.markedForDeletion);
    QCOMPARE(changed.ruleReason, std::string("Rule: Subject contains \"Apple\""));
    // The filter searches the new texts too.
    model.setFilterText(QStringLiteral("zebra"));
    // The old subject must no longer be found, although it was the text at the time of the first
    // sort.
    QCOMPARE(model.rowCount(), 0);
    model.setFilterText(QStringLiteral("apple"));
    QCOMPARE(model.rowCount(), 1);
}

// Dates are days since 30 December 1899 with the time of day as the fraction: 45000.5 is noon on
// 15 March 2023. A whole number shows the day alone.
void TestMailListModel::dateText_data() {
    QTest::addColumn<double>("date");
    QTest::addColumn<QString>("us");
    QTest::addColumn<QString>("german");
    QTest::newRow("zero date is 30 December 1899, no time") << 0.0 << "12/30/1899"
                                                            << "30.12.1899";
    QTest::newRow("midnight leaves the time out") << 45000.0 << "3/15/2023"
                                                  << "15.03.2023";
    QTest::newRow("noon") << 45000.5 << "3/15/2023 12:00:00 PM"
                          << "15.03.2023 12:00:00";
    // One second is 1/86400 of a day, which a double can't hold exactly. The time has to be
    // rounded to the second, since cutting it off could lose that second.
    QTest::newRow("one second after midnight") << 45000.0 + 1.0 / 86400 << "3/15/2023 12:00:01 AM"
                                               << "15.03.2023 00:00:01";
}

void TestMailListModel::dateText() {
    QFETCH(double, date);
    QFETCH(QString, us);
    QFETCH(QString, german);
    // The locales are passed in, so the result does not depend on the settings of the machine.
    QCOMPARE(mailDateText(date, QLocale(QLocale::English, QLocale::UnitedStates)), us);
    QCOMPARE(mailDateText(date, QLocale(QLocale::German, QLocale::Germany)), german);
}

void TestMailListModel::followsTheListInPlace() {
    TMails mails = makeMails(2);
    MailListModel model;
    model.setMails(&mails);
    // Changed without any call to the model, which must read the record when the cell is asked
    // for.
    mails[1]->subject = "changed";
    QCOMPARE(model.index(1, MailListModel::SubjectColumn).data().toString(), QString("changed"));
    QCOMPARE(model.mailAt(1), mails[1].get());
    // Rows outside the list give null on both sides, here one past the end and one before the
    // start.
    QCOMPARE(model.mailAt(2), nullptr);
    QCOMPARE(model.mailAt(-1), nullptr);
}

// From and Subject sort on what the list shows, case-insensitively in the
// user's language: an encoded "J\u00f6rg" goes with "J\u00f6rg", not with "=".
void TestMailListModel::sortsOnTheShownText_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("raw");
    QTest::addColumn<QStringList>("ascending"); // as shown
    // In byte order the capitals would come before "anna", and the encoded name would land beside
    // "=Equals".
    const QStringList subjects = {
        "Zed", "=?UTF-8?Q?J=C3=B6rg?=", "=Equals", "anna", "J\xC3\xB6rg raw", "jorg", "Bob"};
    QTest::newRow("subject") << int(MailListModel::SubjectColumn) << subjects
                             << QStringList{"=Equals",
                                            "anna",
                                            "Bob",
                                            "jorg",
                                            QStringLiteral("J\u00f6rg"),
                                            QStringLiteral("J\u00f6rg raw"),
                                            "Zed"};
    // Covers an encoded name inside quotes, an accented capital, which goes with the plain E
    // (Émile before Eve), and Cyrillic, which follows the Latin names.
    QTest::newRow("from") << int(MailListModel::FromColumn)
                          << QStringList{"Zoe <z@x>",
                                         "=?ISO-8859-1?Q?=C9mile?= <e@x>",
                                         "\"=?UTF-8?Q?J=C3=B6rg?=\" <j@x>",
                                         "adam <a@x>",
                                         "Eve <v@x>",
                                         "=?UTF-8?B?0JDQvdC90LA=?= <r@x>"}
                          << QStringList{"adam", QStringLiteral("\u00c9mile"),
                                         "Eve",  QStringLiteral("J\u00f6rg"),
                                         "Zoe",  QStringLiteral("\u0410\u043d\u043d\u0430")};
}

void TestMailListModel::sortsOnTheShownText() {
    QFETCH(int, column);
    QFETCH(QStringList, raw);
    QFETCH(QStringList, ascending);
    // A default-constructed QLocale is the current default, kept here to be put back at the end.
    const QLocale before;
    // The model sorts by the default locale, so it is fixed before the first sort.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TMails mails;
    for (const QString& text : raw) {
        // Encoded words are plain ASCII and pass unchanged, but the ö of "Jörg raw" becomes the
        // single byte F6. That subject is therefore raw 8-bit text, not UTF-8, and must still show
        // its ö.
        const std::string bytes = QString(text).toLatin1().toStdString();
        mails.push_back(column == MailListModel::FromColumn ? makeMail({.from = bytes})
                                                            : makeMail({.subject = bytes}));
    }
    MailListModel model;
    model.setMails(&mails);
    const auto shown = [&] {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r)
            texts << model.index(r, column).data().toString();
        return texts;
    };
    model.sort(column, Qt::AscendingOrder);
    QCOMPARE(shown(), ascending);
    model.sort(column, Qt::DescendingOrder);
    QStringList descending = ascending;
    // Plain reversal is right only because no two texts here compare equal; rows with equal keys
    // would keep their order in both directions.
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(shown(), descending);
    // A record changed in place (a fetch) sorts by its new text.
    const int lastRow = model.rowCount() - 1;
    // After the descending sort the last row holds the smallest text, "=Equals" or "adam".
    TMail& last = *model.mailAt(lastRow);
    if (column == MailListModel::FromColumn) {
        last.from.clear();
        parseEmailIds("=?UTF-8?Q?=C3=81aron?= <a@x>", last.from);
    } else {
        last.subject = "=?UTF-8?Q?=C3=81aron?=";
    }
    // Tells the model about this row before the sort. The new name belongs before "anna" and
    // "Émile", where code point order would put its Á after the plain letters.
    model.mailChanged(lastRow);
    model.sort(column, Qt::AscendingOrder);
    QCOMPARE(shown().first(), QStringLiteral("\u00c1aron"));
    QLocale::setDefault(before);
}

// The order is the user's language's; the keys kept from an earlier sort are
// made again when the language has changed. Without a language (C), code
// point order of the case-folded text.
void TestMailListModel::sortFollowsTheLocale_data() {
    // The same five subjects are sorted in each locale, and the place of Ö is what tells German
    // from Swedish.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("ascending");
    QTest::newRow("German: \u00f6 with o")
        << QLocale(QLocale::German, QLocale::Germany)
        << QStringList{QStringLiteral("\u00e9t\u00e9"), "f", "Ofen", QStringLiteral("\u00d6l"),
                       "Zeta"};
    QTest::newRow("Swedish: \u00f6 after z")
        << QLocale(QLocale::Swedish, QLocale::Sweden)
        << QStringList{QStringLiteral("\u00e9t\u00e9"), "f", "Ofen", "Zeta",
                       QStringLiteral("\u00d6l")};
    // After case folding the first letters are f, o, z, é, ö, which is their code point order.
    // Accented letters thus follow z.
    QTest::newRow("C") << QLocale::c()
                       << QStringList{"f", "Ofen", "Zeta", QStringLiteral("\u00e9t\u00e9"),
                                      QStringLiteral("\u00d6l")};
}

void TestMailListModel::sortFollowsTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QStringList, ascending);
    const QLocale before;
    TMails mails;
    for (const char* subject :
         {"Zeta", "=?UTF-8?Q?=C3=96l?=", "f", "Ofen", "=?UTF-8?Q?=C3=A9t=C3=A9?="})
        mails.push_back(makeMail({.subject = subject}));
    MailListModel model;
    model.setMails(&mails);
    // The first sort runs under English so that the model has keys from another language when the
    // locale changes. Used again, they would put Öl before Zeta and fail the Swedish row.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    model.sort(MailListModel::SubjectColumn, Qt::DescendingOrder);
    QLocale::setDefault(locale);
    model.sort(MailListModel::SubjectColumn, Qt::AscendingOrder);
    QStringList shown;
    for (int r = 0; r < model.rowCount(); ++r)
        shown << model.index(r, MailListModel::SubjectColumn).data().toString();
    // Restored before the comparison, because a failing QCOMPARE leaves the function at once and
    // the tests after it would run in the wrong locale.
    QLocale::setDefault(before);
    QCOMPARE(shown, ascending);
}

// Every column's sort keeps rows with equal keys in their order, in both
// directions, and moves persistent indexes (the view's selection) with their
// mails; the list itself keeps its order until applyRowOrder.
void TestMailListModel::sortIsStableAndKeepsIndexesOnTheirMails_data() {
    QTest::addColumn<int>("column");
    // Runs over the standard table, so a column added there is tested without a change here. The
    // test below must then give its mails two different values for it, with the odd numbers
    // sorting first.
    for (int c = 0; c < int(standardMailListColumns().size()); ++c)
        QTest::newRow(standardMailListColumns()[static_cast<size_t>(c)].caption) << c;
}

void TestMailListModel::sortIsStableAndKeepsIndexesOnTheirMails() {
    QFETCH(int, column);
    // Two key values per column, alternating; msgNumber tells the mails apart.
    TMails mails;
    for (int i = 1; i <= 8; ++i) {
        // Even numbers get the key that sorts last when ascending, odd numbers the one that sorts
        // first, whichever column is tested.
        const bool high = i % 2 == 0;
        auto mail = makeMail({.msgNumber = i,
                              .size = high ? 5000 : 1000,
                              .date = high ? 45001.0 : 45000.0,
                              .from = high ? "Zoe <z@x>" : "Adam <a@x>",
                              .subject = high ? "zebra" : "Apple",
                              .priority = high ? 3 : 1,
                              .attachment = high});
        mail->ruleReason = high ? "Kept" : "Blocked";
        // The odd mails need the mark, since a marked mail counts as the smaller key in that
        // column.
        mail->markedForDeletion = !high; // marked mails sort first
        mails.push_back(std::move(mail));
    }
    // The addresses in their first order, to show after two sorts that only the rows have moved.
    const std::vector<const TMail*> listOrder = [&] {
        std::vector<const TMail*> order;
        for (const auto& m : mails)
            order.push_back(m.get());
        return order;
    }();
    MailListModel model;
    model.setMails(&mails);
    const auto numbers = [&] {
        QList<int> n;
        for (int r = 0; r < model.rowCount(); ++r)
            n << model.mailAt(r)->msgNumber;
        return n;
    };
    // The model has to update a persistent index itself whenever rows move, or the view's
    // selection would jump to another mail.
    QPersistentModelIndex third(model.index(2, column)); // mail 3
    model.sort(column, Qt::DescendingOrder);
    // The even mails come first, but as 2, 4, 6, 8 and not 8, 6, 4, 2: descending turns the keys
    // round, not the order among equals. Mail 3 is then sixth, row 5.
    QCOMPARE(numbers(), (QList<int>{2, 4, 6, 8, 1, 3, 5, 7}));
    QCOMPARE(third.row(), 5);
    QCOMPARE(third.column(), column);
    model.sort(column, Qt::AscendingOrder);
    // Sorted again from the list's order and not from the rows of the last sort, with mail 3 now
    // second.
    QCOMPARE(numbers(), (QList<int>{1, 3, 5, 7, 2, 4, 6, 8}));
    QCOMPARE(third.row(), 1);
    for (size_t i = 0; i < mails.size(); ++i)
        QCOMPARE(mails[i].get(), listOrder[i]);

    // Now the list itself is rearranged to match. The rows must look the same as before, and the
    // persistent index must still lead to mail 3.
    model.applyRowOrder();
    QList<int> list;
    for (const auto& m : mails)
        list << m->msgNumber;
    QCOMPARE(list, (QList<int>{1, 3, 5, 7, 2, 4, 6, 8}));
    QCOMPARE(numbers(), list);
    QCOMPARE(model.mailAt(third.row())->msgNumber, 3);
    // The next sort starts from the list's new order.
    model.sort(column, Qt::DescendingOrder);
    QCOMPARE(numbers(), (QList<int>{2, 4, 6, 8, 1, 3, 5, 7}));
}

// A row is read through its first cell: sender and subject first, the rules'
// reason when they marked it, the signs in words, size and date, the mark.
void TestMailListModel::rowsReadToScreenReaders() {
    TMails mails;
    mails.push_back(makeMail({.size = 12345,
                              .date = 45000.5,
                              .from = "=?UTF-8?Q?J=C3=B6rg?= <j@x>",
                              .subject = "Hello",
                              .priority = 1,
                              .attachment = true}));
    mails.push_back(makeMail({.size = 10, .from = "a@b", .subject = "Plain"}));
    MailListModel model;
    model.setMails(&mails);
    // Column 0 speaks for the whole row, while other cells, like the attachment cell below, speak
    // for themselves.
    const QString first = model.index(0, 0).data(Qt::AccessibleTextRole).toString();
    // Unlike the cell, the sentence names each part, and it uses the shown texts: the decoded
    // sender and 12345 bytes as 12 K.
    QCOMPARE(first, QStringLiteral("From J\u00f6rg, Subject Hello, Urgent, Attachment, Size 12 K, "
                                   "Date ") +
                        mailDateText(45000.5));
    QVERIFY(!model.index(1, 0).data(Qt::AccessibleTextRole).toString().contains("Urgent"));
    // Set after setMails, without telling the model; the sentence is put together from the record
    // when asked for.
    mails[1]->ruleMarked = true;
    mails[1]->ruleReason = "Blocked sender a@b";
    mails[1]->markedForDeletion = true;
    // Parts that don't apply are left out: this mail was given no date, priority or attachment,
    // and none of them is mentioned.
    QCOMPARE(model.index(1, 0).data(Qt::AccessibleTextRole).toString(),
             QString("From a@b, Subject Plain, marked by the rules: Blocked sender a@b, Size 1 K, "
                     "marked for deletion"));
    QCOMPARE(model.index(1, MailListModel::AttachColumn).data(Qt::AccessibleTextRole).toString(),
             QString("No attachment"));
    // Screen readers get a word for what the sign means in place of the visible caption PRIORITY.
    QCOMPARE(model.headerData(MailListModel::PriorityColumn, Qt::Horizontal, Qt::AccessibleTextRole)
                 .toString(),
             QString("Urgent"));
    QCOMPARE(model.headerData(MailListModel::AttachColumn, Qt::Horizontal, Qt::AccessibleTextRole)
                 .toString(),
             QString("Attachment"));
}

// Supplies main() with an application object and runs the slots. The .moc include after it is
// needed because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMailListModel)
#include "MailListModelTest.moc"
