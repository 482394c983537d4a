// An IMAP account's visit through MailboxSession against the private dovecot:
// the check fills the records the list and the rules read, the viewer fetches
// by UID, and the deletion moves exactly the marked mails to the \Trash folder
// by UID, whatever another client did meanwhile, and nothing is marked \Seen.
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include "net/ImapSocket.h"
#include "net/Pop3Auth.h"
#include "session/MailboxSession.h"
#include "session/RemovedStore.h"
#include "session/SessionTexts.h"
#include "settings/Options.h"
#include "tests/support/Dovecot.h"
#include "tests/support/ScriptedMailboxUser.h"

namespace {

std::string mail(int n) {
    const std::string k = std::to_string(n);
    return "From: Sender " + k + " <s" + k + "@example.org>\r\nSubject: mail " + k +
           "\r\n\r\nline 1 of " + k + "\r\nline 2 of " + k + "\r\nline 3 of " + k + "\r\n";
}

std::vector<std::string> mails(int count) {
    std::vector<std::string> out;
    for (int n = 1; n <= count; ++n)
        out.push_back(mail(n));
    return out;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::string noticeTexts(const SessionResult& result) {
    std::string out;
    for (const auto& n : result.notices)
        out += n.text + "\n";
    return out;
}

struct Visit {
    explicit Visit(const DovecotServer& dovecot, const DovecotMailbox& box) {
        user.setSession(&session);
        settings.account.protocol = protocolImap;
        settings.account.server = dovecot.host();
        settings.account.port = std::to_string(dovecot.imapsPort());
        settings.account.security = securitySslTls;
        settings.account.user = box.user;
        settings.account.password = box.password;
        settings.account.signIn = signInAutomatic;
        settings.timeoutSeconds = 20;
        settings.previewLines = 2;
    }
    CheckResult check() {
        const CheckResult result = session.retrieveHeaders(settings);
        if (!result.ok)
            qWarning("%s", noticeTexts(result).c_str());
        return result;
    }

    QTemporaryDir data;
    ScriptedMailboxUser user;
    MailboxSession session{user};
    SessionSettings settings;
};

} // namespace

class TestImapSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("VELMORA_TLS_CA_FILE",
                QByteArray::fromStdString(DovecotServer::fromEnvironment().caCertificatePath()));
    }
    void check_data();
    void check();
    void viewerFetchesByUid();
    void deletionMovesTheMarkedMailsToTrash_data();
    void deletionMovesTheMarkedMailsToTrash();
    void keptCopiesBeforeTheMove();
    void keepAliveWhileTheListIsOpen();
};

void TestImapSession::check_data() {
    QTest::addColumn<bool>("sizeOnly");
    QTest::newRow("headers") << false;
    QTest::newRow("sizes only") << true;
}

void TestImapSession::check() {
    QFETCH(bool, sizeOnly);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mails(3));
    Visit v(dovecot, box);
    v.settings.sizeOnly = sizeOnly;
    v.settings.rules = Rules();
    v.settings.rules->blocked = {"s3@example.org"};
    const CheckResult result = v.check();
    QVERIFY(result.ok);
    QCOMPARE(result.mailCount, 3);
    std::int64_t bytes = 0;
    for (int n = 1; n <= 3; ++n)
        bytes += std::int64_t(DovecotServer::servedForm(mail(n)).size());
    QCOMPARE(result.mailboxBytes, bytes);
    QVERIFY(v.user.traced("IMAP: V0001 "));
    QCOMPARE(v.user.sent("POP3: "), 0);
    QCOMPARE(v.session.scanIds().toVector(), (std::vector<std::string>{"1", "2", "3"}));
    QCOMPARE(v.session.mails().size(), std::size_t(3));
    for (int n = 1; n <= 3; ++n) {
        const TMail& m = *v.session.mails()[std::size_t(n - 1)];
        QCOMPARE(m.msgNumber, n);
        QCOMPARE(m.size, std::int32_t(DovecotServer::servedForm(mail(n)).size()));
        if (sizeOnly) {
            QCOMPARE(QString::fromStdString(m.subject), QString(sizeOnlySubject));
            continue;
        }
        QCOMPARE(QString::fromStdString(m.subject), "mail " + QString::number(n));
        QCOMPARE(m.from.size(), std::size_t(1));
        QVERIFY(m.source.find("s" + std::to_string(n) + "@example.org") != std::string::npos);
    }
    // The rules judged the records the session holds.
    if (!sizeOnly) {
        QCOMPARE(result.verdicts.size(), std::size_t(1));
        QCOMPARE(result.verdicts[0].msgNumber, 3);
        QVERIFY(v.session.mails()[2]->ruleMarked);
    }
    QVERIFY(v.session.logoutMailbox().ok);
    QVERIFY(v.session.imapVisit());
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(QString::fromStdString(box.flags(n)), QString());
}

void TestImapSession::viewerFetchesByUid() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    DovecotMailbox box = dovecot.createMailbox(mails(3));
    Visit v(dovecot, box);
    v.settings.sizeOnly = true;
    QVERIFY(v.check().ok);
    TMail& second = *v.session.mails()[1];
    // The top first: a size-only record gets its header and the first line.
    QVERIFY(v.session.retrieveMailTop(second, 1).ok);
    QCOMPARE(QString::fromStdString(second.subject), QString("mail 2"));
    QCOMPARE(QString::fromStdString(std::string(second.body())), QString("line 1 of 2\r\n"));
    QVERIFY(v.session.retrieveMail(second).ok);
    QCOMPARE(QString::fromStdString(second.source),
             QString::fromStdString(DovecotServer::servedForm(mail(2))));
    QVERIFY(v.user.traced("UID FETCH 2 (UID BODY.PEEK[])"));
    QVERIFY(v.session.logoutMailbox().ok);
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(QString::fromStdString(box.flags(n)), QString());
}

void TestImapSession::deletionMovesTheMarkedMailsToTrash_data() {
    QTest::addColumn<bool>("sizeOnly");
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("same session") << false << "";
    // EXAMINE left the inbox read-only: it is selected again for the move.
    QTest::newRow("size-only check") << true << "";
    // Mail 1 (marked) goes, a new one comes: the numbers shift, the UIDs do not.
    QTest::newRow("another client") << false << "other";
    QTest::newRow("session ended by the server") << false << "kick";
}

void TestImapSession::deletionMovesTheMarkedMailsToTrash() {
    QFETCH(bool, sizeOnly);
    QFETCH(QString, meanwhile);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    DovecotMailbox box = dovecot.createMailbox(mails(5));
    Visit v(dovecot, box);
    v.settings.sizeOnly = sizeOnly;
    // The session is probed with NOOP before the move (and signed in again when gone).
    v.settings.probeAfterIdleMs = 0;
    QVERIFY(v.check().ok);
    for (const int n : {1, 2, 4})
        v.session.mails()[std::size_t(n - 1)]->markedForDeletion = true;
    const bool other = meanwhile == "other";
    if (other) {
        box.removeMail(1);
        dovecot.addMail(box, mail(6));
    } else if (meanwhile == "kick") {
        dovecot.kick(box.user);
    }
    const DeletionResult deleted = v.session.deleteSelectedMails();
    QVERIFY2(deleted.ok, noticeTexts(deleted).c_str());
    QCOMPARE(deleted.asked, 3);
    QCOMPARE(deleted.deleted, other ? 2 : 3);
    QCOMPARE(deleted.notFoundAgain, other ? 1 : 0);
    QCOMPARE(deleted.refused, 0);
    QCOMPARE(deleted.reconnected, meanwhile == "kick");
    QVERIFY(v.session.logoutMailbox().ok);
    const std::vector<int> remaining = other ? std::vector<int>{3, 5, 6} : std::vector<int>{3, 5};
    QCOMPARE(box.remaining(), remaining);
    std::vector<std::string> moved = {mail(2), mail(4)};
    if (!other)
        moved.push_back(mail(1));
    QCOMPARE(sorted(box.folderMails("Trash")), sorted(moved));
    for (const int n : remaining)
        QCOMPARE(QString::fromStdString(box.flags(n)), QString());
}

void TestImapSession::keptCopiesBeforeTheMove() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    std::string big = mail(3);
    while (big.size() < 3000)
        big += "a longer line of the third mail ......................................\r\n";
    const DovecotMailbox box = dovecot.createMailbox({mail(1), mail(2), big});
    Visit v(dovecot, box);
    RemovedStore store(v.data.path() + QStringLiteral("/removed"));
    v.settings.removedDir = store.accountDir(QStringLiteral("jane@example.org,993"));
    v.settings.removedSizeLimit = 2048;
    v.settings.previewLines = 1;
    QVERIFY(v.check().ok);
    v.session.mails()[1]->markedForDeletion = true;
    v.session.mails()[2]->markedForDeletion = true;
    const DeletionResult deleted = v.session.deleteSelectedMails();
    QVERIFY2(deleted.ok, noticeTexts(deleted).c_str());
    QCOMPARE(deleted.copied, 2);
    QCOMPARE(deleted.deleted, 2);
    QCOMPARE(deleted.copiesFolder, v.settings.removedDir.toStdString());
    v.session.logoutMailbox();
    std::vector<std::string> texts;
    for (const RemovedCopy& copy : store.list()) {
        std::string text, error;
        QVERIFY2(RemovedStore::readMail(copy.path, text, error), error.c_str());
        texts.push_back(text);
    }
    // The small mail whole, the large one its header and first line.
    const std::string served = DovecotServer::servedForm(mail(2));
    const std::string bigStart = big.substr(0, big.find("\r\n\r\n") + 4) + "line 1 of 3\r\n";
    QCOMPARE(sorted(texts), sorted({served, bigStart}));
    QCOMPARE(box.remaining(), std::vector<int>{1});
    QCOMPARE(box.folderMails("Trash").size(), std::size_t(2));
}

void TestImapSession::keepAliveWhileTheListIsOpen() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mails(2));
    Visit v(dovecot, box);
    v.settings.keepAliveMs = 50;
    QVERIFY(v.check().ok);
    QTRY_VERIFY(v.user.traced("IMAP: V0004 NOOP"));
    // The session is still usable: the mail is moved after the keep-alives.
    v.session.mails()[0]->markedForDeletion = true;
    QCOMPARE(v.session.deleteSelectedMails().deleted, 1);
    QVERIFY(v.session.logoutMailbox().ok);
    QCOMPARE(box.remaining(), std::vector<int>{2});
}

QTEST_GUILESS_MAIN(TestImapSession)
#include "ImapSessionTest.moc"
