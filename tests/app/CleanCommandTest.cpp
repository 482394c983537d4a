// velmora --clean run as a user runs it: the program itself, on settings written
// by the program's store, against the private dovecot (a scripted server where
// the program is killed between a copy and its DELE).
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "base/Security.h"
#include "session/RemovedStore.h"
#include "settings/ConfigDir.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "tests/support/Bytes.h"
#include "tests/support/Dovecot.h"
#include "tests/support/FakePop3Server.h"

namespace {

// The last line begins with a dot on purpose: POP3 sends such a line with a second dot, which must
// not end up in a kept copy.
std::string mail(const std::string& from, const std::string& subject) {
    return "From: " + from + "\r\nSubject: " + subject + "\r\n\r\nText of " + subject +
           "\r\n.dotted line\r\n";
}

// The code stays -1 when the program does not finish in time, so the test's comparison with an
// expected exit code fails.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// A config dir with one account ("Test") and a rule that marks spam@example.net.
struct Config {
    // The settings are written in the test's own process: the config dir points to the temporary
    // one only while they are saved and is then set back. The started program gets the same
    // directory through --config-dir.
    Config(const std::string& host, const std::string& port, const std::string& user,
           const std::string& password, bool keepCopies = true) {
        setConfigDir(dir.path());
        TOptions o;
        TAccount a;
        a.name = "Test";
        a.userId = user;
        a.password = password;
        // An empty password gives an account without a saved one, which the "nopassword" row
        // needs.
        a.savePassword = !password.empty();
        a.popServer = host;
        a.port = port;
        a.security = securityNone;
        o.accounts.append(a.name, a);
        o.previewLines = 10;
        o.keepRemovedCopies = keepCopies;
        o.rules.blocked = {"spam@example.net"};
        // Same order as a real start: the key gets its first-start values before the account and
        // the rule are saved over them.
        writeFirstTimeDefaults();
        saveSettings(o, false, false);
        setConfigDir(QString());
    }
    // Opens the folder in which the program keeps its copies, so a test sees what a finished or
    // killed run left on disk.
    RemovedStore store() const { return RemovedStore(dir.path() + QStringLiteral("/removed")); }
    // The caller owns the returned process and must wait for it, as start() does not wait for the
    // program to end. The environment variable VELMORA_PROGRAM must name the program to run.
    QProcess* start(const QStringList& args) {
        auto* p = new QProcess;
        p->setProgram(qEnvironmentVariable("VELMORA_PROGRAM"));
        p->setArguments(QStringList{QStringLiteral("--config-dir"), dir.path()} + args);
        p->start();
        return p;
    }
    Run run(const QStringList& args) {
        // When the wait times out, destroying the QProcess kills the program, so a hanging run
        // does not outlive its test.
        std::unique_ptr<QProcess> p(start(args));
        Run r;
        if (!p->waitForFinished(60000))
            return r;
        r.code = p->exitCode();
        r.out = QString::fromLocal8Bit(p->readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p->readAllStandardError());
        return r;
    }
    // Removed with everything in it when the Config goes, so the Config must outlive the program's
    // run and the reading of its copies.
    QTemporaryDir dir;
};

} // namespace

// Qt Test calls exitCodes_data first and then runs exitCodes once for each of its rows.
class CleanCommandTest : public QObject {
    Q_OBJECT
private slots:
    void dryRunThenCleanDeletesExactlyTheRulesMarks();
    void exitCodes_data();
    void exitCodes();
    void killedBetweenCopyAndDeleteLeavesBoth();
};

// Both runs use the same mailbox and settings. Mails 2 and 4 come from the blocked sender, so the
// dry run must name them and change nothing, and the real run must leave 1 and 3.
void CleanCommandTest::dryRunThenCleanDeletesExactlyTheRulesMarks() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(
        {mail("ann@example.org", "Lunch"), mail("spam@example.net", "Offer one"),
         mail("bob@example.org", "Minutes"), mail("spam@example.net", "Offer two")});
    Config config(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);

    const Run dry = config.run({"--clean", "--dry-run"});
    QCOMPARE(dry.code, 0);
    QVERIFY2(dry.out.contains("would remove #2") && dry.out.contains("would remove #4"),
             qPrintable(dry.out));
    QVERIFY(dry.out.contains("Offer one"));
    QVERIFY(!dry.out.contains("Lunch"));
    QCOMPARE(box.remaining(), (std::vector<int>{1, 2, 3, 4}));
    // A dry run must not store copies either; one left here would also upset the count of two
    // below.
    QVERIFY(config.store().list().empty());

    const Run clean = config.run({"--clean", "--account", "Test"});
    QVERIFY2(clean.code == 0, qPrintable(clean.err));
    QVERIFY2(clean.out.contains("2 mails removed"), qPrintable(clean.out));
    QCOMPARE(box.remaining(), (std::vector<int>{1, 3}));
    std::vector<std::string> copies;
    for (const RemovedCopy& copy : config.store().list()) {
        std::string text, error;
        QVERIFY(RemovedStore::readMail(copy.path, text, error));
        copies.push_back(text);
        QVERIFY2(copy.info.reason.find("spam@example.net") != std::string::npos,
                 copy.info.reason.c_str());
    }
    // Sorting makes the comparison independent of the order in which the store lists the copies:
    // "Offer one" is expected before "Offer two".
    std::sort(copies.begin(), copies.end());
    QCOMPARE(copies.size(), std::size_t(2));
    QCOMPARE(B(copies[0]), B(DovecotServer::servedForm(box.mails[1])));
    QCOMPARE(B(copies[1]), B(DovecotServer::servedForm(box.mails[3])));
}

// The setup column is read by exitCodes to choose the password and the copies switch. In these
// rows 2 is for arguments or settings that rule out the run, 3 for a refused login and 4 for a
// missing password.
void CleanCommandTest::exitCodes_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    QTest::newRow("no saved password")
        << "nopassword" << QStringList{"--clean"} << 4 << "no saved password";
    QTest::newRow("unknown account")
        << "ok" << QStringList{"--clean", "--account", "Nope"} << 2 << "no account named 'Nope'";
    QTest::newRow("dry run alone") << "ok" << QStringList{"--dry-run"} << 2 << "go with --clean";
    QTest::newRow("copies off") << "nocopies" << QStringList{"--clean"} << 2 << "is off";
    QTest::newRow("server refuses the login")
        << "badpassword" << QStringList{"--clean"} << 3 << "not able to login";
}

void CleanCommandTest::exitCodes() {
    QFETCH(QString, setup);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, says);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox({mail("spam@example.net", "Offer")});
    // Setups other than these two get the mailbox's real password, so "ok" and "nocopies" fail for
    // their own reason and not at the login.
    const std::string password = setup == "nopassword"    ? std::string()
                                 : setup == "badpassword" ? std::string("wrong")
                                                          : box.password;
    Config config(dovecot.host(), std::to_string(dovecot.port()), box.user, password,
                  setup != "nocopies");
    const Run r = config.run(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(says), qPrintable(r.err));
    // The only mail matches the blocked sender, so its survival shows that a failed run deletes
    // nothing.
    QCOMPARE(box.remaining(), std::vector<int>{1});
}

// The process dies after the copy is on disk and before the server answered
// its DELE: the copy stays, and without QUIT the server deletes nothing.
void CleanCommandTest::killedBetweenCopyAndDeleteLeavesBoth() {
    const std::string spam = mail("spam@example.net", "Offer");
    FakePop3Server server;
    server.expect("CAPA", "+OK\r\nTOP\r\n.\r\n");
    server.expect("USER jane", "+OK\r\n");
    server.expect("PASS secret", "+OK\r\n");
    server.expect("STAT", "+OK 1 " + std::to_string(spam.size()) + "\r\n");
    server.expect("LIST", "+OK\r\n1 " + std::to_string(spam.size()) + "\r\n.\r\n");
    // The 10 is the previewLines value that Config saves; a change there changes the command the
    // program sends.
    server.expect("TOP 1 10", "+OK\r\n" + spam + ".\r\n");
    // Dot-stuffed as a server sends it.
    std::string stuffed = spam;
    // Replaces nine characters, the line end (2) and ".dotted" (7), by the same text with a second
    // dot.
    stuffed.replace(stuffed.find("\r\n.dotted"), 9, "\r\n..dotted");
    server.expect("RETR 1", "+OK\r\n" + stuffed + ".\r\n");
    // The empty reply leaves DELE unanswered, which holds the program at the point where it is to
    // be killed.
    server.expect("DELE 1", FakePop3Server::Reply(""));
    Config config(server.host(), server.portText(), "jane", "secret");
    // Uses start instead of run, since the program must still be alive when the signal is sent.
    std::unique_ptr<QProcess> p(config.start({"--clean"}));
    QSignalSpy commands(&server, &FakePop3Server::commandReceived);
    // DELE as the last command received shows that the mail was already fetched. The macro runs
    // the event loop between its checks, so this process can go on handling events while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(!server.received().empty() && server.received().back() == "DELE 1",
                             30000);
    ::kill(pid_t(p->processId()), SIGKILL);
    // Waits until the killed process is gone, so that nothing more can be sent or written when the
    // commands and copies are checked.
    QVERIFY(p->waitForFinished(10000));
    QCOMPARE(std::count(server.received().begin(), server.received().end(), "QUIT"), 0);
    const std::vector<RemovedCopy> copies = config.store().list();
    QCOMPARE(copies.size(), std::size_t(1));
    std::string text, error;
    QVERIFY(RemovedStore::readMail(copies[0].path, text, error));
    // Compared with the mail before dot-stuffing: the copy must hold ".dotted line" with one dot
    // although RETR sent two.
    QCOMPARE(B(text), B(spam));
}

// The .moc file is included below because a class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(CleanCommandTest)
#include "CleanCommandTest.moc"
