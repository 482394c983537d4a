#pragma once
#include "base/Exception.h"

// No key to seal or open saved passwords with; the text says why and what to do.
class EProtectionError : public Exception {
public:
    using Exception::Exception;
};
