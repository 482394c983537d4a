#pragma once

#include <QByteArray>

#include <string>

// The program's byte strings as QByteArray, so that QCOMPARE prints them.
inline QByteArray B(const std::string& s) {
    return QByteArray::fromStdString(s);
}
