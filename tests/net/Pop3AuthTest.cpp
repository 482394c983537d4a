// Sign-in beside USER/PASS: the method choice, APOP, the response codes, the
// token command, and the faults of a hostile server (a SCRAM server that cannot
// prove it knows the password).
#include "net/Pop3Auth.h"
#include "net/Pop3Socket.h"
#include "net/ResponseCodes.h"
#include "net/TokenCommand.h"
#include "tests/support/FakePop3Server.h"
#include "tests/support/Raised.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <fstream>
#include <functional>

// Checks sign-in on two levels: the helper functions are called directly with tables of input and
// expected text, and whole logins run through TPop3Socket against servers on the local machine.
// FakePop3Server follows a script of commands and replies that a test fills in before Login.
// BadScramServer works out its answers instead, because SCRAM replies depend on the client's
// nonce. Failures are compared as text from raised(), which starts with "error: " or "abort: " and
// is empty when nothing was raised.
static QByteArray b64(const QByteArray& bytes) {
    return bytes.toBase64();
}

// A SCRAM-SHA-256 server that plays along up to its final message and then
// fails to prove that it knows the password: its signature is wrong, or it
// says +OK without one; or it breaks the exchange (a challenge that is not
// base64, challenges without end), or refuses the proof. The nonces are the
// client's, so the exchange is real up to that point; a transcript could not
// carry them.
class BadScramServer : public QObject {
public:
    // The tables carry a mode as an int and the tests cast it back. notBase64 takes effect at the
    // AUTH line, the others once the client's final message has come; rightSignature is the
    // control case in which the login succeeds.
    enum Mode {
        wrongSignature,
        okWithoutSignature,
        serverError,
        endlessChallenges,
        notBase64,
        rightSignature,
        refusedProof
    };
    // The slots run in the test's own thread, so the server answers only while events are
    // processed there. The exchange state is not reset for a new connection: use one object for
    // one login.
    explicit BadScramServer(Mode m, bool pipelining = false) : mode(m), pipelined(pipelining) {
        // Port 0 lets the system pick a free port, which port() reads back for the client.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // The socket is a child of the QTcpServer and is deleted with it, so there is nothing
            // to free here.
            client = server.nextPendingConnection();
            // The greeting has no <...@...> timestamp, which leaves APOP out of the automatic
            // choice.
            client->write("+OK ready\r\n");
            connect(client, &QTcpSocket::readyRead, this, [this] { onRead(); });
        });
    }
    std::string port() const { return std::to_string(server.serverPort()); }
    // Lines without their CR LF, in the order they came. The tests rely on the positions: 0 is
    // CAPA, 1 the AUTH line, 2 the client's final message or its "*".
    QList<QByteArray> received;
    // The read (1, 2, ...) in which each line of `received` arrived.
    QList<int> arrival;

private:
    // One read may bring part of a line or several lines. Complete lines are cut off and answered
    // in turn; the rest stays in the inbox for the next read.
    void onRead() {
        inbox += client->readAll();
        // Counted once per read and before the lines are split, so lines that came together share
        // a number. CAPA, AUTH and then four lines in one write give 1, 2, 3, 3, 3, 3 if each
        // write arrives in one read.
        ++reads;
        for (qsizetype lf; (lf = inbox.indexOf("\r\n")) >= 0;) {
            const QByteArray line = inbox.left(lf);
            // The 2 is the CR LF. An empty line has lf 0 and is still recorded and answered, which
            // matters because an empty line is a real SASL answer.
            inbox.remove(0, lf + 2);
            received << line;
            arrival << reads;
            client->write(answer(line));
        }
    }
    // Picks the reply by the first test that fits, so the order counts. Whatever fits none of them
    // is taken for the client's final message; a further command needs its own test above that
    // point, or it would count as a proof.
    QByteArray answer(const QByteArray& line) {
        if (line == "CAPA")
            return QByteArray("+OK\r\nUSER\r\nSASL SCRAM-SHA-256\r\n") +
                   (pipelined ? "PIPELINING\r\n" : "") + ".\r\n";
        // The two sizes add up to the 300 that STAT reports, so both replies describe the same
        // mailbox.
        if (line == "LIST")
            return loggedIn ? "+OK\r\n1 120\r\n2 180\r\n.\r\n" : "-ERR not signed in\r\n";
        // Has to come before the general AUTH branch, which would answer with a proper challenge.
        // The "*" is not in the Base64 alphabet.
        if (line.startsWith("AUTH SCRAM-SHA-256 ") && mode == notBase64)
            return "+ r=not*base64\r\n";
        if (line.startsWith("AUTH SCRAM-SHA-256 ")) {
            // "AUTH SCRAM-SHA-256 " is 19 characters long; what follows is the client's first
            // message in Base64.
            const QByteArray first = QByteArray::fromBase64(line.mid(19));
            const qsizetype r = first.indexOf(",r=");
            // Skips the 3 characters of ",r=" and takes everything up to the end as the nonce.
            nonce = first.mid(r + 3);
            // Drops the 3 characters of the "n,," header, because the signature covers the message
            // without it. A client that sent a longer header, with an authorization name for
            // instance, would need a different cut.
            clientFirstBare = first.mid(3);
            // SCRAM wants the server's nonce to begin with the client's, hence the suffix. The
            // text is kept as sent because it goes into the signature byte for byte; salt and
            // iteration count have to match those in serverSignature.
            serverFirst = "r=" + nonce + "srv7Hq,s=" + b64("saltsaltsalt") + ",i=4096";
            return "+ " + b64(serverFirst) + "\r\n";
        }
        // A lone "*" is how a client cancels a SASL exchange.
        if (line == "*")
            return "-ERR exchange cancelled\r\n";
        // Tested before the other empty lines, so that this mode goes on challenging a client that
        // goes on answering.
        if (line.isEmpty() && mode == endlessChallenges)
            return "+ \r\n";
        // The empty line is the client's answer to the server's final message. With a wrong
        // signature the server signs the client in all the same, so STAT and LIST then get real
        // replies that the client must not use.
        if (line.isEmpty() && answeredProof && mode != serverError && mode != refusedProof) {
            loggedIn = true;
            return "+OK logged in\r\n";
        }
        // Reached by an empty line that comes before a proof, or after one that the server turned
        // down.
        if (line.isEmpty())
            return "-ERR unknown command\r\n";
        if (line == "STAT")
            return loggedIn ? "+OK 2 300\r\n" : "-ERR not signed in\r\n";
        if (line == "QUIT")
            return "+OK bye\r\n";
        // The client's final message with its proof.
        answeredProof = true;
        switch (mode) {
        case rightSignature:
            // Base64 twice: once for the signature as the value of "v=", and once for the whole
            // message as a SASL line.
            return "+ " + b64("v=" + b64(serverSignature(line))) + "\r\n";
        case refusedProof:
            return "-ERR [AUTH] Authentication failed.\r\n";
        case wrongSignature:
            // 32 bytes is the length of a SHA-256 signature, so this one is well formed and fails
            // only when its value is compared.
            return "+ " + b64("v=" + b64(QByteArray(32, 'x'))) + "\r\n";
        case okWithoutSignature:
            // loggedIn stays false here, so a client that went on to STAT would be told that it is
            // not signed in.
            return "+OK logged in\r\n";
        case serverError:
            return "+ " + b64("e=invalid-proof") + "\r\n";
        case endlessChallenges:
        case notBase64:
            return "+ \r\n";
        }
        // Each enumerator returns in the switch; this line serves a number outside the enum, since
        // the mode may be cast from an int.
        return "-ERR\r\n";
    }

    // RFC 5802 3: HMAC(ServerKey, AuthMessage) for the password "s3cret".
    QByteArray serverSignature(const QByteArray& clientFinal64) const {
        const QByteArray clientFinal = QByteArray::fromBase64(clientFinal64);
        // The signed text is the client's first message without its header, the server's first
        // message and the client's final message up to its proof, joined by commas. The proof
        // cannot be part of it, so the text is cut at ",p=".
        const QByteArray authMessage = clientFirstBare + "," + serverFirst + "," +
                                       clientFinal.left(clientFinal.indexOf(",p="));
        // The salt is given as raw bytes here but goes over the wire in Base64. Password, salt and
        // the 4096 rounds must be the ones the client uses, or the rightSignature mode fails too.
        const QByteArray salted = QPasswordDigestor::deriveKeyPbkdf2(
            QCryptographicHash::Sha256, "s3cret", "saltsaltsalt", 4096, 32);
        // Qt takes the message first and the key second: "Server Key" is the message and the
        // salted password the key.
        const QByteArray serverKey =
            QMessageAuthenticationCode::hash("Server Key", salted, QCryptographicHash::Sha256);
        return QMessageAuthenticationCode::hash(authMessage, serverKey, QCryptographicHash::Sha256);
    }

    Mode mode;
    bool pipelined;
    QTcpServer server;
    // Owned by `server`; null until a client has connected.
    QTcpSocket* client = nullptr;
    // Bytes received but not yet answered, at most an unfinished line between two reads.
    QByteArray inbox;
    QByteArray nonce;
    QByteArray clientFirstBare;
    QByteArray serverFirst;
    // Tells the empty line after a proof from one that comes too early.
    bool answeredProof = false;
    // Opens STAT and LIST; set only by the empty line that ends an accepted exchange.
    bool loggedIn = false;
    int reads = 0;
};

// Qt Test runs the private slots as test functions and calls the matching _data slot first to fill
// the rows. The class has no fields, so the tests share nothing: each makes its own server, socket
// or command.
class TestPop3Auth : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { StartWinSock(); }
    void cleanupTestCase() { StopWinSock(); }
    void mechanismsOfCapa_data();
    void mechanismsOfCapa();
    void apopTimestampOfGreeting_data();
    void apopTimestampOfGreeting();
    void apopDigestOfRfc1939();
    void choice_data();
    void choice();
    void explicitApopNeedsTimestamp();
    void responseCodes_data();
    void responseCodes();
    void oauthResponses_data();
    void oauthResponses();
    void oauthErrorStatusIsBoundedServerText_data();
    void oauthErrorStatusIsBoundedServerText();
    void tokenCommand_data();
    void tokenCommand();
    void tokenCommandCancelKillsIt();
    void loginCodesShowAdvice_data();
    void loginCodesShowAdvice();
    void refusalsGetTheirOwnAdvice_data();
    void refusalsGetTheirOwnAdvice();
    void scramServerThatCannotProveItselfIsRefused_data();
    void scramServerThatCannotProveItselfIsRefused();
    void scramProofCarriesTheMailboxCommands_data();
    void scramProofCarriesTheMailboxCommands();
    void plainTextNeedsConsent_data();
    void plainTextNeedsConsent();
    void cancelWhileTheTokenCommandRuns();
    void tokenCommandFailureShowsItsOutput();
    void oauthRefusalSendsNothing_data();
    void oauthRefusalSendsNothing();
    void xoauth2_data();
    void xoauth2();
};

// The lines are what CAPA lists, without line ends. Names come back in upper case and in the
// server's order, with surplus blanks ignored.
void TestPop3Auth::mechanismsOfCapa_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("mechanisms");
    QTest::newRow("dovecot") << QStringList{"TOP", "USER", "SASL PLAIN SCRAM-SHA-256 XOAUTH2"}
                             << QStringList{"PLAIN", "SCRAM-SHA-256", "XOAUTH2"};
    QTest::newRow("lower case, extra blanks")
        << QStringList{"sasl  plain   scram-sha-1 "} << QStringList{"PLAIN", "SCRAM-SHA-1"};
    // "SASLX" begins like the keyword but is another one; the whole word has to match.
    QTest::newRow("no SASL line") << QStringList{"TOP", "UIDL", "SASLX PLAIN"} << QStringList{};
    QTest::newRow("empty SASL line") << QStringList{"SASL"} << QStringList{};
}

void TestPop3Auth::mechanismsOfCapa() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, mechanisms);
    std::vector<std::string> in;
    for (const QString& l : lines)
        in.push_back(l.toStdString());
    QStringList out;
    for (const std::string& m : saslMechanisms(in))
        out << QString::fromStdString(m);
    // Compares the lists in order, so a mechanism in the wrong place fails as well.
    QCOMPARE(out, mechanisms);
}

// The timestamp is returned with its angle brackets, since the digest covers them too. An empty
// result means that the greeting offers no APOP.
void TestPop3Auth::apopTimestampOfGreeting_data() {
    QTest::addColumn<QByteArray>("greeting");
    QTest::addColumn<QByteArray>("timestamp");
    QTest::newRow("RFC 1939") << QByteArray(
                                     "+OK POP3 server ready <1896.697170952@dbc.mtview.ca.us>\r\n")
                              << QByteArray("<1896.697170952@dbc.mtview.ca.us>");
    QTest::newRow("none") << QByteArray("+OK ready\r\n") << QByteArray();
    QTest::newRow("no @") << QByteArray("+OK <1896.697170952>\r\n") << QByteArray();
    QTest::newRow("blank inside") << QByteArray("+OK <a b@c>\r\n") << QByteArray();
    QTest::newRow("unclosed") << QByteArray("+OK <a@b\r\n") << QByteArray();
    // Only the greeting's first line counts, even if more bytes have already arrived behind it.
    QTest::newRow("after the line end") << QByteArray("+OK\r\n<a@b>\r\n") << QByteArray();
}

void TestPop3Auth::apopTimestampOfGreeting() {
    QFETCH(QByteArray, greeting);
    QFETCH(QByteArray, timestamp);
    QCOMPARE(QByteArray::fromStdString(apopTimestamp(greeting.toStdString())), timestamp);
}

// The example of RFC 1939: MD5 over the timestamp, brackets included, followed directly by the
// password, written as lower-case hex digits.
void TestPop3Auth::apopDigestOfRfc1939() {
    QCOMPARE(apopDigest("<1896.697170952@dbc.mtview.ca.us>", "tanstaaf"),
             std::string("c4c9334bac560ecc979e58001b3e22fb"));
}

// The method column holds plain numbers: 0 is automatic, 1 USER/PASS, 2 APOP, 3 PLAIN, 4
// SCRAM-SHA-256, 5 SCRAM-SHA-1 and 6 OAuth2. Consent is expected just where a password or token
// would cross an unencrypted connection in readable form, so never for APOP or SCRAM, which send
// only a proof.
void TestPop3Auth::choice_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<bool>("timestamp");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("consent");
    const QStringList all{"PLAIN", "SCRAM-SHA-1", "SCRAM-SHA-256", "XOAUTH2"};
    QTest::newRow("auto: SCRAM-SHA-256 first")
        << 0 << all << true << false << "SCRAM-SHA-256" << false;
    QTest::newRow("auto: then SCRAM-SHA-1")
        << 0 << QStringList{"PLAIN", "SCRAM-SHA-1"} << true << true << "SCRAM-SHA-1" << false;
    QTest::newRow("auto: PLAIN inside TLS")
        << 0 << QStringList{"PLAIN"} << true << true << "PLAIN" << false;
    QTest::newRow("auto: never PLAIN outside TLS, APOP")
        << 0 << QStringList{"PLAIN"} << true << false << "APOP" << false;
    // Without TLS and without a timestamp only USER/PASS is left. The password would be readable
    // there, so this is the one automatic row that needs consent.
    QTest::newRow("auto: never PLAIN outside TLS, USER/PASS")
        << 0 << QStringList{"PLAIN"} << false << false << "USER/PASS" << true;
    // The server offers it, but the check passed in by the test says that the client cannot do it.
    QTest::newRow("auto: unknown mechanism skipped")
        << 0 << QStringList{"SCRAM-SHA-512"} << false << true << "USER/PASS" << false;
    // A token needs a command that prints it, so an offer of XOAUTH2 alone does not lead the
    // automatic choice there.
    QTest::newRow("auto: OAuth2 only when asked for")
        << 0 << QStringList{"XOAUTH2"} << false << true << "USER/PASS" << false;
    QTest::newRow("password in clear") << 1 << all << true << false << "USER/PASS" << true;
    QTest::newRow("password in TLS") << 1 << all << true << true << "USER/PASS" << false;
    QTest::newRow("APOP") << 2 << QStringList{} << true << false << "APOP" << false;
    QTest::newRow("PLAIN in clear") << 3 << QStringList{} << false << false << "PLAIN" << true;
    // A method the user picked is tried even if the server does not list it; the offer steers only
    // the automatic choice and the kind of OAuth2.
    QTest::newRow("SCRAM-SHA-256 even unlisted")
        << 4 << QStringList{} << false << false << "SCRAM-SHA-256" << false;
    QTest::newRow("SCRAM-SHA-1") << 5 << all << false << false << "SCRAM-SHA-1" << false;
    QTest::newRow("OAuth2 prefers OAUTHBEARER")
        << 6 << QStringList{"XOAUTH2", "OAUTHBEARER"} << false << true << "OAUTHBEARER" << false;
    // With nothing offered OAuth2 still has to settle on one of its two mechanisms, and that is
    // XOAUTH2.
    QTest::newRow("OAuth2 falls back to XOAUTH2")
        << 6 << QStringList{} << false << true << "XOAUTH2" << false;
    QTest::newRow("OAuth2 token in clear")
        << 6 << QStringList{"XOAUTH2"} << false << false << "XOAUTH2" << true;
}

void TestPop3Auth::choice() {
    QFETCH(int, method);
    QFETCH(QStringList, offered);
    QFETCH(bool, timestamp);
    QFETCH(bool, encrypted);
    QFETCH(QString, chosen);
    QFETCH(bool, consent);
    std::vector<std::string> mechanisms;
    for (const QString& m : offered)
        mechanisms.push_back(m.toStdString());
    // The last argument answers whether the client can carry out a mechanism. Here it refuses only
    // SCRAM-SHA-512, which keeps the result independent of the SASL library installed.
    const SignInChoice c = chooseSignIn(method, mechanisms, timestamp, encrypted,
                                        [](const std::string& m) { return m != "SCRAM-SHA-512"; });
    // Folds the choice into one word for the table. The mechanism is read only when the kind is
    // neither USER/PASS nor APOP.
    const QString name = c.kind == SignInChoice::userPass ? QString("USER/PASS")
                         : c.kind == SignInChoice::apop   ? QString("APOP")
                                                          : QString::fromStdString(c.mechanism);
    QCOMPARE(name, chosen);
    QCOMPARE(c.needsConsent, consent);
}

// The arguments say no timestamp but an encrypted connection. A method the user asked for by name
// raises an error rather than quietly giving way to another.
void TestPop3Auth::explicitApopNeedsTimestamp() {
    QCOMPARE(raised([] { chooseSignIn(signInApop, {}, false, true); }),
             QString("error: The server does not offer APOP: its greeting carries no timestamp."));
}

// Advice goes in front of the server's text, which stays whole with its code. A code counts only
// at the very start, closed by its bracket and known, in upper or lower case; any other text comes
// back unchanged.
void TestPop3Auth::responseCodes_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("shown");
    QTest::newRow("IN-USE") << "[IN-USE] Mailbox locked"
                            << "The mailbox is in use by another program. Close it, wait a "
                               "minute and check again. [IN-USE] Mailbox locked";
    QTest::newRow("LOGIN-DELAY") << "[LOGIN-DELAY] wait 300 s"
                                 << "The server allows only so many logins in a while. Wait "
                                    "some minutes and check again. [LOGIN-DELAY] wait 300 s";
    QTest::newRow("AUTH, lower case") << "[auth] nope"
                                      << "The server did not accept the user name, password or "
                                         "token. Check them in the account's settings. [auth] nope";
    QTest::newRow("SYS/TEMP") << "[SYS/TEMP] disk"
                              << "The server has a temporary problem. Try again later. "
                                 "[SYS/TEMP] disk";
    QTest::newRow("SYS/PERM") << "[SYS/PERM] gone"
                              << "The server has a lasting problem with this mailbox. Ask your "
                                 "provider for help. [SYS/PERM] gone";
    QTest::newRow("unknown code") << "[XYZ] what"
                                  << "[XYZ] what";
    QTest::newRow("code not first") << "oops [IN-USE]"
                                    << "oops [IN-USE]";
    // SYS means something only together with TEMP or PERM, so alone it is treated like an unknown
    // code.
    QTest::newRow("SYS alone") << "[SYS] x"
                               << "[SYS] x";
    QTest::newRow("unclosed") << "[IN-USE locked"
                              << "[IN-USE locked";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("socket's words") << "The connection was refused."
                                    << "The connection was refused.";
}

void TestPop3Auth::responseCodes() {
    QFETCH(QString, reason);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(explainResponseCode(reason.toStdString())), shown);
}

// A row expects either a response or an error, and the other column is empty. The responses are
// the plain bytes before Base64.
void TestPop3Auth::oauthResponses_data() {
    QTest::addColumn<bool>("bearer");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QString>("error");
    const QString userRefused = "error: The user name holds a control character and cannot be "
                                "sent with %1. Check it in the account's settings.";
    const QString tokenRefused = "error: The token holds a control character and cannot be sent.";
    const QByteArray host = "pop.example";
    // The literal is split before "auth" because a hex escape takes every hex digit that follows:
    // "\x01auth" would begin with the byte 0x1a and lose its "a".
    QTest::newRow("XOAUTH2") << false << QByteArray("jane@example.net") << QByteArray("ya29.tok")
                             << host
                             << QByteArray("user=jane@example.net\x01"
                                           "auth=Bearer ya29.tok\x01\x01")
                             << QString();
    // XOAUTH2 has no escapes: only ^A ends a field.
    QTest::newRow("XOAUTH2, , and = as they are")
        << false << QByteArray("a,b=c") << QByteArray("T") << host
        << QByteArray("user=a,b=c\x01"
                      "auth=Bearer T\x01\x01")
        << QString();
    // Bytes from 0x80 up are not control characters, so a UTF-8 name goes out unchanged.
    QTest::newRow("XOAUTH2, UTF-8 name")
        << false << QByteArray("j\xc3\xb6rg@example.de") << QByteArray("T") << host
        << QByteArray("user=j\xc3\xb6rg@example.de\x01"
                      "auth=Bearer T\x01\x01")
        << QString();
    // ^A ends a field, so this name would bring an auth field of its own in front of the real one.
    // It is refused, not altered, as XOAUTH2 has no way to escape it.
    QTest::newRow("XOAUTH2, ^A in the name")
        << false
        << QByteArray("joe\x01"
                      "auth=Bearer evil")
        << QByteArray("T") << host << QByteArray() << userRefused.arg("XOAUTH2");
    QTest::newRow("XOAUTH2, CR LF in the name")
        << false << QByteArray("joe\r\nQUIT") << QByteArray("T") << host << QByteArray()
        << userRefused.arg("XOAUTH2");
    // DEL lies above the printable ASCII characters, so a test for bytes below 0x20 alone would
    // let it through.
    QTest::newRow("XOAUTH2, DEL in the name") << false << QByteArray("joe\x7f") << QByteArray("T")
                                              << host << QByteArray() << userRefused.arg("XOAUTH2");
    QTest::newRow("XOAUTH2, ^A in the token")
        << false << QByteArray("joe") << QByteArray("T\x01user=eve") << host << QByteArray()
        << tokenRefused;
    // RFC 7628 3.1: "," and "=" of the name escaped in the GS2 header (RFC 5801 4).
    QTest::newRow("OAUTHBEARER, , and = escaped")
        << true << QByteArray("a,b=c") << QByteArray("T") << host
        << QByteArray("n,a=a=2Cb=3Dc,\x01host=pop.example\x01port=995\x01"
                      "auth=Bearer T\x01\x01")
        << QString();
    // "x=2C," becomes "x=3D2C=2C": the "=" turns into "=3D" and the comma into "=2C". Replacing
    // commas first and "=" afterwards would escape the new escape again and give "x=3D2C=3D2C".
    // The last comma in the expected text belongs to the header.
    QTest::newRow("OAUTHBEARER, an escape in the name is escaped again")
        << true << QByteArray("x=2C,") << QByteArray("T") << host
        << QByteArray("n,a=x=3D2C=2C,\x01host=pop.example\x01port=995\x01"
                      "auth=Bearer T\x01\x01")
        << QString();
    // Without a name the whole "a=" part is left out, not sent empty.
    QTest::newRow("OAUTHBEARER, no name") << true << QByteArray() << QByteArray("T") << host
                                          << QByteArray("n,,\x01host=pop.example\x01port=995\x01"
                                                        "auth=Bearer T\x01\x01")
                                          << QString();
    QTest::newRow("OAUTHBEARER, ^A in the name")
        << true << QByteArray("joe\x01host=evil") << QByteArray("T") << host << QByteArray()
        << userRefused.arg("OAUTHBEARER");
    // The length is given because QByteArray would otherwise stop at the NUL, and the row would
    // test plain "joe".
    QTest::newRow("OAUTHBEARER, NUL in the name")
        << true << QByteArray("joe\0x", 5) << QByteArray("T") << host << QByteArray()
        << userRefused.arg("OAUTHBEARER");
    QTest::newRow("OAUTHBEARER, tab in the name")
        << true << QByteArray("joe\tx") << QByteArray("T") << host << QByteArray()
        << userRefused.arg("OAUTHBEARER");
    QTest::newRow("OAUTHBEARER, ^A in the token")
        << true << QByteArray("joe") << QByteArray("T\x01\x01") << host << QByteArray()
        << tokenRefused;
    // The host is a field of the message like the token, so the same rule holds for it.
    QTest::newRow("OAUTHBEARER, ^A in the host")
        << true << QByteArray("joe") << QByteArray("T")
        << QByteArray("pop\x01"
                      "auth=Bearer x")
        << QByteArray()
        << "error: The server name or port holds a control character and cannot be sent with "
           "OAUTHBEARER.";
}

void TestPop3Auth::oauthResponses() {
    QFETCH(bool, bearer);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, token);
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, response);
    QFETCH(QString, error);
    std::string got;
    // If a call raises, `got` is never assigned and stays empty, which is what the refused rows
    // expect in the response column. The port is always 995, as their expected texts have it.
    QCOMPARE(raised([&] {
                 got = bearer ? oauthBearerResponse(user.toStdString(), token.toStdString(),
                                                    host.toStdString(), "995")
                              : xoauth2Response(user.toStdString(), token.toStdString());
             }),
             error);
    QCOMPARE(QByteArray::fromStdString(got), response);
}

// The status comes from the server and ends up in a message to the user, so it is reduced to plain
// text. Input without a usable status gives an empty string, not an error.
void TestPop3Auth::oauthErrorStatusIsBoundedServerText_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("status");
    QTest::newRow("RFC 7628") << QByteArray(R"({"status":"invalid_token","scope":"mail"})")
                              << "invalid_token";
    // A status given as a JSON number is taken as its digits.
    QTest::newRow("number") << QByteArray(R"({"status":401})") << "401";
    // The doubled backslashes put JSON escapes into the input. They become a real CR and LF only
    // when the JSON is parsed, so the filter has to work on the parsed value: "bad", CR, LF,
    // "line" gives "badline".
    QTest::newRow("control characters dropped")
        << QByteArray("{\"status\":\"bad\\r\\nline\"}") << "badline";
    QTest::newRow("no status") << QByteArray(R"({"scope":"mail"})") << "";
    QTest::newRow("not JSON") << QByteArray("garbage") << "";
    QTest::newRow("array") << QByteArray("[1,2]") << "";
}

void TestPop3Auth::oauthErrorStatusIsBoundedServerText() {
    QFETCH(QByteArray, json);
    QFETCH(QString, status);
    // The function expects the challenge as it comes over the wire, in Base64.
    QCOMPARE(QString::fromStdString(oauthErrorStatus(json.toBase64().toStdString())), status);
}

// The result column holds the token or, for a command that fails, the error text. In the error
// texts a CR separates the message from what the command wrote to its error output.
void TestPop3Auth::tokenCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("result");
    // The command prints two lines. Only the first counts, and it loses its blanks and its CR: "
    // tok.123  " gives "tok.123".
    QTest::newRow("first line, blanks trimmed") << R"(sh -c "printf '  tok.123  \r\nsecond\n'")"
                                                << "tok.123";
    QTest::newRow("failure shows its error output")
        << R"(sh -c "echo refresh token expired >&2; exit 3")"
        << "error: The token command failed with exit code 3. Its error output:\rrefresh token "
           "expired";
    // `true` succeeds without output, so a good exit code alone is not enough.
    QTest::newRow("prints nothing") << "true"
                                    << "error: The token command printed no token.";
    // The first line decides even when it is empty; the text in the second is not taken instead.
    QTest::newRow("blank line only") << R"(sh -c "echo; echo later")"
                                     << "error: The token command printed no token.";
    QTest::newRow("missing program") << "/nonexistent/helper --x"
                                     << "error: The token command /nonexistent/helper could not be "
                                        "started: execvp: No such file or directory";
    // A name without a slash is searched for on the path and has its own message; the row before
    // gives a path, which fails only when it is started.
    QTest::newRow("not on the path") << "no-such-token-helper-here"
                                     << "error: The token command no-such-token-helper-here was "
                                        "not found.";
    QTest::newRow("empty") << ""
                           << "error: No token command is set for this account.";
    // `exec` turns the shell into the sleep, so stopping the started process leaves no sleeping
    // child behind. What had been written before the limit still appears in the message.
    QTest::newRow("time limit")
        << R"(sh -c "echo starting >&2; exec sleep 30")"
        << "error: The token command did not finish within 0.5 seconds and was stopped. Its "
           "error output:\rstarting";
}

void TestPop3Auth::tokenCommand() {
    QFETCH(QString, command);
    QFETCH(QString, result);
    TokenCommand cmd;
    // Holds for all rows, so the other commands have to finish within half a second too. 500 ms is
    // also the "0.5 seconds" of the expected message.
    cmd.timeLimitMs = 500;
    QString got;
    const QString error =
        raised([&] { got = QString::fromStdString(cmd.run(command.toStdString())); });
    // An error takes the place of the output, so a single column can hold either outcome.
    QCOMPARE(error.isEmpty() ? got : error, result);
}

// The shell writes its process number to a file and then becomes the sleep through `exec`, which
// keeps the number. The test can therefore ask afterwards whether exactly that process is gone.
void TestPop3Auth::tokenCommandCancelKillsIt() {
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("pid");
    TokenCommand cmd;
    // The timer fires in the thread that is inside run(), so this works only because run() handles
    // events while it waits. The 300 ms give the shell time to write its number.
    QTimer::singleShot(300, [&] { cmd.abort(); });
    const QString error = raised([&] {
        cmd.run(QString(R"(sh -c "echo $$ > %1; exec sleep 60")").arg(pidFile).toStdString());
    });
    QCOMPARE(error, QString("abort: Aborted while waiting for the token command."));
    std::ifstream in(pidFile.toStdString());
    int pid = 0;
    in >> pid;
    // Shows that the command had started. It also guards the next line: with 0, kill would ask
    // about the test's own process group.
    QVERIFY(pid > 0);
    // Signal 0 delivers nothing and only asks whether the process exists. One that was killed but
    // not yet waited for would still be found and give 0.
    QCOMPARE(::kill(pid, 0), -1); // killed and reaped
}

// An empty capa means that the row puts no CAPA into the script. The refusal is always the reply
// to PASS.
void TestPop3Auth::loginCodesShowAdvice_data() {
    QTest::addColumn<QByteArray>("capa");
    QTest::addColumn<QByteArray>("refusal");
    QTest::addColumn<QString>("message");
    QTest::newRow("IN-USE") << QByteArray()
                            << QByteArray("-ERR [IN-USE] Mailbox is locked by another session\r\n")
                            << "The mailbox is in use by another program. Close it, wait a minute "
                               "and check again. [IN-USE] Mailbox is locked by another session";
    QTest::newRow("LOGIN-DELAY")
        << QByteArray() << QByteArray("-ERR [LOGIN-DELAY] 900 seconds between logins\r\n")
        << "The server allows only so many logins in a while. Wait some minutes and check again. "
           "[LOGIN-DELAY] 900 seconds between logins";
    // Offering STLS does not make a locked mailbox a question of encryption.
    QTest::newRow("IN-USE, STLS offered")
        << QByteArray("+OK\r\nSTLS\r\nUSER\r\n.\r\n") << QByteArray("-ERR [IN-USE] locked\r\n")
        << "The mailbox is in use by another program. Close it, wait a minute and check again. "
           "[IN-USE] locked";
    QTest::newRow("SYS/TEMP") << QByteArray() << QByteArray("-ERR [SYS/TEMP] try later\r\n")
                              << "The server has a temporary problem. Try again later. "
                                 "[SYS/TEMP] try later";
}

void TestPop3Auth::loginCodesShowAdvice() {
    QFETCH(QByteArray, capa);
    QFETCH(QByteArray, refusal);
    QFETCH(QString, message);
    FakePop3Server server;
    if (!capa.isEmpty())
        server.expect("CAPA", capa.toStdString());
    server.expect("USER joe", "+OK\r\n");
    server.expect("PASS s3cret", refusal.toStdString());
    // signIn is not set here, so the socket's default has to lead to USER and PASS.
    TPop3Socket pop;
    pop.server = server.host();
    pop.port = server.portText();
    pop.account = "joe";
    pop.password = "s3cret";
    QCOMPARE(raised([&] { pop.Login(); }),
             "error: Unable to login to mail server (" + message + ")");
}

// The rows differ in whether the server offers STLS, in the step that is refused and in the words
// of the refusal. Together these decide which advice is shown and whether the user is asked for
// the password again.
void TestPop3Auth::refusalsGetTheirOwnAdvice_data() {
    QTest::addColumn<QByteArray>("capa");
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("tokenCommand");
    // Expected commands and the replies to them, in turns.
    QTest::addColumn<QByteArrayList>("script");
    QTest::addColumn<QString>("message");
    // The user name or password counts as refused: the wizard asks for it again.
    QTest::addColumn<bool>("refused");
    const QByteArray stls("+OK\r\nSTLS\r\nUSER\r\nSASL PLAIN XOAUTH2\r\n.\r\n");
    const QByteArray noStls("+OK\r\nUSER\r\nSASL PLAIN\r\n.\r\n");
    const QString useStls =
        " - the server asks for a secure connection: choose \"STARTTLS (STLS)\" for this account.";
    const QString checkThem = "The server did not accept the user name, password or token. Check "
                              "them in the account's settings. ";
    // Used with and without STLS on offer: once PASS was refused with [AUTH] and no word about
    // encryption, the offer must change nothing.
    const QByteArrayList wrongPassword{"USER joe", "+OK\r\n", "PASS s3cret",
                                       "-ERR [AUTH] Authentication failed.\r\n"};
    // A wrong password is told alike with or without STLS on offer.
    QTest::newRow("wrong password, STLS offered")
        << stls << int(signInPassword) << QString() << wrongPassword
        << checkThem + "[AUTH] Authentication failed." << true;
    QTest::newRow("wrong password, no STLS")
        << noStls << int(signInPassword) << QString() << wrongPassword
        << checkThem + "[AUTH] Authentication failed." << true;
    // PLAIN sends NUL, user, NUL, password, here 1 + 3 + 1 + 6 = 11 bytes. The length has to be
    // given because the text starts with a NUL.
    QTest::newRow("PLAIN refused, STLS offered")
        << stls << int(signInPlain) << QString()
        << QByteArrayList{"AUTH PLAIN " + QByteArray("\0joe\0s3cret", 11).toBase64(),
                          "-ERR [AUTH] Authentication failed.\r\n"}
        << checkThem + "[AUTH] Authentication failed." << true;
    // Refused before any password was checked: a question of the connection.
    QTest::newRow("user id refused, STLS offered")
        << stls << int(signInPassword) << QString()
        << QByteArrayList{"USER joe", "-ERR [AUTH] Authentication failed.\r\n"}
        << "[AUTH] Authentication failed." + useStls << false;
    // With no words from the server to hang it on, the advice stands as a sentence of its own
    // instead of following a dash.
    QTest::newRow("user id refused without words, STLS offered")
        << stls << int(signInPassword) << QString() << QByteArrayList{"USER joe", "-ERR\r\n"}
        << "The server asks for a secure connection: choose \"STARTTLS (STLS)\" for this account."
        << false;
    // The same step is refused as in the two rows before, but there is no STLS to suggest. The
    // server's words stand alone and the name counts as refused.
    QTest::newRow("user id refused, no STLS")
        << noStls << int(signInPassword) << QString()
        << QByteArrayList{"USER joe", "-ERR no such user\r\n"} << "no such user" << true;
    // The reply carries the [AUTH] code and comes after PASS, yet its words are about the
    // connection. They outweigh the code, so the password is kept.
    QTest::newRow("password refused in words about TLS")
        << stls << int(signInPassword) << QString()
        << QByteArrayList{"USER joe", "+OK\r\n", "PASS s3cret",
                          "-ERR [AUTH] Plaintext authentication disallowed on non-secure "
                          "(SSL/TLS) connections.\r\n"}
        << "[AUTH] Plaintext authentication disallowed on non-secure (SSL/TLS) connections." +
               useStls
        << false;
    // Nothing the server said: no advice about the server, nothing refused.
    QTest::newRow("token command exits 3, STLS offered")
        << stls << int(signInOAuth2) << R"(sh -c "exit 3")" << QByteArrayList{}
        << "The token command failed with exit code 3." << false;
    // The token is fetched before AUTH is sent, so the server sees nothing after CAPA and the
    // script stays empty.
    QTest::newRow("token command missing, STLS offered")
        << stls << int(signInOAuth2) << "/nonexistent/token-helper" << QByteArrayList{}
        << "The token command /nonexistent/token-helper could not be started: execvp: No such file "
           "or directory"
        << false;
    // The empty reply makes the server close the connection after PASS.
    QTest::newRow("server gone after USER, STLS offered")
        << stls << int(signInPassword) << QString()
        << QByteArrayList{"USER joe", "+OK\r\n", "PASS s3cret", ""} << "No response from server."
        << false;
}

// The advice fits the refusal: choosing STLS only when the server asked for
// encryption, and a password counted as refused only when the server judged it.
void TestPop3Auth::refusalsGetTheirOwnAdvice() {
    QFETCH(QByteArray, capa);
    QFETCH(int, method);
    QFETCH(QString, tokenCommand);
    QFETCH(QByteArrayList, script);
    QFETCH(QString, message);
    QFETCH(bool, refused);
    FakePop3Server server;
    server.expect("CAPA", capa.toStdString());
    // Takes the list in pairs, a command and its reply; a last command without a reply would be
    // left out silently.
    for (qsizetype i = 0; i + 1 < script.size(); i += 2) {
        FakePop3Server::Reply reply(script[i + 1].toStdString());
        // An empty entry stands for a server that hangs up instead of answering.
        reply.closeAfter = reply.bytes.empty();
        server.expect(script[i].toStdString(), reply);
    }
    TPop3Socket pop;
    pop.server = server.host();
    pop.port = server.portText();
    pop.account = "joe";
    pop.password = "s3cret";
    pop.signIn = method;
    pop.tokenCommand = tokenCommand.toStdString();
    QCOMPARE(raised([&] { pop.Login(); }),
             "error: Unable to login to mail server (" + message + ")");
    QCOMPARE(pop.credentialsRefused(), refused);
    // Fails if the login gave up before it had sent every command of the script.
    QVERIFY(server.scriptDone());
}

void TestPop3Auth::scramServerThatCannotProveItselfIsRefused_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("last");
    // Whether the password counts as refused (it is asked for again); a server's
    // fault keeps it.
    QTest::addColumn<bool>("refused");
    QTest::newRow("wrong signature")
        << int(BadScramServer::wrongSignature)
        << "The server could not prove that it knows the password (its SCRAM-SHA-256 signature is "
           "wrong), so the sign-in was stopped."
        << QByteArray("*") << false;
    // `last` is null here, unlike an empty QByteArray(""), and tells the test not to look at the
    // last line. The server has already said +OK, so there is no exchange left to cancel with "*".
    QTest::newRow("+OK without signature")
        << int(BadScramServer::okWithoutSignature)
        << "The server accepted the sign-in without proving that it knows the password, so the "
           "connection was stopped."
        << QByteArray() << false;
    // The server's verdict on the proof, as a "-ERR" would be.
    QTest::newRow("server error instead")
        << int(BadScramServer::serverError)
        << "The server did not accept the password (its SCRAM-SHA-256 error: invalid-proof)."
        << QByteArray("*") << true;
    // The empty message means that only the common start of the error is checked, not its exact
    // words.
    QTest::newRow("endless challenges")
        << int(BadScramServer::endlessChallenges) << "" << QByteArray("*") << false;
    // The client gives up at the first challenge, so its "*" is the third line and no proof is
    // ever sent.
    QTest::newRow("challenge not base64")
        << int(BadScramServer::notBase64)
        << "The server broke the SCRAM-SHA-256 exchange: its message was not understood (Base 64 "
           "coding error in SASL library)."
        << QByteArray("*") << false;
}

void TestPop3Auth::scramServerThatCannotProveItselfIsRefused() {
    QFETCH(int, mode);
    QFETCH(QString, message);
    QFETCH(QByteArray, last);
    QFETCH(bool, refused);
    // Pipelining is off, so the client waits for each reply and STAT can be sent only after a
    // successful sign-in.
    BadScramServer server(static_cast<BadScramServer::Mode>(mode));
    TPop3Socket pop;
    pop.server = "127.0.0.1";
    pop.port = server.port();
    pop.account = "joe";
    pop.password = "s3cret";
    // CAPA lists SCRAM-SHA-256 as the only mechanism, so the automatic choice has to take it.
    pop.signIn = signInAutomatic;
    QStringList trace;
    pop.onTrace = [&](const std::string& l) { trace << QString::fromStdString(l); };
    const QString error = raised([&] { pop.Login(); });
    QVERIFY2(error.startsWith("error: Unable to login to mail server ("), qPrintable(error));
    if (!message.isEmpty())
        QCOMPARE(error, "error: Unable to login to mail server (" + message + ")");
    QVERIFY(!pop.loggedIn());
    QCOMPARE(pop.credentialsRefused(), refused);
    QVERIFY(!server.received.contains("STAT"));
    // Login may have failed before the server has read the client's last line, so the test lets
    // events run until it is there. The later use of received[2] depends on this wait.
    QTRY_VERIFY(server.received.size() >= 3);
    QCOMPARE(server.received[1].left(19), QByteArray("AUTH SCRAM-SHA-256 "));
    // Tests for null and not for empty: null is the table's sign for "do not check".
    if (!last.isNull())
        QTRY_COMPARE(server.received.last(), last);
    QVERIFY(trace.contains("POP3: Signing in with SCRAM-SHA-256."));
    // The client's proof (its final message, when it got that far) never reaches the trace.
    const QByteArray proof = server.received[2] != "*" ? server.received[2] : QByteArray();
    for (const QString& line : trace)
        QVERIFY2((proof.isEmpty() || !line.contains(proof)) && !line.contains("s3cret"),
                 qPrintable(line));
}

void TestPop3Auth::scramProofCarriesTheMailboxCommands_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("message"); // empty: signed in
    QTest::addColumn<bool>("refused");
    // The only row that succeeds. It shows that the server's signature is computed correctly, so
    // the other rows fail for the reason they name.
    QTest::newRow("right signature") << int(BadScramServer::rightSignature) << "" << false;
    // The mailbox's replies behind a false signature are never read.
    QTest::newRow("wrong signature")
        << int(BadScramServer::wrongSignature)
        << "The server could not prove that it knows the password (its SCRAM-SHA-256 signature is "
           "wrong), so the sign-in was stopped."
        << false;
    QTest::newRow("server error")
        << int(BadScramServer::serverError)
        << "The server did not accept the password (its SCRAM-SHA-256 error: invalid-proof)."
        << true;
    // Three refusals come back: to the proof, to the empty line and to STAT or LIST. The message
    // must come from the first, which carries the reason.
    QTest::newRow("password refused")
        << int(BadScramServer::refusedProof)
        << "The server did not accept the user name, password or token. Check them in the "
           "account's settings. [AUTH] Authentication failed."
        << true;
}

// Pipelined, the proof, the empty answer to the server's final message and
// STAT/LIST go out in one write; the signature is checked before the mailbox's
// replies are taken.
void TestPop3Auth::scramProofCarriesTheMailboxCommands() {
    QFETCH(int, mode);
    QFETCH(QString, message);
    QFETCH(bool, refused);
    // `true` adds PIPELINING to the CAPA reply, which lets the client send on without waiting.
    BadScramServer server(static_cast<BadScramServer::Mode>(mode), true);
    TPop3Socket pop;
    pop.server = "127.0.0.1";
    pop.port = server.port();
    pop.account = "joe";
    pop.password = "s3cret";
    pop.signIn = signInAutomatic;
    const QString error = raised([&] { pop.Login(); });
    // Six lines arrive even when the sign-in fails, because the mailbox commands were on their way
    // before the server's verdict was known.
    QTRY_VERIFY(server.received.size() >= 6);
    // Exactly six: no "*" and no QUIT may follow a failure either.
    QCOMPARE(server.received.size(), 6);
    QCOMPARE(server.received[0], QByteArray("CAPA"));
    QCOMPARE(server.received[1].left(19), QByteArray("AUTH SCRAM-SHA-256 "));
    // The final message begins with "c=" and the Base64 of the "n,," header, "biws". Encoded once
    // more, "c=b" starts with "Yz1".
    QVERIFY(server.received[2].startsWith("Yz1"));
    QCOMPARE(server.received.mid(3), (QList<QByteArray>{"", "STAT", "LIST"}));
    // One write from the proof on: no line waited for a reply.
    QCOMPARE(server.arrival[5], server.arrival[2]);
    // The proof depends on the server's challenge, so it cannot have arrived together with the
    // AUTH line.
    QVERIFY(server.arrival[2] > server.arrival[1]);
    if (message.isEmpty()) {
        QCOMPARE(error, QString());
        QVERIFY(pop.loggedIn());
        QCOMPARE(pop.mailCount(), 2);
        // Mail 2 has 180 bytes in the LIST reply, so that reply was read as well as the one to
        // STAT.
        QCOMPARE(pop.listedSize(2), 180);
        return;
    }
    QCOMPARE(error, "error: Unable to login to mail server (" + message + ")");
    QVERIFY(!pop.loggedIn());
    QCOMPARE(pop.credentialsRefused(), refused);
    // With the wrong signature the server did report two mails, so 0 shows that its reply was not
    // taken over.
    QCOMPARE(pop.mailCount(), 0);
    QVERIFY(pop.f_MailList.empty());
}

// The user's answer and the exception for the local machine are varied separately. In the last row
// the answer would be no, so the login can succeed only if nobody is asked.
void TestPop3Auth::plainTextNeedsConsent_data() {
    QTest::addColumn<bool>("agree");
    QTest::addColumn<bool>("loopbackIsPrivate");
    QTest::newRow("refused") << false << false;
    QTest::newRow("agreed") << true << false;
    QTest::newRow("loopback asks nothing") << false << true;
}

void TestPop3Auth::plainTextNeedsConsent() {
    QFETCH(bool, agree);
    QFETCH(bool, loopbackIsPrivate);
    FakePop3Server server;
    // PLAIN is offered, but outside TLS Automatic falls back to USER/PASS.
    server.expect("CAPA", "+OK\r\nUSER\r\nSASL PLAIN\r\n.\r\n");
    // Whether the password may go out; it decides both the script and the expected outcome.
    const bool sent = agree || loopbackIsPrivate;
    if (sent) {
        server.expect("USER joe", "+OK\r\n");
        server.expect("PASS s3cret", "+OK\r\n");
        server.expect("STAT", "+OK 0 0\r\n");
    }
    TPop3Socket pop;
    pop.server = server.host();
    pop.port = server.portText();
    pop.account = "joe";
    pop.password = "s3cret";
    pop.signIn = signInAutomatic;
    pop.loopbackIsPrivate = loopbackIsPrivate;
    QStringList asked;
    pop.onPlainTextConsent = [&](const std::string& host) {
        asked << QString::fromStdString(host);
        return agree;
    };
    const QString error = raised([&] { pop.Login(); });
    // The handler is given the host's name and is called once at most.
    QCOMPARE(asked, loopbackIsPrivate ? QStringList{} : QStringList{"127.0.0.1"});
    QCOMPARE(pop.loggedIn(), sent);
    // Only a yes from the user is remembered. A login let through because the server is local must
    // not leave a consent behind.
    QCOMPARE(pop.plainTextConsent, agree && !loopbackIsPrivate);
    if (!sent) {
        QCOMPARE(error, QString("error: Unable to login to mail server (The password was not sent, "
                                "because the connection is not encrypted. Choose STARTTLS or "
                                "SSL/TLS, or another sign-in method, in the account's settings.)"));
        // Not even the user name was sent: the question comes before USER.
        QCOMPARE(server.received(), (std::vector<std::string>{"CAPA"}));
        return;
    }
    QVERIFY(error.isEmpty());
    QVERIFY(server.scriptDone());
    // Agreed once: the next login of the account asks no more.
    server.expect("QUIT", "+OK\r\n");
    pop.Logout();
    // Forgets the question of the first login, so the last check sees only the second one.
    asked.clear();
    server.expect("CAPA", "+OK\r\nUSER\r\n.\r\n");
    server.expect("USER joe", "+OK\r\n");
    server.expect("PASS s3cret", "+OK\r\n");
    server.expect("STAT", "+OK 0 0\r\n");
    // The same socket object connects again, and that is where the remembered consent is kept.
    pop.Login();
    QVERIFY(asked.isEmpty());
}

// The token command sleeps far longer than the test, so Login can end early only through the
// abort.
void TestPop3Auth::cancelWhileTheTokenCommandRuns() {
    FakePop3Server server;
    server.expect("CAPA", "+OK\r\nSASL XOAUTH2\r\n.\r\n");
    TPop3Socket pop;
    pop.server = server.host();
    pop.port = server.portText();
    pop.account = "joe";
    pop.signIn = signInOAuth2;
    pop.tokenCommand = "sleep 60";
    QStringList trace;
    pop.onTrace = [&](const std::string& l) { trace << QString::fromStdString(l); };
    // Fires from the event loop that runs while Login waits for the command.
    QTimer::singleShot(300, [&] { pop.Abort(); });
    // The abort passes unwrapped, like every other Cancel.
    QCOMPARE(raised([&] { pop.Login(); }),
             QString("abort: Aborted while waiting for the token command."));
    QVERIFY(
        trace.contains("POP3: *** USER ABORT *** Aborted while waiting for the token command."));
    // A cancel is the user's wish, so it must not be traced as an error.
    QVERIFY(trace.filter("*** ERROR ***").isEmpty());
    QCOMPARE(server.received(), (std::vector<std::string>{"CAPA"}));
    // The test never sets this handler, so one found here would have been left behind by Login
    // after its command had ended.
    QVERIFY(!pop.onAbort);
}

void TestPop3Auth::tokenCommandFailureShowsItsOutput() {
    FakePop3Server server;
    server.expect("CAPA", "+OK\r\nSASL XOAUTH2\r\n.\r\n");
    TPop3Socket pop;
    pop.server = server.host();
    pop.port = server.portText();
    pop.account = "joe";
    pop.signIn = signInOAuth2;
    pop.tokenCommand = R"(sh -c "echo 'invalid_grant: token revoked' >&2; exit 1")";
    // The command's own words are the only hint at what is wrong with the token, so they have to
    // reach the login's message. The CR stands between the two parts.
    QCOMPARE(raised([&] { pop.Login(); }),
             QString("error: Unable to login to mail server (The token command failed with exit "
                     "code 1. Its error output:\rinvalid_grant: token revoked)"));
    QCOMPARE(server.received(), (std::vector<std::string>{"CAPA"}));
}

void TestPop3Auth::oauthRefusalSendsNothing_data() {
    QTest::addColumn<QByteArray>("mechanism");
    QTest::addColumn<QByteArray>("account");
    QTest::addColumn<QString>("tokenCommand");
    QTest::addColumn<QString>("message");
    // printf pads an empty string to 70000 blanks and tr turns them into "a". That is above the
    // limit of 65536 bytes, and no line end ever comes.
    QTest::newRow("token line longer than 64 KiB")
        << QByteArray("XOAUTH2") << QByteArray("joe") << R"(sh -c "printf '%70000s' '' | tr ' ' a")"
        << "The token command printed a line longer than 64 KiB.";
    // The shell's printf turns \001 into the byte ^A.
    QTest::newRow("^A in the token")
        << QByteArray("OAUTHBEARER") << QByteArray("joe") << R"(sh -c "printf 'a\001b'")"
        << "The token command printed a token with control characters.";
    // The token command is not run for a name that cannot be sent.
    QTest::newRow("^A in the user name, XOAUTH2")
        << QByteArray("XOAUTH2")
        << QByteArray("joe\x01"
                      "auth=Bearer x")
        << "false"
        << "The user name holds a control character and cannot be sent with XOAUTH2. Check it "
           "in the account's settings.";
    // `false` would end with exit code 1 and a message about the command, so the expected message
    // about the name shows that the command was not started.
    QTest::newRow("^A in the user name, OAUTHBEARER")
        << QByteArray("OAUTHBEARER") << QByteArray("joe\x01") << "false"
        << "The user name holds a control character and cannot be sent with OAUTHBEARER. Check "
           "it in the account's settings.";
}

void TestPop3Auth::oauthRefusalSendsNothing() {
    QFETCH(QByteArray, mechanism);
    QFETCH(QByteArray, account);
    QFETCH(QString, tokenCommand);
    QFETCH(QString, message);
    FakePop3Server server;
    // Lists only the row's mechanism, which settles which of the two OAuth2 forms is used.
    server.expect("CAPA", "+OK\r\nSASL " + mechanism.toStdString() + "\r\n.\r\n");
    TPop3Socket pop;
    pop.server = server.host();
    pop.port = server.portText();
    pop.account = account.toStdString();
    pop.signIn = signInOAuth2;
    pop.tokenCommand = tokenCommand.toStdString();
    QCOMPARE(raised([&] { pop.Login(); }),
             "error: Unable to login to mail server (" + message + ")");
    // The AUTH line was never begun, so there is no exchange on the server's side to cancel.
    QCOMPARE(server.received(), (std::vector<std::string>{"CAPA"}));
}

void TestPop3Auth::xoauth2_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("error");
    QTest::newRow("accepted") << QByteArray("+OK welcome\r\n") << QString();
    // The error challenge is answered with an empty line, then the refusal follows.
    QTest::newRow("refused")
        << QByteArray("+ " + QByteArray(R"({"status":"401","schemes":"bearer"})").toBase64() +
                      "\r\n")
        << "error: Unable to login to mail server (The server refused the token (status 401). "
           "[AUTH] Invalid credentials)";
}

void TestPop3Auth::xoauth2() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, error);
    FakePop3Server server;
    // Microsoft's servers offer XOAUTH2 alone.
    server.expect("CAPA", "+OK\r\nUSER\r\nSASL LOGIN XOAUTH2\r\n.\r\n");
    // Put together by hand and not with xoauth2Response, so a mistake in that function shows here
    // as an unexpected command.
    const QByteArray initial = QByteArray("user=joe@example.net\x01"
                                          "auth=Bearer ya29.t0k\x01\x01")
                                   .toBase64();
    server.expect("AUTH XOAUTH2 " + initial.toStdString(), answer.toStdString());
    // After an accepted token the login goes on with STAT. After the error challenge the client
    // owes an empty line, and only the reply to that brings the refusal.
    if (error.isEmpty())
        server.expect("STAT", "+OK 0 0\r\n");
    else
        server.expect("", "-ERR [AUTH] Invalid credentials\r\n");
    TPop3Socket pop;
    pop.server = server.host();
    pop.port = server.portText();
    pop.account = "joe@example.net";
    pop.signIn = signInOAuth2;
    pop.tokenCommand = "echo ya29.t0k";
    QStringList trace;
    pop.onTrace = [&](const std::string& l) { trace << QString::fromStdString(l); };
    // The refused row expects both parts in one message: the status from the challenge and the
    // text of the -ERR that follows.
    QCOMPARE(raised([&] { pop.Login(); }), error);
    QVERIFY(server.scriptDone());
    QVERIFY(trace.contains("POP3: AUTH XOAUTH2 *****"));
    QVERIFY(trace.filter("ya29").isEmpty());
    // The token travels inside the Base64 text, where a search for "ya29" would not find it, so
    // the encoded form is looked for as well.
    QVERIFY(trace.filter(QString::fromLatin1(initial)).isEmpty());
}

// A QCoreApplication is needed because the servers, sockets and timers here live on its event
// loop; no display is required.
QTEST_GUILESS_MAIN(TestPop3Auth)
#include "Pop3AuthTest.moc"
