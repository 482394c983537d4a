/*
 * Drives the client side of a SASL sign-in through GNU SASL. The constructor makes the library
 * context, start opens a session in it and hands over the credentials, and step is then called
 * once for each server challenge until it returns done. A failure raises EWinSockError with a
 * translated text. The object owns both library handles and can be started again for another
 * exchange.
 */
#include "net/SaslSession.h"
#include "net/NetText.h"

#include <QByteArray>

#include "net/IPSocket.h"

#include <gsasl.h>

namespace {

// Everything the mechanisms need is set as a property before the first step;
// the library asks the callback only for what is missing, e.g. channel
// binding data, which this client does not offer (no -PLUS mechanisms).
int noCallback(Gsasl*, Gsasl_session*, Gsasl_property) {
    return GSASL_NO_CALLBACK;
}

} // namespace

// A constructor failure is not raised here: context stays null and start reports it.
SaslSession::SaslSession() {
    if (gsasl_init(&context) != GSASL_OK)
        context = nullptr;
    else
        gsasl_callback_set(context, noCallback);
}

// The session goes first, because it was made from the context and must not outlive it.
SaslSession::~SaslSession() {
    if (session != nullptr)
        gsasl_finish(session);
    if (context != nullptr)
        gsasl_done(context);
}

// Uses a short-lived context of its own, so it can be asked without a SaslSession. A library that
// cannot be initialised counts as having no support.
bool SaslSession::supports(const std::string& mechanism) {
    Gsasl* ctx = nullptr;
    if (gsasl_init(&ctx) != GSASL_OK)
        return false;
    const bool ok = gsasl_client_support_p(ctx, mechanism.c_str()) != 0;
    gsasl_done(ctx);
    return ok;
}

void SaslSession::start(const std::string& mech, const std::string& user,
                        const std::string& password, const std::string& service,
                        const std::string& host) {
    if (context == nullptr)
        throw EWinSockError(
            NetText::tr("The SASL library could not be initialised.").toStdString());
    // A second start drops the former exchange, so its state and m_complete cannot leak into the
    // new one.
    if (session != nullptr) {
        gsasl_finish(session);
        session = nullptr;
    }
    m_complete = false;
    mechanism = mech;
    const int rc = gsasl_client_start(context, mech.c_str(), &session);
    if (rc != GSASL_OK) {
        // Keeps step and the destructor from using a session that was not made.
        session = nullptr;
        throw EWinSockError(fillText(NetText::tr("The sign-in method %1 is not available (%2)."),
                                     {mech, gsasl_strerror(rc)}));
    }
    gsasl_property_set(session, GSASL_AUTHID, user.c_str());
    gsasl_property_set(session, GSASL_PASSWORD, password.c_str());
    gsasl_property_set(session, GSASL_SERVICE, service.c_str());
    gsasl_property_set(session, GSASL_HOSTNAME, host.c_str());
}

SaslSession::Step SaslSession::step(const std::string& challenge64, std::string& response64) {
    if (session == nullptr)
        throw EWinSockError(NetText::tr("The SASL exchange has not been started.").toStdString());
    char* out = nullptr;
    const int rc = gsasl_step64(session, challenge64.c_str(), &out);
    // The library may hand back no text, which becomes an empty answer. The buffer is the
    // library's and is freed before any return or throw below.
    response64 = out != nullptr ? out : "";
    gsasl_free(out);
    if (rc == GSASL_NEEDS_MORE)
        return Step::needsMore;
    // The answer can still hold text here: PLAIN, for example, is done with its first message,
    // which the caller has yet to send.
    if (rc == GSASL_OK) {
        m_complete = true;
        return Step::done;
    }
    // On failure the caller must not be left with an answer it might send. The rfind with position
    // 0 is a prefix test, true for "SCRAM-SHA-256".
    response64.clear();
    if (rc == GSASL_AUTHENTICATION_ERROR && mechanism.rfind("SCRAM-", 0) == 0)
        throw EWinSockError(
            fillText(NetText::tr("The server could not prove that it knows the password (its %1 "
                                 "signature is wrong), so the sign-in was stopped."),
                     {mechanism}));
    throw EWinSockError(fillText(
        NetText::tr("The server broke the %1 exchange: its message was not understood (%2)."),
        {mechanism, std::string(gsasl_strerror(rc))}));
}

std::string saslBase64(const std::string& bytes) {
    return QByteArray::fromStdString(bytes).toBase64().toStdString();
}
