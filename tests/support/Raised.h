#pragma once
// What a call raised, as text a QCOMPARE prints.

#include "mail/ConvertError.h"
#include "net/IPSocket.h"

#include <QString>

#include <functional>

// Runs f and returns "<kind>: <message>" (kind: abort, error, convert, other),
// or "" when nothing was raised.
inline QString raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const EWinSockAbort& e) {
        return "abort: " + QString::fromStdString(e.message());
    } catch (const EWinSockError& e) {
        return "error: " + QString::fromStdString(e.message());
    } catch (const EConvertError& e) {
        return "convert: " + QString::fromStdString(e.message());
    } catch (const Exception& e) {
        return "other: " + QString::fromStdString(e.message());
    }
    return {};
}

// The message alone of a connection error raised by f, or "".
inline QString raisedMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const EWinSockError& e) {
        return QString::fromStdString(e.message());
    }
    return {};
}
