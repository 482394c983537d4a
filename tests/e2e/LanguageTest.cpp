// The program in the user's language, through its real windows against the private dovecot:
// every text a user sees goes through the translations, and the German program checks, lists,
// deletes and finishes in German with its plural forms right.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTest>
#include <QTextBrowser>
#include <QTranslator>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <unistd.h>

#include "app/CheckCommand.h"
#include "app/HelpWindow.h"
#include "app/MainForm.h"
#include "app/StatusForm.h"
#include "app/TraceForm.h"
#include "base/SettingsProblems.h"
#include "session/RemovedStore.h"
#include "settings/ConfigDir.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "settings/StoredValues.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/Dovecot.h"
#include "tests/support/ModalDriver.h"
#include "tests/ui/MailSamples.h"
#include "translations/Translations.h"
#include "ui/AccountForm.h"
#include "ui/ExTableForm.h"
#include "ui/MailListForm.h"
#include "ui/MailListModel.h"
#include "ui/MailPropertyForm.h"
#include "ui/OptionForm.h"
#include "ui/PassForm.h"
#include "ui/RemovedForm.h"
#include "ui/RuleForm.h"

namespace {

const QString open = QStringLiteral("\u27e6");
const QString close = QStringLiteral("\u27e7");

// Wraps every source text the translations hold, so that a text that did not go through a
// translation shows bare, and so does one that went through one without being marked for
// lupdate (no translation has it). Qt's own texts (its contexts begin with a Q) are wrapped
// as they come.
class PseudoTranslator : public QTranslator {
public:
    PseudoTranslator() { QVERIFY(german_.load(QStringLiteral(":/i18n/velmora_de.qm"))); }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        if (source == nullptr || *source == '\0')
            return {};
        const bool qts = context != nullptr && context[0] == 'Q';
        if (!qts && german_.translate(context, source, disambiguation, n).isEmpty())
            return {};
        return open + QString::fromUtf8(source) + close;
    }

private:
    QTranslator german_;
};

// What is left of TEXT once every wrapped piece is taken out: nested pieces (a translated
// word inside a translated sentence) go from the inside out.
QString unwrapped(QString text) {
    static const QRegularExpression piece(QStringLiteral("\u27e6[^\u27e6\u27e7]*\u27e7"));
    for (;;) {
        const QString next = QString(text).remove(piece);
        if (next == text)
            return text;
        text = next;
    }
}

bool bare(const QString& text) {
    const QString rest = unwrapped(text);
    return std::any_of(rest.begin(), rest.end(), [](QChar c) { return c.isLetter(); });
}

// Every text ROOT's widgets show that did not go through a translation, as "name: text".
// Widgets named in DATA show the mail's or the user's own words.
QStringList bareTexts(QWidget* root, const QStringList& data = {}) {
    QStringList found;
    const auto check = [&](const QObject* owner, const QString& what, const QString& text) {
        if (!text.isEmpty() && bare(text))
            found << owner->objectName() + QStringLiteral(" ") + what + QStringLiteral(": ") + text;
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (data.contains(w->objectName()))
            continue;
        if (w->isWindow())
            check(w, QStringLiteral("title"), w->windowTitle());
        check(w, QStringLiteral("tool tip"), w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            check(w, QStringLiteral("label"), label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            check(w, QStringLiteral("button"), button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w))
            check(w, QStringLiteral("group"), group->title());
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            check(w, QStringLiteral("placeholder"), edit->placeholderText());
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable())
            for (int i = 0; i < combo->count(); ++i)
                check(w, QStringLiteral("choice"), combo->itemText(i));
        if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            check(w, QStringLiteral("prefix"), spin->prefix());
            check(w, QStringLiteral("suffix"), spin->suffix());
            check(w, QStringLiteral("special value"), spin->specialValueText());
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                check(w, QStringLiteral("tab"), tabs->tabText(i));
        if (auto* menu = qobject_cast<QMenu*>(w))
            for (const QAction* action : menu->actions())
                check(w, QStringLiteral("menu item"), action->text());
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                check(w, QStringLiteral("column"),
                      view->model()->headerData(c, Qt::Horizontal).toString());
    }
    // Actions that reach a menu only when it opens (the header's, the sort menu's).
    for (const QAction* action : root->findChildren<QAction*>())
        if (!data.contains(action->objectName()))
            check(action, QStringLiteral("action"), action->text());
    return found;
}

std::vector<std::string> testMails(int count) {
    std::vector<std::string> mails;
    for (int i = 1; i <= count; ++i)
        mails.push_back("From: Sender " + std::to_string(i) + " <sender" + std::to_string(i) +
                        "@example.org>\r\nTo: jane@example.net\r\nSubject: Offer " +
                        std::to_string(i) + "\r\nDate: Tue, 8 Dec 2026 09:3" + std::to_string(i) +
                        ":00 +0100\r\n\r\nBody line\r\n");
    return mails;
}

// A returning user's one account on the private dovecot.
TOptions accountOptions(const DovecotServer& dovecot, const DovecotMailbox& box) {
    TOptions options;
    TAccount account;
    account.name = "Mailbox";
    account.userId = box.user;
    account.password = box.password;
    account.savePassword = true;
    account.popServer = dovecot.host();
    account.port = std::to_string(dovecot.port());
    account.security = securityNone;
    account.plainTextConsent = true;
    options.accounts.append(account.name, account);
    return options;
}

void saveAccount(WizardFixture& fx, const DovecotServer& dovecot, const DovecotMailbox& box) {
    fx.saveBeforeStart(accountOptions(dovecot, box), false);
}

void clickRow(QAbstractItemView* view, int row) {
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// What RUN writes to stdout (the command line's output).
QByteArray standardOutput(const std::function<void()>& run) {
    std::fflush(stdout);
    QTemporaryFile file;
    if (!file.open())
        return {};
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(file.handle(), STDOUT_FILENO);
    run();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    file.seek(0);
    return file.readAll();
}

// The mail's own words in the list and in the wizard's account fields.
const QStringList wizardData = {"accountsCombo", "accountGroup", "userIDEdit", "popServerEdit",
                                "portEdit"};

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void pluralForms_data();
    void pluralForms();
    void everyTextIsTranslatable();
    void languageChosenInTheOptions();
    void helpFollowsTheLanguage_data();
    void helpFollowsTheLanguage();
    void germanCheckListDeleteFinish_data();
    void germanCheckListDeleteFinish();
    void viewerNotesInTheLanguage_data();
    void viewerNotesInTheLanguage();
    void undoNamesTheStep_data();
    void undoNamesTheStep();
    void reasonsShownInGermanStoredInEnglish_data();
    void reasonsShownInGermanStoredInEnglish();
};

// The compiled translations count as each language does: German and English say "0 mails",
// French "0 courriel".
void TestLanguage::pluralForms_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en 0") << "C" << 0 << "You have successfully deleted 0 mails.";
    QTest::newRow("en 1") << "C" << 1 << "You have successfully deleted 1 mail.";
    QTest::newRow("en 2") << "C" << 2 << "You have successfully deleted 2 mails.";
    QTest::newRow("de 0") << "de" << 0 << "Sie haben erfolgreich 0 Mails gelöscht.";
    QTest::newRow("de 1") << "de" << 1 << "Sie haben erfolgreich 1 Mail gelöscht.";
    QTest::newRow("de 2") << "de" << 2 << "Sie haben erfolgreich 2 Mails gelöscht.";
    QTest::newRow("fr 0") << "fr" << 0 << "Vous avez supprimé 0 courriel.";
    QTest::newRow("fr 1") << "fr" << 1 << "Vous avez supprimé 1 courriel.";
    QTest::newRow("fr 2") << "fr" << 2 << "Vous avez supprimé 2 courriels.";
}

void TestLanguage::pluralForms() {
    QFETCH(QString, language);
    QFETCH(int, n);
    QFETCH(QString, expected);
    const QString taken = installTranslations(QLocale(language));
    QCOMPARE(taken, language == QLatin1String("C") ? QStringLiteral("en") : language);
    QCOMPARE(QCoreApplication::translate("TmainForm", "You have successfully deleted %n mail(s).",
                                         nullptr, n),
             expected);
    installTranslations(QLocale::c());
}

// The wizard's pages, the options, the list with its menus and the finish page under a
// pseudo-translation: a text that does not go through a translation shows bare.
void TestLanguage::everyTextIsTranslatable() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(testMails(2));
    WizardFixture fx;
    saveAccount(fx, dovecot, box);
    // A rule the settings file holds that cannot be used: the start tells of it in a box.
    TOptions withRule = fx.stored();
    UserRule broken;
    broken.test = ruleMatches;
    broken.text = "(unclosed";
    withRule.rules.rules.push_back(broken);
    // A friend, so that the list shows a reason (the mail stays unmarked).
    withRule.rules.friends = {"sender2@example.org"};
    fx.saveBeforeStart(withRule, false);
    PseudoTranslator pseudo;
    QCoreApplication::installTranslator(&pseudo);
    TmainForm* f = fx.start();
    QCOMPARE(f->currentPage(), 0);
    QStringList found = bareTexts(f, wizardData);

    fx.prompter.addAnswer(true); // delete the marked mails?
    ModalDriver list([&](QWidget* dlg) {
        auto* view = dlg->findChild<QAbstractItemView*>("ListBox1");
        QVERIFY2(view != nullptr, dlg->metaObject()->className());
        QTRY_COMPARE(view->model()->rowCount(), 2);
        clickRow(view, 0);
        found << bareTexts(dlg, {"ListBox1"});
        // The list's own words about a mail: the rules' reason.
        const QString reason =
            view->model()->index(1, MailListModel::ReasonColumn).data().toString();
        QVERIFY(!reason.isEmpty());
        if (bare(reason))
            found << QStringLiteral("reason: ") + reason;
        QTest::mouseClick(dlg->findChild<QPushButton*>("NextButton"), Qt::LeftButton);
    });
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY2(list.ok(), qPrintable(list.failure()));
    QCOMPARE(f->currentPage(), 3);
    found << bareTexts(f, wizardData);
    // The options, every tab (the account page's fields go into them first).
    ModalDriver options([&](QWidget* dlg) {
        // The languages are named in their own words; the desktop's is a text of ours.
        found << bareTexts(dlg, {"defaultAccCombo", "accListBox", "prgListBox", "accDescLabel",
                                 "friendsListBox", "blockedListBox", "userRulesListBox",
                                 "languageCombo"});
        const QString desktops = dlg->findChild<QComboBox*>("languageCombo")->itemText(0);
        if (bare(desktops))
            found << QStringLiteral("languageCombo choice: ") + desktops;
        static_cast<QDialog*>(dlg)->reject();
    });
    f->findChild<QAction*>("Options1")->trigger();
    QVERIFY2(options.ok(), qPrintable(options.failure()));

    // The other windows: the viewer on a fetched mail, the account's, the program's and the
    // password's dialogs, a rule, the status and trace windows, the kept copies.
    TmailPropertyForm viewer;
    viewer.setMail(*f->mails()[1]);
    found << bareTexts(&viewer, {"fromLabel", "DateLabel", "ToMemo", "ccMemo", "bccMemo",
                                 "subjectLabel", "bodyMemo", "sourceMemo"});
    TAccountForm account;
    TExTableForm program;
    TPassForm password;
    RuleForm rule;
    TStatusForm status;
    TTraceForm trace;
    RemovedForm removed(fx.dir.filePath(QStringLiteral("removed")));
    HelpWindow help;
    for (QWidget* w : std::initializer_list<QWidget*>{&account, &program, &password, &rule, &status,
                                                      &trace, &removed, &help})
        found << bareTexts(w, {"ruleFieldCombo"});

    QCOMPARE(fx.prompter.count(PromptKind::Error), 1);
    for (const PromptKind kind : {PromptKind::Confirm, PromptKind::Error, PromptKind::Info})
        for (const std::string& text : fx.prompter.texts(kind))
            if (bare(QString::fromStdString(text)))
                found << QStringLiteral("box: ") + QString::fromStdString(text);
    QCoreApplication::removeTranslator(&pseudo);
    found.removeDuplicates();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    QCOMPARE(box.remaining(), (std::vector<int>{2}));
}

// The Others tab's language is saved with the settings and read back before they are loaded,
// as the program's start does; a damaged settings file gives the desktop's language, silently
// (the load that follows tells of it).
void TestLanguage::languageChosenInTheOptions() {
    WizardFixture fx;
    TOptions options;
    options.accounts.append("Mailbox", TAccount{});
    fx.saveBeforeStart(options, false);
    QCOMPARE(storedLanguage(), std::string());

    ToptionForm form;
    form.setOptions(&options);
    auto* combo = form.findChild<QComboBox*>("languageCombo");
    QVERIFY(combo != nullptr);
    QCOMPARE(combo->currentData().toString(), QString());
    combo->setCurrentIndex(combo->findData(QStringLiteral("fr")));
    QCOMPARE(combo->currentText(), QStringLiteral("Fran\u00e7ais"));
    form.getOptions();
    QCOMPARE(options.language, std::string("fr"));
    saveSettings(options, false, false);
    QCOMPARE(storedLanguage(), std::string("fr"));
    TOptions loaded = fx.stored();
    QCOMPARE(loaded.language, std::string("fr"));

    QFile file(settingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General\n\x01 broken");
    file.close();
    (void)takeSettingsProblems();
    QCOMPARE(storedLanguage(), std::string());
    QVERIFY(takeSettingsProblems().empty());
    QVERIFY(QFileInfo::exists(settingsFilePath()));
}

void TestLanguage::helpFollowsTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("en") << "C"
                        << "Velmora Help";
    QTest::newRow("de") << "de"
                        << "Velmora-Hilfe";
    QTest::newRow("fr") << "fr"
                        << "Aide de Velmora";
}

// The help in the program's language, with every topic the English pages have, so that each
// window's help button finds its place.
void TestLanguage::helpFollowsTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    installTranslations(QLocale(language));
    HelpWindow help;
    help.showContents();
    auto* browser = help.findChild<QTextBrowser*>();
    QVERIFY(browser != nullptr);
    QCOMPARE(browser->documentTitle(), title);
    const auto anchors = [](const QString& html) {
        static const QRegularExpression name(QStringLiteral("name=\"([^\"]+)\""));
        QStringList found;
        for (auto it = name.globalMatch(html); it.hasNext();)
            found << it.next().captured(1);
        found.sort();
        return found;
    };
    QFile english(QStringLiteral(":/help/velmora.html"));
    QVERIFY(english.open(QIODevice::ReadOnly));
    const QStringList expected = anchors(QString::fromUtf8(english.readAll()));
    QVERIFY(expected.contains(QStringLiteral("topic-101")));
    QFile shown(QLatin1Char(':') + browser->source().path());
    QVERIFY2(shown.open(QIODevice::ReadOnly), qPrintable(shown.fileName()));
    QCOMPARE(anchors(QString::fromUtf8(shown.readAll())), expected);
    help.close();
    installTranslations(QLocale::c());
}

void TestLanguage::germanCheckListDeleteFinish_data() {
    QTest::addColumn<int>("mails");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("finish");
    QTest::newRow("none") << 0 << QString() << QString() << "Sie haben keine neue Mail.";
    QTest::newRow("one") << 1 << "Sie haben 0 von 1 Mail zum Löschen ausgewählt."
                         << "Sie haben 1 Mail zum Löschen ausgewählt."
                         << "Sie haben erfolgreich 1 Mail gelöscht.";
    QTest::newRow("two") << 2 << "Sie haben 0 von 2 Mails zum Löschen ausgewählt."
                         << "Sie haben 2 Mails zum Löschen ausgewählt."
                         << "Sie haben erfolgreich 2 Mails gelöscht.";
}

// A check, the list, the deletion and the finish page of the German program.
void TestLanguage::germanCheckListDeleteFinish() {
    QFETCH(int, mails);
    QFETCH(QString, description);
    QFETCH(QString, question);
    QFETCH(QString, finish);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(testMails(mails));
    WizardFixture fx(QStringLiteral("de"));
    saveAccount(fx, dovecot, box);
    TmainForm* f = fx.start();
    QCOMPARE(f->NextButton->text(), QStringLiteral("&Weiter >"));
    QCOMPARE(f->CancelButton->text(), QStringLiteral("&Abbrechen"));

    QString shownDescription;
    QStringList dates;
    QStringList columns;
    if (mails > 0)
        fx.prompter.addAnswer(true); // delete the marked mails?
    ModalDriver list([&](QWidget* dlg) {
        auto* view = dlg->findChild<QAbstractItemView*>("ListBox1");
        shownDescription = dlg->findChild<QLabel*>("descLabel")->text();
        for (int c = 0; c < view->model()->columnCount(); ++c)
            columns << view->model()->headerData(c, Qt::Horizontal).toString();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            dates << view->model()->index(row, 3).data().toString();
            clickRow(view, row);
        }
        QTest::mouseClick(dlg->findChild<QPushButton*>("NextButton"), Qt::LeftButton);
    });
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    if (mails > 0) {
        QVERIFY2(list.ok(), qPrintable(list.failure()));
        QVERIFY2(shownDescription.startsWith(QStringLiteral("Das Postfach enthält ")) &&
                     shownDescription.contains(description),
                 qPrintable(shownDescription));
        QVERIFY2(shownDescription.contains(QStringLiteral(" Bytes.")),
                 qPrintable(shownDescription));
        QVERIFY2(columns.contains(QStringLiteral("Betreff")) &&
                     columns.contains(QStringLiteral("Größe")),
                 qPrintable(columns.join(QLatin1Char(','))));
        // The list's dates in the German way, day first.
        QVERIFY2(dates.value(0).startsWith(QStringLiteral("08.12.2026")),
                 qPrintable(dates.join(QLatin1Char(','))));
        QCOMPARE(fx.prompter.count(PromptKind::Confirm), 1);
        QVERIFY2(QString::fromStdString(fx.prompter.lastText()).startsWith(question),
                 fx.prompter.lastText().c_str());
    }
    QCOMPARE(f->currentPage(), 3);
    QVERIFY2(f->FinishLabel->text().startsWith(finish + QStringLiteral("\n\n")) &&
                 f->FinishLabel->text().contains(QStringLiteral("Neue Versionen von Velmora")),
             qPrintable(f->FinishLabel->text()));
    QCOMPARE(f->BackButton->text(), QStringLiteral("&Neu beginnen"));
    QCOMPARE(f->NextButton->text(), QStringLiteral("&Fertig"));
    QVERIFY(box.remaining().empty());
    // The kept copies hold the user's mark in English, as the rules' reasons are stored.
    const std::vector<RemovedCopy> copies = RemovedStore(RemovedStore::defaultRoot()).list();
    QCOMPARE(int(copies.size()), mails);
    for (const RemovedCopy& copy : copies)
        QCOMPARE(copy.info.reason, std::string("marked by you"));
}

void TestLanguage::viewerNotesInTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("note");
    QTest::newRow("en") << "C"
                        << "[Unknown character set \"x-%1-none\": the text is shown as UTF-8 or "
                           "Windows-1252.]\nHello";
    QTest::newRow("de") << "de"
                        << "[Unbekannter Zeichensatz \u201ex-%1-none\u201c: Der Text wird als "
                           "UTF-8 oder Windows-1252 gezeigt.]\nHello";
    QTest::newRow("fr") << "fr"
                        << "[Jeu de caract\u00e8res inconnu \u00ab x-%1-none \u00bb : le texte "
                           "est affich\u00e9 en UTF-8 ou Windows-1252.]\nHello";
}

// The viewer's notes on a mail it cannot show as sent read in the user's language, with the
// mail's own words in them as they came.
void TestLanguage::viewerNotesInTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, note);
    installTranslations(QLocale(language));
    TMails mails = makeMails(1);
    mails[0]->source = "Subject: Hi\r\nContent-Type: text/plain; charset=x-%1-none\r\n\r\nHello";
    mails[0]->size = std::int32_t(mails[0]->source.size());
    TmailPropertyForm viewer;
    viewer.setMail(*mails[0]);
    QCOMPARE(viewer.findChild<QPlainTextEdit*>("bodyMemo")->toPlainText(), note);
    installTranslations(QLocale::c());
}

void TestLanguage::undoNamesTheStep_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("redo");
    QTest::addColumn<QString>("empty");
    QTest::newRow("en") << "C"
                        << "&Undo Unmark"
                        << "Re&do Unmark"
                        << "&Undo";
    QTest::newRow("de") << "de"
                        << "&R\u00fcckg\u00e4ngig: Markierung aufheben"
                        << "&Wiederholen: Markierung aufheben"
                        << "&R\u00fcckg\u00e4ngig";
    QTest::newRow("fr") << "fr"
                        << "&Annuler : D\u00e9marquer"
                        << "&R\u00e9tablir : D\u00e9marquer"
                        << "&Annuler";
}

// The list's undo and redo items name the step in a sentence of their language.
void TestLanguage::undoNamesTheStep() {
    QFETCH(QString, language);
    QFETCH(QString, undo);
    QFETCH(QString, redo);
    QFETCH(QString, empty);
    installTranslations(QLocale(language));
    TMails mails = makeMails(2);
    mails[0]->markedForDeletion = true;
    TmailListForm form;
    form.setMailList(mails);
    auto* undoAction = form.findChild<QAction*>("Undo1");
    auto* redoAction = form.findChild<QAction*>("Redo1");
    QCOMPARE(undoAction->text(), empty);
    QVERIFY(!undoAction->isEnabled());
    auto* view = form.findChild<QAbstractItemView*>("ListBox1");
    view->model()->setData(view->model()->index(0, MailListModel::TickColumn), Qt::Unchecked,
                           Qt::CheckStateRole);
    QCOMPARE(undoAction->text(), undo);
    QVERIFY(undoAction->isEnabled());
    undoAction->trigger();
    QVERIFY(mails[0]->markedForDeletion);
    QCOMPARE(redoAction->text(), redo);
    QCOMPARE(undoAction->text(), empty);
    installTranslations(QLocale::c());
}

void TestLanguage::reasonsShownInGermanStoredInEnglish_data() {
    QTest::addColumn<QByteArray>("mail");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("marked");
    const QByteArray tail = "To: jane@example.net\r\nDate: Tue, 8 Dec 2026 09:30:00 +0100\r\n";
    QTest::newRow("blocked sender")
        << "From: News <offers@news.example.com>\r\nSubject: Hello\r\n" + tail
        << "Blocked sender *@news.example.com"
        << "Gesperrter Absender *@news.example.com" << true;
    QTest::newRow("friend") << "From: Boss <boss@example.org>\r\nSubject: win\r\n" + tail
                            << "Friend boss@example.org"
                            << "Freund boss@example.org" << false;
    QTest::newRow("server verdict")
        << "From: a@example.net\r\nSubject: Hello\r\nX-Spam-Flag: YES\r\n" + tail
        << "Server says spam (X-Spam-Flag)"
        << "Laut Server Spam (X-Spam-Flag)" << true;
    // The user's pattern and a "%1" in it stay as they were typed.
    QTest::newRow("rule") << "From: a@example.net\r\nSubject: You win %1\r\n" + tail
                          << "Rule: Subject contains \"win %1\""
                          << "Regel: Subject enthält \u201ewin %1\u201c" << true;
    QTest::newRow("kept by rule") << "From: a@example.net\r\nSubject: Minutes\r\n" + tail
                                  << "Kept by rule: Subject is \"Minutes\""
                                  << "Behalten durch Regel: Subject ist \u201eMinutes\u201c"
                                  << false;
    QTest::newRow("size") << "From: a@example.net\r\nSubject: Big\r\n" + tail + "\r\n" +
                                 QByteArray(2600, 'x') + "\r\n"
                          << "Rule: Size above 2,500 bytes"
                          << "Regel: Gr\u00f6\u00dfe \u00fcber 2.500 Bytes" << true;
}

// A reason reads in German in the list, its tool tips, the kept copies' window and the
// check's table, while what is stored (the kept copy's header) and what a script reads (the
// check's JSON) stay English, byte for byte.
void TestLanguage::reasonsShownInGermanStoredInEnglish() {
    QFETCH(QByteArray, mail);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, marked);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox({mail.toStdString() + "\r\nBody\r\n"});
    WizardFixture fx(QStringLiteral("de"));
    TOptions options = accountOptions(dovecot, box);
    options.rules = newSettingsRules();
    options.rules.blocked = {"*@news.example.com"};
    options.rules.friends = {"boss@example.org"};
    UserRule keep;
    keep.test = ruleIs;
    keep.text = "Minutes";
    keep.action = ruleKeep;
    UserRule win;
    win.text = "win %1";
    UserRule size;
    size.test = ruleSizeAbove;
    size.sizeLimit = 2500;
    options.rules.rules = {keep, win, size};
    fx.saveBeforeStart(options, false);

    const QByteArray json = standardOutput([] {
        CheckCommandOptions command;
        command.json = true;
        runCheckCommand(command);
    });
    const QJsonArray mails = QJsonDocument::fromJson(json)
                                 .object()[QLatin1String("accounts")]
                                 .toArray()[0]
                                 .toObject()[QLatin1String("mails")]
                                 .toArray();
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0].toObject()[QLatin1String("reason")].toString(), stored);
    const QString table = QString::fromUtf8(standardOutput([] { runCheckCommand({}); }));
    QVERIFY2(table.contains(shown), qPrintable(table));

    TmainForm* f = fx.start();
    QString cell;
    QString tip;
    ModalDriver list([&](QWidget* dlg) {
        auto* view = dlg->findChild<QAbstractItemView*>("ListBox1");
        QTRY_COMPARE(view->model()->rowCount(), 1);
        cell = view->model()->index(0, MailListModel::ReasonColumn).data().toString();
        tip =
            view->model()->index(0, MailListModel::SubjectColumn).data(Qt::ToolTipRole).toString();
        // Nothing to delete when the rules kept the mail.
        if (marked)
            QTest::mouseClick(dlg->findChild<QPushButton*>("NextButton"), Qt::LeftButton);
        else
            static_cast<QDialog*>(dlg)->reject();
    });
    if (marked)
        fx.prompter.addAnswer(true); // delete the marked mail?
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY2(list.ok(), qPrintable(list.failure()));
    QCOMPARE(cell, shown);
    QVERIFY2(tip.contains(shown.toHtmlEscaped()), qPrintable(tip));
    if (!marked) {
        QCOMPARE(box.remaining(), (std::vector<int>{1}));
        return;
    }
    QCOMPARE(f->currentPage(), 3);
    QVERIFY(box.remaining().empty());
    const std::vector<RemovedCopy> copies = RemovedStore(RemovedStore::defaultRoot()).list();
    QCOMPARE(copies.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(copies[0].info.reason), stored);
    QFile file(copies[0].path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("X-Velmora-Reason: " + stored.toUtf8() + "\r\n"));
    RemovedForm removed(RemovedStore::defaultRoot());
    auto* why = removed.findChild<QTreeWidget*>();
    QVERIFY(why != nullptr && why->topLevelItemCount() == 1);
    QCOMPARE(why->topLevelItem(0)->text(RemovedForm::whyColumn), shown);
}

QTEST_MAIN(TestLanguage)
#include "LanguageTest.moc"
