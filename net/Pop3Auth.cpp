/*
 * Picks a sign-in method from the account's setting, the server's greeting and its capability
 * lines, then runs that method's dialogue over the connection object `pop`. The free functions
 * parse server text and build responses without touching the connection; the Pop3Auth methods hold
 * the dialogue and share `pop`'s state, such as the replies still owed and the last refusal.
 * Control runs from signIn() through choice and consent to one of userPass, apop, sasl or oauth2,
 * the last two by way of sendAuth and readExchange. A refusal arrives as an exception, and code
 * after PopError counts on it not returning.
 */
#include "net/Pop3Auth.h"
#include "net/NetText.h"

#include "mail/AsciiCase.h"
#include "net/Pop3Reply.h"
#include "net/Pop3Socket.h"
#include "net/SaslSession.h"
#include "net/TokenCommand.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QScopeGuard>

#include <algorithm>
#include <cctype>

namespace {

// The comparison is exact, so `mechanisms` must hold upper-case names, as saslMechanisms returns
// them.
bool offered(const std::vector<std::string>& mechanisms, const char* name) {
    return std::find(mechanisms.begin(), mechanisms.end(), name) != mechanisms.end();
}

// The user name inside a GS2 header (RFC 5801 4): "," and "=" escaped.
std::string gs2Name(const std::string& user) {
    std::string out;
    // One pass over the input, so the "=" of an escape is never escaped again: "a,b=c" becomes
    // "a=2Cb=3Dc".
    for (const char c : user) {
        if (c == ',')
            out += "=2C";
        else if (c == '=')
            out += "=3D";
        else
            out += c;
    }
    return out;
}

// The cast keeps UTF-8 bytes above 127 from counting as control characters where char is signed;
// an empty text has none.
bool hasControl(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

// The OAuth responses separate their fields with the control character ^A, so one inside the token
// would end its field early.
void checkOAuthToken(const std::string& token) {
    if (hasControl(token))
        throw EWinSockError(
            NetText::tr("The token holds a control character and cannot be sent.").toStdString());
}

void checkOAuthServer(const std::string& host, const std::string& port) {
    if (hasControl(host) || hasControl(port))
        throw EWinSockError(NetText::tr("The server name or port holds a control character and "
                                        "cannot be sent with OAUTHBEARER.")
                                .toStdString());
}

// An APOP choice leaves `mechanism` empty and needs its name from here. For userPass the result is
// empty, which is why signIn() does not ask then.
std::string methodName(const SignInChoice& choice) {
    return choice.kind == SignInChoice::apop ? std::string("APOP") : choice.mechanism;
}

constexpr std::size_t maxAuthLine = 255; // RFC 5034 4, CR LF included

} // namespace

// "SASL PLAIN scram-sha-1" gives {"PLAIN", "SCRAM-SHA-1"}. Several SASL lines add up in their
// order, other capabilities are skipped, and no SASL line gives an empty list.
std::vector<std::string> saslMechanisms(const std::vector<std::string>& capabilityLines) {
    std::vector<std::string> out;
    for (const std::string& line : capabilityLines) {
        std::string rest;
        if (upperCase(SplitFirstWord(line, rest)) != "SASL")
            continue;
        while (!rest.empty()) {
            // The remainder goes to a second string because `rest` is still the input of the
            // split; it is moved over only afterwards.
            std::string next;
            const std::string word = SplitFirstWord(rest, next);
            if (!word.empty())
                out.push_back(upperCase(word));
            rest = next;
        }
    }
    return out;
}

// "+OK hi <12.34@host>" gives "<12.34@host>", angle brackets included because the digest covers
// them. An empty result means that the server offers no APOP.
std::string apopTimestamp(const std::string& greeting) {
    const std::string line = greeting.substr(0, greeting.find_first_of("\r\n"));
    const std::size_t open = line.find('<');
    if (open == std::string::npos)
        return {};
    // The search starts at the "<", so a ">" earlier in the greeting does not matter; close ==
    // open + 1 is the empty "<>".
    const std::size_t close = line.find('>', open);
    if (close == std::string::npos || close == open + 1)
        return {};
    const std::string stamp = line.substr(open, close - open + 1);
    // A msg-id (RFC 822): printable, no blanks, with an "@".
    for (const char c : stamp) {
        if (static_cast<unsigned char>(c) <= 32 || static_cast<unsigned char>(c) >= 127)
            return {};
    }
    if (stamp.find('@') == std::string::npos || stamp.size() > 512)
        return {};
    return stamp;
}

// MD5 over the timestamp with its brackets and, directly behind it, the password; the result is 32
// lower-case hex digits.
std::string apopDigest(const std::string& timestamp, const std::string& password) {
    return QCryptographicHash::hash(QByteArray::fromStdString(timestamp + password),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

// A method set by the user is taken without checking that the server lists it, with two
// exceptions: APOP throws when the greeting has no timestamp, and OAuth uses the list to pick
// between its two mechanisms. Any other value of `method` means automatic choice.
SignInChoice chooseSignIn(int method, const std::vector<std::string>& serverMechanisms,
                          bool greetingHasTimestamp, bool encrypted,
                          bool (*supported)(const std::string&)) {
    // A mechanism must be offered by the server and run by this client; a null `supported` leaves
    // only the first condition.
    const auto canRun = [&](const char* mech) {
        return offered(serverMechanisms, mech) && (supported == nullptr || supported(mech));
    };
    SignInChoice choice;
    switch (method) {
    case signInPassword:
        choice.kind = SignInChoice::userPass;
        break;
    case signInApop:
        if (!greetingHasTimestamp)
            throw EWinSockError(
                NetText::tr("The server does not offer APOP: its greeting carries no timestamp.")
                    .toStdString());
        choice.kind = SignInChoice::apop;
        break;
    case signInPlain:
        choice = {SignInChoice::sasl, "PLAIN"};
        break;
    case signInScramSha256:
        choice = {SignInChoice::sasl, "SCRAM-SHA-256"};
        break;
    case signInScramSha1:
        choice = {SignInChoice::sasl, "SCRAM-SHA-1"};
        break;
    case signInOAuth2:
        // XOAUTH2 is the fallback even when the server lists neither mechanism.
        choice = {SignInChoice::oauth2,
                  offered(serverMechanisms, "OAUTHBEARER") ? "OAUTHBEARER" : "XOAUTH2"};
        break;
    default:
        // The order matters: SCRAM first, PLAIN only under encryption, then APOP, and USER/PASS
        // when nothing else is left. A server offering just PLAIN plus a timestamp gets PLAIN on
        // an encrypted connection but APOP on a clear one; without the timestamp, the clear one
        // falls to USER/PASS and needs consent.
        if (canRun("SCRAM-SHA-256"))
            choice = {SignInChoice::sasl, "SCRAM-SHA-256"};
        else if (canRun("SCRAM-SHA-1"))
            choice = {SignInChoice::sasl, "SCRAM-SHA-1"};
        else if (encrypted && canRun("PLAIN"))
            choice = {SignInChoice::sasl, "PLAIN"};
        else if (greetingHasTimestamp)
            choice.kind = SignInChoice::apop;
        else
            choice.kind = SignInChoice::userPass;
        break;
    }
    // SCRAM and APOP never show the password; the others do without TLS.
    const bool clear = choice.kind == SignInChoice::userPass ||
                       choice.kind == SignInChoice::oauth2 || choice.mechanism == "PLAIN";
    choice.needsConsent = clear && !encrypted;
    return choice;
}

// Apart from the response builders, oauth2() calls this on its own before it fetches a token. An
// empty name passes.
void checkOAuthUser(const std::string& user, const std::string& mechanism) {
    if (hasControl(user))
        throw EWinSockError(
            fillText(NetText::tr("The user name holds a control character and cannot be sent with "
                                 "%1. Check it in the account's settings."),
                     {mechanism}));
}

std::string xoauth2Response(const std::string& user, const std::string& token) {
    checkOAuthUser(user, "XOAUTH2");
    checkOAuthToken(token);
    // The literal is split after "\x01" because a hex escape takes every hex digit that follows,
    // and the "a" of "auth" is one. User "bob" with token "t" gives user=bob^Aauth=Bearer t^A^A.
    return "user=" + user + "\x01" + "auth=Bearer " + token + "\x01\x01";
}

std::string oauthBearerResponse(const std::string& user, const std::string& token,
                                const std::string& host, const std::string& port) {
    checkOAuthUser(user, "OAUTHBEARER");
    checkOAuthToken(token);
    checkOAuthServer(host, port);
    // An empty name is no authorization identity: the header is "n,," then.
    const std::string authzid = user.empty() ? std::string() : "a=" + gs2Name(user);
    // User "bob", host "h", port "995" and token "t" give n,a=bob,^Ahost=h^Aport=995^Aauth=Bearer
    // t^A^A.
    return "n," + authzid + ",\x01" + "host=" + host + "\x01" + "port=" + port + "\x01" +
           "auth=Bearer " + token + "\x01\x01";
}

// Takes the "status" out of the server's base64 JSON report, for the error message only. An
// oversized, unparsable or status-free report gives an empty string, and the caller then words its
// message without a status.
std::string oauthErrorStatus(const std::string& challenge64) {
    if (challenge64.size() > 16384)
        return {};
    const QByteArray json = QByteArray::fromBase64(QByteArray::fromStdString(challenge64));
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return {};
    const QJsonValue status = doc.object().value(QStringLiteral("status"));
    // The status may be a JSON string or a number: "401" and 401 both come out as 401. Any other
    // type counts as no status.
    std::string text = status.isString()   ? status.toString().toStdString()
                       : status.isDouble() ? std::to_string(status.toInt())
                                           : std::string();
    // The text comes from the server and ends up in a message, so at most 100 bytes are looked at
    // and only printable ASCII is kept.
    std::string clean;
    for (const char c : text.substr(0, 100))
        if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127)
            clean += c;
    return clean;
}

// Decodes a challenge and returns the SCRAM error in it: "e=invalid-proof" gives "invalid-proof".
// An empty result tells sasl() that the challenge is no error report, so an "e=" without a usable
// value must still return some text, here "other-error".
std::string scramServerError(const std::string& challenge64) {
    if (challenge64.size() > 1024)
        return {};
    const QByteArray text = QByteArray::fromBase64(QByteArray::fromStdString(challenge64));
    if (!text.startsWith("e="))
        return {};
    std::string clean;
    // The value ends at the first comma, blank, control or non-ASCII byte, because a comma
    // separates SCRAM attributes. Bytes above 127 fail the test whether char is signed or not.
    for (const char c : text.mid(2, 100))
        if (c > 32 && c < 127 && c != ',')
            clean += c;
        else
            break;
    return clean.empty() ? std::string("other-error") : clean;
}

std::string plainTextRefusedText() {
    return NetText::tr("The password was not sent, because the connection is not encrypted. "
                       "Choose STARTTLS or SSL/TLS, or another sign-in method, in the account's "
                       "settings.")
        .toStdString();
}

// Asks at most once per `consent` flag: a yes is stored in it and answers later calls. A missing
// question counts as allowed, and a loopback server passes without setting the flag, so it gives
// no consent for another server.
bool plainTextAllowed(bool& consent, const PlainTextQuestion& ask, bool loopbackIsPrivate,
                      const std::string& server) {
    if (consent || !ask)
        return true;
    if (loopbackIsPrivate && isLoopbackHost(server))
        return true;
    if (!ask(server))
        return false;
    consent = true;
    return true;
}

void Pop3Auth::signIn() {
    const bool encrypted = pop.encrypted();
    const std::string timestamp = apopTimestamp(pop.greetingLine());
    const int method = pop.signIn;
    // Everything but the connection is captured by value, since a copy of this lambda lives on in
    // pop.stillFits. The capability lines are read anew at each call, so a second call can give
    // another result.
    const auto choose = [&pop = pop, method, encrypted, stamped = !timestamp.empty()] {
        return chooseSignIn(method, saslMechanisms(pop.capabilityLines()), stamped, encrypted,
                            [](const std::string& m) { return SaslSession::supports(m); });
    };
    SignInChoice choice;
    try {
        choice = choose();
        // Chosen from remembered capabilities, a method that shows the password would
        // go out before the server's list says whether it still offers a better one.
        if (pop.capaHeld && choice.needsConsent && method == signInAutomatic) {
            pop.askCapabilitiesNow();
            choice = choose();
        }
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        pop.PopError(e.message());
    }
    // The CAPA sent with the first write must lead to the same method.
    pop.stillFits = [choose, choice] {
        // Called with the fresh capability list in place; a choice that now throws counts as a
        // misfit. needsConsent needs no comparison, as it follows from kind, mechanism and the
        // captured encryption flag.
        try {
            const SignInChoice fresh = choose();
            return fresh.kind == choice.kind && fresh.mechanism == choice.mechanism;
        } catch (const EWinSockError&) {
            return false;
        }
    };
    // Runs on every way out, exceptions included, so that the check does not outlast this sign-in.
    const auto forget = qScopeGuard([this] { pop.stillFits = nullptr; });
    // USER and PASS show themselves; the trace of every other method names it.
    if (choice.kind != SignInChoice::userPass)
        pop.PopTrace("Signing in with " + methodName(choice) + ".");
    // Must come before the switch: each branch below sends credentials, and oauth2 also runs the
    // token command.
    if (choice.needsConsent)
        askConsent();
    switch (choice.kind) {
    case SignInChoice::userPass:
        userPass();
        break;
    case SignInChoice::apop:
        apop(timestamp);
        break;
    case SignInChoice::sasl:
        sasl(choice.mechanism);
        break;
    case SignInChoice::oauth2:
        oauth2(choice.mechanism);
        break;
    }
}

bool isLoopbackHost(const std::string& host) {
    if (upperCase(host) == "LOCALHOST")
        return true;
    const QHostAddress address(QString::fromStdString(host));
    return !address.isNull() && address.isLoopback();
}

// Returns only when the password or token may go out in clear; otherwise the connection is closed
// before the error is raised.
void Pop3Auth::askConsent() {
    if (plainTextAllowed(pop.plainTextConsent, pop.onPlainTextConsent, pop.loopbackIsPrivate,
                         pop.server))
        return;
    pop.Disconnect();
    pop.PopError(plainTextRefusedText());
}

// Reads one reply to a sign-in command. The count drops before the read, so a reply that throws as
// a refusal is no longer owed; it stays at zero if nothing was counted.
std::string Pop3Auth::signInReply() {
    if (pop.signInOwed > 0)
        --pop.signInOwed;
    return pop.ReceiveLine();
}

void Pop3Auth::userPass() {
    // Pipelined, USER and PASS go out together with the mailbox commands.
    const bool together = pop.pipelining();
    // The 2 is the number of replies owed, one for each command. The texts in braces are for the
    // trace, where the password is masked.
    if (together)
        pop.sendSignIn("USER " + pop.account + "\r\nPASS " + pop.password + "\r\n", 2,
                       {"USER " + pop.account, "PASS *****"});
    else
        pop.PopTrace(pop.SendLine("USER " + pop.account));
    try {
        pop.PopTrace(signInReply());
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError&) {
        // Only the reply to USER is read in this block. refusalRead tells a real refusal of the
        // name from another failure, such as a lost connection.
        pop.userNameRefused = pop.refusalRead;
        throw;
    }
    // Without pipelining the password leaves only after the server has accepted the user name.
    if (!together) {
        pop.SendLine("PASS " + pop.password);
        pop.PopTrace("PASS *****");
    }
    pop.PopTrace(signInReply());
}

void Pop3Auth::apop(const std::string& timestamp) {
    // Blanks separate the arguments of APOP, so a name with one would push the digest out of its
    // place.
    if (pop.account.find(' ') != std::string::npos)
        pop.PopError(
            NetText::tr("APOP cannot sign in a user name that holds a blank.").toStdString());
    pop.sendSignIn("APOP " + pop.account + " " + apopDigest(timestamp, pop.password) + "\r\n", 1,
                   {"APOP " + pop.account + " *****"});
    pop.PopTrace(signInReply());
}

void Pop3Auth::sendAuth(const std::string& mechanism, const std::string& initial64) {
    // A response's length tells about the password or token in it.
    const SecretWrites secret(pop);
    std::string line = "AUTH " + mechanism;
    // "=" stands for an empty initial response (RFC 5034 4).
    const std::string initial = initial64.empty() ? "=" : initial64;
    // The 1 is the blank before the response and the 2 the CR LF. "AUTH PLAIN" has 10 characters,
    // so up to 255 - 13 = 242 remain; base64 comes in fours, which makes 240 the longest that
    // fits.
    if (line.size() + 1 + initial.size() + 2 <= maxAuthLine) {
        // PLAIN is done in one line: the mailbox commands may follow it at once.
        if (mechanism == "PLAIN") {
            pop.sendSignIn(line + " " + initial + "\r\n", 1, {line + " *****"});
            return;
        }
        pop.signInWrite(line + " " + initial + "\r\n", 1, {line + " *****"});
        pop.takeHeldCapabilities();
        return;
    }
    // Too long for one line: the server asks for it with an empty challenge.
    pop.signInWrite(line + "\r\n", 1, {line});
    pop.takeHeldCapabilities();
    std::string challenge;
    // An empty challenge is expected here. False means "+OK", a success for credentials the server
    // has not yet seen, and is treated as an error.
    if (!readExchange(challenge))
        pop.PopError(
            NetText::tr("The server accepted the sign-in before it was sent.").toStdString());
    pop.SendLine(initial64);
    pop.PopTrace("*****");
}

// Reads one reply of an AUTH exchange: true for a challenge, false for "+OK", while "-ERR" comes
// as an exception from signInReply. The challenge stays base64 and is left untouched on false.
bool Pop3Auth::readExchange(std::string& challenge) {
    const std::string reply = signInReply();
    pop.PopTrace(reply);
    const std::string line = reply.substr(0, reply.find_first_of("\r\n"));
    if (line == "+" || line.rfind("+ ", 0) == 0) {
        // "+" and "+ " both give an empty challenge; "+ abc= " gives "abc=".
        challenge = line.size() > 2 ? line.substr(2) : std::string();
        while (!challenge.empty() && challenge.back() == ' ')
            challenge.pop_back();
        return true;
    }
    return false;
}

void Pop3Auth::cancelExchange() {
    pop.PopTrace(pop.SendLine("*"));
    // The "-ERR" that ends a cancelled exchange is no verdict on the password.
    const std::string refusal = pop.lastRefusal;
    const bool refused = pop.refusalRead;
    // Restores both values however the read below ends, so callers still see the refusal state
    // from before the cancel.
    const auto keepRefusal = qScopeGuard([&] {
        pop.lastRefusal = refusal;
        pop.refusalRead = refused;
    });
    try {
        std::string ignored;
        readExchange(ignored);
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError&) {
        // The expected "-ERR" of a cancelled exchange.
    }
}

// Sends the client's first message, then answers challenges until "+OK" ends the loop; "-ERR"
// leaves it as an exception from readExchange. In a pipelined SCRAM exchange `answered` says that
// the last answer is already out, so nothing more may be sent, not even a cancel.
void Pop3Auth::sasl(const std::string& mechanism) {
    SaslSession session;
    try {
        session.start(mechanism, pop.account, pop.password, "pop", pop.server);
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        pop.PopError(e.message());
    }
    std::string response;
    // Every client-first mechanism here speaks first: its answer to "no challenge".
    SaslSession::Step step = SaslSession::Step::needsMore;
    try {
        step = session.step("", response);
    } catch (const EWinSockError& e) {
        pop.PopError(e.message());
    }
    sendAuth(mechanism, response);
    const bool scram = mechanism.rfind("SCRAM-", 0) == 0;
    // Pipelined, SCRAM's proof goes out with the empty answer to the server's final
    // message and the mailbox commands: one round trip less. That final message
    // then is the one challenge still allowed, and its signature is checked before
    // any reply behind it is read (RFC 5802 5).
    bool answered = false;
    int challengesLeft = 0;
    // Ends a broken exchange: cancel if still possible, disconnect, then raise the error. The code
    // behind each call relies on it not returning.
    const auto stop = [&](const std::string& message) {
        // The empty answer already sent stands for the "*" of a cancel.
        if (!answered)
            cancelExchange();
        pop.Disconnect();
        pop.PopError(message);
    };
    // SCRAM takes two rounds; a server that keeps on asking is stopped.
    for (int round = 0;; ++round) {
        std::string challenge;
        if (!readExchange(challenge))
            break;
        // The mailbox commands behind a whole PLAIN line would be read as its answer.
        if (pop.mailboxSent && challengesLeft-- <= 0) {
            pop.Disconnect();
            pop.PopError(fillText(
                NetText::tr(
                    "The server broke the %1 exchange: it asked for more than the sign-in."),
                {mechanism}));
        }
        // Rounds count from 0, so maxSaslRounds challenges are handled and the next one stops the
        // exchange.
        if (round >= maxSaslRounds)
            stop(fillText(
                NetText::tr("The server broke the %1 exchange: it kept on asking.").toStdString(),
                {mechanism}));
        const std::string serverError = scram ? scramServerError(challenge) : std::string();
        if (!serverError.empty()) {
            // The cancel has to come before the two refusal fields are set, because cancelExchange
            // puts back their earlier values.
            if (!answered)
                cancelExchange();
            pop.Disconnect();
            // A refusal like a "-ERR": it judges the password.
            pop.lastRefusal = mechanism + " error " + serverError;
            pop.refusalRead = true;
            pop.PopError(
                fillText(NetText::tr("The server did not accept the password (its %1 error: %2)."),
                         {mechanism, serverError}));
        }
        // The client has finished and the server sends an empty challenge, which gets an empty
        // line as its answer. If that line already went out with the proof, this challenge is one
        // too many.
        if (step == SaslSession::Step::done && challenge.empty()) {
            if (answered)
                stop(fillText(
                    NetText::tr(
                        "The server broke the %1 exchange: it asked for more than the sign-in.")
                        .toStdString(),
                    {mechanism}));
            pop.SendLine("");
            pop.PopTrace("*****");
            continue;
        }
        try {
            step = session.step(challenge, response);
        } catch (const EWinSockAbort&) {
            throw;
        } catch (const EWinSockError& e) {
            stop(e.message());
        }
        // The step above has just checked the server's signature. The session must now be done
        // with nothing left to say, as its empty answer was sent ahead.
        if (answered) {
            // The server's final message: nothing more is owed to it.
            if (step != SaslSession::Step::done || !response.empty())
                stop(fillText(
                    NetText::tr(
                        "The server broke the %1 exchange: it asked for more than the sign-in.")
                        .toStdString(),
                    {mechanism}));
            continue;
        }
        if (scram && step == SaslSession::Step::needsMore && pop.pipelining()) {
            const SecretWrites secret(pop);
            // The first CR LF ends the proof and the second is the empty line answering the
            // server's final message. The 2 replies owed are that message and the closing "+OK".
            pop.sendSignIn(response + "\r\n\r\n", 2, {"*****", "*****"});
            answered = true;
            challengesLeft = 1;
            continue;
        }
        pop.SendLine(response);
        pop.PopTrace("*****");
    }
    // "+OK": for SCRAM the server must have proved itself first (RFC 5802 5).
    if (scram && !session.complete()) {
        pop.Disconnect();
        pop.PopError(NetText::tr("The server accepted the sign-in without proving that it knows "
                                 "the password, so the connection was stopped.")
                         .toStdString());
    }
}

// Both failures reach the trace or the error path: an abort is traced here and rethrown as it is,
// any other error goes through PopError.
std::string Pop3Auth::fetchToken() {
    pop.PopTrace("Running the token command.");
    try {
        return runTokenCommand(pop, pop.tokenCommand, pop.tokenTimeLimitMs);
    } catch (const EWinSockAbort& e) {
        pop.PopTrace("*** USER ABORT *** " + e.message());
        throw;
    } catch (const EWinSockError& e) {
        pop.PopError(e.message());
    }
}

// Builds the response from a freshly fetched token and sends it. "+OK" ends the method at once; a
// challenge instead means the token was refused, and from there the method always ends in an
// error.
void Pop3Auth::oauth2(const std::string& mechanism) {
    const bool bearer = mechanism == "OAUTHBEARER";
    // A user name that cannot be sent is refused before the token command runs.
    try {
        checkOAuthUser(pop.account, mechanism);
    } catch (const EWinSockError& e) {
        pop.PopError(e.message());
    }
    const std::string token = fetchToken();
    std::string initial;
    try {
        initial = bearer ? oauthBearerResponse(pop.account, token, pop.server, pop.port)
                         : xoauth2Response(pop.account, token);
    } catch (const EWinSockError& e) {
        pop.PopError(e.message());
    }
    sendAuth(mechanism, saslBase64(initial));
    std::string challenge;
    if (!readExchange(challenge))
        return;
    // A challenge after the token is the server's error report (RFC 7628 3.2.2);
    // the client ends the exchange with ^A (OAUTHBEARER) or an empty line.
    const std::string status = oauthErrorStatus(challenge);
    // "AQ==" is the base64 form of the single byte ^A. The server sends its final reply only after
    // this answer.
    pop.SendLine(bearer ? "AQ==" : "");
    pop.PopTrace(bearer ? "AQ==" : "");
    std::string reason;
    // The usual "-ERR" arrives as an exception, and its message becomes the reason appended below.
    // An abort passes through unchanged.
    try {
        std::string ignored;
        if (readExchange(ignored))
            reason = NetText::tr("The server kept on asking.").toStdString();
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        reason = e.message();
    }
    // With status 401 the message reads "The server refused the token (status 401)." followed by a
    // blank and the server's reason, if there is one.
    std::string message =
        status.empty()
            ? NetText::tr("The server refused the token.").toStdString()
            : fillText(NetText::tr("The server refused the token (status %1)."), {status});
    if (!reason.empty())
        message += " " + reason;
    pop.PopError(message);
}
