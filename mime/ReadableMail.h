#pragma once
// A mail as a reader sees it, built by GMime from the raw text: the message
// text and the list of attachments. Nothing is fetched or rendered.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct MailAttachment {
    std::string fileName;    // decoded (RFC 2231, RFC 2047), UTF-8; may be empty
    std::string contentType; // lower case, e.g. "application/pdf"
    std::size_t size = 0;    // decoded bytes, as far as the text was fetched
    bool cut = false;        // the fetched text ends inside this part
    std::string content;     // the decoded bytes, as far as the text was fetched
};

// The notes the readable text may hold, in English; the viewer shows them in the user's
// language. Before the text of a part in a charset that cannot be converted (%1: its name, at
// most 40 characters), on a line of its own:
inline constexpr std::string_view unknownCharsetNote =
    "[Unknown character set \"%1\": the text is shown as UTF-8 or Windows-1252.]";
// At the end, after an empty line, when parts were left out (partsLeftOut):
inline constexpr std::string_view partsLeftOutNote =
    "[This mail has more parts or deeper nesting than are shown here.]";

struct ReadableMail {
    // UTF-8 with "\n" line breaks: the text/plain parts, or where a part
    // offers only HTML that HTML as text, decoded from transfer encoding and
    // charset; forwarded mails with their header lines; notes in brackets
    // where a charset was unknown or the structure was cut short.
    std::string text;
    std::vector<MailAttachment> attachments;
    // The source is only the start of the mail (a preview).
    bool partial = false;
    // Parts beyond what a readable view builds were left out.
    bool partsLeftOut = false;
    // No empty line ends the header, so it could not be read: the whole
    // source is the text (the mail list, too, finds no header in it).
    bool headerMissing = false;
};

// source is the mail as fetched (lines ending in CR LF); complete tells
// whether it is the whole mail or a preview whose end is missing. Never
// fails: whatever cannot be read is shown as text or left out with a note.
ReadableMail buildReadableMail(std::string_view source, bool complete);

// Size of an attachment for people: "850 bytes", "12 KB", "3.4 MB".
std::string approximateSizeText(std::size_t bytes);
