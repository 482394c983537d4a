#pragma once
// The network layer's texts that a user reads (why a sign-in or a fetch failed) are made in the
// user's language where they are made, in the context "NetText" of the translations.
#include <QCoreApplication>
#include <QString>

#include <initializer_list>
#include <string>

#include "base/FillText.h"

struct NetText {
    Q_DECLARE_TR_FUNCTIONS(NetText)
};

// A translated pattern filled with bytes (base/FillText.h).
inline std::string fillText(const QString& pattern, std::initializer_list<std::string> args) {
    return fillText(pattern.toStdString(), args);
}
