#pragma once

#include <QString>

#include <cstdint>
#include <string>

class QLocale;

// A mail's date as the list and the viewer show it: the locale's short date, a
// blank and its long time; the time is left out at exactly midnight. The value
// is days since 30 December 1899, the fraction being the time of day.
QString mailDateText(double date);
QString mailDateText(double date, const QLocale& locale);

// A count as the user's locale writes it; English and the C locale keep the program's own
// "1,234".
QString groupedNumberText(std::int32_t n);
// A number of bytes with its unit, "1,234 Bytes" in English.
QString byteCountText(std::int32_t bytes);
// A size rounded as approximateSizeText rounds it ("730 bytes", "3 KB", "1.5 MB"), in the
// user's language.
QString approximateSizeDisplay(std::size_t bytes);

// A tool tip that shows the text as it is: tool tips guess rich text from the
// content, so untrusted text is escaped into a rich text that says itself.
QString plainToolTip(const QString& text);

// One line of untrusted header text for a list cell or label: decoded as
// decodeHeaderText does (encoded words, any charset), plain, control and bidirectional characters
// defused, and no longer than any column can show, so an oversized header cannot slow every
// repaint.
QString plainDisplayLine(const std::string& bytes);
