// How an unattended check ends, as the scheduler needs to know it: the server's
// LOGIN-DELAY (in CAPA and as a refusal's code), a refused password, a busy mailbox and
// a name that cannot be looked up. Scripted server: dovecot announces none of these on
// demand.
#include <QTest>

#include "session/MailboxUser.h"
#include "settings/Options.h"
#include "tests/support/FakePop3Server.h"
#include "watch/AccountCheck.h"

// Lets the enum travel through QVariant, which the test table needs for its failure column.
Q_DECLARE_METATYPE(CheckFailure)

namespace {

// Stands for a user who is away: it supplies no password, agrees to neither plain text nor a
// doubtful certificate, and ignores what it is shown. A check run with it has to end by itself.
class NobodyThere : public MailboxUser {
public:
    void showStatus(Step, const std::string&, const std::string&) override {}
    void showProgress(int, int) override {}
    void hideStatus() override {}
    std::optional<std::string> askPassword(const MailboxAccount&) override { return {}; }
    bool allowPlainText(const std::string&) override { return false; }
    bool trustCertificate(const std::string&, const CertificateProblem&) override { return false; }
    void trace(const std::string&) override {}
};

// The password is stored with the account, so the check has no need to ask for one. Security is
// off because the scripted server speaks plain text.
TOptions oneAccount(const std::string& server, const std::string& port) {
    TOptions options;
    TAccount account;
    account.name = "Box";
    account.userId = "jane";
    account.password = "secret";
    account.savePassword = true;
    account.popServer = server;
    account.port = port;
    account.security = securityNone;
    options.accounts.append(account.name, account);
    return options;
}

} // namespace

class AccountCheckTest : public QObject {
    Q_OBJECT
private slots:
    void outcome_data();
    void outcome();
    void unknownHost();
};

// The capa column holds complete lines with their line ends, and outcome() adds the closing dot.
// The passReply column comes without a line end, which is added there as well.
void AccountCheckTest::outcome_data() {
    QTest::addColumn<QString>("capa");
    QTest::addColumn<QString>("passReply");
    QTest::addColumn<CheckFailure>("failure");
    QTest::addColumn<int>("loginDelay");
    QTest::newRow("announced delay") << "LOGIN-DELAY 900\r\nUSER\r\n"
                                     << "+OK in" << CheckFailure::none << 900;
    // The USER argument says that the delay may differ between users. The lower-case keyword must
    // be understood too.
    QTest::newRow("delay for this user only") << "login-delay 300 USER\r\n"
                                              << "+OK in" << CheckFailure::none << 300;
    QTest::newRow("none announced") << "USER\r\n"
                                    << "+OK in" << CheckFailure::none << 0;
    // The refusal's code carries no number, so the 600 seconds can only come from the CAPA reply
    // read before the login.
    QTest::newRow("refused as too soon")
        << "LOGIN-DELAY 600\r\n"
        << "-ERR [LOGIN-DELAY] wait a while" << CheckFailure::loginDelay << 600;
    QTest::newRow("password refused")
        << "USER\r\n"
        << "-ERR [AUTH] invalid password" << CheckFailure::password << 0;
    // A locked mailbox must count as a server failure. Taken for a password failure, it would
    // blame a password that is correct.
    QTest::newRow("mailbox in use") << "USER\r\n"
                                    << "-ERR [IN-USE] locked" << CheckFailure::server << 0;
}

void AccountCheckTest::outcome() {
    QFETCH(QString, capa);
    QFETCH(QString, passReply);
    QFETCH(CheckFailure, failure);
    QFETCH(int, loginDelay);
    FakePop3Server server;
    server.greet("+OK ready\r\n");
    server.expect("CAPA", "+OK\r\n" + capa.toStdString() + ".\r\n");
    server.expect("USER jane", "+OK\r\n");
    server.expect("PASS secret", passReply.toStdString() + "\r\n");
    // Only an accepted password leads on to STAT. That reply reports an empty mailbox, so no mails
    // are expected in the successful rows either.
    if (failure == CheckFailure::none) {
        server.expect("STAT", "+OK 0 0\r\n");
        server.expect("QUIT", "+OK bye\r\n");
    }
    NobodyThere user;
    const AccountCheck check =
        checkStoredAccount(user, oneAccount(server.host(), server.portText()), 0, QString());
    QCOMPARE(check.outcome.failure, failure);
    QCOMPARE(check.outcome.loginDelaySeconds, loginDelay);
    QCOMPARE(check.result.ok, failure == CheckFailure::none);
    QVERIFY(check.mails.empty());
    QVERIFY(server.unexpected().empty());
}

// Needs no scripted server, since the check must already end at the name lookup, and with a
// failure kind of its own.
void AccountCheckTest::unknownHost() {
    NobodyThere user;
    // .invalid never resolves (RFC 6761).
    const AccountCheck check =
        checkStoredAccount(user, oneAccount("no-such-host.invalid", "110"), 0, QString());
    QCOMPARE(check.outcome.failure, CheckFailure::lookup);
}

// Nothing here uses widgets, so the test runs without a display.
QTEST_GUILESS_MAIN(AccountCheckTest)
#include "AccountCheckTest.moc"
