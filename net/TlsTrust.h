// The trust every secure connection of the program starts from: the system's
// certificate authorities, plus an extra authority the environment may name.
#pragma once

#include <string>

#include <QSslConfiguration>

// The client configuration for a TLS connection: peer verified, secure protocols
// only, the system's authorities always trusted. extraCaFile (PEM), when not
// empty, adds the authorities it holds; a file that holds none leaves `error`
// set and the configuration unusable (false), since going on would trust less
// than asked for.
bool tlsClientConfiguration(const std::string& extraCaFile, QSslConfiguration& config,
                            std::string& error);
