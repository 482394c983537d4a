/*
 * Feeds mail autoconfiguration XML to readAutoConfig and addresses to emailDomain, and compares
 * what comes back with tables of expected values. The helpers pop3 and file assemble the XML from
 * fragments, so a row states just what sets it apart from a usable document. Qt Test runs a _data
 * slot first and then its test slot once per row, where QFETCH and QTEST read that row's columns.
 * An empty host or domain in a row means that the input must be turned down.
 */
#include <QTest>

#include "base/Security.h"
#include "net/AutoConfig.h"
#include "net/Pop3Auth.h"

namespace {

// The values go into the XML unescaped, which lets a row pass "&x;" as the host and put a real
// entity reference in front of the parser. The default user is a placeholder that must come back
// replaced by the address.
std::string pop3(const std::string& host, const std::string& port, const std::string& socket,
                 const std::string& user = "%EMAILADDRESS%",
                 const std::string& auth = "<authentication>password-cleartext</authentication>") {
    return "<incomingServer type=\"pop3\"><hostname>" + host + "</hostname><port>" + port +
           "</port><socketType>" + socket + "</socketType><username>" + user + "</username>" +
           auth + "</incomingServer>";
}

// The imap entry is in each document built here, so a POP3 read has to pass over it. prolog lands
// between the XML declaration and the root element, where XML wants a DOCTYPE.
std::string file(const std::string& servers, const std::string& prolog = {}) {
    return "<?xml version=\"1.0\"?>" + prolog +
           "<clientConfig version=\"1.1\"><emailProvider id=\"example.com\">"
           "<incomingServer type=\"imap\"><hostname>imap.example.com</hostname><port>993</port>"
           "<socketType>SSL</socketType></incomingServer>" +
           servers + "</emailProvider></clientConfig>";
}

} // namespace

class AutoConfigTest : public QObject {
    Q_OBJECT
private slots:
    void readsPop3Servers_data();
    void readsPop3Servers();
    void readsImapServersWhenAsked();
    void hostNames_data();
    void hostNames();
};

void AutoConfigTest::readsPop3Servers_data() {
    QTest::addColumn<std::string>("xml");
    QTest::addColumn<QString>("host"); // empty: nothing usable
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("security");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("signIn");

    // Security decides here, not file order: port 995 with SSL must be in front although 110 is
    // listed first.
    QTest::newRow("TLS chosen before the plain entry listed first")
        << file(pop3("pop.example.com", "110", "plain") + pop3("pop.example.com", "995", "SSL"))
        << "pop.example.com" << 995 << int(securitySslTls) << "jane.doe@example.com"
        << int(signInAutomatic);
    QTest::newRow("STARTTLS, local part, placeholder in the host")
        << file(pop3("pop.%EMAILDOMAIN%", "110", "STARTTLS", "%EMAILLOCALPART%"))
        << "pop.example.com" << 110 << int(securityStartTls) << "jane.doe" << int(signInAutomatic);
    QTest::newRow("OAuth2 only") << file(pop3("pop.example.com", "995", "SSL", "%EMAILADDRESS%",
                                              "<authentication>OAuth2</authentication>"))
                                 << "pop.example.com" << 995 << int(securitySslTls)
                                 << "jane.doe@example.com" << int(signInOAuth2);
    QTest::newRow("OAuth2 or a password")
        << file(pop3("pop.example.com", "995", "SSL", "%EMAILADDRESS%",
                     "<authentication>OAuth2</authentication>"
                     "<authentication>password-cleartext</authentication>"))
        << "pop.example.com" << 995 << int(securitySslTls) << "jane.doe@example.com"
        << int(signInAutomatic);
    // The zeros and the empty user are fillers: the test returns before it compares them when host
    // is empty.
    QTest::newRow("IMAP only") << file("") << "" << 0 << 0 << "" << 0;
    // Each bad entry breaks one thing: the host's characters, a leading hyphen, port 0, a port
    // above 65535, a port with a letter, an unknown socket type. The good one has its own host and
    // port, so a bad entry kept by mistake cannot pass for it.
    QTest::newRow("bad entries skipped, the good one kept")
        << file(pop3("evil host/x", "995", "SSL") + pop3("-bad.example.com", "995", "SSL") +
                pop3("pop.example.com", "0", "SSL") + pop3("pop.example.com", "70000", "SSL") +
                pop3("pop.example.com", "99a", "SSL") + pop3("pop.example.com", "995", "magic") +
                pop3("pop2.example.com", "1995", "SSL"))
        << "pop2.example.com" << 1995 << int(securitySslTls) << "jane.doe@example.com"
        << int(signInAutomatic);
    QTest::newRow("external entity refused")
        << file(pop3("&x;", "995", "SSL"),
                "<!DOCTYPE clientConfig [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>")
        << "" << 0 << 0 << "" << 0;
    // Expanded, b would give "pop.example.com", a valid host, so a parser that resolves entities
    // would show up as a found server.
    QTest::newRow("internal entities refused")
        << file(pop3("&b;", "995", "SSL"),
                "<!DOCTYPE clientConfig [<!ENTITY a \"pop\"><!ENTITY b \"&a;.example.com\">]>")
        << "" << 0 << 0 << "" << 0;
    // The first 300 characters end inside the pop3 entry's socketType, after a complete imap
    // entry.
    QTest::newRow("not well-formed")
        << file(pop3("pop.example.com", "995", "SSL")).substr(0, 300) << "" << 0 << 0 << "" << 0;
    QTest::newRow("another root") << std::string("<html><incomingServer type=\"pop3\"/></html>")
                                  << "" << 0 << 0 << "" << 0;
    // The padding is plain white space between elements, so size alone can be the reason for
    // refusal.
    QTest::newRow("too large") << file(pop3("pop.example.com", "995", "SSL") +
                                       std::string(maxAutoConfigBytes, ' '))
                               << "" << 0 << 0 << "" << 0;
}

void AutoConfigTest::readsPop3Servers() {
    QFETCH(std::string, xml);
    QFETCH(QString, host);
    const AutoConfigResult r = readAutoConfig(xml, "jane.doe@example.com");
    if (host.isEmpty()) {
        QVERIFY(r.servers.empty());
        QVERIFY(!r.error.empty());
        return;
    }
    // Must stay ahead of front(), which is undefined on an empty vector; QVERIFY2 leaves the
    // function on failure and prints the reader's own error.
    QVERIFY2(!r.servers.empty(), r.error.c_str());
    const FoundServer& s = r.servers.front();
    QCOMPARE(QString::fromStdString(s.host), host);
    QTEST(s.port, "port");
    QTEST(s.security, "security");
    QTEST(QString::fromStdString(s.userName), "user");
    QTEST(s.signIn, "signIn");
    QCOMPARE(s.oauth2Only, s.signIn == signInOAuth2);
}

// The same file read for an IMAP account: its imap entry, never a pop3 one.
void AutoConfigTest::readsImapServersWhenAsked() {
    const AutoConfigResult r =
        readAutoConfig(file(pop3("pop.example.com", "995", "SSL")), "jane.doe@example.com", true);
    QVERIFY2(r.servers.size() == 1, r.error.c_str());
    QCOMPARE(QString::fromStdString(r.servers[0].host), QString("imap.example.com"));
    QCOMPARE(r.servers[0].port, 993);
    QCOMPARE(r.servers[0].security, int(securitySslTls));
    // Written out by hand because file() would add an imap entry.
    const AutoConfigResult none =
        readAutoConfig("<clientConfig>" + pop3("pop.example.com", "995", "SSL") + "</clientConfig>",
                       "jane.doe@example.com", true);
    QVERIFY(none.servers.empty());
    QCOMPARE(QString::fromStdString(none.error),
             QString("The configuration file names no usable IMAP server."));
}

void AutoConfigTest::hostNames_data() {
    QTest::addColumn<std::string>("address");
    QTest::addColumn<std::string>("domain"); // empty: not an address
    QTest::newRow("plain") << std::string("jane@Example.COM") << std::string("example.com");
    QTest::newRow("trailing dot") << std::string("jane@example.com.") << std::string("example.com");
    QTest::newRow("no at") << std::string("jane") << std::string();
    QTest::newRow("no local part") << std::string("@example.com") << std::string();
    QTest::newRow("blank in local part") << std::string("ja ne@example.com") << std::string();
    QTest::newRow("path in domain") << std::string("jane@example.com/x") << std::string();
    // A DNS label may have 63 characters; this one has 64.
    QTest::newRow("label too long") << "jane@" + std::string(64, 'a') + ".com" << std::string();
    // Each label of 50 is allowed, but 6 * 51 + 3 gives 309 characters, over the 253 of a full
    // name.
    QTest::newRow("name too long") << "jane@" + [] {
        std::string name;
        for (int i = 0; i < 6; ++i)
            name += std::string(50, 'a') + ".";
        return name + "com";
    }() << std::string();
}

void AutoConfigTest::hostNames() {
    QFETCH(std::string, address);
    QTEST(emailDomain(address), "domain");
}

QTEST_GUILESS_MAIN(AutoConfigTest)
#include "AutoConfigTest.moc"
