// Kept copies of deleted mails: each marked mail is fetched and its copy synced
// before its DELE; a mail whose copy fails is not deleted, and the user is told.
// Against the private dovecot for what a server does, a scripted server for a
// connection that ends in the middle of the copies; the store's retention on
// files made for it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "net/Pop3Socket.h"
#include "session/MailboxSession.h"
#include "session/RemovedStore.h"
#include "tests/support/Bytes.h"
#include "tests/support/Dovecot.h"
#include "tests/support/FakePop3Server.h"
#include "tests/support/ScriptedMailboxUser.h"

namespace {

std::string sizedMail(int n, std::size_t bodyBytes) {
    std::string body;
    while (body.size() < bodyBytes)
        body += "line of mail " + std::to_string(n) + " ....................................\r\n";
    return "From: Sender " + std::to_string(n) + " <s" + std::to_string(n) +
           "@example.org>\r\nSubject: Subject " + std::to_string(n) + "\r\n\r\n" + body;
}

struct Visit {
    Visit() {
        user.setSession(&session);
        settings.previewLines = 10;
        settings.removedDir = store.accountDir(QStringLiteral("jane@example.org,110"));
    }
    void account(const std::string& host, const std::string& port, const std::string& id,
                 const std::string& password) {
        settings.account.server = host;
        settings.account.port = port;
        settings.account.user = id;
        settings.account.password = password;
    }
    void markAll() {
        for (auto& mail : session.mails())
            mail->markedForDeletion = true;
    }
    std::vector<RemovedCopy> copies() const { return store.list(); }
    std::string copyText(const RemovedCopy& copy) const {
        std::string text, error;
        if (!RemovedStore::readMail(copy.path, text, error))
            qWarning("%s", error.c_str());
        return text;
    }

    QTemporaryDir data;
    RemovedStore store{data.path() + QStringLiteral("/removed")};
    ScriptedMailboxUser user;
    MailboxSession session{user};
    SessionSettings settings;
};

std::string noticeTexts(const SessionResult& result) {
    std::string out;
    for (const auto& n : result.notices)
        out += n.text + "\n";
    return out;
}

// The store's copies by the subject of their mail, sorted.
std::vector<std::string> copiedSubjects(const Visit& v) {
    std::vector<std::string> out;
    for (const RemovedCopy& c : v.copies())
        out.push_back(c.subject);
    std::sort(out.begin(), out.end());
    return out;
}

void loginScript(FakePop3Server& s, const std::vector<std::string>& mails, bool pipelining) {
    s.expect("CAPA", pipelining ? "+OK\r\nPIPELINING\r\n.\r\n" : "+OK\r\nTOP\r\n.\r\n");
    s.expect("USER jane", "+OK\r\n");
    s.expect("PASS secret", "+OK logged in\r\n");
    std::string list = "+OK\r\n";
    std::size_t total = 0;
    for (std::size_t i = 0; i < mails.size(); ++i) {
        list += std::to_string(i + 1) + " " + std::to_string(mails[i].size()) + "\r\n";
        total += mails[i].size();
    }
    s.expect("STAT", "+OK " + std::to_string(mails.size()) + " " + std::to_string(total) + "\r\n");
    s.expect("LIST", list + ".\r\n");
}

} // namespace

class KeptCopiesTest : public QObject {
    Q_OBJECT
private slots:
    void copiesAreTheServersMailsByteForByte_data();
    void copiesAreTheServersMailsByteForByte();
    void largeMailKeepsItsHeaderAndANote();
    void connectionEndsDuringTheCopies_data();
    void connectionEndsDuringTheCopies();
    void copyThatCannotBeWrittenKeepsTheMail_data();
    void copyThatCannotBeWrittenKeepsTheMail();
    void offMeansNoRetr();
    void retention_data();
    void retention();
    void addedLinesNeverEatTheMailsOwn();
};

void KeptCopiesTest::copiesAreTheServersMailsByteForByte_data() {
    QTest::addColumn<bool>("lockstep");
    QTest::newRow("one at a time") << true;
    QTest::newRow("pipelined") << false;
}

// The corpus holds dotted lines, 8-bit bytes, LF and CR LF files and a mail
// above 1 MB: each copy is the mail as the server sends it, un-stuffed; the
// mails copied are exactly the ones gone; what the list knew comes along.
void KeptCopiesTest::copiesAreTheServersMailsByteForByte() {
    QFETCH(bool, lockstep);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    std::vector<std::string> mails = dovecot.corpus();
    mails.push_back(sizedMail(99, 300));
    const DovecotMailbox box = dovecot.createMailbox(mails);
    Visit v;
    v.session.connection().lockstepOnly = lockstep;
    v.settings.removedSizeLimit = 8 * 1024 * 1024;
    v.account(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    QVERIFY(v.session.retrieveHeaders(v.settings).ok);
    const int last = int(mails.size());
    // The first and the last stay; the last one's mark is a rule's.
    for (int i = 1; i < last - 1; ++i)
        v.session.mails()[std::size_t(i)]->markedForDeletion = true;
    TMail& ruled = *v.session.mails()[std::size_t(last - 2)];
    ruled.ruleMarked = true;
    ruled.ruleReason = "Blocked sender: s99@example.org";
    const DeletionResult result = v.session.deleteSelectedMails();
    QVERIFY2(result.ok, noticeTexts(result).c_str());
    QCOMPARE(result.copied, last - 2);
    QCOMPARE(result.deleted, last - 2);
    QCOMPARE(result.keptOnServer, 0);
    QCOMPARE(QString::fromStdString(result.copiesFolder), v.settings.removedDir);
    QVERIFY(v.session.logoutMailbox().ok);
    QCOMPARE(box.remaining(), (std::vector<int>{1, last}));
    // RETR and DELE pipelined alike: the copies cost no round trip per mail.
    QCOMPARE(v.user.sent("RETR "), last - 2);

    std::vector<std::string> expected;
    for (int i = 1; i < last - 1; ++i)
        expected.push_back(DovecotServer::servedForm(mails[std::size_t(i)]));
    std::vector<std::string> got;
    for (const RemovedCopy& copy : v.copies()) {
        got.push_back(v.copyText(copy));
        QCOMPARE(copy.info.account, box.user + "@" + dovecot.host());
        QVERIFY(std::llabs(copy.info.removedAt - QDateTime::currentSecsSinceEpoch()) < 600);
        QCOMPARE(copy.size, std::int64_t(got.back().size()));
        QCOMPARE(QFileInfo(copy.path).dir().dirName(), QStringLiteral("new"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(copy.path).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        const bool isRuled = got.back() == expected.back();
        QCOMPARE(copy.info.reason, isRuled ? ruled.ruleReason : std::string("marked by you"));
        QVERIFY(copy.info.note.empty());
    }
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        QCOMPARE(B(got[i]), B(expected[i]));
    for (const QString& dir :
         {v.store.root(), v.settings.removedDir, v.settings.removedDir + QStringLiteral("/new")}) {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(dir).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
    }
}

// Above the limit only the header and the preview lines are kept (TOP), and
// the copy says so.
void KeptCopiesTest::largeMailKeepsItsHeaderAndANote() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox({sizedMail(1, 200), sizedMail(2, 40000)});
    Visit v;
    v.settings.removedSizeLimit = 10000;
    v.account(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    QVERIFY(v.session.retrieveHeaders(v.settings).ok);
    v.markAll();
    v.user.clearTrace();
    const DeletionResult result = v.session.deleteSelectedMails();
    QVERIFY2(result.ok, noticeTexts(result).c_str());
    QCOMPARE(result.deleted, 2);
    v.session.logoutMailbox();
    QVERIFY(box.remaining().empty());
    QCOMPARE(v.user.sent("RETR 1"), 1);
    QCOMPARE(v.user.sent("TOP 2 10"), 1);
    for (const RemovedCopy& copy : v.copies()) {
        const std::string served =
            DovecotServer::servedForm(box.mails[copy.subject == "Subject 1" ? 0 : 1]);
        const std::string text = v.copyText(copy);
        if (copy.subject == "Subject 1") {
            QCOMPARE(B(text), B(served));
            QVERIFY(copy.info.note.empty());
        } else {
            QVERIFY(text.size() < 2000);
            QCOMPARE(B(served.substr(0, text.size())), B(text));
            QVERIFY2(copy.info.note.find("only the header and the first 10 body lines") !=
                         std::string::npos,
                     copy.info.note.c_str());
        }
    }
}

void KeptCopiesTest::connectionEndsDuringTheCopies_data() {
    QTest::addColumn<bool>("pipelining");
    QTest::newRow("one at a time") << false;
    QTest::newRow("pipelined") << true;
}

// The server goes away in the middle of the second of three RETRs: no DELE at
// all (the session is gone, and with it the chance to commit one), no copy
// left for a mail that is still on the server, and the user told.
void KeptCopiesTest::connectionEndsDuringTheCopies() {
    QFETCH(bool, pipelining);
    const std::vector<std::string> mails = {sizedMail(1, 100), sizedMail(2, 3000),
                                            sizedMail(3, 100)};
    FakePop3Server server;
    loginScript(server, mails, pipelining);
    server.expect("RETR 1", "+OK\r\n" + mails[0] + ".\r\n");
    FakePop3Server::Reply cut("+OK\r\n" + mails[1].substr(0, 1500));
    cut.closeAfter = true;
    server.expect("RETR 2", cut);
    Visit v;
    v.settings.sizeOnly = true;
    v.account(server.host(), server.portText(), "jane", "secret");
    QVERIFY(v.session.retrieveHeaders(v.settings).ok);
    v.markAll();
    const DeletionResult result = v.session.deleteSelectedMails();
    QVERIFY(!result.ok);
    QCOMPARE(result.deleted, 0);
    QCOMPARE(result.copied, 0);
    QCOMPARE(result.keptOnServer, 3);
    for (const std::string& line : server.received())
        QVERIFY2(line.rfind("DELE", 0) != 0, line.c_str());
    QVERIFY(v.copies().empty());
    const std::string told = noticeTexts(result);
    QVERIFY2(told.find("Unable to retrieve mail no 2") != std::string::npos, told.c_str());
    QVERIFY2(told.find("No mail was deleted") != std::string::npos, told.c_str());
    QVERIFY2(told.find("all 3 of them were left on the server") != std::string::npos, told.c_str());
    // Nothing half-written is left behind.
    QVERIFY(QDir(v.settings.removedDir + QStringLiteral("/tmp")).isEmpty());
}

void KeptCopiesTest::copyThatCannotBeWrittenKeepsTheMail_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("file size limit (a full disk)") << "fsize";
    QTest::newRow("folder cannot be made") << "folder";
}

// Mail 2 is too large for what the disk takes (RLIMIT_FSIZE fails its write as
// a full disk would), or no folder can be made: no mail is deleted without its
// copy, the others are, and the user reads how many stayed and why.
void KeptCopiesTest::copyThatCannotBeWrittenKeepsTheMail() {
    QFETCH(QString, fault);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box =
        dovecot.createMailbox({sizedMail(1, 500), sizedMail(2, 30000), sizedMail(3, 500)});
    Visit v;
    v.account(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    if (fault == "folder") {
        QFile blocker(v.data.path() + QStringLiteral("/removed"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QVERIFY(v.session.retrieveHeaders(v.settings).ok);
    v.markAll();
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (fault == "fsize") {
        rlimit small = saved;
        small.rlim_cur = 8000;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    const DeletionResult result = v.session.deleteSelectedMails();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    v.session.logoutMailbox();
    const std::string told = noticeTexts(result);
    if (fault == "fsize") {
        QCOMPARE(result.copied, 2);
        QCOMPARE(result.deleted, 2);
        QCOMPARE(result.keptOnServer, 1);
        QCOMPARE(box.remaining(), std::vector<int>{2});
        QCOMPARE(copiedSubjects(v), (std::vector<std::string>{"Subject 1", "Subject 3"}));
        QVERIFY(QDir(v.settings.removedDir + QStringLiteral("/tmp")).isEmpty());
    } else {
        QCOMPARE(result.copied, 0);
        QCOMPARE(result.deleted, 0);
        QCOMPARE(result.keptOnServer, 3);
        QCOMPARE(box.remaining(), (std::vector<int>{1, 2, 3}));
    }
    const std::string count = fault == "fsize" ? "1 marked mail(s)" : "3 marked mail(s)";
    QVERIFY2(told.find(count + " were kept on the server because no copy of them could be made") !=
                 std::string::npos,
             told.c_str());
    // The reason names the place.
    QVERIFY2(told.find(v.store.root().toStdString()) != std::string::npos, told.c_str());
}

// Copies off: the deletion is DELE alone, as it always was.
void KeptCopiesTest::offMeansNoRetr() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox({sizedMail(1, 100), sizedMail(2, 100)});
    Visit v;
    v.settings.removedDir.clear();
    v.account(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    QVERIFY(v.session.retrieveHeaders(v.settings).ok);
    v.markAll();
    const DeletionResult result = v.session.deleteSelectedMails();
    QVERIFY(result.ok);
    QCOMPARE(result.deleted, 2);
    QCOMPARE(v.user.sent("RETR"), 0);
    QVERIFY(result.copiesFolder.empty());
    QVERIFY(!QFileInfo::exists(v.store.root()));
}

void KeptCopiesTest::retention_data() {
    // Copies removed 40, 20, 10 and 1 days ago; the size limit as the bytes of
    // the newest `fit` copies (plus `over` bytes).
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("fit");
    QTest::addColumn<int>("over");
    QTest::addColumn<QStringList>("kept");
    const QStringList all = {"1", "10", "20", "40"};
    QTest::newRow("no limits") << 0 << 0 << 0 << all;
    QTest::newRow("by age") << 30 << 0 << 0 << QStringList{"1", "10", "20"};
    QTest::newRow("by size, oldest first") << 0 << 2 << 1 << QStringList{"1", "10"};
    QTest::newRow("by size, one byte short") << 0 << 2 << -1 << QStringList{"1"};
    QTest::newRow("by size, exactly at the limit") << 0 << 4 << 0 << all;
    QTest::newRow("age and size") << 15 << 1 << 0 << QStringList{"1"};
}

void KeptCopiesTest::retention() {
    QFETCH(int, days);
    QFETCH(int, fit);
    QFETCH(int, over);
    QFETCH(QStringList, kept);
    QTemporaryDir data;
    const RemovedStore store(data.path() + QStringLiteral("/removed"));
    const std::int64_t now = 1700000000;
    for (const int age : {40, 20, 10, 1}) {
        RemovedCopyWriter writer;
        RemovedInfo info;
        info.removedAt = now - std::int64_t(age) * 86400;
        info.account = "a@b";
        info.reason = std::to_string(age);
        // Two accounts: the limits are over all of them.
        QVERIFY(writer.open(store.accountDir(age % 20 == 0 ? "one" : "two"), info));
        const std::string mail =
            "Subject: " + std::to_string(age) + "\r\n\r\n" + std::string(1000, 'x');
        writer.write(mail.data(), mail.size());
        QVERIFY(writer.commit());
    }
    std::int64_t limit = 0;
    const std::vector<RemovedCopy> before = store.list();
    for (int i = 0; i < fit; ++i)
        limit += before[std::size_t(i)].fileSize;
    if (fit > 0)
        limit += over;
    const RemovedStore::Pruned pruned = store.prune(days, limit, now);
    QStringList left;
    for (const RemovedCopy& copy : store.list())
        left << QString::fromStdString(copy.info.reason);
    QCOMPARE(left, kept);
    QCOMPARE(pruned.removed, 4 - int(kept.size()));
}

// The program's lines end at its X-Velmora-Reason; a mail that carries such
// fields of its own keeps them.
void KeptCopiesTest::addedLinesNeverEatTheMailsOwn() {
    QTemporaryDir data;
    const RemovedStore store(data.path());
    RemovedCopyWriter writer;
    RemovedInfo info;
    info.removedAt = 1700000000;
    info.account = "jane@example.org";
    info.reason = "a reason\r\nX-Injected: yes";
    info.note = "only the header";
    QVERIFY(writer.open(store.accountDir("a"), info));
    const std::string mail = "X-Velmora-Reason: the mail's own\r\nX-Velmora-Account: x\r\n"
                             "Subject: hello\r\n\r\nbody\r\n";
    writer.write(mail.data(), mail.size());
    QVERIFY(writer.commit());
    const std::vector<RemovedCopy> copies = store.list();
    QCOMPARE(copies.size(), std::size_t(1));
    QCOMPARE(copies[0].info.reason, std::string("a reason  X-Injected: yes"));
    QCOMPARE(copies[0].info.account, info.account);
    QCOMPARE(copies[0].info.note, info.note);
    QCOMPARE(copies[0].info.removedAt, info.removedAt);
    QCOMPARE(copies[0].subject, std::string("hello"));
    std::string text, error;
    QVERIFY(RemovedStore::readMail(copies[0].path, text, error));
    QCOMPARE(B(text), B(mail));
    QCOMPARE(copies[0].size, std::int64_t(mail.size()));
}

QTEST_MAIN(KeptCopiesTest)
#include "KeptCopiesTest.moc"
