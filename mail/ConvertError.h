#pragma once
#include "base/Exception.h"

// A reader of possibly malformed text (date, address, priority) gave up.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
