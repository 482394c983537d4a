// The account dialog's "Find Settings" and "Test", against the made-up domains of
// tests/net/with-mail-domains.sh and the private dovecot.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "base/Security.h"
#include "net/IPSocket.h"
#include "tests/support/Dovecot.h"
#include "tests/support/FindChild.h"
#include "tests/support/ScriptedPrompter.h"
#include "ui/AccountForm.h"
#include "ui/FindSettingsPanel.h"

// Runs searches and sign-ins from a real account form against one dovecot server shared by the
// tests. Tests that sign in create their own mailbox, so message counts and flags don't leak
// between them. The usual path is setAccount, find, a wait for the result in foundLabel, then Test
// or getAccount.
class TestFindSettingsPanel : public QObject {
    Q_OBJECT
    DovecotServer dovecot = DovecotServer::fromEnvironment();

    // One label carries search results, test results and errors, so a check sees only the latest
    // text.
    static QString found(TAccountForm& form) { return child<QLabel>(form, "foundLabel")->text(); }
    // Only starts the search. A result arrives later through the event loop, so callers wait for
    // "Found:" before reading the fields; a refused address is reported at once.
    static void find(TAccountForm& form, const QString& address) {
        child<QLineEdit>(form, "emailEdit")->setText(address);
        QTest::mouseClick(child<QPushButton>(form, "findSettingsButton"), Qt::LeftButton);
    }
    static FindSettingsPanel& panel(TAccountForm& form) {
        return *child<FindSettingsPanel>(form, "findSettingsPanel");
    }

private slots:
    // Qt Test calls this once before the first test, so socket setup is done before any search or
    // sign-in.
    void initTestCase() { StartWinSock(); }

    // Found, shown, filled in; the user's password and Test; OK keeps what is shown.
    void foundSettingsSignIn() {
        const DovecotMailbox box = dovecot.createMailbox({"Subject: a\r\n\r\nx\r\n"});
        TAccountForm form;
        TAccount account;
        form.setAccount(&account);
        find(form, QString::fromStdString(box.user) + "@good.test");
        QTRY_VERIFY_WITH_TIMEOUT(found(form).startsWith("Found:"), 30000);
        const QString port = QString::number(dovecot.tlsPort());
        // The login is the bare user name here, not the full address that was typed, and
        // UserIDEdit must receive the same value.
        QCOMPARE(found(form), "Found: localhost, port " + port + ", SSL/TLS, sign in as " +
                                  QString::fromStdString(box.user) +
                                  ", from the provider's configuration.");
        QCOMPARE(child<QLineEdit>(form, "popServerEdit")->text(), QString("localhost"));
        QCOMPARE(child<QLineEdit>(form, "portEdit")->text(), port);
        // The combo's rows follow the order of the security constants, so an index can be compared
        // with a constant directly. Reordering the rows would break this.
        QCOMPARE(child<QComboBox>(form, "securityCombo")->currentIndex(), int(securitySslTls));
        QCOMPARE(child<QLineEdit>(form, "UserIDEdit")->text(), QString::fromStdString(box.user));

        child<QLineEdit>(form, "passwordEdit")->setText(QString::fromStdString(box.password));
        QTest::mouseClick(child<QPushButton>(form, "testButton"), Qt::LeftButton);
        // No waiting macro is needed: the sign-in has finished and the label is set when
        // mouseClick returns.
        QVERIFY2(found(form).startsWith("The test worked: signed in to localhost"),
                 qPrintable(found(form)));
        // The count is the single message put into the mailbox above.
        QVERIFY2(found(form).contains("encrypted; 1 mail(s) waiting"), qPrintable(found(form)));

        // The second click must read the password field afresh and replace the success text, so an
        // earlier good sign-in cannot hide a bad password.
        child<QLineEdit>(form, "passwordEdit")->setText("wrong");
        QTest::mouseClick(child<QPushButton>(form, "testButton"), Qt::LeftButton);
        QVERIFY2(found(form).startsWith("The test failed:"), qPrintable(found(form)));

        child<QLineEdit>(form, "nameEdit")->setText("Work");
        // Writes the fields into the account given to setAccount. The values checked next were
        // filled in by the search, not typed.
        form.getAccount();
        QCOMPARE(account.popServer, std::string("localhost"));
        QCOMPARE(account.port, port.toStdString());
        QCOMPARE(account.security, int(securitySslTls));
    }

    // An IMAP account: found through _imap (STARTTLS, seen by the IMAP probe), tested by
    // an IMAP sign-in that changes nothing in the mailbox.
    void imapFoundAndTested() {
        const DovecotMailbox box = dovecot.createMailbox({"Subject: a\r\n\r\nx\r\n"});
        TAccountForm form;
        TAccount account;
        // Has to be set before setAccount, since the form takes the protocol from the account when
        // loading it.
        account.protocol = protocolImap;
        form.setAccount(&account);
        find(form, QString::fromStdString(box.user) + "@srvplain.test");
        QTRY_VERIFY_WITH_TIMEOUT(found(form).startsWith("Found:"), 30000);
        const QString port = QString::number(dovecot.imapPort());
        QCOMPARE(found(form), "Found: localhost, port " + port +
                                  ", STARTTLS (STLS), sign in with the full address, from the "
                                  "domain's DNS records.");
        QCOMPARE(child<QLineEdit>(form, "portEdit")->text(), port);

        // The search result says to sign in with the full address, but the test mailbox is known
        // by its bare user name, so the field is overwritten before Test.
        child<QLineEdit>(form, "UserIDEdit")->setText(QString::fromStdString(box.user));
        child<QLineEdit>(form, "passwordEdit")->setText(QString::fromStdString(box.password));
        QTest::mouseClick(child<QPushButton>(form, "testButton"), Qt::LeftButton);
        // Start and end of the text are checked separately, leaving the sign-in method named
        // between them open.
        QVERIFY2(found(form).startsWith("The test worked: signed in to localhost with "),
                 qPrintable(found(form)));
        QVERIFY2(found(form).endsWith(", encrypted; 1 mail(s) waiting."), qPrintable(found(form)));
        // PREAUTH is the IMAP greeting for a connection that is already signed in; with it,
        // success would say nothing about the password.
        QVERIFY2(!found(form).contains("PREAUTH"), qPrintable(found(form)));
        // Message 1 still has no flags, so testing did not mark it as seen.
        QCOMPARE(QString::fromStdString(box.flags(1)), QString());

        child<QLineEdit>(form, "passwordEdit")->setText("wrong");
        QTest::mouseClick(child<QPushButton>(form, "testButton"), Qt::LeftButton);
        QVERIFY2(found(form).startsWith("The test failed:"), qPrintable(found(form)));
    }

    // The user changes what was found; Test and OK take the user's values.
    void userChangesAreKept() {
        // An empty mailbox is enough, as only the sign-in matters here.
        const DovecotMailbox box = dovecot.createMailbox({});
        TAccountForm form;
        TAccount account;
        form.setAccount(&account);
        find(form, QString::fromStdString(box.user) + "@good.test");
        QTRY_VERIFY_WITH_TIMEOUT(found(form).startsWith("Found:"), 30000);
        // The search chose SSL/TLS on the TLS port. Security and port are changed together because
        // the STARTTLS service listens on dovecot.port().
        child<QComboBox>(form, "securityCombo")->setCurrentIndex(securityStartTls);
        child<QLineEdit>(form, "portEdit")->setText(QString::number(dovecot.port()));
        child<QLineEdit>(form, "passwordEdit")->setText(QString::fromStdString(box.password));
        QTest::mouseClick(child<QPushButton>(form, "testButton"), Qt::LeftButton);
        QVERIFY2(found(form).startsWith("The test worked"), qPrintable(found(form)));
        form.getAccount();
        // Both stored values differ from the found ones, so neither Test nor getAccount may put
        // the search result back.
        QCOMPARE(account.port, std::to_string(dovecot.port()));
        QCOMPARE(account.security, int(securityStartTls));
    }

    // When a provider offers only OAuth2, the search still counts as found, but the text must tell
    // the user what else is needed.
    void oauth2OnlyIsExplained() {
        TAccountForm form;
        TAccount account;
        form.setAccount(&account);
        find(form, "jane@oauth.test");
        QTRY_VERIFY_WITH_TIMEOUT(found(form).startsWith("Found:"), 30000);
        QVERIFY(found(form).contains("a token command is needed"));
        // The test never touches this combo or presses Test, so the selection comes from the form
        // and its search.
        QCOMPARE(child<QComboBox>(form, "signInCombo")->currentIndex(), 6);
    }

    // Stopped while a silent server is asked: nothing the user entered changes.
    void stopChangesNothing() {
        TAccountForm form;
        TAccount account;
        account.popServer = "pop.mine.example";
        account.port = "1995";
        form.setAccount(&account);
        // A minute per step keeps the search waiting on the silent server until Stop is clicked.
        // It must be set before find starts the search.
        panel(form).finder().stepTimeoutMs = 60000;
        find(form, "jane@slow.test");
        auto* stop = child<QPushButton>(form, "findCancelButton");
        // The form is never shown, so isVisible would be false for every child; isHidden tells
        // whether the button itself was hidden explicitly.
        QVERIFY(!stop->isHidden());
        QTest::mouseClick(stop, Qt::LeftButton);
        // Checked without waiting: stopping takes effect within the click, well before the step
        // timeout could end the search.
        QCOMPARE(found(form), QString("Stopped. Nothing was changed."));
        QVERIFY(stop->isHidden());
        // The search button must be usable again after a stop, or the user could not retry.
        QVERIFY(child<QPushButton>(form, "findSettingsButton")->isEnabled());
        // Server and port still hold what setAccount loaded from the account.
        QCOMPARE(child<QLineEdit>(form, "popServerEdit")->text(), QString("pop.mine.example"));
        QCOMPARE(child<QLineEdit>(form, "portEdit")->text(), QString("1995"));
    }

    void addressIsChecked() {
        TAccountForm form;
        TAccount account;
        form.setAccount(&account);
        // Without an @ there is no domain to look up, so the input is refused before a search
        // begins.
        find(form, "jane");
        QVERIFY(found(form).startsWith("Enter your e-mail address first"));
        // The message alone would not prove this; the finder must also be idle.
        QVERIFY(!panel(form).finder().running());
    }
};

QTEST_MAIN(TestFindSettingsPanel)
#include "FindSettingsPanelTest.moc"
