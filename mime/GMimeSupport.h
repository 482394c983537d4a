#pragma once
// Shared GMime set-up for this library (not part of its interface).
#include <gmime/gmime.h>

#include <memory>

namespace mime_detail {

// Initialises GMime once; every entry point calls it first.
void ensureGMime();

// Header decoding options: unencoded 8-bit text is read as UTF-8 when it is
// valid UTF-8, else as Windows-1252.
GMimeParserOptions* headerOptions();

struct GObjectUnref {
    void operator()(void* object) const {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
    void operator()(void* p) const { g_free(p); }
};
using GString_ = std::unique_ptr<char, GFree>;

} // namespace mime_detail
