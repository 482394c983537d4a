/*
 * Drives the program entry dialog through its widgets and checks what ends up in the TExecutable
 * given to it. A test hands its program over with setExecutable, edits or clicks child widgets
 * found by object name, then calls getExecutable or presses okButton to have the fields written
 * back. Where a click can open a message or file dialog, a ScriptedPrompter records the request
 * and supplies the answer, so it has to exist before the click.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/FindChild.h"
#include "tests/support/ScriptedPrompter.h"
#include "ui/ExTableForm.h"
#include "util/FileDialogs.h"

namespace {} // namespace

// Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so the
// column names there must match the QFETCH names.
class TestExTableForm : public QObject {
    Q_OBJECT
private slots:
    void runModeEncoding_data();
    void runModeEncoding();
    void chosenModeIsStored_data();
    void chosenModeIsStored();
    void validationOrder_data();
    void validationOrder();
    void loadAndStore();
    void openButtonFillsNameAndQuotedTarget_data();
    void openButtonFillsNameAndQuotedTarget();
    void openButtonCancelChangesNothing();
};

void TestExTableForm::runModeEncoding_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown"); // position in runCombo, -1 for none
    QTest::addColumn<int>("written");

    // A new entry's 0 shows as the first mode because the division truncates toward zero.
    QTest::newRow("new entry 0") << 0 << 0 << 1;
    // Shown and written values fit (stored - 1) / 2 and 2 * index + 1. Stored 4 gives 3 / 2 = 1,
    // the second mode, and is written back as 3, so even values drop to the odd one below.
    QTest::newRow("normal 1") << 1 << 0 << 1;
    QTest::newRow("2") << 2 << 0 << 1;
    QTest::newRow("maximized 3") << 3 << 1 << 3;
    QTest::newRow("4") << 4 << 1 << 3;
    QTest::newRow("minimized 5") << 5 << 2 << 5;
    QTest::newRow("6") << 6 << 2 << 5;
    // (7 - 1) / 2 = 3 lies past the three modes, so the combo has no selection. Its index -1 is
    // then written as 2 * -1 + 1 = -1, which loads as no selection again.
    QTest::newRow("7 names nothing") << 7 << -1 << -1;
    QTest::newRow("-1 names nothing") << -1 << -1 << -1;
}

void TestExTableForm::runModeEncoding() {
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(int, written);

    TExTableForm form;
    TExecutable program;
    program.run = stored;
    form.setExecutable(&program);
    QCOMPARE(child<QComboBox>(form, "runCombo")->currentIndex(), shown);
    // Nothing was edited, yet the store still normalizes: a program loaded with 2 comes back with
    // 1.
    form.getExecutable();
    QCOMPARE(program.run, written);
}

void TestExTableForm::chosenModeIsStored_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("run");
    QTest::newRow("normal") << "Normal Window" << 1;
    QTest::newRow("maximized") << "Maximized" << 3;
    QTest::newRow("minimized") << "Minimized" << 5;
}

void TestExTableForm::chosenModeIsStored() {
    QFETCH(QString, mode);
    QFETCH(int, run);

    TExTableForm form;
    TExecutable program;
    // Starting from 5 means the rows expecting 1 and 3 pass only if the chosen mode is really
    // written back.
    program.run = 5;
    form.setExecutable(&program);
    auto* combo = child<QComboBox>(form, "runCombo");
    combo->setCurrentIndex(combo->findText(mode));
    // findText gives -1 for an unknown text, and setting that index clears the selection. This
    // check makes a renamed mode fail here rather than as a puzzling run value.
    QVERIFY(combo->currentIndex() >= 0);
    form.getExecutable();
    QCOMPARE(program.run, run);
}

void TestExTableForm::validationOrder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // With both fields empty only the name is reported, which fixes the order of the checks.
    QTest::newRow("both empty") << ""
                                << ""
                                << "Program name cannot be empty."
                                << "programNameEdit";
    QTest::newRow("target empty") << "Mail"
                                  << ""
                                  << "Target cannot be empty."
                                  << "targetEdit";
    // An empty message marks a row that must be accepted; the focus column is not looked at then.
    QTest::newRow("start in may be empty") << "Mail"
                                           << "mail"
                                           << ""
                                           << "";
}

void TestExTableForm::validationOrder() {
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    ScriptedPrompter prompter;
    TExTableForm form;
    TExecutable program;
    form.setExecutable(&program);
    child<QLineEdit>(form, "programNameEdit")->setText(name);
    child<QLineEdit>(form, "targetEdit")->setText(target);
    // The form must be shown, or the later isVisible check could not tell a refused OK from a
    // closed dialog.
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "okButton"), Qt::LeftButton);
    if (message.isEmpty()) {
        QCOMPARE(prompter.count(), 0);
        QCOMPARE(form.result(), int(QDialog::Accepted));
    } else {
        // Comparing the whole list also proves that validation stops at the first problem, since a
        // second message would make it longer.
        QCOMPARE(prompter.texts(PromptKind::Info), std::vector<std::string>{message.toStdString()});
        QVERIFY(form.isVisible());
        QCOMPARE(form.focusWidget()->objectName(), focus);
        // A refused OK must store nothing: in the "target empty" row "Mail" was typed, but the
        // program's name is still empty.
        QCOMPARE(program.name, std::string());
    }
}

void TestExTableForm::loadAndStore() {
    TExTableForm form;
    // The target holds a quoted path with a blank plus an argument, so any splitting or requoting
    // on the way through the form would show.
    TExecutable program{"Mailer", "\"/opt/mail er/bin/mail\" -compose", "/home/u", 3};
    form.setExecutable(&program);
    QCOMPARE(child<QLineEdit>(form, "programNameEdit")->text(), QString("Mailer"));
    QCOMPARE(child<QLineEdit>(form, "targetEdit")->text(),
             QString("\"/opt/mail er/bin/mail\" -compose"));
    QCOMPARE(child<QLineEdit>(form, "startInEdit")->text(), QString("/home/u"));
    child<QLineEdit>(form, "startInEdit")->clear();
    // The form edits the caller's object in place and returns that same pointer, not a copy.
    QCOMPARE(form.getExecutable(), &program);
    // A cleared field has to overwrite the old "/home/u" with an empty string, while target and
    // run keep their values.
    QCOMPARE(program.startIn, std::string());
    QCOMPARE(program.target, std::string("\"/opt/mail er/bin/mail\" -compose"));
    QCOMPARE(program.run, 3);
}

void TestExTableForm::openButtonFillsNameAndQuotedTarget_data() {
    QTest::addColumn<QString>("nameBefore");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("target");
    QTest::newRow("empty name") << ""
                                << "/opt/Tools/mail.exe"
                                << "mail.exe"
                                << "\"/opt/Tools/mail.exe\"";
    QTest::newRow("program without extension") << ""
                                               << "/usr/bin/mailer"
                                               << "mailer"
                                               << "\"/usr/bin/mailer\"";
    // A name that is already there wins over the picked file's name; the target is replaced all
    // the same.
    QTest::newRow("name kept") << "My mail"
                               << "/opt/Tools/mail.exe"
                               << "My mail"
                               << "\"/opt/Tools/mail.exe\"";
    QTest::newRow("blank in path") << ""
                                   << "/opt/My Tools/mail"
                                   << "mail"
                                   << "\"/opt/My Tools/mail\"";
    // Only the name is limited. The target keeps the 5 characters of "/tmp/", all 300 x and two
    // quotes, 307 in total.
    QTest::newRow("long name cut at 255")
        << ""
        << "/tmp/" + QString(300, 'x') << QString(255, 'x') << "\"/tmp/" + QString(300, 'x') + "\"";
}

void TestExTableForm::openButtonFillsNameAndQuotedTarget() {
    QFETCH(QString, nameBefore);
    QFETCH(QString, picked);
    QFETCH(QString, nameAfter);
    QFETCH(QString, target);

    ScriptedPrompter prompter;
    prompter.addPath(picked.toStdString());
    TExTableForm form;
    // "old target" must be replaced by the picked path, and "/keep" shows that picking a file
    // leaves the start directory alone.
    TExecutable program{"", "old target", "/keep", 1};
    form.setExecutable(&program);
    child<QLineEdit>(form, "programNameEdit")->setText(nameBefore);
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "openButton"), Qt::LeftButton);

    // Must come before shown()[0]: QCOMPARE leaves the test on failure, so an empty record is not
    // indexed.
    QCOMPARE(prompter.count(PromptKind::OpenFile), 1);
    const FileDialogOptions& asked = prompter.shown()[0].file;
    // Programs here have no extension: the first filter is by the execute bit.
    QCOMPARE(asked.filter, std::string("Programs|*|All Files (*.*)|*.*"));
    QVERIFY(asked.executablesFirst);
    // A typed name like /usr/bin/mailer must not become mailer.exe, and
    // "All Files" offers files without an extension.
    QCOMPARE(asked.defaultExt, std::string());
    // The last filter is written as *.* but must reach Qt as *, because *.* would hide names
    // without a dot.
    QVERIFY(toQtNameFilters(asked.filter).last().endsWith("(*)"));

    QCOMPARE(child<QLineEdit>(form, "programNameEdit")->text(), nameAfter);
    QCOMPARE(child<QLineEdit>(form, "targetEdit")->text(), target);
    QCOMPARE(child<QLineEdit>(form, "startInEdit")->text(), QString("/keep"));
}

void TestExTableForm::openButtonCancelChangesNothing() {
    ScriptedPrompter prompter; // no path scripted: the dialog is cancelled
    TExTableForm form;
    TExecutable program{"", "old target", "", 1};
    form.setExecutable(&program);
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "openButton"), Qt::LeftButton);
    QCOMPARE(prompter.count(PromptKind::OpenFile), 1);
    QCOMPARE(child<QLineEdit>(form, "programNameEdit")->text(), QString());
    // A cancelled dialog must not be taken for an empty path, which would turn the target into a
    // bare pair of quotes.
    QCOMPARE(child<QLineEdit>(form, "targetEdit")->text(), QString("old target"));
}

QTEST_MAIN(TestExTableForm)
#include "ExTableFormTest.moc"
