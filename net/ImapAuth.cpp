/*
 * Signs in on an open IMAP connection. signIn picks a method from the server's AUTH= capabilities,
 * settles consent where the choice needs it, and hands over to LOGIN, a SASL mechanism or an
 * OAuth2 token. These read replies through exchange, which tells a request for more input from the
 * final OK and passes a refusal to refused. imap.ImapError does not return, so whatever must
 * happen first, such as DropSession, stands before it. imap.m_credentialsRefused is written by
 * refused, cancel, sasl and oauth2, so the order of their calls matters.
 */
#include "net/ImapAuth.h"

#include "net/ImapSocket.h"
#include "net/NetText.h"
#include "net/Pop3Auth.h"
#include "net/ResponseCodes.h"
#include "net/SaslSession.h"
#include "net/TokenCommand.h"

#include <QByteArray>

#include <algorithm>

namespace {} // namespace

// "AUTH=PLAIN" gives "PLAIN"; a bare "AUTH=" is skipped by the size test. The prefix is compared
// with its case, so the capabilities must be in upper case already.
std::vector<std::string> imapMechanisms(const std::vector<std::string>& capabilities) {
    std::vector<std::string> out;
    for (const std::string& c : capabilities)
        if (c.size() > 5 && c.compare(0, 5, "AUTH=") == 0)
            out.push_back(c.substr(5));
    return out;
}

void ImapAuth::signIn() {
    const bool encrypted = imap.encrypted();
    if (imap.signIn == signInApop)
        imap.ImapError(
            NetText::tr("APOP is a POP3 sign-in; choose another sign-in method for this IMAP "
                        "account.")
                .toStdString());
    const std::vector<std::string> capabilities(imap.capabilities().begin(),
                                                imap.capabilities().end());
    SignInChoice choice;
    try {
        choice = chooseSignIn(imap.signIn, imapMechanisms(capabilities), false, encrypted,
                              [](const std::string& m) { return SaslSession::supports(m); });
    } catch (const EWinSockAbort&) {
        // An abort goes on unchanged instead of being reported through ImapError as a failed
        // choice.
        throw;
    } catch (const EWinSockError& e) {
        imap.ImapError(e.message());
    }
    const std::string name = choice.kind == SignInChoice::userPass ? "LOGIN" : choice.mechanism;
    // LOGINDISABLED is tested before the password is sent. On a clear connection the advice is
    // STARTTLS, since the server may allow LOGIN once encrypted; on an encrypted one only another
    // method helps.
    if (choice.kind == SignInChoice::userPass && imap.offers("LOGINDISABLED"))
        imap.ImapError(encrypted ? NetText::tr("The server does not allow LOGIN: choose another "
                                               "sign-in method in the account's settings.")
                                       .toStdString()
                                 : adviseStartTls(NetText::tr("The server allows LOGIN only over "
                                                              "an encrypted connection")
                                                      .toStdString()));
    imap.ImapTrace("Signing in with " + name + ".");
    imap.signInMethod = name;
    // Consent comes after the method is known and before login, sasl or oauth2 sends anything.
    if (choice.needsConsent)
        askConsent();
    switch (choice.kind) {
    case SignInChoice::userPass:
    case SignInChoice::apop:
        login();
        break;
    case SignInChoice::sasl:
        sasl(choice.mechanism);
        break;
    case SignInChoice::oauth2:
        oauth2(choice.mechanism);
        break;
    }
}

// Returns only when the plain-text sign-in may go ahead. Otherwise the session is dropped first,
// because ImapError does not come back.
void ImapAuth::askConsent() {
    if (plainTextAllowed(imap.plainTextConsent, imap.onPlainTextConsent, imap.loopbackIsPrivate,
                         imap.server))
        return;
    imap.DropSession();
    imap.ImapError(plainTextRefusedText());
}

// Sets m_credentialsRefused before it raises, so that a wrong password can be told from other
// trouble: NO without a code sets it, while NO [UNAVAILABLE] and BAD leave it false.
[[noreturn]] void ImapAuth::refused(const ImapResponse& reply) {
    const std::string code = reply.code;
    // Only a verdict on the credentials says that they are wrong; a busy or
    // unavailable server says nothing about them (RFC 5530).
    imap.m_credentialsRefused =
        reply.name == "NO" && (code.empty() || code == "AUTHENTICATIONFAILED" ||
                               code == "AUTHORIZATIONFAILED" || code == "EXPIRED");
    if (code == "PRIVACYREQUIRED" && !imap.encrypted()) {
        imap.m_credentialsRefused = false;
        imap.ImapError(adviseStartTls(reply.reason()));
    }
    imap.ImapError(explainResponseCode(reply.reason()));
}

// Reads until the command moves on; untagged responses in between go to imap.general and the wait
// continues.
bool ImapAuth::exchange(const std::string& tag, std::string& challenge) {
    for (;;) {
        const ImapResponse r = imap.receive();
        if (r.kind == ImapResponse::Kind::continuation) {
            challenge = r.text;
            // Padding blanks are cut, so a "+" followed by nothing but blanks counts as an empty
            // challenge, which sasl tests for.
            while (!challenge.empty() && challenge.back() == ' ')
                challenge.pop_back();
            return true;
        }
        if (r.kind == ImapResponse::Kind::tagged && r.tag == tag) {
            imap.general(r);
            if (r.name != "OK")
                refused(r);
            m_capabilitiesSent = r.code == "CAPABILITY";
            return false;
        }
        // A tag other than the awaited one means that commands and replies are out of step, so the
        // session cannot go on.
        if (r.kind == ImapResponse::Kind::tagged) {
            imap.DropSession();
            imap.ImapError(imapNeverSentText(r.tag));
        }
        imap.general(r);
    }
}

// Ends an open exchange so that the command is finished on both sides. A caller that wants
// m_credentialsRefused set must do so afterwards, as it is cleared here.
void ImapAuth::cancel(const std::string& tag) {
    // "*" cancels the exchange (RFC 9051 6.2.2); the BAD that follows is no verdict.
    imap.SendLine("*");
    imap.ImapTrace("*");
    try {
        std::string ignored;
        // Further continuations are thrown away; the loop ends with an OK or, as expected, with
        // the error that refused raises, which is swallowed below.
        while (exchange(tag, ignored)) {
        }
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError&) {
    }
    imap.m_credentialsRefused = false;
}

void ImapAuth::login() {
    ImapCommandText command("LOGIN ");
    command.addString(imap.account).add(" ").addString(imap.password);
    // The pieces carry the password; the second argument is the text for the trace and has stars
    // in its place.
    const std::string tag = imap.send(command.pieces, "LOGIN " + imap.account + " *****");
    std::string ignored;
    // The command has been sent in full, so a continuation now leaves the server waiting for input
    // that does not exist.
    if (exchange(tag, ignored)) {
        imap.DropSession();
        imap.ImapError(
            NetText::tr("The server asked for more of the LOGIN command.").toStdString());
    }
}

// Returns the tag that the caller passes to exchange. In both branches the initial response has
// been sent by then.
std::string ImapAuth::startAuthenticate(const std::string& mechanism,
                                        const std::string& initial64) {
    const std::string command = "AUTHENTICATE " + mechanism;
    if (imap.offers("SASL-IR")) {
        // "=" stands for an empty initial response (RFC 4959).
        return imap.sendLine(command + " " + (initial64.empty() ? "=" : initial64),
                             command + " *****");
    }
    const std::string tag = imap.sendLine(command);
    std::string challenge;
    if (!exchange(tag, challenge)) {
        imap.DropSession();
        imap.ImapError(
            NetText::tr("The server accepted the sign-in before it was sent.").toStdString());
    }
    imap.SendLine(initial64);
    imap.ImapTrace("*****");
    return tag;
}

void ImapAuth::sasl(const std::string& mechanism) {
    SaslSession session;
    std::string response;
    SaslSession::Step step = SaslSession::Step::needsMore;
    try {
        session.start(mechanism, imap.account, imap.password, "imap", imap.server);
        // Every client-first mechanism here speaks first: its answer to "no challenge".
        step = session.step("", response);
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        imap.ImapError(e.message());
    }
    const std::string tag = startAuthenticate(mechanism, response);
    const bool scram = mechanism.rfind("SCRAM-", 0) == 0;
    // Continuations are counted: maxSaslRounds of them are answered, and the next one cancels the
    // exchange.
    for (int round = 0;; ++round) {
        std::string challenge;
        if (!exchange(tag, challenge))
            break;
        if (round >= maxSaslRounds) {
            cancel(tag);
            imap.DropSession();
            imap.ImapError(fillText(
                NetText::tr("The server broke the %1 exchange: it kept on asking."), {mechanism}));
        }
        // Looked at before session.step, so that a SCRAM error is reported as a refused password
        // and not as a failure of the session.
        const std::string serverError = scram ? scramServerError(challenge) : std::string();
        if (!serverError.empty()) {
            cancel(tag);
            imap.DropSession();
            // Must follow cancel, which clears the flag.
            imap.m_credentialsRefused = true;
            imap.ImapError(
                fillText(NetText::tr("The server did not accept the password (its %1 error: %2)."),
                         {mechanism, serverError}));
        }
        // The mechanism is finished and the server has only sent an empty challenge: an empty line
        // answers it without another session.step.
        if (step == SaslSession::Step::done && challenge.empty()) {
            imap.SendLine("");
            imap.ImapTrace("*****");
            continue;
        }
        try {
            step = session.step(challenge, response);
        } catch (const EWinSockAbort&) {
            throw;
        } catch (const EWinSockError& e) {
            cancel(tag);
            imap.DropSession();
            imap.ImapError(e.message());
        }
        imap.SendLine(response);
        imap.ImapTrace("*****");
    }
    // OK: for SCRAM the server must have proved itself first (RFC 5802 5).
    if (scram && !session.complete()) {
        imap.DropSession();
        imap.ImapError(
            NetText::tr("The server accepted the sign-in without proving that it knows the "
                        "password, so the connection was stopped.")
                .toStdString());
    }
}

void ImapAuth::oauth2(const std::string& mechanism) {
    const bool bearer = mechanism == "OAUTHBEARER";
    std::string initial;
    try {
        // A user name that cannot be sent is refused before the token command runs.
        checkOAuthUser(imap.account, mechanism);
        imap.ImapTrace("Running the token command.");
        // The token is fetched before AUTHENTICATE is sent, so a slow or failing command leaves no
        // exchange open.
        const std::string token = runTokenCommand(imap, imap.tokenCommand, imap.tokenTimeLimitMs);
        initial = bearer ? oauthBearerResponse(imap.account, token, imap.server, imap.port)
                         : xoauth2Response(imap.account, token);
    } catch (const EWinSockAbort& e) {
        imap.ImapTrace("*** USER ABORT *** " + e.message());
        throw;
    } catch (const EWinSockError& e) {
        imap.ImapError(e.message());
    }
    const std::string tag = startAuthenticate(mechanism, saslBase64(initial));
    std::string challenge;
    if (!exchange(tag, challenge))
        return;
    // A challenge after the token is the server's error report (RFC 7628 3.2.2);
    // the client ends the exchange with ^A (OAUTHBEARER) or an empty line.
    const std::string status = oauthErrorStatus(challenge);
    imap.SendLine(bearer ? "AQ==" : "");
    imap.ImapTrace(bearer ? "AQ==" : "");
    std::string reason;
    try {
        // The usual way out is refused, whose message becomes reason. An OK leaves reason empty
        // and the sign-in still fails below, since the server has reported an error.
        std::string ignored;
        if (exchange(tag, ignored))
            reason = NetText::tr("The server kept on asking.").toStdString();
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError& e) {
        reason = e.message();
    }
    // Set after exchange, because refused may have cleared it, for instance on BAD; the error
    // challenge already shows that the token was rejected.
    imap.m_credentialsRefused = true;
    std::string message =
        status.empty()
            ? NetText::tr("The server refused the token.").toStdString()
            : fillText(NetText::tr("The server refused the token (status %1)."), {status});
    if (!reason.empty())
        message += " " + reason;
    imap.ImapError(message);
}
