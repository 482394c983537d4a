// Checks over TLS through the wizard: the account page's security choice, the
// certificate question, and the trusted certificate kept with the account.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/MainForm.h"
#include "app/TraceForm.h"
#include "net/Pop3Socket.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/Dovecot.h"
#include "tests/support/FindChild.h"

namespace {

// Runs whole mail checks over TLS against a real Dovecot and looks at what the wizard asks, traces
// and stores. The test CA is put into the environment once, before any connection, so certificates
// are truly verified. Each test then fills a mailbox with the same two mails and has startWith()
// open the wizard on an account for the wanted port and security. One test expects no question and
// deletes a mail; the other connects under a host name that does not fit, first declining the
// certificate and then trusting it.
std::vector<std::string> twoMails() {
    return {"From: a@example.org\r\nSubject: first\r\n\r\nHello\r\n",
            "From: b@example.org\r\nSubject: second\r\n\r\nWorld\r\n"};
}

// A returning user whose default account points at the given listener.
TmainForm* startWith(WizardFixture& fx, const std::string& host, std::uint16_t port, int security,
                     const DovecotMailbox& box, bool trace = false) {
    // The account is saved without its password. That is put into the running wizard's options
    // after start(), so loadAccountPage() has to come last to bring it onto the page.
    TOptions options = oneAccount(host, std::to_string(port), box.user);
    options.accounts[0].security = security;
    options.enableTrace = trace;
    fx.saveBeforeStart(options, false);
    TmainForm* f = fx.start();
    f->options.accounts[0].password = box.password;
    f->loadAccountPage();
    return f;
}

} // namespace

class TestSecureCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void checkAndDelete_data();
    void checkAndDelete();
    void wrongHostAsksAndRemembers();
};

void TestSecureCheck::initTestCase() {
    // The test CA, as the client's extra authority: verification stays on.
    qputenv("VELMORA_TLS_CA_FILE",
            QByteArray::fromStdString(DovecotServer::fromEnvironment().caCertificatePath()));
}

// The values are cast to int to match the column type, which QFETCH must name exactly.
void TestSecureCheck::checkAndDelete_data() {
    QTest::addColumn<int>("security");
    QTest::newRow("SSL/TLS") << int(securitySslTls);
    QTest::newRow("STARTTLS") << int(securityStartTls);
}

void TestSecureCheck::checkAndDelete() {
    QFETCH(int, security);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(twoMails());
    WizardFixture fx;
    // SSL/TLS is encrypted from the first byte and needs a port of its own. STARTTLS begins as
    // plain text on the ordinary port and is then upgraded.
    const std::uint16_t port = security == securitySslTls ? dovecot.tlsPort() : dovecot.port();
    TmainForm* f = startWith(fx, dovecot.host(), port, security, box, true);
    // The setting is compared directly with the combo box index, so the box's entries must stay in
    // the order of the security values.
    QCOMPARE(child<QComboBox>(f, "securityCombo")->currentIndex(), security);
    QCOMPARE(f->portEdit->text(), QString::number(port));

    QVERIFY(f->retrieveHeaders());
    // The certificate is vouched for by the test CA, so the wizard has nothing to ask.
    QCOMPARE(fx.prompter.count(), 0);
    QCOMPARE(int(f->mails().size()), 2);
    QCOMPARE(f->mails()[1]->subject, std::string("second"));
    f->mails()[0]->markedForDeletion = true;
    QVERIFY(f->deleteSelectedMails());
    f->logoutMailbox();
    // Read after the logout, since POP3 deletes at QUIT. Index 0 in the list is mail 1 on the
    // server, so mail 2 must be left.
    QCOMPARE(box.remaining(), (std::vector<int>{2}));

    bool tlsTraced = false;
    // No trace line may contain the password, and at least one "WINSOCK: " line must name the
    // protocol. "TLSv1." fits both TLSv1.2 and TLSv1.3.
    for (const std::string& line : traceForm->lines()) {
        QVERIFY2(line.find(box.password) == std::string::npos, line.c_str());
        if (line.rfind("WINSOCK: ", 0) == 0 && line.find("TLSv1.") != std::string::npos)
            tlsTraced = true;
    }
    QVERIFY(tlsTraced);
}

void TestSecureCheck::wrongHostAsksAndRemembers() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(twoMails());
    WizardFixture fx;
    TmainForm* f =
        startWith(fx, dovecot.wrongHost(), dovecot.wrongHostTlsPort(), securitySslTls, box);

    // Declined: no login, and the failure is named.
    fx.prompter.addAnswer(false);
    QVERIFY(!f->retrieveHeaders());
    QCOMPARE(fx.prompter.count(PromptKind::Confirm), 1);
    const std::string question = fx.prompter.shown()[0].text;
    QVERIFY(question.find("SHA-256 fingerprint:") != std::string::npos);
    QCOMPARE(fx.prompter.count(PromptKind::Error), 1);
    QVERIFY(f->options.accounts[0].trustedCertificate.empty());

    // Trusted: the check goes on, and the choice is kept with the account.
    fx.prompter.clear();
    // The answer is queued before the check, which asks while it runs. The prompter was emptied
    // first, so the count below covers this check alone.
    fx.prompter.addAnswer(true);
    QVERIFY(f->retrieveHeaders());
    QCOMPARE(fx.prompter.count(), 1);
    const std::string fingerprint = f->options.accounts[0].trustedCertificate;
    QVERIFY(!fingerprint.empty());
    // What is stored must be the fingerprint the user was shown, otherwise the consent would be
    // for another certificate. The question is the one from the declined check, as the server is
    // the same.
    QVERIFY(question.find(fingerprint) != std::string::npos);
    QCOMPARE(fx.stored().accounts[0].trustedCertificate, fingerprint);
    f->logoutMailbox();

    // The same certificate is not asked about again.
    fx.prompter.clear();
    QVERIFY(f->retrieveHeaders());
    QCOMPARE(fx.prompter.count(), 0);
    f->logoutMailbox();
}

QTEST_MAIN(TestSecureCheck)
#include "SecureCheckTest.moc"
