// Runs under tests/net/with-mail-domains.sh: the .test domains, their DNS records and
// configuration files are described there and in tests/fixtures/autoconfig_server.py.
#include <QSignalSpy>
#include <QTest>

#include "base/Security.h"
#include "net/IPSocket.h"
#include "net/Pop3Auth.h"
#include "net/SettingsFinder.h"

namespace {

// Runs whole searches for a mail domain's server settings and checks both the result and the log
// of sources asked. Each test sets up a finder with prepare(), lets run() drive it to its finished
// signal, then reads found(), tried() and failure(). The two table-driven tests cover POP3 and
// IMAP accounts; the others cover a slow source, an OAuth2-only provider, a refused redirect,
// cancelling and a bad address. The ports of the local test servers come from the environment and
// are shared by the tests, so initTestCase() has to read them first.
int envPort(const char* name) {
    return qEnvironmentVariable(name).toInt();
}

QString joined(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& l : lines)
        out << QString::fromStdString(l);
    return out.join('\n');
}

} // namespace

class SettingsFinderTest : public QObject {
    Q_OBJECT
    int plain = 0, tls = 0, imapPlain = 0, imapTls = 0;

    // To be called before start(). It points the probes at the local servers' ports and cuts the
    // wait for one source to 2 seconds, so that the rows with a slow source end soon.
    void prepare(SettingsFinder& finder) {
        finder.stepTimeoutMs = 2000;
        finder.probeTlsPort = tls;
        finder.probePlainPort = plain;
        finder.imapProbeTlsPort = imapTls;
        finder.imapProbePlainPort = imapPlain;
    }

    // True only if finished came within 60 seconds and exactly once. wait() counts only signals
    // that arrive while it waits, so the finder must emit finished from the event loop and not
    // from inside start(), even for an address it refuses at once.
    static bool run(SettingsFinder& finder, const std::string& address) {
        QSignalSpy done(&finder, &SettingsFinder::finished);
        finder.start(address);
        return done.wait(60000) && done.count() == 1;
    }

private slots:
    void initTestCase() {
        StartWinSock();
        plain = envPort("VELMORA_TEST_POP3_PORT");
        tls = envPort("VELMORA_TEST_POP3S_PORT");
        imapPlain = envPort("VELMORA_TEST_IMAP_PORT");
        imapTls = envPort("VELMORA_TEST_IMAPS_PORT");
        // A variable that is unset or not a number reads as 0, so this also catches a run outside
        // the script.
        QVERIFY2(plain > 0 && tls > 0 && imapPlain > 0 && imapTls > 0,
                 "run through with-mail-domains.sh");
    }

    // The tried column is compared line by line from the start of the log, so it fixes the order
    // of the sources as well as their names. A list may be shorter than the log; what follows its
    // last entry is not checked.
    void findsInOrder_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("tlsPort"); // else the plain port
        QTest::addColumn<int>("security");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("unverified");
        QTest::addColumn<QStringList>("tried"); // prefixes of the first lines of tried()
        const auto file = int(FoundSettings::Source::providerFile);
        const auto dns = int(FoundSettings::Source::dnsRecords);
        QTest::newRow("provider file, TLS entry")
            << "jane@good.test" << file << "localhost" << true << int(securitySslTls) << "jane"
            << false << QStringList{"https://autoconfig.good.test:"};
        // The file answers with the plain port and STARTTLS, so here tlsPort is false although the
        // connection ends up encrypted.
        QTest::newRow("well-known file after a missing one")
            << "jane@wellknown.test" << file << "localhost" << false << int(securityStartTls)
            << "jane" << false
            << QStringList{"https://autoconfig.wellknown.test:", "https://wellknown.test:"};
        // The log names the address first asked, not the one the redirect led to.
        QTest::newRow("redirect to another HTTPS host")
            << "jane@redirect.test" << file << "localhost" << true << int(securitySslTls) << "jane"
            << false << QStringList{"https://autoconfig.redirect.test:"};
        QTest::newRow("SRV _pop3s after no file")
            << "jane@srv.test" << dns << "localhost" << true << int(securitySslTls)
            << "jane@srv.test" << false
            << QStringList{"https://autoconfig.srv.test:", "https://srv.test:",
                           "SRV _pop3s._tcp.srv.test: found"};
        // The record for TLS from the first byte is asked for first; _pop3 has its turn only after
        // it gave nothing. The security expected is STARTTLS because the server behind the plain
        // port offers STLS.
        QTest::newRow("SRV _pop3 with STLS offered")
            << "jane@srvplain.test" << dns << "localhost" << false << int(securityStartTls)
            << "jane@srvplain.test" << false
            << QStringList{"https://autoconfig.srvplain.test:", "https://srvplain.test:",
                           "SRV _pop3s._tcp.srvplain.test:", "SRV _pop3._tcp.srvplain.test"};
        // The longest path: both files of the domain, both SRV records, then the mail exchanger.
        // Its host mx1.provider.test is cut to provider.test, and the search asks that domain for
        // its file. The user name is still the address at hosted.test.
        QTest::newRow("mail exchanger's provider")
            << "jane@hosted.test" << int(FoundSettings::Source::mailExchanger) << "localhost"
            << true << int(securitySslTls) << "jane@hosted.test" << false
            << QStringList{"https://autoconfig.hosted.test:",
                           "https://hosted.test:",
                           "SRV _pop3s._tcp.hosted.test:",
                           "SRV _pop3._tcp.hosted.test:",
                           "MX hosted.test: mx1.provider.test, asking provider.test",
                           "https://autoconfig.provider.test:"};
        // Only the first line of the log is fixed here; the host pop.probe.test shows that a
        // guessed name was what answered.
        QTest::newRow("probe of the usual names")
            << "jane@probe.test" << int(FoundSettings::Source::probe) << "pop.probe.test" << true
            << int(securitySslTls) << "jane@probe.test" << false
            << QStringList{"https://autoconfig.probe.test:"};
        // The plain-HTTP file says plain text; the probe found TLS on that host.
        QTest::newRow("plain-HTTP file does not lower security")
            << "jane@plainhttp.test" << file << "localhost" << true << int(securitySslTls)
            << "jane@plainhttp.test" << true
            << QStringList{"https://autoconfig.plainhttp.test:", "https://plainhttp.test:",
                           "http://autoconfig.plainhttp.test:"};
        QTest::newRow("slow file given up, the rest asked")
            << "jane@slow.test" << dns << "localhost" << true << int(securitySslTls)
            << "jane@slow.test" << false
            << QStringList{"https://autoconfig.slow.test:", "https://slow.test:",
                           "SRV _pop3s._tcp.slow.test: found"};
        // An oversized or malformed file counts like a missing one: the search goes on to the next
        // source, and the SRV record supplies the settings.
        QTest::newRow("huge file refused")
            << "jane@huge.test" << dns << "localhost" << true << int(securitySslTls)
            << "jane@huge.test" << false
            << QStringList{"https://autoconfig.huge.test:", "https://huge.test:",
                           "SRV _pop3s._tcp.huge.test: found"};
        QTest::newRow("malformed file skipped")
            << "jane@malformed.test" << dns << "localhost" << true << int(securitySslTls)
            << "jane@malformed.test" << false
            << QStringList{"https://autoconfig.malformed.test:", "https://malformed.test:",
                           "SRV _pop3s._tcp.malformed.test: found"};
    }

    // For an IMAP account the same sources, with the files' imap entries, the _imap
    // records and the usual names, and probes that speak IMAP: the plain-HTTP file's
    // server is checked by one (an unknown host: the file's TLS stays), _imap's STARTTLS
    // comes from the server's capabilities.
    void findsImapServers_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port"); // "tls", "plain" (the IMAP ports) or a number
        QTest::addColumn<int>("security");
        QTest::addColumn<bool>("unverified");
        QTest::addColumn<QString>("tried"); // a line of tried()
        // Names under .invalid never resolve, so this result cannot depend on reaching the server;
        // host and port 993 have to come from the file.
        QTest::newRow("provider file")
            << "jane@good.test" << int(FoundSettings::Source::providerFile) << "imap.invalid"
            << "993" << int(securitySslTls) << false << "https://autoconfig.good.test:";
        QTest::newRow("plain-HTTP file, checked")
            << "jane@plainhttp.test" << int(FoundSettings::Source::providerFile) << "imap.invalid"
            << "993" << int(securitySslTls) << true << "probe imap.invalid (file not verified)";
        // The test puts the plain IMAP port in place of %1 and the TLS one in place of %2, as the
        // numbers are known only at run time.
        QTest::newRow("SRV _imap, STARTTLS offered")
            << "jane@srvplain.test" << int(FoundSettings::Source::dnsRecords) << "localhost"
            << "plain" << int(securityStartTls) << false << "probe localhost:%1: answered";
        // The unverified flag stays false although the log line speaks of a certificate not
        // verified. In both tables the flag is true only for settings from the plain-HTTP file.
        QTest::newRow("probe of the usual names")
            << "jane@probe.test" << int(FoundSettings::Source::probe) << "imap.probe.test"
            << "tls" << int(securitySslTls) << false
            << "probe imap.probe.test:%2 TLS: TLS, certificate not verified";
    }

    void findsImapServers() {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, tried);
        SettingsFinder finder;
        prepare(finder);
        // Has to be set before the search starts. prepare() has already set the ports of both
        // protocols, so nothing else differs from a POP3 search.
        finder.imap = true;
        QVERIFY(run(finder, address.toStdString()));
        const QString log = joined(finder.tried());
        QVERIFY2(finder.found().has_value(), qPrintable(log));
        const FoundSettings& f = *finder.found();
        QTEST(int(f.source), "source");
        QTEST(QString::fromStdString(f.server.host), "host");
        // "tls" and "plain" stand for the local servers' ports; other text is taken as the number
        // itself, so "993" is compared as 993.
        QCOMPARE(f.server.port, port == "tls"     ? imapTls
                                : port == "plain" ? imapPlain
                                                  : port.toInt());
        QTEST(f.server.security, "security");
        QTEST(f.unverified, "unverified");
        tried.replace("%1", QString::number(imapPlain)).replace("%2", QString::number(imapTls));
        // Unlike in findsInOrder(), the line may stand anywhere in the log.
        QVERIFY2(log.contains(tried), qPrintable(log));
        // An IMAP search must not ask for the POP3 records at all, not even as a last resort.
        QVERIFY2(!log.contains("_pop3"), qPrintable(log));
    }

    void findsInOrder() {
        QFETCH(QString, address);
        QFETCH(QStringList, tried);
        SettingsFinder finder;
        prepare(finder);
        QVERIFY(run(finder, address.toStdString()));
        const QString log = joined(finder.tried());
        // A failed check returns from the test, which keeps the next line from dereferencing an
        // empty optional. The log serves as the message, as it shows how far the search came.
        QVERIFY2(finder.found().has_value(), qPrintable(log));
        const FoundSettings& f = *finder.found();
        QTEST(int(f.source), "source");
        QTEST(QString::fromStdString(f.server.host), "host");
        QFETCH(bool, tlsPort);
        QCOMPARE(f.server.port, tlsPort ? tls : plain);
        QTEST(f.server.security, "security");
        QTEST(QString::fromStdString(f.server.userName), "user");
        QTEST(f.unverified, "unverified");
        // Guards the loop below, which indexes the log by the row's positions and would read past
        // the end of a shorter one.
        QVERIFY2(finder.tried().size() >= std::size_t(tried.size()), qPrintable(log));
        // Prefixes are enough, since the lines go on with ports and outcomes that differ from run
        // to run or do not matter here.
        for (int i = 0; i < tried.size(); ++i)
            QVERIFY2(QString::fromStdString(finder.tried()[i]).startsWith(tried[i]),
                     qPrintable(log));
    }

    void slowSourceIsGivenUp() {
        SettingsFinder finder;
        prepare(finder);
        QVERIFY(run(finder, "jane@slow.test"));
        // The 2 s in the message is the stepTimeoutMs of 2000 set by prepare(). The first entry is
        // looked at because the slow file is the first source asked.
        QVERIFY2(finder.tried().front().find("no answer within 2 s") != std::string::npos,
                 finder.tried().front().c_str());
    }

    void oauth2OnlyProvider() {
        SettingsFinder finder;
        prepare(finder);
        QVERIFY(run(finder, "jane@oauth.test"));
        QVERIFY(finder.found());
        QVERIFY(finder.found()->server.oauth2Only);
        // It is not enough to note that the provider takes only OAuth2; the settings must also
        // have that sign-in chosen already.
        QCOMPARE(finder.found()->server.signIn, int(signInOAuth2));
    }

    // HTTPS never gives way to HTTP, not even through a redirect; nothing else knows
    // the domain, so the search ends with nothing.
    void downgradeRedirectRefused() {
        SettingsFinder finder;
        prepare(finder);
        QVERIFY(run(finder, "jane@downgrade.test"));
        const QString log = joined(finder.tried());
        QVERIFY2(!finder.found(), qPrintable(log));
        QVERIFY2(!log.contains("http://"), qPrintable(log));
        QVERIFY(!finder.failure().empty());
    }

    void cancelEndsAtOnce() {
        SettingsFinder finder;
        prepare(finder);
        // Replaces the 2 seconds from prepare(), so that the slow source cannot time out by itself
        // and end the step before cancel() does.
        finder.stepTimeoutMs = 60000;
        QSignalSpy asking(&finder, &SettingsFinder::asking);
        QSignalSpy done(&finder, &SettingsFinder::finished);
        finder.start("jane@slow.test");
        // Waits until the finder has announced a source; cancelling then hits a search that is
        // under way.
        QVERIFY(asking.wait());
        finder.cancel();
        // No event loop runs between cancel() and this line, so the signal has to be emitted
        // inside cancel() itself.
        QCOMPARE(done.count(), 1);
        QVERIFY(finder.cancelled());
        QVERIFY(!finder.found());
        QVERIFY(!finder.running());
        // Nothing of the cancelled search comes back later.
        QVERIFY(!done.wait(500));
    }

    void notAnAddress() {
        SettingsFinder finder;
        // No prepare() is needed: the text is refused before a source is asked, as the empty log
        // shows. The finished signal still has to come, or run() would fail.
        QVERIFY(run(finder, "no address here"));
        QVERIFY(!finder.found());
        QVERIFY(finder.tried().empty());
        QCOMPARE(finder.failure(), std::string("That is not an e-mail address."));
    }
};

QTEST_GUILESS_MAIN(SettingsFinderTest)
#include "SettingsFinderTest.moc"
