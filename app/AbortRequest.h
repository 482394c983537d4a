#pragma once

#include <QEvent>

// The status window's Cancel posts this to the wizard window, which aborts the
// running network wait on the pages that have one.
inline constexpr QEvent::Type abortRequestEvent = static_cast<QEvent::Type>(QEvent::User + 1025);
