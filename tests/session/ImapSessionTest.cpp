// An IMAP account's visit through MailboxSession against the private dovecot:
// the check fills the records the list and the rules read, the viewer fetches
// by UID, and the deletion moves exactly the marked mails to the \Trash folder
// by UID, whatever another client did meanwhile, and nothing is marked \Seen.
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "net/ImapSocket.h"
#include "net/Pop3Auth.h"
#include "session/MailboxSession.h"
#include "session/RemovedStore.h"
#include "session/SessionTexts.h"
#include "settings/Options.h"
#include "tests/support/Dovecot.h"
#include "tests/support/FakePop3Server.h"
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

// What the list shows of a check: UID, size and subject of each mail, in order.
std::vector<std::string> listed(const MailboxSession& session) {
    std::vector<std::string> out;
    for (const auto& m : session.mails())
        out.push_back(std::string(session.scanIds()[std::size_t(m->msgNumber - 1)]) + " " +
                      std::to_string(m->size) + " " + m->subject + " | " + m->source);
    return out;
}

// The server numbers the inbox anew, as after its index was lost: a new
// UIDVALIDITY in the maildir's UID list, the index gone.
void renumber(const DovecotMailbox& box) {
    namespace fs = std::filesystem;
    const fs::path list = fs::path(box.maildir) / "dovecot-uidlist";
    std::ifstream in(list);
    std::stringstream text;
    text << in.rdbuf();
    std::string bytes = text.str();
    const std::size_t v = bytes.find(" V");
    QVERIFY(v != std::string::npos);
    bytes.insert(v + 2, "1");
    std::ofstream(list, std::ios::trunc) << bytes;
    for (const auto& e : fs::directory_iterator(box.maildir))
        if (e.path().filename().string().rfind("dovecot.index", 0) == 0)
            fs::remove(e.path());
}

// Another client flags mail n (T: \\Deleted, without expunging it; F: \\Flagged),
// as the maildir keeps it.
void flagElsewhere(const DovecotMailbox& box, int n, char flag) {
    namespace fs = std::filesystem;
    const std::string tag =
        ".M" + std::string(6 - std::to_string(n).size(), '0') + std::to_string(n);
    for (const std::string& file : box.files()) {
        const fs::path path(file);
        if (path.filename().string().find(tag) == std::string::npos)
            continue;
        std::string name = path.filename().string();
        if (name.find(":2,") == std::string::npos)
            name += ":2,";
        fs::rename(path, path.parent_path().parent_path() / "cur" / (name + flag));
        return;
    }
    QFAIL("no such mail");
}

// An account on the scripted server, signed in with LOGIN.
SessionSettings scriptedAccount(const FakePop3Server& server) {
    SessionSettings settings;
    settings.account.protocol = protocolImap;
    settings.account.server = server.host();
    settings.account.port = server.portText();
    settings.account.user = "joe";
    settings.account.password = "s3cret";
    settings.account.signIn = signInPassword;
    settings.account.plainTextConsent = true;
    settings.timeoutSeconds = 5;
    settings.previewLines = 2;
    return settings;
}

// One mail's FETCH response with its header and first text bytes.
std::string fetched(int sequence, int uid, int size, const std::string& subject) {
    const std::string header = "Subject: " + subject + "\r\n\r\n";
    return "* " + std::to_string(sequence) + " FETCH (UID " + std::to_string(uid) +
           " RFC822.SIZE " + std::to_string(size) + " FLAGS () BODY[HEADER] {" +
           std::to_string(header.size()) + "}\r\n" + header + " BODY[TEXT]<0> {3}\r\nx\r\n)\r\n";
}

const char* const headersOfAll = "UID FETCH 1:* (UID RFC822.SIZE FLAGS INTERNALDATE "
                                 "BODY.PEEK[HEADER] BODY.PEEK[TEXT]<0.576>)";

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
    void recheckFetchesOnlyNewHeaders_data();
    void recheckFetchesOnlyNewHeaders();
    void newUidValidityFetchesEveryHeader();
    void recheckWithoutQresyncFetchesSizesFirst();
    void deleteForGood_data();
    void deleteForGood();
    void deleteForGoodWithoutUidplus_data();
    void deleteForGoodWithoutUidplus();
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

void TestImapSession::recheckFetchesOnlyNewHeaders_data() {
    QTest::addColumn<bool>("sameRun");
    // Records held in memory, or the cache file read by the next run.
    QTest::newRow("same run") << true;
    QTest::newRow("next run") << false;
}

// Another client removes, adds and flags mails between the checks: the
// re-check asks only for what changed since (QRESYNC), fetches the new mail's
// header alone, and lists what a check without any cache lists.
void TestImapSession::recheckFetchesOnlyNewHeaders() {
    QFETCH(bool, sameRun);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    DovecotMailbox box = dovecot.createMailbox(mails(5));
    QTemporaryDir cache;
    auto first = std::make_unique<Visit>(dovecot, box);
    first->settings.cacheDir = cache.path();
    CheckResult result = first->check();
    QVERIFY(result.ok);
    QCOMPARE(result.fetched.size(), std::size_t(5));
    QVERIFY(result.fromCache.empty());
    first->session.writeCache();
    QVERIFY(first->session.logoutMailbox().ok);
    box.removeMail(2);
    box.removeMail(4);
    flagElsewhere(box, 3, 'F');
    dovecot.addMail(box, mail(6));
    dovecot.addMail(box, mail(7));
    std::unique_ptr<Visit> fresh;
    if (!sameRun) {
        first.reset();
        fresh = std::make_unique<Visit>(dovecot, box);
        fresh->settings.cacheDir = cache.path();
    }
    Visit& again = sameRun ? *first : *fresh;
    again.user.clearTrace();
    result = again.check();
    QVERIFY(result.ok);
    QCOMPARE(result.mailCount, 5);
    QCOMPARE(result.fromCache, (std::vector<int>{1, 2, 3}));
    QCOMPARE(result.fetched, (std::vector<int>{4, 5}));
    QVERIFY(again.user.traced("(QRESYNC ("));
    // The flag change is reported in the SELECT; the new mails are not, and are asked for.
    QVERIFY(again.user.traced("vanished and 1 mails changed or came since the last check."));
    QVERIFY(
        again.user.traced("UID FETCH 6:* (UID RFC822.SIZE FLAGS INTERNALDATE BODY.PEEK[HEADER]"));
    QVERIFY(!again.user.traced("UID FETCH 1:*"));
    QVERIFY(again.session.logoutMailbox().ok);

    Visit plain(dovecot, box);
    QVERIFY(plain.check().ok);
    QCOMPARE(listed(again.session), listed(plain.session));
    QCOMPARE(again.session.scanIds().toVector(),
             (std::vector<std::string>{"1", "3", "5", "6", "7"}));
    QVERIFY(plain.session.logoutMailbox().ok);
    // Nothing marked \\Seen; the other client's flag stays as it set it.
    for (const int n : box.remaining())
        QCOMPARE(QString::fromStdString(box.flags(n)), QString(n == 3 ? "F" : ""));

    // A third check in the same run needs no header at all, and deletes by the UIDs it reused.
    again.session.writeCache();
    result = again.check();
    QVERIFY(result.ok);
    QCOMPARE(result.fromCache.size(), std::size_t(5));
    QVERIFY(result.fetched.empty());
    again.session.mails()[1]->markedForDeletion = true;
    const DeletionResult deleted = again.session.deleteSelectedMails();
    QVERIFY2(deleted.ok, noticeTexts(deleted).c_str());
    QCOMPARE(deleted.deleted, 1);
    QVERIFY(again.session.logoutMailbox().ok);
    QCOMPARE(box.remaining(), (std::vector<int>{1, 5, 6, 7}));
}

void TestImapSession::newUidValidityFetchesEveryHeader() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mails(3));
    QTemporaryDir cache;
    {
        Visit v(dovecot, box);
        v.settings.cacheDir = cache.path();
        QVERIFY(v.check().ok);
        QVERIFY(v.session.logoutMailbox().ok);
    }
    renumber(box);
    Visit v(dovecot, box);
    v.settings.cacheDir = cache.path();
    const CheckResult result = v.check();
    QVERIFY(result.ok);
    QVERIFY(result.fromCache.empty());
    QCOMPARE(result.fetched.size(), std::size_t(3));
    QVERIFY(v.user.traced("CACHE: the server numbered the inbox anew"));
    QVERIFY(v.session.logoutMailbox().ok);
    Visit plain(dovecot, box);
    QVERIFY(plain.check().ok);
    QCOMPARE(listed(v.session), listed(plain.session));
    QVERIFY(plain.session.logoutMailbox().ok);
    // The cache now holds the new numbering only: the next check takes all from it.
    v.session.writeCache();
    Visit next(dovecot, box);
    next.settings.cacheDir = cache.path();
    const CheckResult third = next.check();
    QCOMPARE(third.fromCache.size(), std::size_t(3));
    QVERIFY(next.user.traced("(QRESYNC ("));
    QVERIFY(!next.user.traced("UID FETCH"));
    QVERIFY(next.session.logoutMailbox().ok);
}

void TestImapSession::deleteForGood_data() {
    QTest::addColumn<bool>("copies");
    QTest::newRow("without copies") << false;
    QTest::newRow("copies kept first") << true;
}

// Exactly the marked mails are removed by UID: nothing goes to the trash, and
// a mail another client marked \\Deleted stays (no plain EXPUNGE).
void TestImapSession::deleteForGood() {
    QFETCH(bool, copies);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mails(4));
    Visit v(dovecot, box);
    v.settings.account.deleteForGood = true;
    RemovedStore store(v.data.path() + QStringLiteral("/removed"));
    if (copies)
        v.settings.removedDir = store.accountDir(QStringLiteral("jane@example.org,993"));
    QVERIFY(v.check().ok);
    flagElsewhere(box, 3, 'T');
    v.session.mails()[0]->markedForDeletion = true;
    v.session.mails()[3]->markedForDeletion = true;
    const DeletionResult deleted = v.session.deleteSelectedMails();
    QVERIFY2(deleted.ok, noticeTexts(deleted).c_str());
    QCOMPARE(deleted.deleted, 2);
    QCOMPARE(deleted.copied, copies ? 2 : 0);
    QVERIFY(v.user.traced("UID EXPUNGE 1,4"));
    QVERIFY(v.session.logoutMailbox().ok);
    QCOMPARE(box.remaining(), (std::vector<int>{2, 3}));
    QCOMPARE(QString::fromStdString(box.flags(3)), QString("T"));
    QCOMPARE(QString::fromStdString(box.flags(2)), QString());
    QVERIFY(box.folderMails("Trash").empty());
    if (copies)
        QCOMPARE(store.list().size(), std::size_t(2));
}

void TestImapSession::deleteForGoodWithoutUidplus_data() {
    QTest::addColumn<bool>("moveInstead");
    QTest::newRow("no: nothing deleted") << false;
    QTest::newRow("yes: moved to the trash") << true;
}

// A server without UIDPLUS: the user is asked, and only a yes moves the mails
// (by UID MOVE); nothing is ever flagged \\Deleted nor expunged.
void TestImapSession::deleteForGoodWithoutUidplus() {
    QFETCH(bool, moveInstead);
    FakePop3Server server;
    const std::string caps = "IMAP4rev1 LITERAL+ MOVE";
    server.greet("* OK [CAPABILITY " + caps + "] ready\r\n");
    server.expect("V0001 LOGIN \"joe\" \"s3cret\"", "V0001 OK [CAPABILITY " + caps + "] in\r\n");
    server.expect("V0002 SELECT \"INBOX\"",
                  "* 2 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\nV0002 OK [READ-WRITE] done\r\n");
    server.expect(std::string("V0003 ") + headersOfAll,
                  fetched(1, 5, 40, "a") + fetched(2, 9, 40, "b") + "V0003 OK done\r\n");
    if (moveInstead) {
        server.expect("V0004 LIST \"\" \"*\"",
                      "* LIST (\\HasNoChildren \\Trash) \"/\" \"Bin\"\r\nV0004 OK done\r\n");
        server.expect("V0005 UID MOVE 9 \"Bin\"", "* 2 EXPUNGE\r\nV0005 OK done\r\n");
    }
    ScriptedMailboxUser user;
    MailboxSession session(user);
    user.setSession(&session);
    user.answerMoveToTrash(moveInstead);
    SessionSettings settings = scriptedAccount(server);
    settings.account.deleteForGood = true;
    settings.probeAfterIdleMs = 60000;
    const CheckResult checked = session.retrieveHeaders(settings);
    QVERIFY2(checked.ok, noticeTexts(checked).c_str());
    QCOMPARE(session.mails().size(), std::size_t(2));
    session.mails()[1]->markedForDeletion = true;
    const DeletionResult deleted = session.deleteSelectedMails();
    QCOMPARE(user.asked().size(), std::size_t(1));
    QCOMPARE(int(user.asked()[0].question), int(ScriptedMailboxUser::Question::moveToTrash));
    QCOMPARE(deleted.ok, moveInstead);
    QCOMPARE(deleted.deleted, moveInstead ? 1 : 0);
    if (!moveInstead)
        QVERIFY(noticeTexts(deleted).find("no mail was deleted") != std::string::npos);
    QVERIFY(server.scriptDone());
    QVERIFY(server.unexpected().empty());
    for (const std::string& line : server.received())
        QVERIFY2(line.find("EXPUNGE") == std::string::npos &&
                     line.find("STORE") == std::string::npos,
                 line.c_str());
}

// A server without QRESYNC: the re-check of the next run reads every size, takes
// what the cache holds with the same size and asks only for the rest by UID.
void TestImapSession::recheckWithoutQresyncFetchesSizesFirst() {
    FakePop3Server server;
    const std::string caps = "IMAP4rev1 LITERAL+ UIDPLUS MOVE";
    server.greet("* OK [CAPABILITY " + caps + "] ready\r\n");
    const std::string login = "V0001 LOGIN \"joe\" \"s3cret\"";
    const std::string selected =
        "* 2 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\nV0002 OK [READ-WRITE] done\r\n";
    server.expect(login, "V0001 OK [CAPABILITY " + caps + "] in\r\n");
    server.expect("V0002 SELECT \"INBOX\"", selected);
    server.expect(std::string("V0003 ") + headersOfAll,
                  fetched(1, 5, 40, "a") + fetched(2, 9, 40, "b") + "V0003 OK done\r\n");
    server.expect("V0004 LOGOUT", "* BYE bye\r\nV0004 OK done\r\n");
    // Mail 9 is another size now, 12 is new.
    server.expect(login, "V0001 OK [CAPABILITY " + caps + "] in\r\n");
    server.expect("V0002 SELECT \"INBOX\"",
                  "* 3 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\nV0002 OK [READ-WRITE] done\r\n");
    server.expect("V0003 UID FETCH 1:* (UID RFC822.SIZE FLAGS INTERNALDATE)",
                  "* 1 FETCH (UID 5 RFC822.SIZE 40 FLAGS ())\r\n"
                  "* 2 FETCH (UID 9 RFC822.SIZE 41 FLAGS ())\r\n"
                  "* 3 FETCH (UID 12 RFC822.SIZE 40 FLAGS ())\r\nV0003 OK done\r\n");
    server.expect("V0004 UID FETCH 9,12 (UID RFC822.SIZE FLAGS INTERNALDATE BODY.PEEK[HEADER] "
                  "BODY.PEEK[TEXT]<0.576>)",
                  fetched(2, 9, 41, "b2") + fetched(3, 12, 40, "c") + "V0004 OK done\r\n");
    QTemporaryDir cache;
    SessionSettings settings = scriptedAccount(server);
    settings.cacheDir = cache.path();
    {
        ScriptedMailboxUser user;
        MailboxSession session(user);
        QVERIFY(session.retrieveHeaders(settings).ok);
        QVERIFY(session.logoutMailbox().ok);
    }
    ScriptedMailboxUser user;
    MailboxSession session(user);
    const CheckResult result = session.retrieveHeaders(settings);
    QVERIFY2(result.ok, noticeTexts(result).c_str());
    QCOMPARE(result.fromCache, std::vector<int>{1});
    QCOMPARE(result.fetched, (std::vector<int>{2, 3}));
    QStringList subjects;
    for (const auto& m : session.mails())
        subjects << QString::fromStdString(m->subject) + " " + QString::number(m->size);
    QCOMPARE(subjects, QStringList({"a 40", "b2 41", "c 40"}));
    QCOMPARE(session.scanIds().toVector(), (std::vector<std::string>{"5", "9", "12"}));
    QVERIFY(server.scriptDone());
    QVERIFY(server.unexpected().empty());
}

QTEST_GUILESS_MAIN(TestImapSession)
#include "ImapSessionTest.moc"
