#pragma once
// Shared GMime set-up for this library (not part of its interface).
#include <gmime/gmime.h>

#include <memory>

namespace mime_detail {

// Initialises GMime once; every entry point calls it first.
void ensureGMime();

// Parser options: unencoded 8-bit text in headers and names (GMime's own
// decoding) is read as UTF-8 when it is valid UTF-8, else as Windows-1252.
GMimeParserOptions* parserOptions();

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
using GCharPtr = std::unique_ptr<char, GFree>;

} // namespace mime_detail
