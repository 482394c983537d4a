// The server's capabilities remembered between checks: a check that remembers
// them signs in with fewer writes and gives the same list (dovecot, plain and
// TLS); a server that no longer offers what was remembered still ends the check
// correctly, and no password goes out before the server's fresh list allows it
// (scripted server); a stored file that is cut, foreign or not a file is ignored.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "base/Security.h"
#include "base/SignIn.h"
#include "session/MailboxSession.h"
#include "session/RememberedCapabilities.h"
#include "tests/support/Dovecot.h"
#include "tests/support/FakePop3Server.h"
#include "tests/support/ScriptedMailboxUser.h"

namespace {

std::string mailText(int n) {
    return "From: s" + std::to_string(n) + "@example.org\r\nSubject: Subject " + std::to_string(n) +
           "\r\n\r\nbody of mail " + std::to_string(n) + "\r\n";
}

struct Visit {
    explicit Visit(const QString& dir = {}) {
        user.setSession(&session);
        settings.previewLines = 10;
        settings.cacheDir = dir.isEmpty() ? cache.path() : dir;
    }
    void account(const std::string& host, std::uint16_t port, const std::string& name,
                 const std::string& password, int security = securityNone) {
        settings.account.server = host;
        settings.account.port = std::to_string(port);
        settings.account.user = name;
        settings.account.password = password;
        settings.account.security = security;
    }
    RememberedCapabilities::Key key() const {
        return {settings.account.server, settings.account.port, settings.account.security};
    }
    QString file() const { return RememberedCapabilities::filePath(settings.cacheDir, key()); }
    CheckResult check() { return checked = session.retrieveHeaders(settings); }
    std::vector<std::string> subjects() const {
        std::vector<std::string> out;
        for (const auto& mail : session.mails())
            out.push_back(mail->subject);
        return out;
    }
    // Writes from the connection up to the one that carried STAT: the sign-in's.
    int signInWrites() const {
        int writes = 0;
        for (const std::string& line : user.traceLines()) {
            if (line.rfind("WINSOCK: send()", 0) == 0)
                ++writes;
            if (line == "POP3: STAT")
                return writes;
        }
        return -1;
    }
    std::string notices() const {
        std::string out;
        for (const SessionNotice& n : checked.notices)
            out += n.text + "\n";
        return out;
    }

    QTemporaryDir cache;
    ScriptedMailboxUser user;
    MailboxSession session{user};
    SessionSettings settings;
    CheckResult checked;
};

std::vector<std::string> lines(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& line : list)
        out.push_back(line.toStdString());
    return out;
}

// Stored as an earlier start of the program would have left it.
void storeAsEarlierStart(const Visit& v, const QStringList& capabilities, int mails = -1) {
    RememberedCapabilities::forgetRun();
    QFile f(v.file());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(RememberedCapabilities::encode(
        v.key(), {lines(capabilities), {{v.settings.account.user, mails}}})));
}

RememberedCapabilities::Record storedRecord(const Visit& v) {
    QFile f(v.file());
    RememberedCapabilities::Record record;
    if (f.open(QIODevice::ReadOnly) &&
        !RememberedCapabilities::decode(f.readAll().toStdString(), v.key(), record))
        record.capabilities = {"(not a whole file)"};
    return record;
}

std::vector<std::string> stored(const Visit& v) {
    return storedRecord(v).capabilities;
}

// Commands as the server got them, the random SCRAM message left out.
QStringList received(const FakePop3Server& server) {
    QStringList out;
    for (const std::string& line : server.received())
        out << (line.rfind("AUTH SCRAM-SHA-256 ", 0) == 0 ? QString("AUTH SCRAM-SHA-256 ...")
                                                          : QString::fromStdString(line));
    return out;
}

void scriptLogin(FakePop3Server& s, const std::string& capa, bool withTop) {
    s.expect("CAPA", "+OK\r\n" + capa + ".\r\n");
    s.expect("USER jane", "+OK\r\n");
    s.expect("PASS secret", "+OK logged in\r\n");
    const std::string mail = mailText(1);
    s.expect("STAT", "+OK 1 " + std::to_string(mail.size()) + "\r\n");
    s.expect("LIST", "+OK\r\n1 " + std::to_string(mail.size()) + "\r\n.\r\n");
    s.expect("UIDL", "+OK\r\n1 u1\r\n.\r\n");
    if (withTop)
        s.expect("TOP 1 10", "+OK\r\n" + mail + ".\r\n");
}

} // namespace

class TestRememberedCapabilities : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rememberedCapabilitiesSaveWrites_data();
    void rememberedCapabilitiesSaveWrites();
    void firstTopsFollowTheLastCount_data();
    void firstTopsFollowTheLastCount();
    void changedServerEndsTheCheckSafely_data();
    void changedServerEndsTheCheckSafely();
    void refusalIsToldAsWithoutMemory();
    void refusedPasswordWithFirstTops_data();
    void refusedPasswordWithFirstTops();
    void unusableFileIsIgnored_data();
    void unusableFileIsIgnored();
};

void TestRememberedCapabilities::initTestCase() {
    qputenv("VELMORA_TLS_CA_FILE",
            QByteArray::fromStdString(DovecotServer::fromEnvironment().caCertificatePath()));
}

void TestRememberedCapabilities::rememberedCapabilitiesSaveWrites_data() {
    QTest::addColumn<int>("security");
    QTest::addColumn<int>("fewer"); // writes saved: CAPA, and for STLS the CAPA before it
    QTest::newRow("plain") << int(securityNone) << 1;
    QTest::newRow("POP3S") << int(securitySslTls) << 1;
    QTest::newRow("STLS") << int(securityStartTls) << 2;
}

// The first check learns the capabilities; a later check in the same run (memory)
// and one after a new start (the file) sign in with fewer writes, to the same list.
void TestRememberedCapabilities::rememberedCapabilitiesSaveWrites() {
    QFETCH(int, security);
    QFETCH(int, fewer);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    std::vector<std::string> mails;
    for (int n = 1; n <= 6; ++n)
        mails.push_back(mailText(n));
    const DovecotMailbox box = dovecot.createMailbox(mails);
    const std::uint16_t port = security == securitySslTls ? dovecot.tlsPort() : dovecot.port();
    RememberedCapabilities::forgetRun();

    Visit first;
    first.account(dovecot.host(), port, box.user, box.password, security);
    QVERIFY(first.check().ok);
    const int writes = first.signInWrites();
    QVERIFY(writes > 0);
    QVERIFY(!first.user.traced("remembered from the last visit"));
    QVERIFY(QFileInfo::exists(first.file()));
    const std::vector<std::string> list = first.subjects();
    QCOMPARE(int(list.size()), 6);

    first.user.clearTrace();
    QVERIFY(first.check().ok);
    QCOMPARE(first.signInWrites(), writes - fewer);
    QCOMPARE(first.subjects(), list);
    first.session.logoutMailbox();

    RememberedCapabilities::forgetRun();
    Visit next(first.settings.cacheDir);
    next.account(dovecot.host(), port, box.user, box.password, security);
    QVERIFY(next.check().ok);
    QCOMPARE(next.signInWrites(), writes - fewer);
    QCOMPARE(next.subjects(), list);
    QVERIFY(!next.user.traced(box.password));
    next.session.logoutMailbox();
}

void TestRememberedCapabilities::firstTopsFollowTheLastCount_data() {
    QTest::addColumn<int>("before"); // mails at the last check
    QTest::addColumn<int>("after");  // mails now
    // dovecot ends a session after 20 refused commands in a row.
    QTest::newRow("shrank by more than 20") << 40 << 2;
    QTest::newRow("emptied") << 25 << 0;
    QTest::newRow("grew") << 3 << 7;
}

// A returning user without a header cache: as many TOPs as the last check counted
// go out with the sign-in; those beyond the mailbox now are refused and dropped,
// the server keeps the session, and each mail's header arrives once.
void TestRememberedCapabilities::firstTopsFollowTheLastCount() {
    QFETCH(int, before);
    QFETCH(int, after);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    std::vector<std::string> mails;
    for (int n = 1; n <= before; ++n)
        mails.push_back(mailText(n));
    DovecotMailbox box = dovecot.createMailbox(mails);
    RememberedCapabilities::forgetRun();
    QTemporaryDir cache;
    {
        Visit first(cache.path());
        first.account(dovecot.host(), dovecot.port(), box.user, box.password);
        QVERIFY(first.check().ok);
        QVERIFY(first.session.logoutMailbox().ok);
    }
    for (int n = after + 1; n <= before; ++n)
        box.removeMail(n);
    for (int n = before + 1; n <= after; ++n)
        dovecot.addMail(box, mailText(n));
    for (const QString& name : QDir(cache.path()).entryList({"*.headers"}, QDir::Files))
        QVERIFY(QFile::remove(cache.filePath(name)));
    RememberedCapabilities::forgetRun();

    Visit next(cache.path());
    next.account(dovecot.host(), dovecot.port(), box.user, box.password);
    QVERIFY2(next.check().ok, next.notices().c_str());
    std::vector<std::string> subjects;
    std::vector<int> numbers;
    for (int n = 1; n <= after; ++n) {
        subjects.push_back("Subject " + std::to_string(n));
        numbers.push_back(n);
    }
    QCOMPARE(next.subjects(), subjects);
    QCOMPARE(next.checked.fetched, numbers);
    QCOMPARE(next.user.sent("TOP "), std::max(before, after));
    QVERIFY(next.user.traced("the first " + std::to_string(before) + " sent with the sign-in") ||
            after == 0);
    const SessionResult out = next.session.logoutMailbox();
    QVERIFY(out.ok);
    QCOMPARE(out.notices, std::vector<SessionNotice>{});
    QCOMPARE(storedRecord(next).mailsOf(box.user), after);
}

void TestRememberedCapabilities::changedServerEndsTheCheckSafely_data() {
    QTest::addColumn<QStringList>("remembered");
    QTest::addColumn<int>("signIn");
    QTest::addColumn<int>("security");
    QTest::addColumn<QString>("error"); // part of the notice; empty: the check works
    QTest::addColumn<QStringList>("received");
    QTest::addColumn<QStringList>("kept"); // stored afterwards

    const QStringList login{"USER jane", "PASS secret", "STAT", "LIST", "UIDL"};
    // The first try's commands are answered and dropped, the second signs in one at a time.
    QTest::newRow("PIPELINING gone") << QStringList{"PIPELINING", "UIDL"} << int(signInPassword)
                                     << int(securityNone) << QString()
                                     << (QStringList{"CAPA"} + login + QStringList{"CAPA"} + login +
                                         QStringList{"TOP 1 10", "QUIT"})
                                     << QStringList{"UIDL"};
    // The method relied on is gone: nothing but its first message went out before.
    QTest::newRow("SCRAM gone") << QStringList{"PIPELINING", "UIDL", "SASL SCRAM-SHA-256"}
                                << int(signInAutomatic) << int(securityNone) << QString()
                                << (QStringList{"CAPA", "AUTH SCRAM-SHA-256 ...", "CAPA"} + login +
                                    QStringList{"TOP 1 10", "QUIT"})
                                << QStringList{"PIPELINING", "UIDL"};
    // Chosen from memory the password would cross in clear: the fresh list decides
    // first, and now the server offers SCRAM (refused here, so the check fails).
    QTest::newRow("automatic clear text waits")
        << QStringList{"PIPELINING", "UIDL"} << int(signInAutomatic) << int(securityNone)
        << QString("Unable to login to mail server")
        << QStringList{"CAPA", "AUTH SCRAM-SHA-256 ..."}
        << QStringList{"PIPELINING", "UIDL", "SASL SCRAM-SHA-256"};
    // STLS refused: the server's own list shows it no longer offers it.
    QTest::newRow("STLS gone") << QStringList{"PIPELINING", "UIDL", "USER"} << int(signInAutomatic)
                               << int(securityStartTls)
                               << QString("The server does not offer STLS, so the password was "
                                          "not sent.")
                               << QStringList{"STLS", "CAPA"} << QStringList{};
}

void TestRememberedCapabilities::changedServerEndsTheCheckSafely() {
    QFETCH(QStringList, remembered);
    QFETCH(int, signIn);
    QFETCH(int, security);
    QFETCH(QString, error);
    QFETCH(QStringList, received);
    QFETCH(QStringList, kept);
    FakePop3Server server;
    const QString row = QTest::currentDataTag();
    if (row == "PIPELINING gone") {
        scriptLogin(server, "UIDL\r\n", false);
        scriptLogin(server, "UIDL\r\n", true);
    } else if (row == "SCRAM gone") {
        // The AUTH is answered as by a server without the mechanism (unscripted: "-ERR").
        server.expect("CAPA", "+OK\r\nPIPELINING\r\nUIDL\r\n.\r\n");
        scriptLogin(server, "PIPELINING\r\nUIDL\r\n", true);
    } else if (row == "automatic clear text waits") {
        server.expect("CAPA", "+OK\r\nPIPELINING\r\nUIDL\r\nSASL SCRAM-SHA-256\r\n.\r\n");
    } else {
        server.expect("STLS", "-ERR not now\r\n");
        server.expect("CAPA", "+OK\r\nPIPELINING\r\nUSER\r\n.\r\n");
    }
    if (error.isEmpty())
        server.expect("QUIT", "+OK bye\r\n");
    Visit v;
    v.account(server.host(), server.port(), "jane", "secret", security);
    v.settings.account.signIn = signIn;
    storeAsEarlierStart(v, remembered);
    const CheckResult result = v.check();
    if (error.isEmpty()) {
        QVERIFY2(result.ok, v.notices().c_str());
        QCOMPARE(v.subjects(), std::vector<std::string>{"Subject 1"});
        v.session.logoutMailbox();
    } else {
        QVERIFY(!result.ok);
        QVERIFY2(v.notices().find(error.toStdString()) != std::string::npos, v.notices().c_str());
    }
    QCOMPARE(::received(server), received);
    QCOMPARE(stored(v), lines(kept));
    QVERIFY(!v.user.traced("secret"));
}

// A refused password gets the same notice and flag with remembered capabilities
// as without, and the same commands reach the server.
void TestRememberedCapabilities::refusalIsToldAsWithoutMemory() {
    std::string notices[2];
    QStringList commands[2];
    for (int remembered = 0; remembered < 2; ++remembered) {
        FakePop3Server server;
        server.expect("CAPA", "+OK\r\nPIPELINING\r\nUIDL\r\nSTLS\r\n.\r\n");
        server.expect("USER jane", "+OK\r\n");
        server.expect("PASS secret", "-ERR [AUTH] Authentication failed.\r\n");
        server.expect("STAT", "-ERR not signed in\r\n");
        server.expect("LIST", "-ERR not signed in\r\n");
        server.expect("UIDL", "-ERR not signed in\r\n");
        Visit v;
        v.account(server.host(), server.port(), "jane", "secret");
        v.settings.account.signIn = signInPassword;
        v.settings.account.passwordSaved = true;
        if (remembered)
            storeAsEarlierStart(v, {"PIPELINING", "UIDL", "STLS"});
        else
            RememberedCapabilities::forgetRun();
        QVERIFY(!v.check().ok);
        QVERIFY(v.checked.credentialsRefused);
        QCOMPARE(v.user.traced("remembered from the last visit"), bool(remembered));
        notices[remembered] = v.notices();
        commands[remembered] = ::received(server);
    }
    QCOMPARE(notices[1], notices[0]);
    QCOMPARE(commands[1], commands[0]);
}

void TestRememberedCapabilities::refusedPasswordWithFirstTops_data() {
    QTest::addColumn<int>("signIn");
    QTest::newRow("SCRAM-SHA-256") << int(signInAutomatic);
    QTest::newRow("USER and PASS") << int(signInPassword);
}

// A wrong password with remembered capabilities and 40 first TOPs behind it (which
// dovecot answers as bad commands until it ends the session): the same notice and
// flag as without anything remembered.
void TestRememberedCapabilities::refusedPasswordWithFirstTops() {
    QFETCH(int, signIn);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    std::vector<std::string> mails;
    for (int n = 1; n <= 40; ++n)
        mails.push_back(mailText(n));
    const DovecotMailbox box = dovecot.createMailbox(mails);
    QTemporaryDir cache;
    std::string notices[2];
    for (int remembered = 0; remembered < 2; ++remembered) {
        RememberedCapabilities::forgetRun();
        if (remembered) {
            {
                Visit first(cache.path());
                first.account(dovecot.host(), dovecot.port(), box.user, box.password);
                first.settings.account.signIn = signIn;
                QVERIFY(first.check().ok);
                QVERIFY(first.session.logoutMailbox().ok);
            }
            for (const QString& name : QDir(cache.path()).entryList({"*.headers"}, QDir::Files))
                QVERIFY(QFile::remove(cache.filePath(name)));
            RememberedCapabilities::forgetRun();
        }
        Visit v(cache.path());
        v.account(dovecot.host(), dovecot.port(), box.user, "wrong" + box.password);
        v.settings.account.signIn = signIn;
        v.settings.account.passwordSaved = true;
        QVERIFY(!v.check().ok);
        QVERIFY(v.checked.credentialsRefused);
        QCOMPARE(v.user.sent("TOP "), remembered ? 40 : 0);
        notices[remembered] = v.notices();
    }
    QCOMPARE(notices[1], notices[0]);
}

void TestRememberedCapabilities::unusableFileIsIgnored_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("cut") << "cut";
    QTest::newRow("of another server") << "foreign";
    QTest::newRow("not ours") << "garbage";
    QTest::newRow("symbolic link") << "link";
}

// Nothing is remembered then: CAPA goes out alone, and a whole file of what the
// server said takes the place of the unusable one (never written through a link).
void TestRememberedCapabilities::unusableFileIsIgnored() {
    QFETCH(QString, kind);
    FakePop3Server server;
    scriptLogin(server, "PIPELINING\r\nUIDL\r\n", true);
    server.expect("QUIT", "+OK bye\r\n");
    Visit v;
    v.account(server.host(), server.port(), "jane", "secret");
    v.settings.account.signIn = signInPassword;
    RememberedCapabilities::forgetRun();
    const std::string whole = RememberedCapabilities::encode(
        v.key(), {{"PIPELINING", "UIDL", "SASL PLAIN"}, {{"jane", 1}}});
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("target");
    QByteArray bytes;
    if (kind == "cut")
        bytes = QByteArray::fromStdString(whole.substr(0, whole.size() - 3));
    else if (kind == "foreign")
        bytes = QByteArray::fromStdString(RememberedCapabilities::encode(
            {"other.example", v.key().port, 0}, {{"PIPELINING"}, {{"jane", 1}}}));
    else {
        static const char garbage[] = "\x00\xff velmora capabilities 1\n";
        bytes = QByteArray(garbage, sizeof garbage - 1);
    }
    if (kind == "link") {
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write(QByteArray::fromStdString(whole));
        t.close();
        QVERIFY(QFile::link(target, v.file()));
    } else {
        QFile f(v.file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QVERIFY(v.check().ok);
    QCOMPARE(v.signInWrites(), 2);
    QCOMPARE(v.subjects(), std::vector<std::string>{"Subject 1"});
    v.session.logoutMailbox();
    QVERIFY(server.scriptDone());
    QVERIFY(!QFileInfo(v.file()).isSymLink());
    QCOMPARE(stored(v), (std::vector<std::string>{"PIPELINING", "UIDL"}));
    if (kind == "link") {
        QFile t(target);
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll().toStdString(), whole);
    }
}

QTEST_MAIN(TestRememberedCapabilities)
#include "RememberedCapabilitiesTest.moc"
