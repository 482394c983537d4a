/*
 * Finds the mail server settings for an e-mail address by asking one source after another:
 * configuration files on the web, DNS service records, the mail exchanger's domain and at last the
 * usual host names. start fills the queue steps_, nextStep runs its front, and each step reports
 * through stepDone, which goes on, checks the find further or finishes. All of it is asynchronous,
 * so generation_ is raised whenever a step begins or ends, and a callback that remembers an older
 * number does nothing. tried_ keeps a readable log of what was asked and what came back.
 */
#include "net/SettingsFinder.h"

#include <algorithm>
#include <utility>

#include <QDnsLookup>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

#include "base/Security.h"
#include "net/ImapProbe.h"
#include "net/NetText.h"
#include "net/Pop3Auth.h"
#include "net/Pop3Probe.h"
#include "net/TlsTrust.h"

namespace {

// Lets an environment variable replace the usual port; a 0 from portNumber counts as no port.
int environmentPort(const char* name, int fallback) {
    const int port = portNumber(qEnvironmentVariable(name).toStdString());
    return port != 0 ? port : fallback;
}

// DNS names may end in a dot, so "Mail.Example.org." becomes "mail.example.org". The root name "."
// becomes empty, which lookUpSrv reads as a service not offered.
std::string lowerHost(const QString& name) {
    std::string host = name.toLower().toStdString();
    while (!host.empty() && host.back() == '.')
        host.pop_back();
    return host;
}

// Rounds up, so 1500 ms reads "2 s" and 2000 ms also "2 s".
std::string seconds(int ms) {
    return std::to_string((ms + 999) / 1000) + " s";
}

} // namespace

SettingsFinder::SettingsFinder(QObject* parent)
    : QObject(parent), httpsPort(environmentPort("VELMORA_AUTOCONFIG_PORT", 443)),
      httpPort(environmentPort("VELMORA_AUTOCONFIG_HTTP_PORT", 80)),
      network_(new QNetworkAccessManager(this)) {
    stepTimer_.setSingleShot(true);
    connect(&stepTimer_, &QTimer::timeout, this, [this] {
        if (onTimeUp_) {
            // Moved out before the call, because the handler ends the step and stopActive then
            // clears onTimeUp_, which would destroy the function while it runs.
            const auto timeUp = std::move(onTimeUp_);
            onTimeUp_ = nullptr;
            timeUp();
        }
    });
    // A configuration file is asked for, never stored: no cookies, no cache.
    network_->setCookieJar(nullptr);
}

SettingsFinder::~SettingsFinder() {
    ++generation_;
    stopActive();
}

// May be called while a search is running: the old one is dropped without a finished signal. Every
// outcome of the new one, even a bad address, is reported after this method has returned.
void SettingsFinder::start(const std::string& emailAddress) {
    ++generation_;
    stopActive();
    steps_.clear();
    tried_.clear();
    found_.reset();
    failure_.clear();
    httpsFailedHosts_.clear();
    cancelled_ = false;
    running_ = true;
    email_ = emailAddress;
    domain_ = emailDomain(emailAddress);

    const int gen = generation_;
    // Runs the function from the event loop, so a caller can still set itself up after start
    // returns. A cancel or another start in between changes generation_, and the function is then
    // skipped.
    auto later = [this, gen](std::function<void()> f) {
        QTimer::singleShot(0, this, [this, gen, f = std::move(f)] {
            if (gen == generation_)
                f();
        });
    };
    if (domain_.empty()) {
        failure_ = NetText::tr("That is not an e-mail address.").toStdString();
        later([this] { finish(); });
        return;
    }
    const std::string caFile = qEnvironmentVariable("VELMORA_TLS_CA_FILE").toStdString();
    if (!tlsClientConfiguration(caFile, tls_, tlsError_)) {
        failure_ = tlsError_;
        later([this] { finish(); });
        return;
    }
    // The order is the order of asking: files and service records of the domain, then its mail
    // exchanger, then guessing host names.
    queueDomain(domain_, FoundSettings::Source::providerFile, true);
    const std::string domain = domain_;
    steps_.push_back([this, domain] { lookUpMx(domain); });
    steps_.push_back([this, domain] { probeDomain(domain); });
    later([this] { nextStep(); });
}

// Puts the steps for one domain at the front of the queue. For the address's own domain that makes
// HTTPS files, HTTP files, then the two service records. For a domain found through MX, withHttp
// is false and four steps go ahead of the waiting probeDomain. All finds of such a domain are
// marked mailExchanger, whether they came from a file or from DNS.
void SettingsFinder::queueDomain(const std::string& domain, FoundSettings::Source source,
                                 bool withHttp) {
    const auto fileSource = source == FoundSettings::Source::mailExchanger
                                ? FoundSettings::Source::mailExchanger
                                : FoundSettings::Source::providerFile;
    const auto dnsSource = source == FoundSettings::Source::mailExchanger
                               ? FoundSettings::Source::mailExchanger
                               : FoundSettings::Source::dnsRecords;
    QUrl provider;
    provider.setHost(QString::fromStdString("autoconfig." + domain));
    provider.setPath("/mail/config-v1.1.xml");
    QUrlQuery query;
    query.addQueryItem("emailaddress", QString::fromLatin1(QUrl::toPercentEncoding(
                                           QString::fromStdString(email_))));
    provider.setQuery(query);
    QUrl wellKnown;
    wellKnown.setHost(QString::fromStdString(domain));
    wellKnown.setPath("/.well-known/autoconfig/mail/config-v1.1.xml");

    std::vector<Step> steps;
    for (const bool plain : {false, true}) {
        if (plain && !withHttp)
            break;
        for (const QUrl& base : {provider, wellKnown}) {
            QUrl url = base;
            url.setScheme(plain ? "http" : "https");
            const int port = plain ? httpPort : httpsPort;
            // The standard port is left out, so it does not show up in the address that is logged
            // and sent.
            if (port != (plain ? 80 : 443))
                url.setPort(port);
            steps.push_back([this, url, plain, fileSource, domain] {
                // The HTTPS steps for both hosts run before this one, so httpsFailedHosts_ is
                // filled by now. An HTTPS step that ran out of time adds no host either, and its
                // HTTP twin is skipped without a log line.
                if (plain && std::find(httpsFailedHosts_.begin(), httpsFailedHosts_.end(),
                                       url.host().toStdString()) == httpsFailedHosts_.end()) {
                    // HTTPS answered (or the name does not exist): nothing to fall back for.
                    nextStep();
                    return;
                }
                fetch(url.toString(QUrl::FullyEncoded).toStdString(), plain, fileSource, domain);
            });
        }
    }
    const std::string service = imap ? "_imap" : "_pop3";
    // The record for TLS from the first byte ("_imaps" or "_pop3s") is asked before the one for a
    // connection that starts in the clear.
    steps.push_back([this, domain, dnsSource, service] {
        lookUpSrv(service + "s._tcp." + domain, true, dnsSource, domain);
    });
    steps.push_back([this, domain, dnsSource, service] {
        lookUpSrv(service + "._tcp." + domain, false, dnsSource, domain);
    });
    // Inserted as a block, which keeps their order among themselves.
    steps_.insert(steps_.begin(), steps.begin(), steps.end());
}

// Starts the next source, or ends the search when none is left. The step is taken off the queue
// before it runs, since it may itself queue more steps or call back here. The generation is raised
// and the time limit set first, because the step remembers the number and may put its own handler
// in place of onTimeUp_.
void SettingsFinder::nextStep() {
    stopActive();
    if (steps_.empty()) {
        failure_ = (imap ? NetText::tr("no source named an IMAP server")
                         : NetText::tr("no source named a POP3 server"))
                       .toStdString();
        finish();
        return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    ++generation_;
    onTimeUp_ = [this] { stepDone(std::nullopt, "no answer within " + seconds(stepTimeoutMs)); };
    stepTimer_.start(stepTimeoutMs);
    step();
}

// The one way a step ends, with or without a find. The note is added to the last line of tried_,
// so a step must have logged its question before. Raising generation_ first makes late answers of
// the same step harmless.
void SettingsFinder::stepDone(std::optional<FoundSettings> result, const std::string& note) {
    ++generation_;
    if (!tried_.empty())
        tried_.back() += ": " + note;
    stopActive();
    if (!result) {
        nextStep();
        return;
    }
    // A find from a plain HTTP file could have been changed on the way, so the server itself is
    // asked before it is accepted.
    if (result->unverified) {
        strengthen(std::move(*result));
        return;
    }
    found_ = std::move(result);
    finish();
}

void SettingsFinder::fetch(const std::string& url, bool plainHttp, FoundSettings::Source source,
                           const std::string& domain) {
    tried_.push_back(url);
    emit asking(url);
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    if (!plainHttp)
        request.setSslConfiguration(tls_);
    // A redirect may lead to the provider's own host, never from HTTPS to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(stepTimeoutMs);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    const int gen = generation_;
    // Shared, because the three handlers below outlive this call and work on the same body and
    // flag.
    auto body = std::make_shared<std::string>();
    auto tooLarge = std::make_shared<bool>(false);
    // Untrusted and bounded: reading stops one byte past the limit.
    connect(reply, &QNetworkReply::downloadProgress, this, [=, this](qint64, qint64 total) {
        // The announced size allows giving up early; an unknown one is -1 and passes. The flag is
        // set before abort, as abort leads to finished, which has to see it.
        if (gen == generation_ && total > static_cast<qint64>(maxAutoConfigBytes)) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [=, this] {
        if (gen != generation_)
            return;
        *body += reply
                     ->read(static_cast<qint64>(maxAutoConfigBytes) + 1 -
                            static_cast<qint64>(body->size()))
                     .toStdString();
        if (body->size() > maxAutoConfigBytes) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [=, this] {
        if (gen != generation_)
            return;
        if (*tooLarge) {
            stepDone(std::nullopt, "larger than " + std::to_string(maxAutoConfigBytes) + " bytes");
            return;
        }
        // Checked before the status, because Qt reports answers such as 404 as errors too. Those
        // fall under default below, so they do not open the way to plain HTTP.
        if (reply->error() != QNetworkReply::NoError) {
            // Plain HTTP is a fall-back only where HTTPS itself failed (refused, reset,
            // TLS), never after a server that answered, a missing name or a refused
            // redirect from HTTPS to HTTP.
            switch (reply->error()) {
            case QNetworkReply::ConnectionRefusedError:
            case QNetworkReply::RemoteHostClosedError:
            case QNetworkReply::SslHandshakeFailedError:
            case QNetworkReply::TemporaryNetworkFailureError:
            case QNetworkReply::UnknownNetworkError:
                // The host of the request as first sent, not of a redirect, since the HTTP step
                // compares it with its own address.
                if (!plainHttp)
                    httpsFailedHosts_.push_back(reply->request().url().host().toStdString());
                break;
            default:
                break;
            }
            stepDone(std::nullopt, reply->errorString().toStdString());
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200) {
            stepDone(std::nullopt, "HTTP status " + std::to_string(status));
            return;
        }
        constexpr auto limit = static_cast<qsizetype>(maxAutoConfigBytes) + 1;
        *body += reply->readAll().left(limit).toStdString();
        const AutoConfigResult file = readAutoConfig(*body, email_, imap);
        if (file.servers.empty()) {
            stepDone(std::nullopt, file.error);
            return;
        }
        FoundSettings settings;
        // Just the first server of the file is used.
        settings.server = file.servers.front();
        settings.source = source;
        settings.domain = domain;
        settings.unverified = plainHttp;
        const std::string note = "found " + settings.server.host;
        stepDone(std::move(settings), note);
    });
}

// Takes the first usable record, in order of preference. For the TLS service that is the result at
// once; for the other one a probe must first tell whether the connection can be secured.
void SettingsFinder::lookUpSrv(const std::string& name, bool tls, FoundSettings::Source source,
                               const std::string& domain) {
    tried_.push_back("SRV " + name);
    emit asking(tried_.back());
    dns_ = new QDnsLookup(QDnsLookup::SRV, QString::fromStdString(name), this);
    QDnsLookup* dns = dns_;
    const int gen = generation_;
    connect(dns, &QDnsLookup::finished, this, [=, this] {
        if (gen != generation_)
            return;
        if (dns->error() != QDnsLookup::NoError) {
            stepDone(std::nullopt, dns->errorString().toStdString());
            return;
        }
        QList<QDnsServiceRecord> records = dns->serviceRecords();
        // Lower priority first, then higher weight. Given as priority/weight, 10/5, 10/20 and 5/0
        // end up as 5/0, 10/20, 10/5. Weight is used as a plain order here, without a random
        // choice, so the same records give the same server.
        std::stable_sort(records.begin(), records.end(),
                         [](const QDnsServiceRecord& a, const QDnsServiceRecord& b) {
                             if (a.priority() != b.priority())
                                 return a.priority() < b.priority();
                             return a.weight() > b.weight();
                         });
        for (const QDnsServiceRecord& r : records) {
            const std::string target = lowerHost(r.target());
            // A target of "." says the service is not offered (RFC 2782).
            if (target.empty() || !validHostName(target) || r.port() == 0)
                continue;
            FoundSettings settings;
            settings.server.host = target;
            settings.server.port = r.port();
            settings.server.userName = email_;
            settings.source = source;
            settings.domain = domain;
            if (tls) {
                settings.server.security = securitySslTls;
                stepDone(std::move(settings), "found " + target);
                return;
            }
            // _pop3 and _imap say nothing about STLS or STARTTLS (RFC 6186 3.1): the
            // capabilities tell. Without an answer STARTTLS stays, never plain text on
            // a guess.
            settings.server.security = securityStartTls;
            tried_.back() += ": found " + target;
            probe({{target, r.port(), false}},
                  [this, settings](const std::vector<ServerProbe*>& p) {
                      // One target was given, so front is there. Plain text is accepted just when
                      // the server answered and offered no upgrade; silence keeps STARTTLS.
                      FoundSettings checked = settings;
                      const ProbeResult seen = p.front()->result();
                      if (seen.answered && !seen.startTls)
                          checked.server.security = securityNone;
                      checked.server.oauth2Only = seen.oauth2Only;
                      if (checked.server.oauth2Only)
                          checked.server.signIn = signInOAuth2;
                      const std::string note = seen.answered ? "answered" : seen.error;
                      stepDone(std::move(checked), note);
                  });
            return;
        }
        stepDone(std::nullopt, "no usable record");
    });
    dns->lookup();
}

// Finds out who hosts the mail and queues that domain. It yields no settings itself, so each
// outcome passes on an empty result.
void SettingsFinder::lookUpMx(const std::string& domain) {
    tried_.push_back("MX " + domain);
    emit asking(tried_.back());
    dns_ = new QDnsLookup(QDnsLookup::MX, QString::fromStdString(domain), this);
    QDnsLookup* dns = dns_;
    const int gen = generation_;
    connect(dns, &QDnsLookup::finished, this, [=, this] {
        if (gen != generation_)
            return;
        if (dns->error() != QDnsLookup::NoError) {
            stepDone(std::nullopt, dns->errorString().toStdString());
            return;
        }
        QList<QDnsMailExchangeRecord> records = dns->mailExchangeRecords();
        std::stable_sort(records.begin(), records.end(),
                         [](const QDnsMailExchangeRecord& a, const QDnsMailExchangeRecord& b) {
                             return a.preference() < b.preference();
                         });
        for (const QDnsMailExchangeRecord& r : records) {
            const std::string exchange = lowerHost(r.exchange());
            if (!validHostName(exchange))
                continue;
            // Drops the first label: "mx1.example.net" leads to "example.net".
            const std::size_t dot = exchange.find('.');
            const std::string parent = dot == std::string::npos ? "" : exchange.substr(dot + 1);
            // A parent of one label is a top-level domain; the domain itself was asked.
            if (parent.find('.') == std::string::npos || parent == domain_ ||
                (domain_.size() > parent.size() &&
                 domain_.compare(domain_.size() - parent.size() - 1, std::string::npos,
                                 "." + parent) == 0)) {
                // Asking would repeat the search or lead to a domain above it. For the domain
                // "sales.example.org" and the parent "example.org" the compare starts at 17 - 11 -
                // 1 = 5, where ".example.org" matches. The size test before it keeps that
                // subtraction from going below zero.
                stepDone(std::nullopt, exchange + ", hosted by the domain itself");
                return;
            }
            // Queued before stepDone, which starts the next step at once.
            queueDomain(parent, FoundSettings::Source::mailExchanger, false);
            stepDone(std::nullopt, exchange + ", asking " + parent);
            return;
        }
        stepDone(std::nullopt, "no usable record");
    });
    dns->lookup();
}

// The TLS port comes first, which matters because strongest keeps the earlier of two equals.
std::vector<SettingsFinder::ProbeTarget>
SettingsFinder::probeTargets(const std::string& host) const {
    return {{host, imap ? imapProbeTlsPort : probeTlsPort, true},
            {host, imap ? imapProbePlainPort : probePlainPort, false}};
}

// Asks several servers at the same time and calls decide once, when they are all through or the
// time is up. It must run inside a step: it uses the current generation_, and decide has to end
// the step, since that is what makes a second call return early.
void SettingsFinder::probe(std::vector<ProbeTarget> targets,
                           std::function<void(const std::vector<ServerProbe*>&)> decide) {
    const int gen = generation_;
    auto decideOnce = [this, gen, decide] {
        if (gen != generation_)
            return;
        for (ServerProbe* p : probes_) {
            const ProbeResult& r = p->result();
            tried_.push_back(
                "probe " + p->host + ":" + std::to_string(p->port) + (p->tls ? " TLS" : "") + ": " +
                (r.answered
                     ? (r.certificateUnverified ? "TLS, certificate not verified" : "answered")
                     : (r.error.empty() ? "no answer" : r.error)));
        }
        // A copy: deciding ends the step, which lets go of the probes.
        decide(std::vector<ServerProbe*>(probes_));
    };
    // All probes are made before the first is started; otherwise an early done could find a short
    // list and decide without the rest.
    for (const ProbeTarget& t : targets) {
        ServerProbe* p =
            imap ? static_cast<ServerProbe*>(new ImapProbe(t.host, t.port, t.tls, tls_, this))
                 : new Pop3Probe(t.host, t.port, t.tls, tls_, this);
        probes_.push_back(p);
        connect(p, &ServerProbe::done, this, [this, gen, decideOnce] {
            if (gen != generation_)
                return;
            // Relies on ServerProbe::finish leaving either answered or an error text.
            const bool allDone = std::all_of(probes_.begin(), probes_.end(), [](ServerProbe* q) {
                return q->result().answered || !q->result().error.empty();
            });
            if (allDone)
                decideOnce();
        });
    }
    // Replaces the handler from nextStep, so running out of time now means deciding on the answers
    // that came. The timer starts afresh to give the probes the full time, even after a DNS lookup
    // used some of it.
    onTimeUp_ = decideOnce;
    stepTimer_.start(stepTimeoutMs);
    // A copy, because a probe that ends while starting can end the step and empty probes_.
    for (ServerProbe* p : std::vector<ServerProbe*>(probes_))
        p->start();
}

namespace {

// TLS from the first byte, then STLS or STARTTLS, then plain text; among equals the
// earlier.
int strength(const ServerProbe* p) {
    const ProbeResult& r = p->result();
    if (!r.answered)
        return 0;
    if (p->tls)
        return 3;
    return r.startTls ? 2 : 1;
}

const ServerProbe* strongest(const std::vector<ServerProbe*>& probes) {
    const ServerProbe* best = nullptr;
    for (const ServerProbe* p : probes) {
        // Strictly greater, so the earlier wins a tie and probes without an answer are not chosen.
        // If pop.example.org offers STLS (2) and mail.example.org speaks TLS (3), the second is
        // taken. Null means nobody answered.
        if (strength(p) > (best == nullptr ? 0 : strength(best)))
            best = p;
    }
    return best;
}

int securityOf(const ServerProbe* p) {
    switch (strength(p)) {
    case 3:
        return securitySslTls;
    case 2:
        return securityStartTls;
    // Stands for rank 1. Rank 0 does not get here, as strongest returns null instead.
    default:
        return securityNone;
    }
}

} // namespace

// The last resort: three host names on two ports each make six probes at once. The first three
// values in the result come from the best probe, while the user name is assumed to be the full
// address.
void SettingsFinder::probeDomain(const std::string& domain) {
    std::vector<ProbeTarget> targets;
    for (const std::string& host : {(imap ? "imap." : "pop.") + domain, "mail." + domain, domain})
        for (const ProbeTarget& target : probeTargets(host))
            targets.push_back(target);
    tried_.push_back("probe " + domain);
    emit asking(tried_.back());
    probe(std::move(targets), [this, domain](const std::vector<ServerProbe*>& probes) {
        const ServerProbe* best = strongest(probes);
        if (best == nullptr) {
            stepDone(std::nullopt, imap ? "no IMAP server answered" : "no POP3 server answered");
            return;
        }
        FoundSettings settings;
        settings.server.host = best->host;
        settings.server.port = best->port;
        settings.server.security = securityOf(best);
        settings.server.userName = email_;
        settings.server.oauth2Only = best->result().oauth2Only;
        settings.server.signIn = settings.server.oauth2Only ? signInOAuth2 : signInAutomatic;
        settings.certificateUnverified = best->result().certificateUnverified;
        settings.source = FoundSettings::Source::probe;
        settings.domain = domain;
        const std::string note = "found " + best->host;
        stepDone(std::move(settings), note);
    });
}

// Checks the server named in a file that came over plain HTTP. The host stays as the file gave it,
// and the port and security change together just when a probe shows something stronger. If no
// server answers, the file's settings are kept.
void SettingsFinder::strengthen(FoundSettings settings) {
    ++generation_;
    tried_.push_back("probe " + settings.server.host + " (file not verified)");
    emit asking(tried_.back());
    const std::string host = settings.server.host;
    probe(probeTargets(host), [this, settings](const std::vector<ServerProbe*>& probes) {
        FoundSettings checked = settings;
        const ServerProbe* best = strongest(probes);
        // Depends on the security constants rising from none over STARTTLS to TLS. A file that
        // asks for STARTTLS is raised when the TLS port answers, but is not lowered when just
        // plain text was found.
        if (best != nullptr && securityOf(best) > checked.server.security) {
            checked.server.port = best->port;
            checked.server.security = securityOf(best);
            checked.certificateUnverified = best->result().certificateUnverified;
        }
        // Ends the search here rather than through stepDone: unverified is still set in the copy,
        // so stepDone would call strengthen again.
        ++generation_;
        stopActive();
        found_ = std::move(checked);
        finish();
    });
}

// Lets go of whatever the current step has open, and may be called when nothing is. Signals are
// cut before each abort, because aborting a reply emits finished. Objects go through deleteLater,
// as this often runs inside a handler of the very object being dropped. generation_ and steps_ are
// left to the caller.
void SettingsFinder::stopActive() {
    stepTimer_.stop();
    onTimeUp_ = nullptr;
    if (reply_ != nullptr) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
    if (dns_ != nullptr) {
        dns_->disconnect(this);
        dns_->abort();
        dns_->deleteLater();
        dns_ = nullptr;
    }
    for (ServerProbe* p : probes_) {
        p->disconnect(this);
        p->stop();
        p->deleteLater();
    }
    probes_.clear();
}

// Does nothing when no search runs. Otherwise finished is emitted before this returns, with
// cancelled_ set and failure_ empty to tell it from a search that found nothing.
void SettingsFinder::cancel() {
    if (!running_)
        return;
    ++generation_;
    steps_.clear();
    cancelled_ = true;
    failure_.clear();
    if (!tried_.empty())
        tried_.back() += ": cancelled";
    finish();
}

// Emits as its last act, after running_ is cleared, so a receiver may call start again straight
// from the signal. Code that calls this should not touch the search's state afterwards.
void SettingsFinder::finish() {
    stopActive();
    steps_.clear();
    running_ = false;
    emit finished();
}
