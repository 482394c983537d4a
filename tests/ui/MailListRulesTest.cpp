// The rules in the mail list: the reason column and tip, the description's
// count, hiding the column (kept in the layout), and the two sender commands.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "settings/ConfigDir.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"
#include "tests/support/MenuDriver.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/ui/MailSamples.h"
#include "ui/MailListForm.h"
#include "ui/MailListModel.h"
#include "ui/MailListView.h"

// Drives the mail list window through its child widgets, found by object name, and checks what the
// rules leave visible there. Qt Test runs init() before each test slot and cleanup() after it, so
// a slot starts with a fresh form, config directory and four sample mails. The form and the tests
// work on the same mail records: a slot edits a record, calls updateDescription() or
// marksChanged(), and then reads the widgets again. Menu tests register a handler first and then
// click, since the handler acts while the menu is open.
class TestMailListRules : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void reasonColumnTipAndCount();
    void reasonColumnHiddenAndKept();
    void layoutOfAnEarlierVersionLoadsWhole();
    void senderCommands();

private:
    void showForm();
    QPoint rowPoint(int row) const;

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    std::unique_ptr<TmailListForm> form_;
    TMails mails_;
};

void TestMailListRules::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    setConfigDir(dir_->path());
    prompter_ = std::make_unique<ScriptedPrompter>();
    form_ = std::make_unique<TmailListForm>();
    mails_ = makeMails(4);
    // Row 1 has a reason and a rule mark, row 2 a reason alone. The two cases keep "has a reason"
    // apart from "was marked by the rules", so the description must count 1 and not 2.
    mails_[1]->ruleReason = "Blocked sender *@example.org";
    mails_[1]->ruleMarked = true;
    mails_[1]->markedForDeletion = true;
    mails_[2]->ruleReason = "Friend s3@example.org";
    mails_[3]->from.clear(); // no sender address to add
}

// The form goes first, while the prompter, the records and the directory still exist. The config
// directory is unset before the temporary one is removed.
void TestMailListRules::cleanup() {
    form_.reset();
    prompter_.reset();
    mails_.clear();
    setConfigDir(QString());
    dir_.reset();
}

void TestMailListRules::showForm() {
    form_->setMailList(mails_);
    form_->updateDescription();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

// The rectangle of column 0 is in viewport coordinates, so clicks at this point must go to
// list->viewport() and not to the list itself.
QPoint TestMailListRules::rowPoint(int row) const {
    auto* list = form_->findChild<MailListView*>("ListBox1");
    return list->visualRect(list->model()->index(row, 0)).center();
}

void TestMailListRules::reasonColumnTipAndCount() {
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    const QAbstractItemModel* model = list->model();
    // An invalid QVariant turns into an empty string here, so comparing with QString() accepts
    // both a cell without data and a cell with empty text.
    auto cell = [&](int row, int column, int role) {
        return model->index(row, column).data(role).toString();
    };
    QCOMPARE(cell(1, MailListModel::ReasonColumn, Qt::DisplayRole),
             QString("Blocked sender *@example.org"));
    QCOMPARE(cell(2, MailListModel::ReasonColumn, Qt::DisplayRole),
             QString("Friend s3@example.org"));
    QCOMPARE(cell(0, MailListModel::ReasonColumn, Qt::DisplayRole), QString());
    // Wherever the pointer is on the row, its tip says why.
    for (int c :
         {MailListModel::SizeColumn, MailListModel::SubjectColumn, MailListModel::ReasonColumn})
        QVERIFY2(cell(1, c, Qt::ToolTipRole).contains("Blocked sender *@example.org"),
                 qPrintable(cell(1, c, Qt::ToolTipRole)));
    QVERIFY(cell(1, MailListModel::SubjectColumn, Qt::ToolTipRole)
                .contains(QString::fromStdString(mails_[1]->subject)));
    QVERIFY(!cell(0, MailListModel::SubjectColumn, Qt::ToolTipRole).contains("Blocked"));
    // The signs' tips stay theirs: they tell whether a sign is drawn.
    QCOMPARE(cell(1, MailListModel::AttachColumn, Qt::ToolTipRole), QString());

    const QString description = form_->findChild<QLabel*>("descLabel")->text();
    QVERIFY2(description.contains("You've selected 1 out of 4 mail(s) for deletion.") &&
                 description.endsWith("Click on Next to proceed with deletion.  The rules "
                                      "marked 1 of them."),
             qPrintable(description));
    // Only the rule fields are cleared. The mail stays marked for deletion, so the description
    // keeps its request to click Next and loses just the sentence about the rules.
    mails_[1]->ruleMarked = false;
    mails_[1]->ruleReason.clear();
    form_->updateDescription();
    QVERIFY(form_->findChild<QLabel*>("descLabel")
                ->text()
                .endsWith("Click on Next to proceed with deletion."));
}

void TestMailListRules::reasonColumnHiddenAndKept() {
    showForm();
    auto* header = form_->findChild<QHeaderView*>("HeaderControl1");
    QVERIFY(!header->isSectionHidden(MailListModel::ReasonColumn));
    QAction* show = form_->findChild<QAction*>("ShowReasonColumn1");
    QVERIFY(show && header->actions().contains(show));
    // The width has to be set before hiding, because Qt reports size 0 for a hidden section. The
    // 150 read at the end can therefore only come from a width kept apart from the hidden state.
    header->resizeSection(MailListModel::ReasonColumn, 150);
    show->trigger();
    QVERIFY(header->isSectionHidden(MailListModel::ReasonColumn));
    form_->saveLayout();

    // A second form reads the layout that the first one saved in the same config directory, so
    // nothing can carry over through the first form's widgets.
    TmailListForm again;
    again.setMailList(mails_);
    again.loadLayout();
    auto* header2 = again.findChild<QHeaderView*>("HeaderControl1");
    QVERIFY(header2->isSectionHidden(MailListModel::ReasonColumn));
    // Shown again, it has the width it had before it was hidden.
    again.findChild<QAction*>("ShowReasonColumn1")->trigger();
    QVERIFY(!header2->isSectionHidden(MailListModel::ReasonColumn));
    QCOMPARE(header2->sectionSize(MailListModel::ReasonColumn), 150);
}

void TestMailListRules::layoutOfAnEarlierVersionLoadsWhole() {
    {
        // Stores widths for columns 0 to 5 alone, 50 + c each. The inner block ends the Registry
        // object before the form reads the values.
        Registry reg;
        reg.openKey(mailListKeyPath, true);
        for (const char* name : {"left", "top"})
            reg.writeInteger(name, 10);
        reg.writeInteger("width", 600);
        reg.writeInteger("height", 400);
        reg.writeInteger("extendedSelect", 1);
        for (int c = 0; c < 6; ++c)
            reg.writeInteger("Column" + std::to_string(c) + "Width", 50 + c);
        reg.closeKey();
    }
    // Taken before loadLayout(), since the reason column must come through the load with the width
    // it already had.
    const int reasonWidth =
        form_->findChild<QHeaderView*>("HeaderControl1")->sectionSize(MailListModel::ReasonColumn);
    form_->loadLayout();
    auto* header = form_->findChild<QHeaderView*>("HeaderControl1");
    // The last stored column, c = 5, got 50 + 5 = 55. Finding it shows that loading reached the
    // end of the stored widths.
    QCOMPARE(header->sectionSize(5), 55);
    QVERIFY(form_->isExtendedSelect());
    QCOMPARE(header->sectionSize(MailListModel::ReasonColumn), reasonWidth);
    QVERIFY(!header->isSectionHidden(MailListModel::ReasonColumn));
}

void TestMailListRules::senderCommands() {
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    QSignalSpy requests(form_.get(), &TmailListForm::senderRuleRequested);

    // Both start as true, so the check below fails if the handler never ran, as well as when a
    // command is enabled for the mail without a sender.
    bool keepEnabled = true, markEnabled = true;
    whenMenuOpens([&](QMenu* menu) {
        keepEnabled = menuAction(menu, "AlwaysKeepSender1")->isEnabled();
        markEnabled = menuAction(menu, "AlwaysMarkSender1")->isEnabled();
    });
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowPoint(3));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(!keepEnabled && !markEnabled);

    for (const char* name : {"AlwaysKeepSender1", "AlwaysMarkSender1"}) {
        whenMenuOpens([name](QMenu* menu) {
            QAction* a = menuAction(menu, name);
            QVERIFY(a && a->isEnabled());
            chooseFromMenu(menu, name);
        });
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowPoint(0));
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
    // One signal per command, in the order of the loop. The first argument is the bare address
    // without the display name, the second is true for keeping and false for marking.
    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests[0][0].value<std::string>(), std::string("s1@example.org"));
    QCOMPARE(requests[0][1].toBool(), true);
    QCOMPARE(requests[1][1].toBool(), false);

    // The window shows marks and reasons that the rules changed meanwhile.
    mails_[0]->markedForDeletion = true;
    mails_[0]->ruleMarked = true;
    mails_[0]->ruleReason = "Blocked sender s1@example.org";
    mails_[1]->markedForDeletion = false;
    form_->marksChanged();
    QVERIFY(list->isRowMarked(0));
    QVERIFY(!list->isRowMarked(1));
    QCOMPARE(list->model()->index(0, MailListModel::ReasonColumn).data().toString(),
             QString("Blocked sender s1@example.org"));
    // The count follows ruleMarked and not the deletion mark: row 1 was unmarked above but still
    // has ruleMarked set, so rows 0 and 1 make 2.
    QVERIFY(form_->findChild<QLabel*>("descLabel")->text().endsWith("The rules marked 2 of them."));
}

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it.
QTEST_MAIN(TestMailListRules)
#include "MailListRulesTest.moc"
