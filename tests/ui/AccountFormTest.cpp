/*
 * Checks the account dialog against the records it loads and stores. setAccount() fills the fields
 * from a TAccount and keeps its address, the tests then change controls found by object name, and
 * getAccount() writes the fields back into that same record, which must therefore outlive its use
 * by the form. A ScriptedPrompter, made before the form, takes the message boxes, so a test can
 * count and read them instead of blocking on one. Rules with many cases, such as the moves between
 * standard ports, run from data tables.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "settings/SignInSettings.h"
#include "tests/support/Bytes.h"
#include "tests/support/FindChild.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedPrompter.h"
#include "ui/AccountForm.h"
#include "ui/FindSettingsPanel.h"

namespace {

// The port is none of the standard ones, so changes of security or protocol leave it alone.
// Program index 1 with the launch flag set needs at least two programs in the form, and
// setPrograms() has to come before setAccount(), because a launch flag without programs is refused
// on load.
TAccount filledAccount() {
    TAccount a;
    a.name = "Work";
    a.userId = "jdoe";
    a.password = "secret";
    a.popServer = "pop.example.invalid";
    a.port = "2110";
    a.savePassword = true;
    a.launchEClient = true;
    a.eClientIndex = 1;
    a.security = securityStartTls;
    return a;
}

} // namespace

// A slot ending in _data fills the table for the test of the same name, which then runs once per
// row; the other slots run once.
class TestAccountForm : public QObject {
    Q_OBJECT
private slots:
    void validationStopsAtFirstEmptyField_data();
    void validationStopsAtFirstEmptyField();
    void secondOkReportsNextField();
    void loadAndStoreRoundTrip();
    void cancelLeavesRecordUntouched();
    void trustedCertificateBelongsToItsServer_data();
    void trustedCertificateBelongsToItsServer();
    void launchProgramWithoutProgramsIsRefused();
    void launchProgramSelectsFirstProgram();
    void untickKeepsProgramButDisablesList();
    void addOrderStartsWithoutProgram();
    void securityMovesStandardPorts_data();
    void securityMovesStandardPorts();
    void protocolMovesStandardPorts_data();
    void protocolMovesStandardPorts();
    void loadingDoesNotMovePort();
    void serverFieldsNameTheProtocol();
    void deleteForGoodOnlyForImap();
    void passwordIsMasked();
    void signInRoundTrip();
    void oauth2NeedsTokenCommand();
    void imapFolderSaved_data();
    void imapFolderSaved();
};

// The rows fix the order of the checks: name, user ID, server, port. "name only" also lacks server
// and port, yet just the user ID is reported. focus holds the object name of the field the cursor
// must land in.
void TestAccountForm::validationStopsAtFirstEmptyField_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("focus");

    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << ""
                               << "Account name cannot be empty."
                               << "nameEdit";
    QTest::newRow("name only") << "A"
                               << ""
                               << ""
                               << ""
                               << "User ID cannot be empty."
                               << "UserIDEdit";
    QTest::newRow("server missing") << "A"
                                    << "u"
                                    << ""
                                    << "110"
                                    << "Pop server cannot be empty."
                                    << "popServerEdit";
    QTest::newRow("port missing") << "A"
                                  << "u"
                                  << "h"
                                  << ""
                                  << "Port cannot be empty."
                                  << "portEdit";
    // The password is the one field here that may stay empty.
    QTest::newRow("empty password accepted") << "A"
                                             << "u"
                                             << "h"
                                             << "110"
                                             << ""
                                             << "";
    // The port is checked for being empty and not for being a number, so "pop" passes.
    QTest::newRow("letters as port accepted") << "A"
                                              << "u"
                                              << "h"
                                              << "pop"
                                              << ""
                                              << "";
}

void TestAccountForm::validationStopsAtFirstEmptyField() {
    QFETCH(QString, name);
    QFETCH(QString, user);
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account;
    // Cleared outright, so the row with an empty password does not depend on what a new TAccount
    // holds.
    account.password.clear();
    form.setAccount(&account);
    child<QLineEdit>(form, "nameEdit")->setText(name);
    child<QLineEdit>(form, "UserIDEdit")->setText(user);
    child<QLineEdit>(form, "popServerEdit")->setText(server);
    child<QLineEdit>(form, "portEdit")->setText(port);
    // The form has to be shown, since whether it is still visible after OK tells a refusal from an
    // acceptance.
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "OkButton"), Qt::LeftButton);

    if (message.isEmpty()) {
        QCOMPARE(prompter.count(), 0);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
    } else {
        // Exactly one box, even with four fields empty: the first failure ends the check.
        QCOMPARE(prompter.count(), 1);
        QCOMPARE(prompter.shown()[0].kind, PromptKind::Info);
        QCOMPARE(QString::fromStdString(prompter.lastText()), message);
        QVERIFY(form.isVisible());
        // The form's own focusWidget() is asked, which works even when the test window is not the
        // active one.
        QCOMPARE(form.focusWidget()->objectName(), focus);
        // This tells most where a name was typed: with "A" in the field, a form that stored before
        // checking would leave "A" in the record.
        QCOMPARE(account.name, std::string()); // nothing written back
    }
}

void TestAccountForm::secondOkReportsNextField() {
    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account;
    form.setAccount(&account);
    // A new account comes with a port, so it is cleared for the first OK to meet all four fields
    // empty.
    child<QLineEdit>(form, "portEdit")->clear();
    form.show();
    auto* ok = child<QPushButton>(form, "OkButton");
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::keyClicks(child<QLineEdit>(form, "nameEdit"), "Home");
    // Nothing is left over from the first refusal: the check starts again from the top, finds
    // "Home" as the name and stops at the user ID, although server and port are empty too.
    QTest::mouseClick(ok, Qt::LeftButton);
    const std::vector<std::string> expected = {"Account name cannot be empty.",
                                               "User ID cannot be empty."};
    QCOMPARE(prompter.texts(PromptKind::Info), expected);
}

void TestAccountForm::loadAndStoreRoundTrip() {
    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account = filledAccount();
    // Three programs, so that the stored index 1 and the later choice 2 both exist, and loading
    // the launch flag raises no message.
    form.setPrograms({"Mailer", "Other", "Third"});
    form.setAccount(&account);

    QCOMPARE(child<QLineEdit>(form, "nameEdit")->text(), QString("Work"));
    QCOMPARE(child<QLineEdit>(form, "portEdit")->text(), QString("2110"));
    QCOMPARE(child<QComboBox>(form, "EclientsCombo")->currentIndex(), 1);
    QVERIFY(child<QComboBox>(form, "EclientsCombo")->isEnabled());
    QCOMPARE(child<QComboBox>(form, "securityCombo")->currentText(), QString("STARTTLS (STLS)"));

    child<QLineEdit>(form, "UserIDEdit")->setText("other");
    child<QComboBox>(form, "EclientsCombo")->setCurrentIndex(2);
    // getAccount() returns the record it was given, not a copy; the comparisons below read account
    // itself.
    QCOMPARE(form.getAccount(), &account);
    // Two fields differ from what was loaded, and the others must come through the form unchanged.
    TAccount expected = filledAccount();
    expected.userId = "other";
    expected.eClientIndex = 2;
    QCOMPARE(account.userId, expected.userId);
    QCOMPARE(account.name, expected.name);
    QCOMPARE(account.password, expected.password);
    QCOMPARE(account.popServer, expected.popServer);
    QCOMPARE(account.port, expected.port);
    QCOMPARE(account.savePassword, true);
    QCOMPARE(account.launchEClient, true);
    QCOMPARE(account.eClientIndex, 2);
    QCOMPARE(account.security, int(securityStartTls));
    QCOMPARE(prompter.count(), 0);

    // UTF-8 text comes back byte for byte.
    TAccount latin;
    latin.name = "Caf\xc3\xa9";
    // The form holds one record at a time: from here on getAccount() writes into latin and leaves
    // account alone.
    form.setAccount(&latin);
    form.getAccount();
    QCOMPARE(latin.name, std::string("Caf\xc3\xa9"));
}

void TestAccountForm::cancelLeavesRecordUntouched() {
    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account = filledAccount();
    form.setPrograms({"Mailer", "Other"});
    form.setAccount(&account);
    QString failure;
    // Run through exec() so that Cancel ends a real modal loop and its result can be checked. The
    // driver calls the action once the dialog is up.
    const int result = ModalDriver::exec(
        form,
        [](QWidget* dlg) {
            dlg->findChild<QLineEdit*>("nameEdit")->setText("Changed");
            dlg->findChild<QCheckBox*>("launchEclientCheck")->setChecked(false);
            QTest::mouseClick(dlg->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        },
        &failure);
    // Checked before the result, because a dialog the driver had to close itself is rejected as
    // well and would look like a proper Cancel.
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(result, int(QDialog::Rejected));
    // Both edits were made in the controls before Cancel, so an untouched record shows that
    // editing alone does not write through to it.
    QCOMPARE(account.name, std::string("Work"));
    QCOMPARE(account.launchEClient, true);
}

// The first server is the one filledAccount() already has, so that row changes nothing but the
// account's name.
void TestAccountForm::trustedCertificateBelongsToItsServer_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("kept");
    QTest::newRow("same server") << "pop.example.invalid" << true;
    QTest::newRow("other server") << "mail.example.invalid" << false;
}

void TestAccountForm::trustedCertificateBelongsToItsServer() {
    QFETCH(QString, server);
    QFETCH(bool, kept);
    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account = filledAccount();
    account.trustedCertificate = "AB:CD";
    account.plainTextConsent = true;
    form.setPrograms({"Mailer", "Other"});
    form.setAccount(&account);
    child<QLineEdit>(form, "popServerEdit")->setText(server);
    // Renamed in both rows: a new name must not cost the account its certificate, only a new
    // server does.
    child<QLineEdit>(form, "nameEdit")->setText("Renamed");
    form.getAccount();
    // With "pop.example.invalid" the record still holds "AB:CD"; with "mail.example.invalid" it is
    // emptied on storing.
    QCOMPARE(account.trustedCertificate, std::string(kept ? "AB:CD" : ""));
    // So was the agreement to send the password in plain text.
    QCOMPARE(account.plainTextConsent, kept);
}

void TestAccountForm::launchProgramWithoutProgramsIsRefused() {
    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account;
    form.setPrograms({});
    form.setAccount(&account);
    form.show();
    auto* check = child<QCheckBox>(form, "launchEclientCheck");
    // click() acts as a user does and emits clicked(); the form answers with the message and takes
    // the tick back.
    check->click();
    QCOMPARE(prompter.texts(PromptKind::Info),
             std::vector<std::string>{"You need to configure at leased one Email program first "
                                      "before you can enable this option."});
    QVERIFY(!check->isChecked());
    QVERIFY(!child<QComboBox>(form, "EclientsCombo")->isEnabled());

    // A stored launch flag without programs is refused the same way on load.
    prompter.clear();
    TAccount launching;
    launching.launchEClient = true;
    form.setAccount(&launching);
    // Loading may raise the message once; taking the tick back must not raise it again.
    QCOMPARE(prompter.count(PromptKind::Info), 1);
    QVERIFY(!check->isChecked());
}

void TestAccountForm::launchProgramSelectsFirstProgram() {
    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account;
    form.setPrograms({"Mailer", "Other"});
    form.setAccount(&account);
    auto* combo = child<QComboBox>(form, "EclientsCombo");
    // Nothing is chosen to begin with, so the 0 found below can only come from ticking the box.
    combo->setCurrentIndex(-1);
    QVERIFY(!combo->isEnabled());
    form.show();
    child<QCheckBox>(form, "launchEclientCheck")->click();
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(combo->isEnabled());
    QCOMPARE(prompter.count(), 0);
}

void TestAccountForm::untickKeepsProgramButDisablesList() {
    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account = filledAccount();
    form.setPrograms({"Mailer", "Other"});
    form.setAccount(&account);
    form.show();
    child<QCheckBox>(form, "launchEclientCheck")->click();
    // The list is disabled, not emptied: index 1 stays chosen and is stored with the flag off, so
    // the choice is still there for a later tick.
    QVERIFY(!child<QComboBox>(form, "EclientsCombo")->isEnabled());
    QCOMPARE(child<QComboBox>(form, "EclientsCombo")->currentIndex(), 1);
    form.getAccount();
    QCOMPARE(account.launchEClient, false);
    QCOMPARE(account.eClientIndex, 1);
}

void TestAccountForm::addOrderStartsWithoutProgram() {
    // Add loads the new record first and the programs after it.
    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount earlier = filledAccount();
    form.setPrograms({"Mailer", "Other"});
    // An account with program 1 is loaded first, so that a choice left over from it would show up
    // in the new one.
    form.setAccount(&earlier);
    TAccount fresh;
    form.setAccount(&fresh);
    // Filling the list again must neither bring back index 1 nor settle on the first entry; -1
    // stands for no program, on screen and in the record.
    form.setPrograms({"Mailer", "Other"});
    QCOMPARE(child<QComboBox>(form, "EclientsCombo")->currentIndex(), -1);
    // A new account is secure from the start.
    QCOMPARE(child<QLineEdit>(form, "portEdit")->text(), QString("995"));
    QCOMPARE(child<QComboBox>(form, "securityCombo")->currentIndex(), int(securitySslTls));
    QVERIFY(!child<QCheckBox>(form, "launchEclientCheck")->isChecked());
    form.getAccount();
    QCOMPARE(fresh.eClientIndex, -1);
}

// The port moves only if it is a standard one. POP3 uses 995 for SSL/TLS and 110 for both no
// security and STLS, which starts on the plain port; so 995 to STLS gives 110, while 110 to STLS
// stays.
void TestAccountForm::securityMovesStandardPorts_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");

    QTest::newRow("110 to SSL/TLS") << "110" << int(securityNone) << int(securitySslTls) << "995";
    QTest::newRow("995 to none") << "995" << int(securitySslTls) << int(securityNone) << "110";
    QTest::newRow("995 to STLS") << "995" << int(securitySslTls) << int(securityStartTls) << "110";
    QTest::newRow("110 to STLS stays")
        << "110" << int(securityNone) << int(securityStartTls) << "110";
    QTest::newRow("own port to SSL/TLS")
        << "2110" << int(securityNone) << int(securitySslTls) << "2110";
    // 1995 merely ends in 995: the whole port is compared, so it counts as the user's own and
    // stays.
    QTest::newRow("own port from SSL/TLS")
        << "1995" << int(securitySslTls) << int(securityNone) << "1995";
}

void TestAccountForm::securityMovesStandardPorts() {
    QFETCH(QString, port);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, expected);

    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account;
    account.port = port.toStdString();
    account.security = from;
    form.setAccount(&account);
    // The security constants serve as the combo's indexes. In each row to differs from from, so
    // the index does change and the form gets its signal.
    child<QComboBox>(form, "securityCombo")->setCurrentIndex(to);
    QCOMPARE(child<QLineEdit>(form, "portEdit")->text(), expected);
    form.getAccount();
    QCOMPARE(account.security, to);
    QCOMPARE(QString::fromStdString(account.port), expected);
}

// security and protocol are the values after the change, and changed names the one of the two that
// is switched; the test works out the value before it.
void TestAccountForm::protocolMovesStandardPorts_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("security");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("expected");

    // IMAP's ports pair up with POP3's: 993 with 995 for SSL/TLS, 143 with 110 for STARTTLS or
    // none.
    QTest::newRow("995 to IMAP") << "995" << int(securitySslTls) << int(protocolImap) << "protocol"
                                 << "993";
    QTest::newRow("110 to IMAP") << "110" << int(securityStartTls) << int(protocolImap)
                                 << "protocol"
                                 << "143";
    QTest::newRow("993 back to POP3")
        << "993" << int(securitySslTls) << int(protocolPop3) << "protocol"
        << "995";
    QTest::newRow("own port to IMAP")
        << "2110" << int(securitySslTls) << int(protocolImap) << "protocol"
        << "2110";
    // Under IMAP the security moves IMAP's ports.
    QTest::newRow("IMAP 993 to none")
        << "993" << int(securityNone) << int(protocolImap) << "security"
        << "143";
    QTest::newRow("IMAP 143 to SSL/TLS")
        << "143" << int(securitySslTls) << int(protocolImap) << "security"
        << "993";
}

// The protocol is set first (signals blocked as when loading), then the one
// named by `changed` is chosen as a user would.
void TestAccountForm::protocolMovesStandardPorts() {
    QFETCH(QString, port);
    QFETCH(int, security);
    QFETCH(int, protocol);
    QFETCH(QString, changed);
    QFETCH(QString, expected);

    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account;
    account.port = port.toStdString();
    const bool byProtocol = changed == "protocol";
    // The switched setting starts from another value than its target, or no signal would come. For
    // "IMAP 993 to none" the target is securityNone, so the account is loaded with SSL/TLS on 993
    // and choosing none then gives 143.
    account.security =
        byProtocol ? security : (security == securitySslTls ? securityNone : securitySslTls);
    // Likewise for the protocol: "995 to IMAP" is loaded as POP3, "993 back to POP3" as IMAP.
    account.protocol =
        byProtocol ? (protocol == protocolImap ? protocolPop3 : protocolImap) : protocol;
    form.setAccount(&account);
    // Loading has moved nothing yet, so the change seen below comes from the choice that follows.
    QCOMPARE(child<QLineEdit>(form, "portEdit")->text(), port);
    if (byProtocol)
        child<QComboBox>(form, "protocolCombo")->setCurrentIndex(protocol);
    else
        child<QComboBox>(form, "securityCombo")->setCurrentIndex(security);
    QCOMPARE(child<QLineEdit>(form, "portEdit")->text(), expected);
    // Find Settings looks for servers of the chosen protocol.
    QCOMPARE(form.findChild<FindSettingsPanel*>()->finder().imap, protocol == protocolImap);
    form.getAccount();
    QCOMPARE(account.protocol, protocol);
    QCOMPARE(account.security, security);
    QCOMPARE(QString::fromStdString(account.port), expected);
}

// The choice and the folder are offered for IMAP only, stored as set, and off
// (INBOX) for a new account.
void TestAccountForm::deleteForGoodOnlyForImap() {
    ScriptedPrompter prompter;
    TAccountForm form;
    // Shown before any check, since isVisible() is false for every child of a window not shown:
    // noneShown() would then pass for nothing and imapShown() could not.
    form.show();
    auto* check = child<QCheckBox>(form, "deleteForGoodCheck");
    auto* folder = child<QLineEdit>(form, "imapFolderEdit");
    auto* folderLabel = child<QLabel>(form, "imapFolderLabel");
    auto* protocol = child<QComboBox>(form, "protocolCombo");
    const auto imapShown = [&] {
        return check->isVisible() && folder->isVisible() && folderLabel->isVisible();
    };
    // Not the opposite of imapShown(): with just one or two of the three controls visible both are
    // false, so a half-done switch fails either way.
    const auto noneShown = [&] {
        return !check->isVisible() && !folder->isVisible() && !folderLabel->isVisible();
    };
    TAccount account;
    form.setAccount(&account);
    QVERIFY(noneShown());
    QVERIFY(!check->isChecked());
    QVERIFY(folder->text().isEmpty());
    QVERIFY(!check->toolTip().isEmpty());
    QVERIFY(!folder->toolTip().isEmpty());
    // The buddy is what the label's shortcut letter moves the focus to.
    QCOMPARE(folderLabel->buddy(), folder);
    protocol->setCurrentIndex(protocolImap);
    QVERIFY(imapShown());
    check->click();
    form.getAccount();
    QVERIFY(account.deleteForGood);
    // Switching back by hand must hide all three again, not just loading a POP3 account.
    protocol->setCurrentIndex(protocolPop3);
    QVERIFY(noneShown());
    TAccount imap;
    imap.protocol = protocolImap;
    imap.deleteForGood = true;
    // The folder is kept as UTF-8, c3 bc being one letter on screen. The escape \xbc ends there
    // only because r is no hex digit; a letter from a to f next would be taken into it.
    imap.imapFolder = "Archiv/Entw\xc3\xbcrfe";
    form.setAccount(&imap);
    QVERIFY(imapShown());
    QCOMPARE(folder->text(), QString::fromUtf8("Archiv/Entw\u00fcrfe"));
    QVERIFY(check->isChecked());
    // The box was ticked by loading, so this click clears it, and the false must reach the second
    // record.
    check->click();
    form.getAccount();
    QVERIFY(!imap.deleteForGood);
}

void TestAccountForm::loadingDoesNotMovePort() {
    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount plain; // security none, port 110
    form.setAccount(&plain);
    TAccount tls;
    tls.security = securitySslTls;
    tls.port = "110"; // as stored by the user, odd as it is
    // The pair 110 and SSL/TLS would become 995 if the security were chosen by hand, as the row
    // "110 to SSL/TLS" has it; loading must show the stored pair as it is.
    form.setAccount(&tls);
    QCOMPARE(child<QLineEdit>(form, "portEdit")->text(), QString("110"));
    QCOMPARE(child<QComboBox>(form, "securityCombo")->currentText(), QString("SSL/TLS"));
}

// No account is loaded: the field must hide its text from the moment the form exists.
void TestAccountForm::passwordIsMasked() {
    TAccountForm form;
    QCOMPARE(child<QLineEdit>(form, "passwordEdit")->echoMode(), QLineEdit::Password);
}

void TestAccountForm::signInRoundTrip() {
    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account = filledAccount();
    account.signIn = signInScramSha1;
    // The quotes are part of the command and must come back from the field unchanged.
    account.tokenCommand = "oauth-helper --user \"jdoe\"";
    form.setAccount(&account);
    auto* combo = child<QComboBox>(form, "signInCombo");
    auto* command = child<QLineEdit>(form, "tokenCommandEdit");
    // The combo's index is the stored value, so there must be one entry for each sign-in constant;
    // a constant added without an entry fails here.
    QCOMPARE(combo->count(), signInCount);
    QCOMPARE(combo->currentText(), QString("SCRAM-SHA-1"));
    QCOMPARE(command->text(), QString("oauth-helper --user \"jdoe\""));
    combo->setCurrentIndex(signInOAuth2);
    command->setText("other-helper");
    form.getAccount();
    QCOMPARE(account.signIn, int(signInOAuth2));
    QCOMPARE(account.tokenCommand, std::string("other-helper"));
    // A record from before the choice existed shows Automatic.
    TAccount fresh;
    // Loaded while OAuth2 is still chosen, so the combo has to be set back and not just left as it
    // was.
    form.setAccount(&fresh);
    QCOMPARE(combo->currentText(), QString("Automatic"));
}

void TestAccountForm::oauth2NeedsTokenCommand() {
    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account = filledAccount();
    account.signIn = signInOAuth2;
    form.setPrograms({"Mailer", "Other"});
    form.setAccount(&account);
    // validate() is called directly, without showing the form. filledAccount() has name, user ID,
    // server and port, so the missing token command is all that can stop it.
    QVERIFY(!form.validate());
    QCOMPARE(prompter.texts(PromptKind::Info),
             std::vector<std::string>{"Token command cannot be empty for the OAuth2 sign-in."});
    // With the command filled in nothing else may be refused; the same record passes.
    child<QLineEdit>(form, "tokenCommandEdit")->setText("helper");
    QVERIFY(form.validate());
}

// "Pop Server" and POP3's ports for POP3 only: loading an IMAP account and switching back
// and forth keep the label, the tips and the empty-field message with the choice.
void TestAccountForm::serverFieldsNameTheProtocol() {
    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account;
    account.protocol = protocolImap;
    account.port = "993";
    form.setAccount(&account);
    auto* label = child<QLabel>(form, "Label3");
    auto* port = child<QLineEdit>(form, "portEdit");
    auto* protocol = child<QComboBox>(form, "protocolCombo");
    // A failing QCOMPARE returns from this lambda only, so the test goes on with the next step.
    // The & in the label marks its shortcut letter, and the ports are those for SSL/TLS.
    const auto shows = [&](const QString& text, const QString& defaultPort) {
        QCOMPARE(label->text(), text);
        QVERIFY2(port->toolTip().startsWith("Default port is " + defaultPort),
                 qPrintable(port->toolTip()));
        QVERIFY(child<QComboBox>(form, "securityCombo")->toolTip().contains(defaultPort));
    };
    // First the state straight after loading, before any choice by hand; the two switches below
    // check the same texts when the user changes the protocol.
    shows("IMAP Se&rver", "993");
    protocol->setCurrentIndex(protocolPop3);
    shows("Pop Se&rver", "995");
    protocol->setCurrentIndex(protocolImap);
    shows("IMAP Se&rver", "993");

    // Name and user ID are checked before the server, so both are filled in for the check to get
    // as far as the empty server.
    child<QLineEdit>(form, "nameEdit")->setText("Work");
    child<QLineEdit>(form, "UserIDEdit")->setText("jane");
    QVERIFY(!form.validate());
    QCOMPARE(prompter.lastText(), std::string("IMAP server cannot be empty."));
}

void TestAccountForm::imapFolderSaved_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("message"); // empty: accepted
    // An empty field is stored empty; the name INBOX is not written into the record.
    QTest::newRow("empty: INBOX") << "" << QByteArray("") << "";
    QTest::newRow("non-ASCII, as typed") << QString::fromUtf8("Archiv.Entw\u00fcrfe & Co")
                                         << QByteArray("Archiv.Entw\xc3\xbcrfe & Co") << "";
    // IMAP commands are lines, so a break inside a folder name would end the command early.
    QTest::newRow("line break") << "Archiv\nx" << QByteArray()
                                << "The folder name must not contain a line break.";
    // The zero is added as a QChar, because a plain string literal would end at it and the row
    // would test just "Archiv".
    QTest::newRow("zero byte") << QString("Archiv") + QChar(0) << QByteArray()
                               << "The folder name must not contain a zero byte.";
}

// A name that cannot go to a server is refused before it is stored.
void TestAccountForm::imapFolderSaved() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, message);
    ScriptedPrompter prompter;
    TAccountForm form;
    TAccount account;
    // With name, user ID and server filled, and the port a new account comes with, the folder is
    // the only field that can stop OK.
    account.name = "A";
    account.userId = "u";
    account.popServer = "h";
    account.protocol = protocolImap;
    form.setAccount(&account);
    auto* folder = child<QLineEdit>(form, "imapFolderEdit");
    folder->setText(typed);
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "OkButton"), Qt::LeftButton);
    if (message.isEmpty()) {
        QCOMPARE(prompter.count(), 0);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Storing is asked for here by the test, after the dialog has been accepted.
        form.getAccount();
        QCOMPARE(B(account.imapFolder), stored);
        return;
    }
    // Just this one message, with the form still open and the cursor back in the folder field for
    // the user to mend the name.
    QCOMPARE(prompter.texts(PromptKind::Info), std::vector<std::string>{message.toStdString()});
    QVERIFY(form.isVisible());
    QCOMPARE(form.focusWidget(), folder);
}

// The slots share no members, as each makes its own prompter, form and record, so a single one can
// be run by naming it on the command line.
QTEST_MAIN(TestAccountForm)
#include "AccountFormTest.moc"
