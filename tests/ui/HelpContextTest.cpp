/*
 * Checks which help topic the controls of three dialogs carry, and that F1 and a What's This click
 * pass that topic to the installed handler. The table test builds a dialog through makeDialog and
 * looks its controls up by object name; the others send events straight to a control and collect
 * the reported numbers in a local vector. The handler is state shared by the whole program, so it
 * is set before the events and removed after each test.
 */
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>

#include "tests/support/ScriptedPrompter.h"
#include "ui/AccountForm.h"
#include "ui/ExTableForm.h"
#include "ui/HelpContext.h"
#include "ui/OptionForm.h"

namespace {

// A kind other than "account" and "program" gives the options dialog, so a further dialog needs
// its own branch here before table rows can name it.
std::unique_ptr<QWidget> makeDialog(const QString& kind) {
    if (kind == "account") {
        return std::make_unique<TAccountForm>();
    }
    if (kind == "program") {
        return std::make_unique<TExTableForm>();
    }
    return std::make_unique<ToptionForm>();
}

} // namespace

class TestHelpContext : public QObject {
    Q_OBJECT
private slots:
    // The handlers capture a test's local vector by reference. Removing them here keeps a later
    // test from calling into a vector that no longer exists.
    void cleanup() { setHelpHandler({}); }
    void controlsCarryTheirTopic_data();
    void controlsCarryTheirTopic();
    void f1AsksForTheFocusedControlsTopic();
    void whatsThisClickAsksForTheClickedControlsTopic();
    void noHandlerDoesNothing();
};

void TestHelpContext::controlsCarryTheirTopic_data() {
    // Names and types must match the QFETCH lines of the test, which look the columns up by name.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("topic");
    const struct {
        const char* dialog;
        const char* control;
        int topic;
    } rows[] = {
        {"account", "nameEdit", 123},         {"account", "UserIDEdit", 102},
        {"account", "passwordEdit", 104},     {"account", "saveCheck", 105},
        {"account", "popServerEdit", 101},    {"account", "portEdit", 103},
        {"account", "securityCombo", 133},    {"account", "launchEclientCheck", 124},
        {"account", "EclientsCombo", 116},    {"account", "OkButton", 136},
        {"account", "cancelButton", 110},     {"program", "programNameEdit", 126},
        {"program", "targetEdit", 127},       {"program", "startInEdit", 128},
        {"program", "runCombo", 129},         {"program", "okButton", 136},
        {"program", "cancelButton", 110},     {"options", "defaultAccCombo", 106},
        {"options", "accListBox", 112},       {"options", "AddAccButton", 113},
        {"options", "RemoveAccButton", 114},  {"options", "PropAccButton", 115},
        {"options", "prgListBox", 125},       {"options", "AddPrgButton", 117},
        {"options", "RemovePrgButton", 118},  {"options", "PropPrgButton", 119},
        {"options", "AutoLoginCheck", 120},   {"options", "TraceCheck", 121},
        {"options", "previewLinesEdit", 122}, {"options", "okButton", 136},
        {"options", "cancelButton", 110},     {"options", "rulesSectionCombo", 160},
        {"options", "SpamFlagCheck", 161},    {"options", "DmarcFailCheck", 161},
    };
    for (const auto& r : rows) {
        QTest::addRow("%s %s", r.dialog, r.control) << r.dialog << r.control << r.topic;
    }
}

void TestHelpContext::controlsCarryTheirTopic() {
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(int, topic);
    auto window = makeDialog(dialog);
    // The options dialog owns an account and a program dialog with equal names.
    const auto found = window->findChildren<QWidget*>(control);
    QVERIFY(!found.isEmpty());
    QWidget* w = nullptr;
    // A control of a nested dialog has that dialog as its window(), so this comparison leaves just
    // the controls of the dialog under test.
    for (QWidget* candidate : found) {
        if (candidate->window() == window.get()) {
            w = candidate;
        }
    }
    QVERIFY(w != nullptr);
    // The property is read as well because helpContextOf can answer with the window's topic, which
    // would hide a control that has none.
    QCOMPARE(w->property("helpContext").toInt(), topic);
    QCOMPARE(helpContextOf(w), topic);
}

void TestHelpContext::f1AsksForTheFocusedControlsTopic() {
    std::vector<int> asked;
    setHelpHandler([&](int topic) { asked.push_back(topic); });
    TAccountForm form;
    form.show();
    auto* port = form.findChild<QLineEdit*>("portEdit");
    QTest::keyClick(port, Qt::Key_F1);
    QTest::keyClick(form.findChild<QComboBox*>("EclientsCombo"), Qt::Key_F1);
    // A control without a topic of its own falls back to its window's (none here).
    QTest::keyClick(form.findChild<QWidget*>("PageControl1"), Qt::Key_F1);
    // The vector also fixes the order and the count: one call for each key press, including the 0.
    QCOMPARE(asked, (std::vector<int>{103, 116, 0}));
}

void TestHelpContext::whatsThisClickAsksForTheClickedControlsTopic() {
    std::vector<int> asked;
    setHelpHandler([&](int topic) { asked.push_back(topic); });
    TExTableForm form;
    form.show();
    auto* target = form.findChild<QLineEdit*>("targetEdit");
    // Qt asks with QueryWhatsThis whether a widget has help before it sends the click itself, so
    // the widget has to accept this event.
    QHelpEvent query(QEvent::QueryWhatsThis, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &query);
    QVERIFY(query.isAccepted());
    QHelpEvent click(QEvent::WhatsThis, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &click);
    // A single entry shows that the query alone did not call the handler.
    QCOMPARE(asked, std::vector<int>{127});
}

// Passes when F1 without a handler neither crashes nor closes the form.
void TestHelpContext::noHandlerDoesNothing() {
    TAccountForm form;
    form.show();
    QTest::keyClick(form.findChild<QLineEdit*>("nameEdit"), Qt::Key_F1);
    QVERIFY(form.isVisible());
}

QTEST_MAIN(TestHelpContext)
#include "HelpContextTest.moc"
