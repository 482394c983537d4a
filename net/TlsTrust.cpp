#include "net/TlsTrust.h"

#include <QSslCertificate>
#include <QSslSocket>

bool tlsClientConfiguration(const std::string& extraCaFile, QSslConfiguration& config,
                            std::string& error) {
    config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    config.setProtocol(QSsl::SecureProtocols);
    if (extraCaFile.empty())
        return true; // the system's roots, looked up as the handshake needs them
    const QList<QSslCertificate> extra =
        QSslCertificate::fromPath(QString::fromStdString(extraCaFile), QSsl::Pem,
                                  QSslCertificate::PatternSyntax::FixedString);
    if (extra.isEmpty()) {
        error = "The certificate authority file " + extraCaFile +
                " could not be read or holds no certificate.";
        return false;
    }
    // Setting any authority list turns off the on-demand loading of the system's
    // roots, so they are loaded here and the extra ones added to them.
    static const QList<QSslCertificate> systemRoots = QSslConfiguration::systemCaCertificates();
    config.setCaCertificates(systemRoots + extra);
    return true;
}
