// The mailbox session on its own, with its user played from a script: the
// pipelined scan, the header cache by unique id, the keep-alive, the deletion
// (pipelined, one at a time, and by unique id after a lost session), Cancel at
// each step and the questions. Against the private dovecot (which pipelines and
// has UIDL), and a scripted server for the faults.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>

#include "base/Security.h"
#include "mail/EmailId.h"
#include "net/Pop3Socket.h"
#include "session/HeaderCache.h"
#include "session/MailboxSession.h"
#include "settings/Options.h"
#include "tests/support/Dovecot.h"
#include "tests/support/FakePop3Server.h"
#include "tests/support/ScriptedMailboxUser.h"

namespace {

std::string mailText(int n) {
    std::string body;
    for (int i = 1; i <= 20; ++i)
        body += "line " + std::to_string(i) + " of mail " + std::to_string(n) + "\r\n";
    return "From: Sender " + std::to_string(n) + " <s" + std::to_string(n) +
           "@example.org>\r\nSubject: Subject " + std::to_string(n) + "\r\nMessage-ID: <m" +
           std::to_string(n) + "@example.org>\r\n\r\n" + body;
}

std::vector<std::string> mailsNumbered(int first, int count) {
    std::vector<std::string> mails;
    for (int i = first; i < first + count; ++i)
        mails.push_back(mailText(i));
    return mails;
}

// One visit: a session, its scripted user, its own cache folder and the settings
// of its checks.
struct Visit {
    Visit() {
        user.setSession(&session);
        settings.previewLines = 10;
        settings.cacheDir = cache.path();
    }
    void account(const std::string& host, const std::string& port, const std::string& user_,
                 const std::string& password) {
        settings.account.server = host;
        settings.account.port = port;
        settings.account.user = user_;
        settings.account.password = password;
    }
    CheckResult check() { return checked = session.retrieveHeaders(settings); }
    DeletionResult remove() { return deleted = session.deleteSelectedMails(); }
    TMails& mails() { return session.mails(); }
    std::vector<std::string> subjects() {
        std::vector<std::string> out;
        for (const auto& mail : session.mails())
            out.push_back(mail->subject);
        return out;
    }

    QTemporaryDir cache;
    ScriptedMailboxUser user;
    MailboxSession session{user};
    SessionSettings settings;
    CheckResult checked;
    DeletionResult deleted;
};

const std::string loginAbortText =
    "You have aborted the login process. \r\rYou have cancelled a read operation while the "
    "program is waiting for data. This may cause communication problem between the program "
    "and your email server which may lead to improper shutdown of connection.  If you "
    "experience problem, you can cancel the Wizard and try again later. \r\rClick OK to "
    "continue.";

void loginScript(FakePop3Server& s, int count, const std::string& capa) {
    if (!capa.empty())
        s.expect("CAPA", "+OK\r\n" + capa + ".\r\n");
    s.expect("USER jane", "+OK\r\n");
    s.expect("PASS secret", "+OK logged in\r\n");
    std::string list = "+OK\r\n";
    for (int i = 1; i <= count; ++i)
        list += std::to_string(i) + " 100\r\n";
    s.expect("STAT", "+OK " + std::to_string(count) + " " + std::to_string(100 * count) + "\r\n");
    s.expect("LIST", list + ".\r\n");
}

// A mailbox of the scripted server: "uid=name" per mail, in order. A mail's
// text names it (From and Subject); its size grows with the name's length.
struct ScriptedMail {
    std::string uid;
    std::string name;
};

std::string namedMail(const std::string& name) {
    return "From: " + name + "@example.org\r\nSubject: " + name + "\r\n\r\n" +
           std::string(40, 'x') + "\r\n";
}

std::vector<ScriptedMail> scripted(const QStringList& mails) {
    std::vector<ScriptedMail> box;
    for (const QString& mail : mails)
        box.push_back({mail.section('=', 0, 0).toStdString(), mail.section('=', 1).toStdString()});
    return box;
}

// A login to this mailbox: CAPA (UIDL), USER, PASS, STAT, LIST and UIDL.
void scriptMailbox(FakePop3Server& s, const std::vector<ScriptedMail>& box) {
    s.expect("CAPA", "+OK\r\nUIDL\r\n.\r\n");
    s.expect("USER jane", "+OK\r\n");
    s.expect("PASS secret", "+OK logged in\r\n");
    std::string list = "+OK\r\n";
    std::string uidl = "+OK\r\n";
    std::size_t total = 0;
    for (std::size_t i = 0; i < box.size(); ++i) {
        const std::size_t size = namedMail(box[i].name).size();
        total += size;
        list += std::to_string(i + 1) + " " + std::to_string(size) + "\r\n";
        uidl += std::to_string(i + 1) + " " + box[i].uid + "\r\n";
    }
    s.expect("STAT", "+OK " + std::to_string(box.size()) + " " + std::to_string(total) + "\r\n");
    s.expect("LIST", list + ".\r\n");
    s.expect("UIDL", uidl + ".\r\n");
}

void scriptTop(FakePop3Server& s, const std::vector<ScriptedMail>& box, int n) {
    s.expect("TOP " + std::to_string(n) + " 10",
             "+OK\r\n" + namedMail(box[std::size_t(n) - 1].name) + ".\r\n");
}

int positionOf(const std::vector<ScriptedMail>& box, const std::string& name) {
    for (std::size_t i = 0; i < box.size(); ++i)
        if (box[i].name == name)
            return int(i) + 1;
    return 0;
}

} // namespace

class TestMailboxSession : public QObject {
    Q_OBJECT
private slots:
    void pipelinedScanGivesTheSameMails();
    void recheckFetchesOnlyNewHeaders_data();
    void recheckFetchesOnlyNewHeaders();
    void sizeOnlyCheckLeavesTheCacheAlone();
    void keepAliveWhileTheListIsOpen();
    void lostSessionDeletesByUniqueId_data();
    void lostSessionDeletesByUniqueId();
    void lostSessionDeletesOnlyTheMarkedMails_data();
    void lostSessionDeletesOnlyTheMarkedMails();
    void lostSessionWithoutUniqueIdsDeletesNothing();
    void recheckFetchesHeadersOfRepeatedOrResizedIds_data();
    void recheckFetchesHeadersOfRepeatedOrResizedIds();
    void cutHeaderKeepsSenderAndSubject();
    void symlinkedCacheFolderIsNotFollowed();
    void misframedPipelineStopsTheScan();
    void firstTopsTakeEachHeaderOnce_data();
    void firstTopsTakeEachHeaderOnce();
    void cancelDuringPipelinedScan();
    void cancelledScanLeavesNoVerdicts();
    void removedAccountLosesItsCache();
    void hostileHeadersAreCutAndSaid();
    void initTestCase();
    void checkAndDeletePipelinedOrOneAtATime_data();
    void checkAndDeletePipelinedOrOneAtATime();
    void cancelAtEveryStep_data();
    void cancelAtEveryStep();
    void questionsAnsweredAndRefused_data();
    void questionsAnsweredAndRefused();
};

void TestMailboxSession::initTestCase() {
    // The test CA, as the client's extra authority: verification stays on.
    qputenv("VELMORA_TLS_CA_FILE",
            QByteArray::fromStdString(DovecotServer::fromEnvironment().caCertificatePath()));
}

void TestMailboxSession::checkAndDeletePipelinedOrOneAtATime_data() {
    QTest::addColumn<bool>("lockstep");
    QTest::newRow("one at a time") << true;
    QTest::newRow("pipelined") << false;
}

// A check says what it fetched and how; a re-check what came from the cache; a
// deletion of mails 2 and 4 of five what was asked and done.
void TestMailboxSession::checkAndDeletePipelinedOrOneAtATime() {
    QFETCH(bool, lockstep);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    DovecotMailbox box = dovecot.createMailbox(mailsNumbered(1, 5));
    Visit v;
    v.session.connection().lockstepOnly = lockstep;
    v.account(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    v.settings.rules = Rules();
    v.settings.rules->blocked = {"s3@example.org"};
    QVERIFY(v.check().ok);
    QCOMPARE(v.checked.mailCount, 5);
    std::int64_t bytes = 0;
    for (const std::string& m : mailsNumbered(1, 5))
        bytes += std::int64_t(DovecotServer::servedForm(m).size());
    QCOMPARE(v.checked.mailboxBytes, bytes);
    QCOMPARE(v.checked.fetched, (std::vector<int>{1, 2, 3, 4, 5}));
    QCOMPARE(v.checked.fromCache, std::vector<int>{});
    QCOMPARE(v.checked.pipelined, !lockstep);
    QCOMPARE(int(v.checked.verdicts.size()), 1);
    QCOMPARE(v.checked.verdicts[0].msgNumber, 3);
    QCOMPARE(v.checked.verdicts[0].kind, RuleVerdictKind::mark);
    QVERIFY(v.mails()[2]->markedForDeletion);
    QVERIFY(!v.user.statusShown());
    QVERIFY(v.session.logoutMailbox().ok);

    QVERIFY(v.check().ok);
    QCOMPARE(v.checked.fromCache, (std::vector<int>{1, 2, 3, 4, 5}));
    QCOMPARE(v.checked.fetched, std::vector<int>{});
    v.mails()[2]->markedForDeletion = false;
    v.mails()[1]->markedForDeletion = true;
    v.mails()[3]->markedForDeletion = true;
    v.user.clearTrace();
    QVERIFY(v.remove().ok);
    QCOMPARE(v.deleted.asked, 2);
    QCOMPARE(v.deleted.deleted, 2);
    QCOMPARE(v.deleted.refused, 0);
    QCOMPARE(v.deleted.notFoundAgain, 0);
    QVERIFY(!v.deleted.cancelled);
    QCOMPARE(v.deleted.notices, std::vector<SessionNotice>{});
    QCOMPARE(v.user.sent("DELE "), 2);
    QCOMPARE(v.user.traced("Pipelining 2 DELE commands"), !lockstep);
    QCOMPARE(v.user.statuses().back().text, std::string("Deleting mail 2 of 2 ..."));
    QVERIFY(v.session.logoutMailbox().ok);
    QCOMPARE(box.remaining(), (std::vector<int>{1, 3, 5}));
}

void TestMailboxSession::cancelAtEveryStep_data() {
    // The command the server never answers, which operation waits for it, and
    // what the result says.
    QTest::addColumn<QString>("stalled");
    QTest::addColumn<QString>("notice");
    QTest::newRow("log-in") << "PASS secret" << QString::fromStdString(loginAbortText);
    QTest::newRow("header") << "TOP 2 10" << QString::fromStdString(loginAbortText);
    QTest::newRow("deletion")
        << "DELE 1"
        << "You have aborted the deletion activity. 0 of the 1 marked mail(s) were deleted "
           "before it stopped. Click OK to go on to the finish page.";
    QTest::newRow("viewer") << "RETR 1"
                            << "Sorry, I am having problem retrieving the message you've "
                               "requested. \r\rDetails: Aborted while waiting for data.";
    QTest::newRow("log-out") << "QUIT"
                             << "Aborted while logging out";
}

void TestMailboxSession::cancelAtEveryStep() {
    QFETCH(QString, stalled);
    QFETCH(QString, notice);
    const std::string wait = stalled.toStdString();
    FakePop3Server server;
    server.expect("USER jane", "+OK\r\n");
    server.expect("PASS secret", wait == "PASS secret" ? "" : "+OK logged in\r\n");
    server.expect("STAT", "+OK 2 200\r\n");
    server.expect("LIST", "+OK\r\n1 100\r\n2 100\r\n.\r\n");
    server.expect("TOP 1 10", "+OK\r\nSubject: one\r\n\r\n.\r\n");
    server.expect("TOP 2 10", wait == "TOP 2 10" ? "" : "+OK\r\nSubject: two\r\n\r\n.\r\n");
    if (wait == "DELE 1" || wait == "RETR 1" || wait == "QUIT")
        server.expect(wait, "");
    // After a cancelled DELE the QUIT goes unanswered too: its reply would be
    // read as the DELE's.
    if (wait != "DELE 1")
        server.expect("QUIT", "+OK bye\r\n");
    Visit v;
    v.account(server.host(), server.portText(), "jane", "secret");
    QObject::connect(&server, &FakePop3Server::commandReceived, [&v, stalled](const QString& line) {
        if (line == stalled)
            QMetaObject::invokeMethod(
                &v.session, [&v] { v.session.abort(); }, Qt::QueuedConnection);
    });
    SessionResult result;
    const bool duringCheck = wait == "PASS secret" || wait == "TOP 2 10";
    v.check();
    if (duringCheck) {
        result = v.checked;
        QCOMPARE(v.checked.outcome, CheckResult::Outcome::cancelled);
    } else {
        QVERIFY(v.checked.ok);
        if (wait == "DELE 1") {
            v.mails()[0]->markedForDeletion = true;
            result = v.remove();
            QVERIFY(v.deleted.cancelled);
            QCOMPARE(v.deleted.deleted, 0);
        } else if (wait == "RETR 1") {
            result = v.session.retrieveMail(*v.mails()[0]);
        } else {
            result = v.session.logoutMailbox();
        }
    }
    QVERIFY(!result.ok);
    QCOMPARE(int(result.notices.size()), 1);
    QCOMPARE(QString::fromStdString(result.notices[0].text), notice);
    QCOMPARE(result.notices[0].kind, SessionNotice::Kind::info);
    QVERIFY(!v.user.statusShown());
    QVERIFY(!v.session.busy());
    QVERIFY(!v.session.connection().loggedIn());
    for (const std::string& line : server.received())
        QVERIFY2(line.rfind("DELE", 0) != 0 || wait == "DELE 1", line.c_str());
}

void TestMailboxSession::questionsAnsweredAndRefused_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("answer");
    for (const char* q : {"password", "plain text", "certificate"}) {
        QTest::newRow(qPrintable(QString(q) + ", answered")) << q << true;
        QTest::newRow(qPrintable(QString(q) + ", refused")) << q << false;
    }
}

// Each question reaches the user once; a yes lets the check go on, a no ends it
// (a declined password before anything connects).
void TestMailboxSession::questionsAnsweredAndRefused() {
    QFETCH(QString, question);
    QFETCH(bool, answer);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mailsNumbered(1, 2));
    Visit v;
    ScriptedMailboxUser::Question expected = ScriptedMailboxUser::Question::password;
    if (question == "password") {
        v.account(dovecot.host(), std::to_string(dovecot.port()), box.user, "");
        v.user.answerPassword(answer ? std::optional<std::string>(box.password) : std::nullopt);
    } else if (question == "plain text") {
        expected = ScriptedMailboxUser::Question::plainText;
        v.account(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
        v.session.connection().loopbackIsPrivate = false;
        v.user.answerPlainText(answer);
    } else {
        expected = ScriptedMailboxUser::Question::certificate;
        v.account(dovecot.wrongHost(), std::to_string(dovecot.wrongHostTlsPort()), box.user,
                  box.password);
        v.settings.account.security = securitySslTls;
        v.user.answerCertificate(answer);
    }
    const CheckResult result = v.check();
    QCOMPARE(int(v.user.asked().size()), 1);
    QCOMPARE(v.user.asked()[0].question, expected);
    QCOMPARE(result.ok, answer);
    if (answer) {
        QCOMPARE(result.mailCount, 2);
        QCOMPARE(v.subjects(), (std::vector<std::string>{"Subject 1", "Subject 2"}));
        QVERIFY(v.session.logoutMailbox().ok);
    } else if (question == "password") {
        QCOMPARE(result.outcome, CheckResult::Outcome::noPassword);
        QCOMPARE(result.notices, std::vector<SessionNotice>{});
        QVERIFY(v.user.statuses().empty());
        QVERIFY(!v.user.traced("WINSOCK"));
    } else {
        QCOMPARE(result.outcome, CheckResult::Outcome::failed);
        QCOMPARE(int(result.notices.size()), 1);
        QCOMPARE(result.notices[0].kind, SessionNotice::Kind::error);
        QVERIFY(result.notices[0].text.rfind("Sorry,  I am not able to login.", 0) == 0);
        QVERIFY(!v.session.connection().loggedIn());
    }
}

void TestMailboxSession::pipelinedScanGivesTheSameMails() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(dovecot.corpus());
    std::vector<std::vector<std::string>> seen;
    for (const bool lockstep : {true, false}) {
        Visit v;
        v.settings.previewLines = 10;
        v.session.connection().lockstepOnly = lockstep;
        v.account(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
        QVERIFY(v.check().ok);
        QVERIFY(v.user.traced(lockstep ? "one command at a time" : "Pipelining"));
        std::vector<std::string> sources;
        for (const auto& mail : v.mails())
            sources.push_back(mail->source);
        seen.push_back(sources);
        v.session.logoutMailbox();
    }
    QCOMPARE(seen[0].size(), dovecot.corpus().size());
    QCOMPARE(seen[1], seen[0]);
}

void TestMailboxSession::recheckFetchesOnlyNewHeaders_data() {
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("sameRun");
    QTest::addColumn<int>("expectedTops"); // -1: 3 to 7, what the damage left
    QTest::newRow("cache kept") << "" << false << 3;
    QTest::newRow("same run, records held") << "" << true << 3;
    QTest::newRow("same run, file damaged") << "damage" << true << 3;
    QTest::newRow("cache damaged") << "damage" << false << -1;
    QTest::newRow("cache cut short") << "cut" << false << -1;
    QTest::newRow("cache of another account") << "foreign" << false << 7;
    QTest::newRow("other preview lines") << "lines" << false << 7;
    QTest::newRow("same run, other preview lines") << "lines" << true << 7;
}

// 6 mails seen, then 3 delivered and 2 taken away by another client. A re-check
// in the same run takes over the records it holds; a new run reads the cache,
// which the first check wrote after its list was up.
void TestMailboxSession::recheckFetchesOnlyNewHeaders() {
    QFETCH(QString, between);
    QFETCH(bool, sameRun);
    QFETCH(int, expectedTops);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    DovecotMailbox box = dovecot.createMailbox(mailsNumbered(1, 6));
    Visit v;
    v.settings.previewLines = 10;
    v.account(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    QVERIFY(v.check().ok);
    QCOMPARE(v.user.sent("TOP "), 6);
    QCOMPARE(v.checked.fetched, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    const QString cacheFile = HeaderCache::filePath(
        v.settings.cacheDir,
        HeaderCache::identityOf(box.user, dovecot.host(), std::to_string(dovecot.port())));
    // Not on the way to the list: written once it is up.
    QVERIFY(!QFile::exists(cacheFile));
    QTRY_VERIFY(QFile::exists(cacheFile));
    v.session.logoutMailbox();
    QCOMPARE(int(QFile::permissions(cacheFile) & 0x0ff), 0); // the user's alone
    if (between == "damage") {
        QFile file(cacheFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(file.size() / 2);
        file.write("\xff\xfe garbage");
    } else if (between == "cut") {
        QFile file(cacheFile);
        QVERIFY(file.resize(file.size() * 2 / 3));
    } else if (between == "foreign") {
        // Another account's file put in this one's place.
        const QString other = HeaderCache::filePath(
            v.settings.cacheDir, HeaderCache::identityOf("someone", "elsewhere", "110"));
        HeaderCache(v.settings.cacheDir, HeaderCache::identityOf("someone", "elsewhere", "110"), 10)
            .save({{"x", 1, "Subject: planted\r\n\r\n"}});
        QFile::remove(cacheFile);
        QVERIFY(QFile::rename(other, cacheFile));
    } else if (between == "lines") {
        v.settings.previewLines = 5;
    }
    for (int i = 0; i < 3; ++i)
        dovecot.addMail(box, mailText(7 + i));
    box.removeMail(2);
    box.removeMail(5);

    const auto recheck = [&](MailboxSession& session, ScriptedMailboxUser& user) {
        user.clearTrace();
        QVERIFY(session.retrieveHeaders(v.settings).ok);
        std::vector<std::string> subjects;
        for (const auto& mail : session.mails()) {
            subjects.push_back(mail->subject);
            QVERIFY(!mail->source.empty());
            QVERIFY(!mail->markedForDeletion);
            // The body is a part of the kept text: held, cached or fetched, it is
            // this mail's own first lines.
            const std::string number = mail->subject.substr(mail->subject.rfind(' ') + 1);
            std::string lines;
            for (int i = 1; i <= v.settings.previewLines; ++i)
                lines += "line " + std::to_string(i) + " of mail " + number + "\r\n";
            QCOMPARE(std::string(mail->body()), lines);
        }
        QCOMPARE(subjects,
                 (std::vector<std::string>{"Subject 1", "Subject 3", "Subject 4", "Subject 6",
                                           "Subject 7", "Subject 8", "Subject 9"}));
        // The rules' inputs were taken as the headers came, cached and fetched alike,
        // so showing the list only judges.
        QCOMPARE(session.ruleInputs().mailCount(), session.mails().size());
        for (const auto& mail : session.mails())
            QVERIFY(session.ruleInputs().has(session.ruleInputs().slotOf(mail.get())));
        const int tops = user.sent("TOP ");
        if (expectedTops < 0)
            QVERIFY2(tops >= 3 && tops <= 7, qPrintable(QString::number(tops)));
        else
            QCOMPARE(tops, expectedTops);
        session.logoutMailbox();
    };
    for (auto& mail : v.mails())
        mail->markedForDeletion = true;
    if (sameRun) {
        recheck(v.session, v.user);
        v.session.writeCache();
    } else {
        ScriptedMailboxUser user;
        MailboxSession session(user);
        user.setSession(&session);
        recheck(session, user);
        // A new run reads the file while the sign-in waits for the server.
        const std::vector<std::string>& lines = user.traceLines();
        const auto starts = [](const char* prefix) {
            return [prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; };
        };
        const auto cacheRead = std::find_if(lines.begin(), lines.end(), starts("CACHE: "));
        QVERIFY(cacheRead != lines.end());
        QVERIFY(cacheRead < std::find_if(lines.begin(), lines.end(), starts("POP3: +OK")));
        // The end of the run writes what is left.
    }
    if (QTest::currentTestFailed())
        return;

    // Whatever was wrong with it, the cache is whole again: the next run fetches nothing.
    ScriptedMailboxUser user;
    MailboxSession session(user);
    user.setSession(&session);
    QVERIFY(session.retrieveHeaders(v.settings).ok);
    QCOMPARE(user.sent("TOP "), 0);
    QCOMPARE(int(session.mails().size()), 7);
    session.logoutMailbox();
}

void TestMailboxSession::sizeOnlyCheckLeavesTheCacheAlone() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mailsNumbered(1, 3));
    Visit v;
    v.settings.sizeOnly = true;
    v.account(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    QVERIFY(v.check().ok);
    v.session.logoutMailbox();
    QVERIFY(QDir(v.settings.cacheDir).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestMailboxSession::keepAliveWhileTheListIsOpen() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mailsNumbered(1, 3));
    Visit v;
    v.settings.keepAliveMs = 30;
    v.account(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    QVERIFY(v.check().ok);
    QTRY_VERIFY(v.user.sent("NOOP") >= 2);
    // The unread NOOP replies must not be taken for the DELE replies.
    v.mails()[1]->markedForDeletion = true;
    QVERIFY(v.remove().ok);
    QCOMPARE(v.deleted.deleted, 1);
    v.session.logoutMailbox();
    QCOMPARE(box.remaining(), (std::vector<int>{1, 3}));
}

void TestMailboxSession::lostSessionDeletesByUniqueId_data() {
    QTest::addColumn<bool>("byServer");
    QTest::addColumn<std::vector<int>>("remaining");
    // The server ends the session (idle limit): the marked mails go, and only they.
    QTest::newRow("server ends the session") << true << std::vector<int>{1, 3, 5};
    // Another client deletes mail 1 meanwhile and the network drops: the numbers of
    // the marked mails shift by one, their ids do not.
    QTest::newRow("numbers shifted") << false << std::vector<int>{3, 5};
}

void TestMailboxSession::lostSessionDeletesByUniqueId() {
    QFETCH(bool, byServer);
    QFETCH(std::vector<int>, remaining);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mailsNumbered(1, 5));
    Visit v;
    v.account(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    QVERIFY(v.check().ok);
    v.mails()[1]->markedForDeletion = true;
    v.mails()[3]->markedForDeletion = true;
    if (byServer) {
        dovecot.kick(box.user);
        QTRY_VERIFY(!v.session.connection().connected());
    } else {
        TPop3Socket other;
        other.server = dovecot.host();
        other.port = std::to_string(dovecot.port());
        other.account = box.user;
        other.password = box.password;
        other.Login();
        other.Delete(1);
        other.Logout();
        v.session.connection().DropSession();
    }
    QVERIFY(v.remove().ok);
    QCOMPARE(v.deleted.deleted, 2);
    QVERIFY(v.deleted.reconnected);
    QCOMPARE(v.deleted.notices, std::vector<SessionNotice>{});
    v.session.logoutMailbox();
    QCOMPARE(box.remaining(), remaining);
}

void TestMailboxSession::lostSessionDeletesOnlyTheMarkedMails_data() {
    // The mailbox at the scan and after the new login ("uid=name"), the mails the
    // user marked, and the mails the server must be told to delete.
    QTest::addColumn<QStringList>("scan");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QStringList>("deleted");
    QTest::newRow("reordered") << QStringList{"u1=a", "u2=b", "u3=c"}
                               << QStringList{"u3=c", "u1=a", "u2=b"} << QStringList{"a", "c"}
                               << QStringList{"a", "c"};
    QTest::newRow("numbers shifted")
        << QStringList{"u1=a", "u2=b", "u3=c", "u4=d"} << QStringList{"u2=b", "u3=c", "u4=d"}
        << QStringList{"b", "d"} << QStringList{"b", "d"};
    // Servers with broken id generation: none of these may cost an unmarked mail.
    QTest::newRow("marked mail gone, its id given to a new, longer mail")
        << QStringList{"u1=a", "u2=b", "u3=c"} << QStringList{"u1=a", "u3=c", "u2=newer"}
        << QStringList{"b"} << QStringList{};
    QTest::newRow("new mail with the same id before the marked one")
        << QStringList{"u1=a", "u2=b"} << QStringList{"u1=a", "u2=n", "u2=b"} << QStringList{"b"}
        << QStringList{};
    QTest::newRow("two mails share one id at the scan, the second marked")
        << QStringList{"u1=a", "u1=b", "u3=c"} << QStringList{"u1=a", "u1=b", "u3=c"}
        << QStringList{"b", "c"} << QStringList{"c"};
    QTest::newRow("two mails swap ids")
        << QStringList{"u1=a", "u2=bb"} << QStringList{"u2=a", "u1=bb"} << QStringList{"a"}
        << QStringList{};
}

// The session is lost while the list is open; the deletion logs in again and
// finds the marked mails by id and size. Exactly the marked mails, by content,
// are deleted; any other is left on the server and the user is told.
void TestMailboxSession::lostSessionDeletesOnlyTheMarkedMails() {
    QFETCH(QStringList, scan);
    QFETCH(QStringList, after);
    QFETCH(QStringList, marked);
    QFETCH(QStringList, deleted);
    const std::vector<ScriptedMail> scanBox = scripted(scan);
    const std::vector<ScriptedMail> afterBox = scripted(after);
    FakePop3Server server;
    scriptMailbox(server, scanBox);
    for (int n = 1; n <= int(scanBox.size()); ++n)
        scriptTop(server, scanBox, n);
    scriptMailbox(server, afterBox);
    for (const ScriptedMail& mail : scanBox)
        if (deleted.contains(QString::fromStdString(mail.name)))
            server.expect("DELE " + std::to_string(positionOf(afterBox, mail.name)), "+OK\r\n");
    server.expect("QUIT", "+OK bye\r\n");

    Visit v;
    v.settings.previewLines = 10;
    v.account(server.host(), server.portText(), "jane", "secret");
    QVERIFY(v.check().ok);
    QCOMPARE(int(v.mails().size()), int(scanBox.size()));
    for (const auto& mail : v.mails())
        mail->markedForDeletion = marked.contains(QString::fromStdString(mail->subject));
    v.session.connection().DropSession();
    const bool done = v.remove().ok;
    v.session.logoutMailbox();

    // What the server was told to delete after the new login, by content.
    QStringList gone;
    int logins = 0;
    for (const std::string& line : server.received()) {
        logins += line == "USER jane" ? 1 : 0;
        if (logins == 2 && line.rfind("DELE ", 0) == 0) {
            const std::size_t n = std::stoul(line.substr(5));
            gone << (n >= 1 && n <= afterBox.size() ? QString::fromStdString(afterBox[n - 1].name)
                                                    : QString::fromStdString(line));
        }
    }
    QCOMPARE(gone, deleted);
    QVERIFY(done);
    QCOMPARE(v.deleted.deleted, int(deleted.size()));
    const int missing = int(marked.size() - deleted.size());
    QCOMPARE(v.deleted.notFoundAgain, missing);
    QCOMPARE(v.deleted.asked, int(marked.size()));
    if (missing == 0) {
        QCOMPARE(v.deleted.notices, std::vector<SessionNotice>{});
    } else {
        QCOMPARE(v.deleted.notices,
                 (std::vector<SessionNotice>{
                     {SessionNotice::Kind::info, std::to_string(missing) +
                                                     " marked mail(s) could not be found again on "
                                                     "the server and were not deleted."}}));
        QVERIFY(v.user.traced("SESSION: " + std::to_string(missing) +
                              " marked mails could not be found again on the server."));
    }
    QVERIFY(server.scriptDone());
    QVERIFY(server.unexpected().empty());
}

void TestMailboxSession::lostSessionWithoutUniqueIdsDeletesNothing() {
    FakePop3Server server;
    loginScript(server, 3, "");
    server.expect("TOP 1 10", "+OK\r\nSubject: one\r\n\r\n.\r\n");
    server.expect("TOP 2 10", "+OK\r\nSubject: two\r\n\r\n.\r\n");
    server.expect("TOP 3 10", "+OK\r\nSubject: three\r\n\r\n.\r\n");
    Visit v;
    v.settings.previewLines = 10;
    v.account(server.host(), server.portText(), "jane", "secret");
    QVERIFY(v.check().ok);
    v.mails()[1]->markedForDeletion = true;
    v.session.connection().DropSession();
    QVERIFY(!v.remove().ok);
    QCOMPARE(v.deleted.deleted, 0);
    QCOMPARE(int(v.deleted.notices.size()), 1);
    QCOMPARE(v.deleted.notices[0].kind, SessionNotice::Kind::error);
    QVERIFY(v.deleted.notices[0].text.find("no mail was deleted") != std::string::npos);
    QCOMPARE(v.deleted.refused, 1);
    QVERIFY(v.mails()[1]->markedForDeletion);
    QCOMPARE(server.connectionCount(), 1);
    QCOMPARE(std::count_if(server.received().begin(), server.received().end(),
                           [](const std::string& l) { return l.rfind("DELE", 0) == 0; }),
             0);
}

// A server that offers PIPELINING but answers a TOP with a bare status line: every
// later mail would get the header of the one before it.
void TestMailboxSession::misframedPipelineStopsTheScan() {
    FakePop3Server server;
    loginScript(server, 3, "PIPELINING\r\n");
    server.expect("TOP 1 10", "+OK\r\n");
    server.expect("TOP 2 10", "+OK\r\nSubject: two\r\n\r\n.\r\n");
    server.expect("TOP 3 10", "+OK\r\nSubject: three\r\n\r\n.\r\n");
    Visit v;
    v.settings.previewLines = 10;
    v.account(server.host(), server.portText(), "jane", "secret");
    QVERIFY(!v.check().ok);
    QCOMPARE(v.checked.outcome, CheckResult::Outcome::failed);
    QCOMPARE(int(v.checked.notices.size()), 1);
    QCOMPARE(v.checked.notices[0].kind, SessionNotice::Kind::error);
    QVERIFY(v.checked.notices[0].text.find("do not match the commands sent (mail 1)") !=
            std::string::npos);
    QVERIFY(!v.session.connection().loggedIn());
    QTRY_VERIFY(!server.received().empty());
    for (const std::string& line : server.received())
        QVERIFY2(line.rfind("DELE", 0) != 0 && line != "QUIT", line.c_str());
}

void TestMailboxSession::firstTopsTakeEachHeaderOnce_data() {
    QTest::addColumn<int>("stat");     // mails STAT counts
    QTest::addColumn<int>("listed");   // lines of LIST and UIDL
    QTest::addColumn<int>("answered"); // TOPs answered "+OK", from 1 on
    const int window = int(TPop3Socket::defaultFirstTops);
    QTest::newRow("fewer than the window") << 3 << 3 << 3;
    QTest::newRow("as many as the window") << window << window << window;
    QTest::newRow("more than the window") << window + 4 << window + 4 << window + 4;
    QTest::newRow("empty mailbox") << 0 << 0 << 0;
    // The server has more than it counts: what STAT does not count stays out.
    QTest::newRow("LIST and TOP beyond STAT") << 3 << 4 << 5;
}

// Without a cache the first TOPs go out with the sign-in: each mail's header
// reaches its record once, replies beyond the mailbox are read and dropped, and
// the log-out still gets its own reply.
void TestMailboxSession::firstTopsTakeEachHeaderOnce() {
    QFETCH(int, stat);
    QFETCH(int, listed);
    QFETCH(int, answered);
    FakePop3Server server;
    server.expect("CAPA", "+OK\r\nUIDL\r\nPIPELINING\r\n.\r\n");
    server.expect("USER jane", "+OK\r\n");
    server.expect("PASS secret", "+OK logged in\r\n");
    std::string list = "+OK\r\n";
    std::string uidl = "+OK\r\n";
    for (int n = 1; n <= listed; ++n) {
        list += std::to_string(n) + " " +
                std::to_string(namedMail("m" + std::to_string(n)).size()) + "\r\n";
        uidl += std::to_string(n) + " u" + std::to_string(n) + "\r\n";
    }
    server.expect("STAT", "+OK " + std::to_string(stat) + " 999\r\n");
    server.expect("LIST", list + ".\r\n");
    server.expect("UIDL", uidl + ".\r\n");
    const int asked = std::max(stat, int(TPop3Socket::defaultFirstTops));
    for (int n = 1; n <= asked; ++n)
        server.expect("TOP " + std::to_string(n) + " 10",
                      n <= answered ? "+OK\r\n" + namedMail("m" + std::to_string(n)) + ".\r\n"
                                    : std::string("-ERR no such message\r\n"));
    server.expect("QUIT", "+OK bye\r\n");
    Visit v;
    v.settings.topsWithSignIn = true;
    v.account(server.host(), server.portText(), "jane", "secret");
    QVERIFY(v.check().ok);
    std::vector<std::string> subjects;
    std::vector<int> numbers;
    for (int n = 1; n <= stat; ++n) {
        subjects.push_back("m" + std::to_string(n));
        numbers.push_back(n);
    }
    QCOMPARE(v.subjects(), subjects);
    QCOMPARE(v.checked.fetched, numbers);
    QVERIFY(v.checked.fromCache.empty());
    v.session.logoutMailbox();
    QVERIFY(server.scriptDone());
    QCOMPARE(server.unexpected(), std::vector<std::string>{});
    QCOMPARE(server.received().back(), std::string("QUIT"));
}

void TestMailboxSession::cancelDuringPipelinedScan() {
    FakePop3Server server;
    loginScript(server, 50, "PIPELINING\r\n");
    for (int n = 1; n <= 50; ++n)
        server.expect("TOP " + std::to_string(n) + " 10",
                      n < 10 ? FakePop3Server::Reply("+OK\r\nSubject: x\r\n\r\n.\r\n")
                             : FakePop3Server::Reply("")); // a server that stalls
    Visit v;
    v.settings.previewLines = 10;
    v.account(server.host(), server.portText(), "jane", "secret");
    QObject::connect(&server, &FakePop3Server::commandReceived, [&v](const QString& line) {
        if (line == "TOP 50 10")
            QMetaObject::invokeMethod(
                &v.session, [&v] { v.session.abort(); }, Qt::QueuedConnection);
    });
    QSignalSpy gone(&server, &FakePop3Server::clientGone);
    QVERIFY(!v.check().ok);
    QCOMPARE(v.checked.outcome, CheckResult::Outcome::cancelled);
    QCOMPARE(v.checked.notices,
             (std::vector<SessionNotice>{{SessionNotice::Kind::info, loginAbortText}}));
    // Dropped, not drained: no QUIT waits behind forty stalled replies.
    QVERIFY(!v.session.connection().loggedIn());
    QTRY_COMPARE(gone.size(), 1);
    for (const std::string& line : server.received())
        QVERIFY2(line.rfind("DELE", 0) != 0 && line != "QUIT", line.c_str());
    QVERIFY(!v.user.statusShown());
    QVERIFY(!v.session.busy());
}

// The scan judges each header as it arrives: a check that does not end leaves
// the headers it read without marks or reasons, as before the rules ran.
void TestMailboxSession::cancelledScanLeavesNoVerdicts() {
    FakePop3Server server;
    loginScript(server, 3, "PIPELINING\r\n");
    const FakePop3Server::Reply blocked("+OK\r\nFrom: s@example.org\r\nSubject: x\r\n\r\n.\r\n");
    server.expect("TOP 1 10", blocked);
    server.expect("TOP 2 10", blocked);
    server.expect("TOP 3 10", FakePop3Server::Reply("")); // stalls
    Visit v;
    v.settings.rules = Rules();
    v.settings.rules->blocked = {"s@example.org"};
    v.account(server.host(), server.portText(), "jane", "secret");
    v.user.cancelAtText("Retrieving header 3 of 3");
    QVERIFY(!v.check().ok);
    QCOMPARE(v.checked.outcome, CheckResult::Outcome::cancelled);
    QCOMPARE(v.checked.verdicts.size(), std::size_t(0));
    QCOMPARE(v.subjects(), (std::vector<std::string>{"x", "x", ""}));
    for (const auto& mail : v.mails())
        QVERIFY(!mail->markedForDeletion && !mail->ruleMarked && mail->ruleReason.empty());
}

void TestMailboxSession::removedAccountLosesItsCache() {
    QTemporaryDir cache;
    TOptions options;
    TAccount account;
    account.userId = "jane";
    account.popServer = "mail.example.net";
    account.port = "995";
    options.accounts.append(account);
    const QString dir = cache.path();
    const std::string kept = HeaderCache::identityOf("jane", "mail.example.net", "995");
    const std::string gone = HeaderCache::identityOf("old", "mail.example.org", "110");
    HeaderCache(dir, kept, 10).save({{"a", 1, "x"}});
    HeaderCache(dir, gone, 10).save({{"b", 1, "y"}});
    QFile(dir + "/0123.headers.tmp42").open(QIODevice::WriteOnly); // an interrupted write
    pruneHeaderCaches(dir, options);
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(HeaderCache::filePath(dir, kept)).fileName()});
}

// What the reader leaves out of a hostile header is said in the trace; the mail
// is still shown with what was kept.
void TestMailboxSession::hostileHeadersAreCutAndSaid() {
    FakePop3Server server;
    loginScript(server, 1, "");
    std::string top = "+OK\r\nSubject: many fields\r\n";
    for (int i = 0; i < 6000; ++i)
        top += "X-F: v\r\n";
    server.expect("TOP 1 10", top + "\r\n.\r\n");
    Visit v;
    v.settings.previewLines = 10;
    v.account(server.host(), server.portText(), "jane", "secret");
    QVERIFY(v.check().ok);
    QCOMPARE(v.mails()[0]->subject, std::string("many fields"));
    QVERIFY(
        v.user.traced("MAIL: mail # 1: 1,001 header lines after the first 5,000 were not read"));
}

// A re-check takes a header from the cache only for an id the server gives one
// mail alone, and only at the size it had: never one mail with another's header.
void TestMailboxSession::recheckFetchesHeadersOfRepeatedOrResizedIds_data() {
    QTest::addColumn<bool>("sameRun");
    QTest::newRow("same run, records held") << true;
    QTest::newRow("new run, records read from the file") << false;
}

void TestMailboxSession::recheckFetchesHeadersOfRepeatedOrResizedIds() {
    QFETCH(bool, sameRun);
    const std::vector<ScriptedMail> first = scripted({"u1=a", "u2=b", "u3=c"});
    // u1 now names a new mail of another size; u2 two mails of the same size.
    const std::vector<ScriptedMail> second = scripted({"u1=aa", "u2=b", "u2=d", "u3=c"});
    FakePop3Server server;
    scriptMailbox(server, first);
    for (int n = 1; n <= 3; ++n)
        scriptTop(server, first, n);
    server.expect("QUIT", "+OK bye\r\n");
    scriptMailbox(server, second);
    for (int n = 1; n <= 3; ++n)
        scriptTop(server, second, n);
    server.expect("QUIT", "+OK bye\r\n");

    Visit v;
    v.settings.previewLines = 10;
    v.account(server.host(), server.portText(), "jane", "secret");
    QVERIFY(v.check().ok);
    v.session.logoutMailbox();
    v.session.writeCache();
    v.user.clearTrace();
    ScriptedMailboxUser newUser;
    MailboxSession newRun(newUser);
    newUser.setSession(&newRun);
    MailboxSession& session = sameRun ? v.session : newRun;
    ScriptedMailboxUser& user = sameRun ? v.user : newUser;
    QVERIFY(session.retrieveHeaders(v.settings).ok);
    std::vector<std::string> subjects;
    for (const auto& mail : session.mails())
        subjects.push_back(mail->subject);
    QCOMPARE(subjects, (std::vector<std::string>{"aa", "b", "d", "c"}));
    QCOMPARE(user.sent("TOP "), 3);
    QVERIFY(user.traced("UIDL gives 2 mails an id that another mail has too"));
    session.logoutMailbox();
    QVERIFY(server.scriptDone());
    QVERIFY(server.unexpected().empty());

    // Nor does a cache file that holds one id twice give either header.
    const QString dir = v.settings.cacheDir;
    HeaderCache(dir, "x", 10)
        .save({{"u9", 50, "Subject: one\r\n\r\n"}, {"u9", 50, "Subject: two\r\n\r\n"}});
    HeaderCache cache(dir, "x", 10);
    cache.load();
    QCOMPARE(cache.find("u9", 50), nullptr);
}

// A TOP reply cut at its limit before the end of its header still gives the
// list its sender and subject.
void TestMailboxSession::cutHeaderKeepsSenderAndSubject() {
    FakePop3Server server;
    loginScript(server, 1, "");
    FakePop3Server::Reply huge(
        "+OK\r\nFrom: Ann Example <ann@example.org>\r\nSubject: big\r\nX-Junk: ");
    huge.fill = std::string(1024, 'j');
    huge.fillCount = 50 * 1024; // a 50 MB header line
    huge.tail = "\r\n\r\nbody\r\n.\r\n";
    server.expect("TOP 1 10", huge);
    Visit v;
    v.settings.previewLines = 10;
    v.account(server.host(), server.portText(), "jane", "secret");
    QVERIFY(v.check().ok);
    QCOMPARE(v.mails()[0]->subject,
             std::string("[Header too large, only its start was fetched] big"));
    QCOMPARE(emailIdsToText(v.mails()[0]->from), std::string("Ann Example"));
    v.session.logoutMailbox();
}

// A cache folder that is a symlink is not followed: its target keeps its mode
// and its files, and the check works without the cache.
void TestMailboxSession::symlinkedCacheFolderIsNotFollowed() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mailsNumbered(1, 3));
    QTemporaryDir tmp;
    const QString target = tmp.filePath("elsewhere");
    const QString link = tmp.filePath("cache");
    QVERIFY(QDir().mkpath(target));
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0755), 0);
    for (const char* name : {"other.headers", "notes.txt"}) {
        QFile file(target + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    QVERIFY(QFile::link(target, link));

    // Two program runs: the second finds nothing of the first's.
    for (int run = 0; run < 2; ++run) {
        Visit v;
        v.settings.previewLines = 10;
        v.settings.cacheDir = link;
        v.account(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
        QVERIFY(v.check().ok);
        QCOMPARE(v.subjects(), (std::vector<std::string>{"Subject 1", "Subject 2", "Subject 3"}));
        v.session.logoutMailbox();
        v.session.writeCache();
        QCOMPARE(v.user.sent("TOP "), 3);
        QCOMPARE(v.checked.fetched, (std::vector<int>{1, 2, 3}));
        QVERIFY(v.user.traced("is a symbolic link"));
    }
    pruneHeaderCaches(link, TOptions());
    HeaderCache::prune(link, {});

    QCOMPARE(modeOf(target), 0755);
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{"notes.txt", "other.headers"}));
    QVERIFY(QFileInfo(link).isSymLink());
}

QTEST_GUILESS_MAIN(TestMailboxSession)
#include "MailboxSessionTest.moc"
