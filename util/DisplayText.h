#pragma once

#include <QString>
#include <string>
#include <string_view>

// The one place where byte text becomes widget text and back.

// Valid UTF-8 is read as UTF-8; anything else as Latin-1.
QString toDisplay(std::string_view bytes);

// Widget text back to bytes: always UTF-8. Valid UTF-8 and ASCII round-trip
// exactly; a Latin-1 original comes back as UTF-8 (the two cannot be told
// apart once shown).
std::string fromDisplay(const QString& text);

// For untrusted text in labels, tool tips and boxes: as toDisplay, but control
// characters (C0, DEL, C1), bidirectional overrides, embeddings, isolates and
// marks become U+FFFD, so a server cannot reorder or hide what is shown. With
// keepLineBreaks, CR LF, CR and LF become one "\n" and a tab stays; otherwise
// line breaks are replaced too and a tab becomes a blank.
QString toPlainDisplay(std::string_view bytes, bool keepLineBreaks = false);
