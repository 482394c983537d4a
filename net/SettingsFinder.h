// Finds the POP3 (or IMAP) settings of an e-mail address. Sources, in this order,
// the first that names a server of the protocol wins: the provider's configuration
// file (HTTPS; plain HTTP only where HTTPS failed, its server then checked by a
// probe), DNS SRV records (_pop3s before _pop3, _imaps before _imap), the same for
// the parent domain of the domain's mail exchanger, and a probe of the usual host
// names. Both protocols take the same steps; only the probe's dialogue, the names and
// the ports differ. Everything runs on the event loop; each source has a time limit,
// and cancel() ends the search at any step.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QSslConfiguration>
#include <QTimer>

#include "net/AutoConfig.h"

class QDnsLookup;
class QNetworkAccessManager;
class QNetworkReply;
class ServerProbe;

struct FoundSettings {
    enum class Source { providerFile, dnsRecords, mailExchanger, probe };
    FoundServer server;
    Source source = Source::probe;
    // The domain whose source it was (the mail exchanger's for mailExchanger).
    std::string domain;
    // Read from a file fetched over plain HTTP: anyone on the way could have written it.
    bool unverified = false;
    // TLS was spoken, but the certificate did not verify for the host.
    bool certificateUnverified = false;
};

class SettingsFinder : public QObject {
    Q_OBJECT
public:
    explicit SettingsFinder(QObject* parent = nullptr);
    ~SettingsFinder() override;

    // Starts a search (ending any running one); `finished` follows, never from within.
    void start(const std::string& emailAddress);
    // Ends the search; `finished` is sent with cancelled() true.
    void cancel();
    bool running() const { return running_; }
    bool cancelled() const { return cancelled_; }

    const std::optional<FoundSettings>& found() const { return found_; }
    // Why nothing was found (empty when something was, or on cancel).
    const std::string& failure() const { return failure_; }
    // What was asked, in order, one line each ("https://...", "SRV _pop3s._tcp...",
    // "probe host:port"), with how it ended.
    const std::vector<std::string>& tried() const { return tried_; }

    // A source that stays silent this long is given up and the next one asked.
    int stepTimeoutMs = 4000;
    // Ports of the configuration look-ups: $VELMORA_AUTOCONFIG_PORT (443) and
    // $VELMORA_AUTOCONFIG_HTTP_PORT (80) unless set here.
    int httpsPort;
    int httpPort;
    // The probe's ports (tests point them at a private server).
    int probeTlsPort = 995;
    int probePlainPort = 110;
    int imapProbeTlsPort = 993;
    int imapProbePlainPort = 143;
    // Looks for IMAP instead: the provider file's imap entries, _imaps / _imap
    // records, the usual names beginning with "imap."; the probes speak IMAP.
    bool imap = false;

signals:
    // A source is being asked (for a progress line).
    void asking(const std::string& what);
    void finished();

private:
    using Step = std::function<void()>;
    struct ProbeTarget {
        std::string host;
        int port;
        bool tls;
    };

    void queueDomain(const std::string& domain, FoundSettings::Source source, bool withHttp);
    void nextStep();
    void stepDone(std::optional<FoundSettings> result, const std::string& note);
    void fetch(const std::string& url, bool plainHttp, FoundSettings::Source source,
               const std::string& domain);
    void lookUpSrv(const std::string& name, bool tls, FoundSettings::Source source,
                   const std::string& domain);
    void lookUpMx(const std::string& domain);
    // Probes the targets at once; `decide` gets every result when all have ended
    // or the step's time is up.
    void probe(std::vector<ProbeTarget> targets,
               std::function<void(const std::vector<ServerProbe*>&)> decide);
    // The TLS and the clear port of the protocol's probe.
    std::vector<ProbeTarget> probeTargets(const std::string& host) const;
    void probeDomain(const std::string& domain);
    // An unverified file's server, checked by the probe: never less secure than found.
    void strengthen(FoundSettings settings);
    void stopActive();
    void finish();

    std::string email_;
    std::string domain_;
    std::deque<Step> steps_;
    std::vector<std::string> tried_;
    std::optional<FoundSettings> found_;
    std::string failure_;
    // Where HTTPS failed (not merely had no file), so plain HTTP may be tried.
    std::vector<std::string> httpsFailedHosts_;
    bool running_ = false;
    bool cancelled_ = false;
    // Each step's callbacks carry the number of the step; late ones are ignored.
    int generation_ = 0;
    QTimer stepTimer_;
    QNetworkAccessManager* network_ = nullptr;
    QNetworkReply* reply_ = nullptr;
    QDnsLookup* dns_ = nullptr;
    std::vector<ServerProbe*> probes_;
    std::function<void()> onTimeUp_;
    QSslConfiguration tls_;
    std::string tlsError_;
};
