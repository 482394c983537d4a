// The Recently Removed window over a store of real files: its list and filter,
// the readable view of a chosen copy, Save As and Delete for Good.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "session/RemovedStore.h"
#include "tests/support/FindChild.h"
#include "tests/support/ScriptedPrompter.h"
#include "ui/RemovedForm.h"

namespace {

// One fixture copy. The pointers refer to string literals, so they stay valid for the whole run;
// the mail is owned because mailFrom builds it at run time.
struct Kept {
    const char* account;
    const char* reason;
    std::int64_t removedAt;
    std::string mail;
};

// Joins three headers, the blank line that ends them, and the body, with CRLF line ends. The
// subject goes in as given, so a non-ASCII one must already be an encoded word.
std::string mailFrom(const std::string& from, const std::string& subject, const std::string& body) {
    return "From: " + from + "\r\nSubject: " + subject +
           "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body;
}

// Yields an empty array when the file cannot be opened, so two missing files would compare equal.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class RemovedFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void listsEveryCopyNewestFirst();
    void filterNarrowsTheList_data();
    void filterNarrowsTheList();
    void viewSaveAsAndDeleteForGood();

private:
    // Held by pointer so that init() can swap in a new directory; destroying the old one removes
    // its files.
    std::unique_ptr<QTemporaryDir> dir_;
    QString root_;
};

// Qt Test runs this before each test function and each data row, so a copy deleted by one test is
// back for the next.
void RemovedFormTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    // The store gets its own subfolder, which keeps the file written by Save As out of it.
    root_ = dir_->path() + QStringLiteral("/removed");
    const RemovedStore store(root_);
    // Oldest first, one hour apart: the reverse of the order the window must show, so a list left
    // in writing order would fail.
    const std::vector<Kept> kept = {
        {"jane@pop.example", "marked by you", 1700000000,
         mailFrom("Ann <ann@example.org>", "Lunch", "See you at noon.\r\n")},
        {"jane@pop.example", "Blocked sender: spam@example.net", 1700003600,
         mailFrom("spam@example.net", "=?utf-8?q?Gro=C3=9Fes_Angebot?=", "Buy now.\r\n")},
        {"bob@other.example", "marked by you", 1700007200,
         mailFrom("Carl <carl@example.org>", "Minutes", "Item one.\r\n")},
    };
    for (const Kept& k : kept) {
        RemovedCopyWriter writer;
        RemovedInfo info{k.removedAt, k.account, k.reason, {}};
        QVERIFY(writer.open(store.accountDir(QString::fromLatin1(k.account)), info));
        writer.write(k.mail.data(), k.mail.size());
        QVERIFY(writer.commit());
    }
}

void RemovedFormTest::listsEveryCopyNewestFirst() {
    RemovedForm form(root_);
    auto* list = child<QTreeWidget>(&form, "removedList");
    QCOMPARE(list->topLevelItemCount(), 3);
    const QTreeWidgetItem* first = list->topLevelItem(0);
    QCOMPARE(first->text(RemovedForm::subjectColumn), QStringLiteral("Minutes"));
    QCOMPARE(first->text(RemovedForm::accountColumn), QStringLiteral("bob@other.example"));
    QCOMPARE(first->text(RemovedForm::fromColumn), QStringLiteral("Carl"));
    // In the encoded subject, =C3=9F is the UTF-8 form of ß and the underscore stands for a space.
    const QTreeWidgetItem* second = list->topLevelItem(1);
    // The subject decoded for the eye; the reason as the rule gave it.
    QCOMPARE(second->text(RemovedForm::subjectColumn), QString::fromUtf8("Großes Angebot"));
    QCOMPARE(second->text(RemovedForm::whyColumn),
             QStringLiteral("Blocked sender: spam@example.net"));
    QVERIFY(!second->text(RemovedForm::sizeColumn).isEmpty());
    // The window says plainly what restoring is.
    QVERIFY(child<QLabel>(&form, "restoreLabel")->text().contains("cannot take a mail back"));
    // No row has been selected yet, so there is nothing to save.
    QVERIFY(!child<QPushButton>(&form, "saveAsButton")->isEnabled());
}

void RemovedFormTest::filterNarrowsTheList_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("subjects");
    QTest::newRow("none") << ""
                          << QStringList{"Minutes", QString::fromUtf8("Großes Angebot"), "Lunch"};
    QTest::newRow("by account") << "jane@"
                                << QStringList{QString::fromUtf8("Großes Angebot"), "Lunch"};
    // The kept reason reads "Blocked sender: ...", so this row matches only if case is ignored.
    QTest::newRow("by reason, any case")
        << "BLOCKED" << QStringList{QString::fromUtf8("Großes Angebot")};
    QTest::newRow("by sender") << "carl" << QStringList{"Minutes"};
    // The raw header holds "Gro=C3=9Fes", so this text is found only if the filter looks at the
    // decoded subject.
    QTest::newRow("by decoded subject")
        << QString::fromUtf8("groß") << QStringList{QString::fromUtf8("Großes Angebot")};
    QTest::newRow("nothing") << "zzz" << QStringList{};
}

void RemovedFormTest::filterNarrowsTheList() {
    QFETCH(QString, filter);
    QFETCH(QStringList, subjects);
    RemovedForm form(root_);
    QTest::keyClicks(child<QLineEdit>(&form, "filterEdit"), filter);
    auto* list = child<QTreeWidget>(&form, "removedList");
    QStringList shown;
    // A hidden row still counts as a top-level item, so it has to be skipped here. The comparison
    // below checks order as well as content.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (!list->topLevelItem(i)->isHidden())
            shown << list->topLevelItem(i)->text(RemovedForm::subjectColumn);
    QCOMPARE(shown, subjects);
}

void RemovedFormTest::viewSaveAsAndDeleteForGood() {
    ScriptedPrompter prompter;
    RemovedForm form(root_);
    form.show();
    auto* list = child<QTreeWidget>(&form, "removedList");
    // Row 2 is the last of three and has the smallest time, 1700000000.
    QTreeWidgetItem* lunch = list->topLevelItem(2);
    QCOMPARE(lunch->text(RemovedForm::subjectColumn), QStringLiteral("Lunch"));
    list->setCurrentItem(lunch);
    QVERIFY(
        child<QPlainTextEdit>(&form, "readableView")->toPlainText().contains("See you at noon."));

    // Save As: the copy as kept, byte for byte, ".eml" added.
    const QString target = dir_->path() + QStringLiteral("/saved");
    // Queued before the click, because the form asks for the path while handling it.
    prompter.addPath(QFile::encodeName(target).toStdString());
    QTest::mouseClick(child<QPushButton>(&form, "saveAsButton"), Qt::LeftButton);
    // The store also lists newest first, so its last entry is the Lunch copy. The path is taken
    // now because the entry is gone after the delete.
    const QString path = RemovedStore(root_).list().back().path;
    QCOMPARE(readAll(target + QStringLiteral(".eml")), readAll(path));
    // Also proves that the file exists, since the comparison above would pass on two empty reads.
    // mailFrom writes no such header; it is part of the copy as stored.
    QVERIFY(readAll(target + QStringLiteral(".eml")).startsWith("X-Velmora-Removed: "));

    // Delete for Good asks first; No keeps the copy, Yes removes it and its row.
    QTest::mouseClick(child<QPushButton>(&form, "deleteButton"), Qt::LeftButton);
    // No answer was queued for this click, and the prompter's reply then counts as No.
    QVERIFY(QFile::exists(path));
    prompter.addAnswer(true);
    // Nothing was removed, so row 2 is still Lunch.
    list->setCurrentItem(list->topLevelItem(2));
    QTest::mouseClick(child<QPushButton>(&form, "deleteButton"), Qt::LeftButton);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(list->topLevelItemCount(), 2);
    // A new store reads the folder afresh, so this checks the disk where the line above checks the
    // open window.
    QCOMPARE(RemovedStore(root_).list().size(), std::size_t(2));
    // One question for each click on Delete, the refused one included.
    QCOMPARE(prompter.count(PromptKind::Confirm), 2);
    QCOMPARE(prompter.count(PromptKind::Error), 0);
}

QTEST_MAIN(RemovedFormTest)
#include "RemovedFormTest.moc"
