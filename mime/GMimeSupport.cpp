/*
 * Sets up GMime and its shared parser options on first use.
 */
#include "mime/GMimeSupport.h"

namespace mime_detail {

void ensureGMime() {
    static const bool initialised = [] {
        g_mime_init();
        return true;
    }();
    (void)initialised;
}

GMimeParserOptions* parserOptions() {
    static GMimeParserOptions* const options = [] {
        // Options may be requested before anything else has initialised GMime.
        ensureGMime();
        GMimeParserOptions* o = g_mime_parser_options_new();
        const char* fallback[] = {"UTF-8", "windows-1252", nullptr};
        g_mime_parser_options_set_fallback_charsets(o, fallback);
        return o;
    }();
    // Every caller gets this same object, so none may free it.
    return options;
}

} // namespace mime_detail
