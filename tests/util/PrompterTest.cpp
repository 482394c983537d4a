/*
 * While a ScriptedPrompter is in scope, calls to the box and file dialog functions go to it and
 * return at once. Each call is recorded in order and, if it needs a reply, takes one from the
 * script. With no fitting reply it gets the cancelling result, false or an empty path, and is
 * counted as unanswered. The last test is separate and checks how filter strings are turned into
 * Qt's form.
 */
#include "tests/support/ScriptedPrompter.h"
#include "util/FileDialogs.h"
#include "util/MessageBoxes.h"

#include <QTest>

class PrompterTest : public QObject {
    Q_OBJECT
private slots:
    void scriptAnswersInOrder();
    void unscriptedBoxesDoNotBlock();
    void fileDialogsTakePaths();
    void handlersNestAndRestore();
    void nameFilters_data();
    void nameFilters();
};

void PrompterTest::scriptAnswersInOrder() {
    ScriptedPrompter p;
    p.setNextAnswer(true);
    p.addAnswer(false);
    QCOMPARE(confirmBox("first?"), true);
    errorBox("an error\rsecond line"); // takes no answer
    QCOMPARE(confirmBox("second?"), false);
    infoBox("note");
    QCOMPARE(p.count(), 4);
    QCOMPARE(p.count(PromptKind::Confirm), 2);
    QCOMPARE(p.texts(PromptKind::Confirm), (std::vector<std::string>{"first?", "second?"}));
    // The carriage return is still there, so the prompter records the text as the caller passed
    // it.
    QCOMPARE(p.texts(PromptKind::Error), std::vector<std::string>{"an error\rsecond line"});
    // Records follow call order across all kinds: confirm, error, confirm, info, so index 3 is the
    // note.
    QCOMPARE(p.shown()[3].kind, PromptKind::Info);
    QCOMPARE(p.lastText(), std::string("note"));
    QCOMPARE(p.unanswered(), 0);
    QCOMPARE(p.remainingAnswers(), std::size_t(0));
}

void PrompterTest::unscriptedBoxesDoNotBlock() {
    ScriptedPrompter p;
    QCOMPARE(confirmBox("nobody answers"), false);
    QCOMPARE(openFileDialog({}), std::string());
    // A path waiting in the script is not taken by a confirmation.
    p.addPath("/tmp/x");
    QCOMPARE(confirmBox("still no"), false);
    // The three are both confirmations and the open dialog. The second confirmation counts
    // although a path was waiting.
    QCOMPARE(p.unanswered(), 3);
    QCOMPARE(p.remainingAnswers(), std::size_t(1));
    QCOMPARE(saveFileDialog({}), std::string("/tmp/x"));
}

void PrompterTest::fileDialogsTakePaths() {
    ScriptedPrompter p;
    p.addPath("/home/u/prog");
    // An empty path is still a scripted reply, so the save dialog below uses it up and
    // unanswered() stays 0.
    p.addPath(""); // the user cancels
    FileDialogOptions o;
    o.filter = "Executables (*.exe, *.com)|*.exe;*.com|All Files (*.*)|*.*";
    o.defaultExt = "*.exe";
    QCOMPARE(openFileDialog(o), std::string("/home/u/prog"));
    o.title = "Save";
    QCOMPARE(saveFileDialog(o), std::string());
    QCOMPARE(p.shown()[0].kind, PromptKind::OpenFile);
    // The options are kept with each record, so a test can check what the caller asked for.
    QCOMPARE(p.shown()[0].file.filter, o.filter);
    QCOMPARE(p.shown()[1].kind, PromptKind::SaveFile);
    QCOMPARE(p.shown()[1].file.title, std::string("Save"));
    QCOMPARE(p.unanswered(), 0);
}

void PrompterTest::handlersNestAndRestore() {
    ScriptedPrompter outer;
    outer.setNextAnswer(true);
    {
        ScriptedPrompter inner;
        inner.setNextAnswer(false);
        // The newest prompter gets the call, and the outer one keeps its queued true for later.
        QCOMPARE(confirmBox("inner"), false);
        QCOMPARE(inner.count(), 1);
    }
    // Leaving the block has put the outer prompter back in charge, with its answer unused.
    QCOMPARE(confirmBox("outer"), true);
    QCOMPARE(outer.texts(PromptKind::Confirm), std::vector<std::string>{"outer"});
    // Seen while the box is "open".
    std::string seen;
    // The hook runs inside infoBox(), so seen is already filled when that call returns.
    outer.onShow([&](const ScriptedPrompter::Shown& s) { seen = s.text; });
    infoBox("hook");
    QCOMPARE(seen, std::string("hook"));
}

void PrompterTest::nameFilters_data() {
    QTest::addColumn<QByteArray>("filter");
    QTest::addColumn<QStringList>("qt");
    QTest::newRow("mail viewer") << QByteArray(
                                        "Text (*.txt)|*.txt|Microsoft Internet Mail (*.eml)|*.eml")
                                 << QStringList{"Text (*.txt)", "Microsoft Internet Mail (*.eml)"};
    // A label that already ends in its exact patterns is kept as it is, like "Text (*.txt)". Here
    // the commas differ from Qt's space-separated list, so "(*.exe *.com)" is added.
    QTest::newRow("programs, all files reachable")
        << QByteArray("Executables (*.exe, *.com)|*.exe;*.com|All Files (*.*)|*.*")
        << QStringList{"Executables (*.exe, *.com) (*.exe *.com)", "All Files (*.*) (*)"};
    QTest::newRow("empty") << QByteArray() << QStringList{};
    // Labels and patterns come in pairs, and a final label without a pattern is dropped.
    QTest::newRow("dangling label")
        << QByteArray("Text (*.txt)|*.txt|Other") << QStringList{"Text (*.txt)"};
}

void PrompterTest::nameFilters() {
    QFETCH(QByteArray, filter);
    QFETCH(QStringList, qt);
    QCOMPARE(toQtNameFilters(filter.toStdString()), qt);
}

QTEST_MAIN(PrompterTest)
#include "PrompterTest.moc"
