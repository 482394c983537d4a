// The background's IDLE connection against the private dovecot: it watches the
// folder the account names, not INBOX.
#include <QtTest>

#include "session/MailboxIdle.h"
#include "settings/Options.h"
#include "tests/support/Dovecot.h"

namespace {

// The folder is passed on as given, in UTF-8. The port has to be the IMAPS one because the
// security chosen here is SSL/TLS.
MailboxAccount accountOf(const DovecotServer& dovecot, const DovecotMailbox& box,
                         const std::string& folder) {
    MailboxAccount account;
    account.protocol = protocolImap;
    account.server = dovecot.host();
    account.port = std::to_string(dovecot.imapsPort());
    account.security = securitySslTls;
    account.user = box.user;
    account.password = box.password;
    account.imapFolder = folder;
    return account;
}

std::string mail(const std::string& subject) {
    return "From: a@example.org\r\nSubject: " + subject + "\r\n\r\ntext\r\n";
}

} // namespace

class TestMailboxIdle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Runs once before the tests, so the test CA is already named when the first connection is
        // made.
        qputenv("VELMORA_TLS_CA_FILE",
                QByteArray::fromStdString(DovecotServer::fromEnvironment().caCertificatePath()));
    }
    void watchesTheNamedFolder();
    void missingFolderEndsTheConnection();
};

void TestMailboxIdle::watchesTheNamedFolder() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    DovecotMailbox box = dovecot.createMailbox({mail("in 1")});
    // The server knows the folder by its modified UTF-7 name: "&APw-" encodes U+00FC, the same
    // letter as the UTF-8 bytes c3 bc in the account's folder below.
    dovecot.addFolder(box, "Entw&APw-rfe", {mail("folder 1")});
    MailboxIdle idle(accountOf(dovecot, box, "Entw\xc3\xbcrfe"), 10);
    QSignalSpy idling(&idle, &MailboxIdle::idling);
    QSignalSpy newMail(&idle, &MailboxIdle::newMail);
    idle.start();
    // The second mail must wait until the watch is running, or it could already be in the folder
    // when watching begins.
    QVERIFY(idling.wait(10000));
    // Delivered to the named folder only; INBOX gets nothing new, so a watch on INBOX would time
    // out below.
    dovecot.addFolderMail(box, "Entw&APw-rfe", mail("folder 2"));
    QVERIFY(newMail.wait(10000));
    idle.stop();
}

void TestMailboxIdle::missingFolderEndsTheConnection() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox({mail("in 1")});
    MailboxIdle idle(accountOf(dovecot, box, "Nirgendwo"), 10);
    bool ended = false;
    // Starts as a value other than the expected one, so the comparison with lost passes only if
    // the signal delivered it.
    MailboxIdle::End end = MailboxIdle::End::stopped;
    QString reason;
    connect(&idle, &MailboxIdle::ended, this, [&](MailboxIdle::End e, const QString& r) {
        ended = true;
        end = e;
        reason = r;
    });
    idle.start();
    QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
    QCOMPARE(end, MailboxIdle::End::lost);
    QVERIFY2(reason.contains("The folder Nirgendwo was not found on the server."),
             qPrintable(reason));
    idle.stop();
}

QTEST_GUILESS_MAIN(TestMailboxIdle)
#include "MailboxIdleTest.moc"
