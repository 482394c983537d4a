/*
 * Turns the raw text of a mail into one readable UTF-8 text and a list of attachments.
 * buildReadableMail trims and bounds the source, has GMime parse it and hands the top part to a
 * Builder, which walks the part tree depth first and appends to one shared ReadableMail.
 * Alternatives are built into a separate result first, so that a blank plain version can be
 * dropped before anything is merged. A flag carried along the walk tells whether the last leaf was
 * an attachment; markLastCut reads it once the walk is over.
 */
#include "mime/ReadableMail.h"

#include "base/FillText.h"

#include "mime/Charset.h"
#include "mime/FlowedText.h"
#include "mime/GMimeSupport.h"
#include "mime/HeaderText.h"
#include "mime/HtmlText.h"

#include <cstdio>

using mime_detail::GCharPtr;
using mime_detail::GObjectPtr;

namespace {

// GMime makes an object of about a kilobyte per part and compares every
// boundary line with every open boundary: a hostile mail of nothing but
// boundary lines is cut at this many, which no real mail comes near.
constexpr std::size_t maxBoundaryLines = 5000;
// Deeper nesting than this is no mail anyone wrote.
constexpr int maxDepth = 64;

// Null gives an empty string, so a missing header parameter can be passed straight in and then
// compares unequal to any named value. Only A to Z change; bytes of UTF-8 sequences stay as they
// are, whatever the locale.
std::string lowerAscii(const char* text) {
    std::string lower = text ? text : "";
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Bytes of 0x80 and above fail on either kind of char: a signed one is negative and fails the
// first test, an unsigned one fails the second.
bool isTokenChar(char c) {
    return c > 0x20 && c < 0x7f &&
           std::string_view("()<>@,;:\\\"/[]?=").find(c) == std::string_view::npos;
}

// Whether a Content-Type value starts with type "/" subtype. GMime reads
// anything else as application/octet-stream.
bool isUsableContentType(std::string_view value) {
    // The position is shared by both lambdas below: each moves it forward, so the calls must
    // follow the order of the grammar. "text (note) / html; x" passes, "text" fails at the missing
    // slash and "text/" at the missing subtype. What follows the subtype is not looked at.
    std::size_t i = 0;
    const auto skipBlanksAndComments = [&] {
        while (i < value.size()) {
            if (value[i] == ' ' || value[i] == '\t' || value[i] == '\r' || value[i] == '\n') {
                ++i;
            } else if (value[i] == '(') {
                const std::size_t close = value.find(')', i);
                // A comment that is never closed swallows the rest of the value, so the next token
                // or slash is missing and the type counts as unusable.
                i = close == std::string_view::npos ? value.size() : close + 1;
            } else {
                break;
            }
        }
    };
    const auto token = [&] {
        const std::size_t start = i;
        while (i < value.size() && isTokenChar(value[i]))
            ++i;
        return i > start;
    };
    skipBlanksAndComments();
    if (!token())
        return false;
    skipBlanksAndComments();
    if (i >= value.size() || value[i] != '/')
        return false;
    ++i;
    skipBlanksAndComments();
    return token();
}

std::string mimeTypeOf(GMimeObject* object) {
    // A type that cannot be used is plain ASCII text (RFC 2045, 5.2); the
    // charset that follows is then read as for US-ASCII.
    const char* written = g_mime_object_get_header(object, "Content-Type");
    // The header is judged as written, before GMime's parsed type is asked, because that type no
    // longer shows that the value was malformed. Without a header the check is skipped and GMime's
    // own type for the object stands.
    if (written && !isUsableContentType(written))
        return "text/plain";
    GMimeContentType* type = g_mime_object_get_content_type(object);
    if (!type)
        return "application/octet-stream";
    GCharPtr text(g_mime_content_type_get_mime_type(type));
    // Lower case is a rule the callers rely on: they compare with literals such as "text/plain" by
    // plain equality.
    return lowerAscii(text.get());
}

// A part without a Content-Disposition is not an attachment by this test; addPart may still list
// it as one because of its type.
bool isAttachmentDisposition(GMimeObject* object) {
    GMimeContentDisposition* d = g_mime_object_get_content_disposition(object);
    return d && g_mime_content_disposition_is_attachment(d);
}

// The content with its transfer encoding undone.
std::string decodedContent(GMimePart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content)
        return {};
    GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, stream.get());
    // The byte array belongs to the stream, so the bytes are copied into a string before the
    // stream is released. The length is passed along, which keeps zero bytes inside binary
    // attachments.
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->data), bytes->len)
                 : std::string();
}

// CR LF and lone CR become "\n"; trailing empty lines go.
std::string normalizedLines(const std::string& text) {
    // The output is never longer than the input, so one reservation is enough. For example
    // "a\r\nb\rc\n \n" becomes "a\nb\nc": the LF after a CR is skipped, and the spaces and line
    // breaks at the very end are removed together.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// Collects the parts of one mail, or of one alternative inside it, into a ReadableMail that the
// caller owns and that must outlive the builder. Every nested step passes a larger depth, which is
// what ends the recursion on deeply nested input.
class Builder {
public:
    explicit Builder(ReadableMail& result) : result_(result) {}

    void addObject(GMimeObject* object, int depth) {
        if (!object)
            return;
        if (depth > maxDepth) {
            // Parts at depth 64 are still built; one at 65 is dropped and only the flag tells of
            // it. The note for the reader is added once, at the end of buildReadableMail.
            result_.partsLeftOut = true;
            return;
        }
        if (GMIME_IS_MULTIPART(object))
            addMultipart(GMIME_MULTIPART(object), depth);
        else if (GMIME_IS_MESSAGE_PART(object))
            addMessagePart(GMIME_MESSAGE_PART(object), depth);
        else if (GMIME_IS_PART(object))
            addPart(GMIME_PART(object));
    }

    // The last leaf part reaches the end of a preview's text.
    void markLastCut() {
        // When text came after the last attachment, that attachment had already ended before the
        // cut, so nothing is marked.
        if (lastWasAttachment_ && !result_.attachments.empty())
            result_.attachments.back().cut = true;
    }

private:
    void addMultipart(GMimeMultipart* multipart, int depth) {
        const int count = g_mime_multipart_get_count(multipart);
        auto* object = GMIME_OBJECT(multipart);
        const std::string type = mimeTypeOf(object);
        // An alternative with no parts falls through to the loop, which then does nothing;
        // addAlternative itself needs at least one part because it may fall back on part 0.
        if (type == "multipart/alternative" && count > 0) {
            addAlternative(multipart, count, depth + 1);
            return;
        }
        for (int i = 0; i < count; ++i)
            addObject(g_mime_multipart_get_part(multipart, i), depth + 1);
    }

    // Plain text where the sender offers it, else HTML, else the first; a
    // plain part without text gives way to the HTML (senders leave it blank).
    void addAlternative(GMimeMultipart* multipart, int count, int depth) {
        GMimeObject* plain = nullptr;
        GMimeObject* html = nullptr;
        // The first match of each kind wins. A part fills one role only: a nested multipart
        // holding both plain text and HTML is taken as the plain one, and the search goes on for a
        // separate HTML part.
        for (int i = 0; i < count && !(plain && html); ++i) {
            GMimeObject* part = g_mime_multipart_get_part(multipart, i);
            if (!plain && containsType(part, "text/plain", 0))
                plain = part;
            else if (!html && containsType(part, "text/html", 0))
                html = part;
        }
        // The choice is built apart from the real result, since whether its text is blank shows
        // only after decoding.
        ReadableMail shown;
        Builder builder(shown);
        builder.addObject(plain  ? plain
                          : html ? html
                                 : g_mime_multipart_get_part(multipart, 0),
                          depth);
        if (plain && html && isBlank(shown.text)) {
            ReadableMail fromHtml;
            Builder htmlBuilder(fromHtml);
            htmlBuilder.addObject(html, depth);
            if (!isBlank(fromHtml.text)) {
                // The HTML version replaces the plain one as a whole, attachments and flags
                // included, so nothing of the blank version is left. The flag below has to follow,
                // or markLastCut would judge by the dropped version.
                shown = std::move(fromHtml);
                builder.lastWasAttachment_ = htmlBuilder.lastWasAttachment_;
            }
        }
        if (!shown.text.empty()) {
            startBlock();
            result_.text += shown.text;
        }
        for (MailAttachment& attachment : shown.attachments)
            result_.attachments.push_back(std::move(attachment));
        result_.partsLeftOut = result_.partsLeftOut || shown.partsLeftOut;
        // An alternative that added neither text nor attachments leaves the flag as it was, so it
        // still describes the last part that did add something.
        if (!shown.text.empty() || !shown.attachments.empty())
            lastWasAttachment_ = builder.lastWasAttachment_;
    }

    // A text without a single other character is blank, and so is an empty one, as the search then
    // finds nothing.
    static bool isBlank(const std::string& text) {
        return text.find_first_not_of(" \t\n") == std::string::npos;
    }

    // Looks for a leaf of the given type that is not an attachment. Depth counts from the
    // alternative's own part, not from the top of the mail, and with the limit of 16 children per
    // level it bounds a search that is repeated for every alternative. A forwarded mail is neither
    // multipart nor part here, so its text never counts as a match.
    static bool containsType(GMimeObject* object, const char* type, int depth) {
        if (!object || depth > 4)
            return false;
        if (GMIME_IS_MULTIPART(object)) {
            auto* multipart = GMIME_MULTIPART(object);
            const int count = g_mime_multipart_get_count(multipart);
            for (int i = 0; i < count && i < 16; ++i)
                if (containsType(g_mime_multipart_get_part(multipart, i), type, depth + 1))
                    return true;
            return false;
        }
        return GMIME_IS_PART(object) && !isAttachmentDisposition(object) &&
               mimeTypeOf(object) == type;
    }

    // Writes the forwarded mail's main header lines as text and then walks its body like any other
    // part. Missing or empty fields get no line.
    void addMessagePart(GMimeMessagePart* part, int depth) {
        GMimeMessage* message = g_mime_message_part_get_message(part);
        if (!message)
            return;
        auto* object = GMIME_OBJECT(message);
        startBlock();
        result_.text += "---------- Forwarded message ----------\n";
        for (const char* field : {"From", "Date", "Subject", "To", "Cc"}) {
            const char* value = g_mime_object_get_header(object, field);
            if (value && *value)
                result_.text += std::string(field) + ": " + decodeHeaderText(value) + "\n";
        }
        result_.text += "\n";
        // The header lines are now the latest thing written, so an attachment before them is no
        // longer the last leaf, even if the body adds nothing.
        lastWasAttachment_ = false;
        addObject(g_mime_message_get_mime_part(message), depth + 1);
    }

    void addPart(GMimePart* part) {
        auto* object = GMIME_OBJECT(part);
        const std::string type = mimeTypeOf(object);
        // Any other type becomes an attachment, whatever its disposition: an inline image or a
        // text/calendar part is listed, not shown. A text/plain part is listed too when it is
        // marked as an attachment.
        const bool inlineText =
            (type == "text/plain" || type == "text/html") && !isAttachmentDisposition(object);
        if (!inlineText) {
            MailAttachment attachment;
            const char* name = g_mime_part_get_filename(part);
            // GMime decodes RFC 2231 and RFC 2047 names; the bytes are still
            // the sender's, so whatever is not UTF-8 is read as Windows-1252.
            attachment.fileName = name ? decodeHeaderText(name) : std::string();
            attachment.contentType = type;
            // Bounded by the fetched text, which the session limits.
            attachment.content = decodedContent(part);
            attachment.size = attachment.content.size();
            result_.attachments.push_back(std::move(attachment));
            lastWasAttachment_ = true;
            return;
        }
        const std::string bytes = decodedContent(part);
        std::string charset =
            lowerAscii(g_mime_object_get_content_type_parameter(object, "charset"));
        // The charset in the part's header wins. The HTML is asked only when the header names none
        // and the bytes are not valid UTF-8, so a wrong <meta> cannot spoil text that already
        // reads as UTF-8.
        if (charset.empty() && type == "text/html" && !isValidUtf8(bytes))
            charset = htmlMetaCharset(bytes);
        std::string text;
        if (charset.empty()) {
            text = utf8OrWindows1252(bytes);
        } else if (!charsetToUtf8(bytes, charset, text)) {
            text.insert(0, fillText(std::string(unknownCharsetNote),
                                    {utf8OrWindows1252(charset.substr(0, 40))}) +
                               "\n");
        }
        if (type == "text/html") {
            text = htmlToText(text);
        } else {
            text = normalizedLines(text);
            // RFC 3676 marks flowed text with a space before the line break, so the line endings
            // are made uniform before the lines are joined. A missing parameter reads as empty and
            // leaves the text as it is.
            if (lowerAscii(g_mime_object_get_content_type_parameter(object, "format")) == "flowed")
                text = unflowText(text, lowerAscii(g_mime_object_get_content_type_parameter(
                                            object, "delsp")) == "yes");
        }
        startBlock();
        result_.text += text;
        lastWasAttachment_ = false;
    }

    static std::string normalizedLines(const std::string& text) { return ::normalizedLines(text); }

    // Leaves exactly one empty line between blocks, however many line breaks the last one ended
    // with: "a\n\n\n" becomes "a\n\n". At the start nothing is added, so the text never opens with
    // an empty line.
    void startBlock() {
        if (result_.text.empty())
            return;
        while (!result_.text.empty() && result_.text.back() == '\n')
            result_.text.pop_back();
        result_.text += "\n\n";
    }

    ReadableMail& result_;
    bool lastWasAttachment_ = false;
};

// Where the text to hand to GMime ends: before the line that would exceed
// the limit of boundary lines.
std::size_t boundedLength(std::string_view text, bool& cut) {
    std::size_t lines = 0;
    for (std::size_t at = 0; at < text.size();) {
        // Any line starting with two hyphens counts, whether or not it is a declared boundary,
        // since the boundaries are not known before parsing. The first 5000 pass; the text ends
        // just before the 5001st.
        if (text.compare(at, 2, "--") == 0 && ++lines > maxBoundaryLines) {
            cut = true;
            return at;
        }
        const std::size_t eol = text.find('\n', at);
        if (eol == std::string_view::npos)
            break;
        at = eol + 1;
    }
    return text.size();
}

// Whether an empty line ends the header (a text that starts with one has an
// empty header).
bool hasHeaderEnd(std::string_view text) {
    // A text that starts with a line break has no break before it for the searches below to find,
    // so that case is tested on its own.
    return text.starts_with("\r\n") || text.starts_with('\n') ||
           text.find("\n\r\n") != std::string_view::npos ||
           text.find("\n\n") != std::string_view::npos;
}

} // namespace

ReadableMail buildReadableMail(std::string_view source, bool complete) {
    ReadableMail result;
    result.partial = !complete;
    // As the header parser does: a status line that slipped in is no header.
    if (!source.empty() && source[0] == '+') {
        const std::size_t eol = source.find("\r\n");
        // A status line without CR LF is all there is, so nothing remains and the result comes
        // back empty, with only partial set.
        source = eol == std::string_view::npos ? std::string_view() : source.substr(eol + 2);
    }
    if (source.empty())
        return result;
    bool cut = false;
    const std::size_t length = boundedLength(source, cut);
    if (cut) {
        result.partsLeftOut = true;
        // A mail cut here is treated like a preview even if it was fetched whole, so that
        // markLastCut also marks an attachment the cut runs through.
        result.partial = true;
    }

    const std::string_view bounded = source.substr(0, length);
    Builder builder(result);
    if (!hasHeaderEnd(bounded)) {
        // Header and text cannot be told apart: the whole of it is the text,
        // as the mail list reads it, and the viewer says why.
        result.headerMissing = true;
        result.text = normalizedLines(utf8OrWindows1252(bounded));
    } else {
        // GMime has to be set up before its first use, and this is the only path that reaches it;
        // the one above needs no parser.
        mime_detail::ensureGMime();
        GObjectPtr<GMimeStream> stream(
            g_mime_stream_mem_new_with_buffer(bounded.data(), bounded.size()));
        GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
        g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
        GObjectPtr<GMimeMessage> message(
            g_mime_parser_construct_message(parser.get(), mime_detail::parserOptions()));
        // If GMime yields no message, the raw source is shown as text instead of an empty mail.
        if (message)
            builder.addObject(g_mime_message_get_mime_part(message.get()), 0);
        else
            result.text = normalizedLines(utf8OrWindows1252(bounded));
    }
    if (result.partial)
        builder.markLastCut();
    // The note is added after everything else so that it stands last; the empty line before it is
    // left out when there is no text.
    if (result.partsLeftOut)
        result.text +=
            std::string(result.text.empty() ? "" : "\n\n") + std::string(partsLeftOutNote);
    return result;
}

// The unit changes at powers of 1000 but the division is by 1024, which keeps the number below
// four digits up to the megabytes: 999999 bytes give "977 KB" where a switch at 1024 * 1024 would
// allow "1023 KB". KB are rounded by adding half a unit, so 12000 bytes give (12000 + 512) / 1024
// = 12. 1000000 bytes give "1.0 MB".
std::string approximateSizeText(std::size_t bytes) {
    char buffer[32];
    if (bytes < 1000)
        std::snprintf(buffer, sizeof buffer, "%zu bytes", bytes);
    else if (bytes < 1000 * 1000)
        std::snprintf(buffer, sizeof buffer, "%zu KB", (bytes + 512) / 1024);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f MB",
                      static_cast<double>(bytes) / (1024.0 * 1024.0));
    return buffer;
}
