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

// The text depends on n alone, so the tests can rebuild the expected bytes of any mail from its
// number. Mails whose numbers have as many digits are equally long.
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

// Works on its own copy. The tests use it where the set of mails matters but not the order in
// which the server filed them; duplicates still count.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Each notice ends with a line break, so comparing with one message plus "\n" also proves that
// there was just one notice.
std::string noticeTexts(const SessionResult& result) {
    std::string out;
    for (const auto& n : result.notices)
        out += n.text + "\n";
    return out;
}

// What the list shows of a check: UID, size and subject of each mail, in order.
std::vector<std::string> listed(const MailboxSession& session) {
    // scanIds is indexed by message number less one. The source is part of each line, so two lists
    // are equal only if the header bytes are equal too, whether they came from the cache or from
    // the server.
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
    // The validity follows " V" in the first line of the list, so v + 2 is the place of its first
    // digit.
    const std::size_t v = bytes.find(" V");
    QVERIFY(v != std::string::npos);
    bytes.insert(v + 2, "1");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // index files go.
    std::ofstream(list, std::ios::trunc) << bytes;
    // Searching backwards from position 0 can match only at the start of the name. This prefix
    // test takes dovecot.index and also its companions such as dovecot.index.log.
    for (const auto& e : fs::directory_iterator(box.maildir))
        if (e.path().filename().string().rfind("dovecot.index", 0) == 0)
            fs::remove(e.path());
}

// Another client flags mail n (T: \\Deleted, without expunging it; F: \\Flagged),
// as the maildir keeps it.
void flagElsewhere(const DovecotMailbox& box, int n, char flag) {
    namespace fs = std::filesystem;
    // The number is padded to six digits, so mail 3 is looked for as ".M000003" and cannot be
    // confused with mail 13 or 30.
    const std::string tag =
        ".M" + std::string(6 - std::to_string(n).size(), '0') + std::to_string(n);
    for (const std::string& file : box.files()) {
        const fs::path path(file);
        if (path.filename().string().find(tag) == std::string::npos)
            continue;
        // A file name without an info part gets one first: "x" becomes "x:2,F", while "x:2,S"
        // becomes "x:2,SF".
        std::string name = path.filename().string();
        if (name.find(":2,") == std::string::npos)
            name += ":2,";
        // The target is always cur, also for a file from new, since a maildir keeps flagged mails
        // there. Two steps up from the file is the maildir itself.
        fs::rename(path, path.parent_path().parent_path() / "cur" / (name + flag));
        return;
    }
    QFAIL("no such mail");
}

// Mail n of a folder other than INBOX: as long as INBOX's mail n, and other bytes.
std::string folderMail(int n) {
    // Both strings have 13 characters, so the size stays that of INBOX's mail n. Neither size nor
    // number can then tell the two folders apart, only the content.
    std::string text = mail(n);
    text.replace(text.find("Subject: mail"), 13, "Subject: fold");
    return text;
}

std::vector<std::string> folderMails(int count) {
    std::vector<std::string> out;
    for (int n = 1; n <= count; ++n)
        out.push_back(folderMail(n));
    return out;
}

// The maildir flags of every mail in a folder, in the order of their files.
std::vector<std::string> folderFlags(const DovecotMailbox& box, const std::string& diskName) {
    namespace fs = std::filesystem;
    // A mail may lie in cur or in new, so both are read. Below the maildir a folder's directory is
    // its name with a dot in front.
    std::vector<std::string> names;
    for (const char* sub : {"cur", "new"})
        for (const auto& e : fs::directory_iterator(fs::path(box.maildir) / ("." + diskName) / sub))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> flags;
    for (const std::string& name : names) {
        // Skips the three characters of ":2,", so "x:2,FS" gives "FS". A name without an info part
        // adds an empty string and not nothing, so the length of the result is the number of
        // mails.
        const std::size_t info = name.find(":2,");
        flags.push_back(info == std::string::npos ? std::string() : name.substr(info + 3));
    }
    return flags;
}

// The folder gets INBOX's UIDVALIDITY, as a server may give two folders (both
// have been opened once, so dovecot keeps a UID list for each).
void shareUidValidity(const DovecotMailbox& box, const std::string& diskName) {
    namespace fs = std::filesystem;
    const auto read = [](const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Takes the digits between " V" and the next blank. In "3 V1700 N4" v is 1, the digits start
    // at 3, the next blank is at 7, and 7 - 1 - 2 gives the length 4.
    const auto validity = [](const std::string& bytes) {
        const std::size_t v = bytes.find(" V");
        return bytes.substr(v + 2, bytes.find(' ', v + 2) - v - 2);
    };
    const fs::path folder = fs::path(box.maildir) / ("." + diskName);
    const std::string inbox = validity(read(fs::path(box.maildir) / "dovecot-uidlist"));
    std::string bytes = read(folder / "dovecot-uidlist");
    const std::size_t v = bytes.find(" V");
    QVERIFY(v != std::string::npos);
    // The length of the old value is measured, since the two numbers need not have the same number
    // of digits.
    bytes.replace(v + 2, validity(bytes).size(), inbox);
    std::ofstream(folder / "dovecot-uidlist", std::ios::trunc) << bytes;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("dovecot.index", 0) == 0)
            fs::remove(e.path());
    // Read back from disk: if the two values still differed, the cache test would pass without
    // testing anything.
    QCOMPARE(validity(read(folder / "dovecot-uidlist")), inbox);
}

// An account on the scripted server, signed in with LOGIN.
SessionSettings scriptedAccount(const FakePop3Server& server) {
    // The sign-in is fixed to the password method, which leads to the LOGIN line the scripts
    // expect. That command carries the password in plain text, hence the consent. The short
    // timeout keeps a script that does not match from holding up the run.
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
    // The literal's length is counted from the header: subject "a" gives 9 + 1 + 4 = 14 bytes and
    // so {14}. The body is always the 3 bytes "x\r\n". The size is whatever the caller says and
    // need not match the text, which lets a test change a mail's size at will.
    const std::string header = "Subject: " + subject + "\r\n\r\n";
    return "* " + std::to_string(sequence) + " FETCH (UID " + std::to_string(uid) +
           " RFC822.SIZE " + std::to_string(size) + " FLAGS () BODY[HEADER] {" +
           std::to_string(header.size()) + "}\r\n" + header + " BODY[TEXT]<0> {3}\r\nx\r\n)\r\n";
}

// The command of a check that has nothing cached: all mails at once, header and start of the text
// together. PEEK keeps the server from setting \Seen. The scripts expect this text to the letter
// after the tag.
const char* const headersOfAll = "UID FETCH 1:* (UID RFC822.SIZE FLAGS INTERNALDATE "
                                 "BODY.PEEK[HEADER] BODY.PEEK[TEXT]<0.576>)";

// One run of the program against a real mailbox: its user, its session and its settings. Two
// Visits share nothing in memory, so whatever the second one knows of the first came through the
// cache directory or the server.
struct Visit {
    explicit Visit(const DovecotServer& dovecot, const DovecotMailbox& box) {
        // The user is given the address of a member of this object, so a Visit has to stay where
        // it was built; tests that hand one around hold it in a unique_ptr.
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
        // Prints the notices of a failed check, because a QVERIFY on ok alone would not say what
        // went wrong.
        const CheckResult result = session.retrieveHeaders(settings);
        if (!result.ok)
            qWarning("%s", noticeTexts(result).c_str());
        return result;
    }

    QTemporaryDir data;
    // Must be declared before the session, which is built with a reference to it and is destroyed
    // first.
    ScriptedMailboxUser user;
    MailboxSession session{user};
    SessionSettings settings;
};

} // namespace

// The dovecot tests set up a maildir, drive a Visit through check, marking, deletion and logout,
// and then look at the files to see what the server really kept. Where a server must lack an
// extension, a scripted one replaces dovecot and checks each command line. Several tests change
// the mailbox between two steps as another client would.
class TestImapSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Done once, before any test connects.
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
    void namedFolder_data();
    void namedFolder();
    void folderNotOpened_data();
    void folderNotOpened();
    void cacheKeepsFoldersApart_data();
    void cacheKeepsFoldersApart();
    void checkedFolderIsTheTrash_data();
    void checkedFolderIsTheTrash();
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
    // The sum over the served forms, to be compared with the total the check reports.
    std::int64_t bytes = 0;
    for (int n = 1; n <= 3; ++n)
        bytes += std::int64_t(DovecotServer::servedForm(mail(n)).size());
    QCOMPARE(result.mailboxBytes, bytes);
    QVERIFY(v.user.traced("IMAP: V0001 "));
    // MailboxSession speaks both protocols; the account's protocol alone must decide, so no POP3
    // command may have been sent.
    QCOMPARE(v.user.sent("POP3: "), 0);
    // For IMAP the scan ids are the UIDs as text, 1 to 3 in a new mailbox.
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
        // The blocked sender s3 belongs to message 3, which is record 2 in the list.
        QCOMPARE(result.verdicts.size(), std::size_t(1));
        QCOMPARE(result.verdicts[0].msgNumber, 3);
        QVERIFY(v.session.mails()[2]->ruleMarked);
    }
    QVERIFY(v.session.logoutMailbox().ok);
    // The session still knows after the logout that this was an IMAP visit.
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
    // A reference to the session's own record: both fetches below fill it in place.
    TMail& second = *v.session.mails()[1];
    // The top first: a size-only record gets its header and the first line.
    QVERIFY(v.session.retrieveMailTop(second, 1).ok);
    QCOMPARE(QString::fromStdString(second.subject), QString("mail 2"));
    QCOMPARE(QString::fromStdString(std::string(second.body())), QString("line 1 of 2\r\n"));
    // The whole mail replaces the shortened source the top left in the same record.
    QVERIFY(v.session.retrieveMail(second).ok);
    QCOMPARE(QString::fromStdString(second.source),
             QString::fromStdString(DovecotServer::servedForm(mail(2))));
    // The mail is asked for by its UID, and with PEEK, so reading it in the viewer leaves it
    // unseen.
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
    // Records are numbered from 0, so mail n is at n - 1.
    for (const int n : {1, 2, 4})
        v.session.mails()[std::size_t(n - 1)]->markedForDeletion = true;
    const bool other = meanwhile == "other";
    if (other) {
        // After this, mails 2 to 6 have the sequence numbers 1 to 5. A move by the old numbers 1,
        // 2 and 4 would take mails 2, 3 and 5; by UID it takes 2 and 4.
        box.removeMail(1);
        dovecot.addMail(box, mail(6));
    } else if (meanwhile == "kick") {
        // The connection is closed from the server's side; the deletion has to sign in again and
        // still find the same mails by UID.
        dovecot.kick(box.user);
    }
    const DeletionResult deleted = v.session.deleteSelectedMails();
    QVERIFY2(deleted.ok, noticeTexts(deleted).c_str());
    QCOMPARE(deleted.asked, 3);
    // The counts add up to the 3 mails asked for: with another client at work, 2 deleted, 1 not
    // found again and 0 refused.
    QCOMPARE(deleted.deleted, other ? 2 : 3);
    QCOMPARE(deleted.notFoundAgain, other ? 1 : 0);
    QCOMPARE(deleted.refused, 0);
    QCOMPARE(deleted.reconnected, meanwhile == "kick");
    QVERIFY(v.session.logoutMailbox().ok);
    // Mail 6 arrived after the check and was never shown, so it must be left alone.
    const std::vector<int> remaining = other ? std::vector<int>{3, 5, 6} : std::vector<int>{3, 5};
    QCOMPARE(box.remaining(), remaining);
    std::vector<std::string> moved = {mail(2), mail(4)};
    // Mail 1 gets to the trash only if this session moved it; the other client removed it
    // outright.
    if (!other)
        moved.push_back(mail(1));
    QCOMPARE(sorted(box.folderMails("Trash")), sorted(moved));
    for (const int n : remaining)
        QCOMPARE(QString::fromStdString(box.flags(n)), QString());
}

void TestImapSession::keptCopiesBeforeTheMove() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    std::string big = mail(3);
    // Grows the third mail to at least 3000 bytes, past the limit of 2048 set below, while mail 2
    // stays far under it.
    while (big.size() < 3000)
        big += "a longer line of the third mail ......................................\r\n";
    const DovecotMailbox box = dovecot.createMailbox({mail(1), mail(2), big});
    Visit v(dovecot, box);
    // The store lies in the Visit's temporary directory and disappears with it.
    RemovedStore store(v.data.path() + QStringLiteral("/removed"));
    v.settings.removedDir = store.accountDir(QStringLiteral("jane@example.org,993"));
    v.settings.removedSizeLimit = 2048;
    // The number of preview lines also decides how much text the copy of an oversized mail keeps:
    // one line here.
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
    // The + 4 takes in the CRLF pair that ends the header, so the expected copy is the complete
    // header, the blank line and one line of text.
    const std::string bigStart = big.substr(0, big.find("\r\n\r\n") + 4) + "line 1 of 3\r\n";
    QCOMPARE(sorted(texts), sorted({served, bigStart}));
    QCOMPARE(box.remaining(), std::vector<int>{1});
    // The copies come in addition to the move: both mails are in the trash as well, the large one
    // included.
    QCOMPARE(box.folderMails("Trash").size(), std::size_t(2));
}

void TestImapSession::keepAliveWhileTheListIsOpen() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mails(2));
    Visit v(dovecot, box);
    v.settings.keepAliveMs = 50;
    QVERIFY(v.check().ok);
    // The first three commands are the sign-in, the SELECT and the fetch, so the tag V0004 shows
    // the NOOP to be the first command after the check. QTRY_VERIFY keeps the event loop running
    // while it waits, without which no timer could fire.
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
    // Held by pointer so that the first run can be destroyed completely before the next one
    // starts.
    auto first = std::make_unique<Visit>(dovecot, box);
    first->settings.cacheDir = cache.path();
    CheckResult result = first->check();
    QVERIFY(result.ok);
    QCOMPARE(result.fetched.size(), std::size_t(5));
    QVERIFY(result.fromCache.empty());
    // Brings the cache up to date with this check before the mailbox is changed behind the
    // program's back.
    first->session.writeCache();
    QVERIFY(first->session.logoutMailbox().ok);
    box.removeMail(2);
    box.removeMail(4);
    flagElsewhere(box, 3, 'F');
    dovecot.addMail(box, mail(6));
    dovecot.addMail(box, mail(7));
    std::unique_ptr<Visit> fresh;
    if (!sameRun) {
        // Ends the first run, so that the second can know the old mails from the cache file alone.
        first.reset();
        fresh = std::make_unique<Visit>(dovecot, box);
        fresh->settings.cacheDir = cache.path();
    }
    Visit& again = sameRun ? *first : *fresh;
    // In the same run the trace still holds the first check's UID FETCH 1:*, which would spoil the
    // test below that no such command was sent.
    again.user.clearTrace();
    result = again.check();
    QVERIFY(result.ok);
    QCOMPARE(result.mailCount, 5);
    // These are message numbers, not UIDs. The mails left are 1, 3, 5, 6 and 7: the first three
    // were cached and are now messages 1 to 3, the two new ones are 4 and 5.
    QCOMPARE(result.fromCache, (std::vector<int>{1, 2, 3}));
    QCOMPARE(result.fetched, (std::vector<int>{4, 5}));
    QVERIFY(again.user.traced("(QRESYNC ("));
    // The flag change is reported in the SELECT; the new mails are not, and are asked for.
    QVERIFY(again.user.traced("vanished and 1 mails changed or came since the last check."));
    // The highest UID known from the cache is 5, so the new mails are asked for from 6 on.
    QVERIFY(
        again.user.traced("UID FETCH 6:* (UID RFC822.SIZE FLAGS INTERNALDATE BODY.PEEK[HEADER]"));
    QVERIFY(!again.user.traced("UID FETCH 1:*"));
    QVERIFY(again.session.logoutMailbox().ok);

    // A check without a cache directory gives the list the cached one is measured against.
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
    // The session logged out above, so this check signs in anew while the records are still in
    // memory.
    result = again.check();
    QVERIFY(result.ok);
    QCOMPARE(result.fromCache.size(), std::size_t(5));
    QVERIFY(result.fetched.empty());
    // Record 1 is the mail with UID 3, since UID 2 is gone. Deleting by message number would hit
    // another mail than deleting by UID, and the remaining mails below show which it was.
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
        // The inner scope ends the first run, so the cache is on disk before the server's
        // numbering changes.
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
    // The UIDs are the same 1 to 3 as before, but under a new UIDVALIDITY they may mean other
    // mails, so no cached header may be used.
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
    // No mail came or changed in between, so the answer to the SELECT is enough and no fetch
    // follows.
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
    // Without a directory for them no copies are made; this is the one difference between the two
    // rows.
    if (copies)
        v.settings.removedDir = store.accountDir(QStringLiteral("jane@example.org,993"));
    QVERIFY(v.check().ok);
    // Set after the check, so the session does not know of it when it deletes.
    flagElsewhere(box, 3, 'T');
    v.session.mails()[0]->markedForDeletion = true;
    v.session.mails()[3]->markedForDeletion = true;
    const DeletionResult deleted = v.session.deleteSelectedMails();
    QVERIFY2(deleted.ok, noticeTexts(deleted).c_str());
    QCOMPARE(deleted.deleted, 2);
    QCOMPARE(deleted.copied, copies ? 2 : 0);
    // UID EXPUNGE removes just the named UIDs among the mails marked \Deleted. Mail 3 is marked
    // too but not named, and a plain EXPUNGE would take it along.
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
    // MOVE is offered but UIDPLUS is not, so there is no UID EXPUNGE to limit a removal to chosen
    // mails.
    const std::string caps = "IMAP4rev1 LITERAL+ MOVE";
    server.greet("* OK [CAPABILITY " + caps + "] ready\r\n");
    server.expect("V0001 LOGIN \"joe\" \"s3cret\"", "V0001 OK [CAPABILITY " + caps + "] in\r\n");
    server.expect("V0002 SELECT \"INBOX\"",
                  "* 2 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\nV0002 OK [READ-WRITE] done\r\n");
    // UIDs 5 and 9 differ from the sequence numbers 1 and 2, so a command that mixed them up would
    // not match the script.
    server.expect(std::string("V0003 ") + headersOfAll,
                  fetched(1, 5, 40, "a") + fetched(2, 9, 40, "b") + "V0003 OK done\r\n");
    // After a no the script has nothing left, so any further command would be counted as
    // unexpected.
    if (moveInstead) {
        // The trash is called "Bin" here and has to be recognised by its \Trash attribute, not by
        // its name.
        server.expect("V0004 LIST \"\" \"*\"",
                      "* LIST (\\HasNoChildren \\Trash) \"/\" \"Bin\"\r\nV0004 OK done\r\n");
        server.expect("V0005 UID MOVE 9 \"Bin\"", "* 2 EXPUNGE\r\nV0005 OK done\r\n");
    }
    ScriptedMailboxUser user;
    MailboxSession session(user);
    user.setSession(&session);
    // The answer must be in place before the deletion asks its question.
    user.answerMoveToTrash(moveInstead);
    SessionSettings settings = scriptedAccount(server);
    settings.account.deleteForGood = true;
    // Long enough that the session does not probe with a NOOP before the move, which the script
    // does not foresee.
    settings.probeAfterIdleMs = 60000;
    const CheckResult checked = session.retrieveHeaders(settings);
    QVERIFY2(checked.ok, noticeTexts(checked).c_str());
    QCOMPARE(session.mails().size(), std::size_t(2));
    session.mails()[1]->markedForDeletion = true;
    const DeletionResult deleted = session.deleteSelectedMails();
    // Asked once, and it is the question about the trash.
    QCOMPARE(user.asked().size(), std::size_t(1));
    QCOMPARE(int(user.asked()[0].question), int(ScriptedMailboxUser::Question::moveToTrash));
    QCOMPARE(deleted.ok, moveInstead);
    QCOMPARE(deleted.deleted, moveInstead ? 1 : 0);
    if (!moveInstead)
        QVERIFY(noticeTexts(deleted).find("no mail was deleted") != std::string::npos);
    // Together the two checks pin down the whole conversation: every scripted line was sent, and
    // nothing else was.
    QVERIFY(server.scriptDone());
    QVERIFY(server.unexpected().empty());
    // Looks at the lines the client sent. The EXPUNGE in the server's answer to the move is not
    // among them.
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
    // Both runs sign in with the same line, as the tags start again at V0001 on each connection.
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
    // This first fetch asks for no header. UID 5 still has 40 bytes, UID 9 went from 40 to 41, and
    // UID 12 is unknown to the cache, so 9 and 12 remain for the second fetch.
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
        // User and session end with this scope, so the second run starts with the cache file
        // alone.
        ScriptedMailboxUser user;
        MailboxSession session(user);
        QVERIFY(session.retrieveHeaders(settings).ok);
        QVERIFY(session.logoutMailbox().ok);
    }
    ScriptedMailboxUser user;
    MailboxSession session(user);
    const CheckResult result = session.retrieveHeaders(settings);
    QVERIFY2(result.ok, noticeTexts(result).c_str());
    // Message numbers again: 1 is UID 5 from the cache, 2 and 3 are UIDs 9 and 12.
    QCOMPARE(result.fromCache, std::vector<int>{1});
    QCOMPARE(result.fetched, (std::vector<int>{2, 3}));
    QStringList subjects;
    for (const auto& m : session.mails())
        subjects << QString::fromStdString(m->subject) + " " + QString::number(m->size);
    // The cached and the fetched records stand in mailbox order, and mail 9 shows its new subject
    // and size instead of the cached ones.
    QCOMPARE(subjects, QStringList({"a 40", "b2 41", "c 40"}));
    QCOMPARE(session.scanIds().toVector(), (std::vector<std::string>{"5", "9", "12"}));
    QVERIFY(server.scriptDone());
    QVERIFY(server.unexpected().empty());
}

// The test functions defined below are run as well, since they are declared as slots in the class
// above.
QTEST_GUILESS_MAIN(TestImapSession)
#include "ImapSessionTest.moc"

void TestImapSession::namedFolder_data() {
    QTest::addColumn<QString>("folder");
    // The name as the server and its maildir have it, while the folder column holds what the user
    // types. In modified UTF-7 the letter U+00FC is the bytes 00 FC, in base64 "APw", and is
    // written "&APw-"; the ampersand itself becomes "&-".
    QTest::addColumn<QString>("diskName");
    QTest::addColumn<bool>("sizeOnly");
    QTest::newRow("plain name") << "Archiv"
                                << "Archiv" << false;
    // Sent in modified UTF-7 (the server offers no UTF8=ACCEPT).
    QTest::newRow("non-ASCII name") << "Entw\u00fcrfe & Co"
                                    << "Entw&APw-rfe &- Co" << false;
    // The server's delimiter as typed.
    QTest::newRow("nested") << "Archiv.2026"
                            << "Archiv.2026" << false;
    QTest::newRow("sizes only") << "Archiv"
                                << "Archiv" << true;
}

// The check lists the named folder's mails, not INBOX's, marks none \Seen, and
// the deletion moves exactly the marked ones from that folder to the trash.
void TestImapSession::namedFolder() {
    QFETCH(QString, folder);
    QFETCH(QString, diskName);
    QFETCH(bool, sizeOnly);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mails(2));
    // Four mails here against two in INBOX, so the count already tells which folder was listed.
    dovecot.addFolder(box, diskName.toStdString(), folderMails(4));
    Visit v(dovecot, box);
    v.settings.account.imapFolder = folder.toStdString();
    v.settings.sizeOnly = sizeOnly;
    const CheckResult result = v.check();
    QVERIFY(result.ok);
    QCOMPARE(result.mailCount, 4);
    // The command must carry the encoded name, with EXAMINE for a size-only check and SELECT
    // otherwise.
    QVERIFY(v.user.traced((sizeOnly ? "EXAMINE \"" : "SELECT \"") + diskName.toStdString() + "\""));
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(v.session.mails()[std::size_t(n - 1)]->size,
                 std::int32_t(DovecotServer::servedForm(folderMail(n)).size()));
    // The sizes equal those of INBOX's mails of the same number, so the subject is what proves
    // where the headers came from.
    if (!sizeOnly)
        QCOMPARE(QString::fromStdString(v.session.mails()[2]->subject), QString("fold 3"));
    // The viewer reads the folder's mail too.
    TMail& second = *v.session.mails()[1];
    QVERIFY(v.session.retrieveMail(second).ok);
    QCOMPARE(QString::fromStdString(second.source),
             QString::fromStdString(DovecotServer::servedForm(folderMail(2))));
    // Four empty strings: four mails, none with a flag, even after one was read in full.
    QCOMPARE(folderFlags(box, diskName.toStdString()), std::vector<std::string>(4));

    v.session.mails()[0]->markedForDeletion = true;
    v.session.mails()[2]->markedForDeletion = true;
    const DeletionResult deleted = v.session.deleteSelectedMails();
    QVERIFY2(deleted.ok, noticeTexts(deleted).c_str());
    QCOMPARE(deleted.deleted, 2);
    QVERIFY(v.session.logoutMailbox().ok);
    QCOMPARE(box.folderMails(diskName.toStdString()),
             (std::vector<std::string>{folderMail(2), folderMail(4)}));
    QCOMPARE(sorted(box.folderMails("Trash")), sorted({folderMail(1), folderMail(3)}));
    // INBOX has UIDs 1 and 2 of its own; a move in the wrong folder would show here.
    QCOMPARE(box.remaining(), (std::vector<int>{1, 2}));
    QCOMPARE(folderFlags(box, diskName.toStdString()), std::vector<std::string>(2));
}

void TestImapSession::folderNotOpened_data() {
    // Raw bytes and not a QString, since one row is not valid UTF-8 and would not survive the
    // conversion.
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("selectSent");
    QTest::newRow("missing") << QByteArray("Nirgendwo")
                             << "The folder Nirgendwo was not found on the server." << true;
    // Nothing after the line break may reach the server as a command.
    QTest::newRow("line break") << QByteArray("Archiv\r\nA1 DELETE INBOX")
                                << "The folder name must not contain a line break." << false;
    // The length is given because the literal has a zero inside: 6 letters, the zero and the x
    // make 8. Without it the name would end at "Archiv".
    QTest::newRow("zero byte") << QByteArray("Archiv\0x", 8)
                               << "The folder name must not contain a zero byte." << false;
    // The byte FF does not occur in UTF-8 at all.
    QTest::newRow("not UTF-8") << QByteArray("Archiv\xff") << "The folder name is not valid UTF-8."
                               << false;
}

// The user reads what is wrong with the folder in the program's words, not the
// server's NO, nor that the sign-in failed.
void TestImapSession::folderNotOpened() {
    QFETCH(QByteArray, folder);
    QFETCH(QString, message);
    QFETCH(bool, selectSent);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mails(1));
    Visit v(dovecot, box);
    v.settings.account.imapFolder = folder.toStdString();
    // Called directly and not through Visit::check, which would print a warning for a failure that
    // is wanted here.
    const CheckResult result = v.session.retrieveHeaders(v.settings);
    QVERIFY(!result.ok);
    QCOMPARE(result.outcome, CheckResult::Outcome::failed);
    // The whole text is compared, so a second notice, or words of the server in this one, would
    // fail the test.
    QCOMPARE(QString::fromStdString(noticeTexts(result)), message + "\n");
    // Just the missing folder needs the server to find out. The other names are turned down before
    // any SELECT is sent.
    QCOMPARE(v.user.traced("SELECT "), selectSent);
    QVERIFY(!v.user.traced("DELETE"));
    QCOMPARE(box.remaining(), std::vector<int>{1});
}

void TestImapSession::cacheKeepsFoldersApart_data() {
    QTest::addColumn<bool>("sameRun");
    QTest::newRow("same run") << true;
    QTest::newRow("next run") << false;
}

// A folder with INBOX's UIDVALIDITY and UIDs, and mails of the same sizes, takes
// nothing of INBOX's cached headers: the list is the folder's, byte for byte.
void TestImapSession::cacheKeepsFoldersApart() {
    QFETCH(bool, sameRun);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mails(3));
    dovecot.addFolder(box, "Other", folderMails(3));
    {
        Visit once(dovecot, box);
        // Opens INBOX and then the folder, so that dovecot writes the UID list of each, which
        // shareUidValidity reads and changes.
        QVERIFY(once.check().ok);
        once.settings.account.imapFolder = "Other";
        QVERIFY(once.check().ok);
        QVERIFY(once.session.logoutMailbox().ok);
    }
    shareUidValidity(box, "Other");
    // Made after the validity was changed and without a cache: this is the list to be matched.
    Visit plain(dovecot, box);
    plain.settings.account.imapFolder = "Other";
    QVERIFY(plain.check().ok);
    QVERIFY(plain.session.logoutMailbox().ok);

    QTemporaryDir cache;
    auto first = std::make_unique<Visit>(dovecot, box);
    first->settings.cacheDir = cache.path();
    // Fills the cache with INBOX's three headers.
    QCOMPARE(first->check().fetched.size(), std::size_t(3));
    first->session.writeCache();
    std::unique_ptr<Visit> fresh;
    if (!sameRun) {
        QVERIFY(first->session.logoutMailbox().ok);
        first.reset();
        fresh = std::make_unique<Visit>(dovecot, box);
        fresh->settings.cacheDir = cache.path();
    }
    Visit& other = sameRun ? *first : *fresh;
    // In the same run the session goes from INBOX to the folder without a logout, with INBOX's
    // records still in memory. The next run meets INBOX's entries in the file.
    other.settings.account.imapFolder = "Other";
    const CheckResult result = other.check();
    QVERIFY(result.ok);
    QCOMPARE(listed(other.session), listed(plain.session));
    // UIDVALIDITY, UIDs 1 to 3 and sizes all agree with the cached mails, so only the folder
    // itself can keep the two apart.
    QVERIFY(result.fromCache.empty());
    QCOMPARE(result.fetched.size(), std::size_t(3));
    QCOMPARE(QString::fromStdString(other.session.mails()[0]->subject), QString("fold 1"));
    other.session.writeCache();
    QVERIFY(other.session.logoutMailbox().ok);

    // Each folder's cache still serves its own next check.
    for (const std::string folder : {"", "Other"}) {
        // A new Visit for each folder, so both are served from the file. All three headers must
        // come from the cache, and the subject shows that they are the right folder's.
        Visit next(dovecot, box);
        next.settings.cacheDir = cache.path();
        next.settings.account.imapFolder = folder;
        const CheckResult again = next.check();
        QCOMPARE(again.fromCache.size(), std::size_t(3));
        QCOMPARE(QString::fromStdString(next.session.mails()[0]->subject),
                 QString(folder.empty() ? "mail 1" : "fold 1"));
        QVERIFY(next.session.logoutMailbox().ok);
    }
}

void TestImapSession::checkedFolderIsTheTrash_data() {
    QTest::addColumn<bool>("forGood");
    QTest::newRow("move") << false;
    QTest::newRow("delete for good") << true;
}

// The trash has nowhere to move its mails to: they stay, and the user is told,
// unless the account deletes for good.
void TestImapSession::checkedFolderIsTheTrash() {
    QFETCH(bool, forGood);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mails(1));
    // Two mails against one in INBOX, which lets the number of records confirm that the trash was
    // opened.
    dovecot.addFolder(box, "Trash", folderMails(2));
    Visit v(dovecot, box);
    v.settings.account.imapFolder = "Trash";
    v.settings.account.deleteForGood = forGood;
    QVERIFY(v.check().ok);
    QCOMPARE(v.session.mails().size(), std::size_t(2));
    v.session.mails()[0]->markedForDeletion = true;
    const DeletionResult deleted = v.session.deleteSelectedMails();
    // Moving fails as a whole and deletes nothing; deleting for good needs no target folder and
    // works in the trash as in any other.
    QCOMPARE(deleted.ok, forGood);
    QCOMPARE(deleted.deleted, forGood ? 1 : 0);
    if (!forGood) {
        QVERIFY2(noticeTexts(deleted).find("The folder Trash is the server's trash folder") !=
                     std::string::npos,
                 noticeTexts(deleted).c_str());
        // The refusal comes before any move is tried, not from the server's answer to one.
        QVERIFY(!v.user.traced("MOVE"));
    }
    QVERIFY(v.session.logoutMailbox().ok);
    // For good, the marked first mail is gone and the second stays. Otherwise the folder is just
    // as it was.
    QCOMPARE(box.folderMails("Trash"),
             forGood ? std::vector<std::string>{folderMail(2)} : folderMails(2));
}
