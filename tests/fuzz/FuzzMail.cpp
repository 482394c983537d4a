#include "mail/HeaderParser.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool zoneSet = [] {
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
        return true;
    }();
    (void)zoneSet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TMail mail;
    const ParseCuts cuts = parseMail(text, mail);
    if (mail.source != text || mail.body().size() > text.size())
        std::abort();
    for (const TEmailIDs* ids : {&mail.from, &mail.ToWhom, &mail.Cc, &mail.Bcc})
        if (ids->size() > maxEmailIds)
            std::abort();
    if (cuts.any() != !parseCutsText(cuts).empty())
        std::abort();
    // A second parse of the same text must give the same lists, not longer ones.
    const std::size_t from = mail.from.size();
    const ParseCuts again = parseMail(text, mail);
    if (mail.from.size() != from || again.emailIds != cuts.emailIds ||
        again.headerFields != cuts.headerFields)
        std::abort();
    // parseMail unfolds line by line; the fields must be those of the
    // header unfolded and split as a whole: the last Subject and Return-Path.
    std::string subject;
    std::string returnPath;
    const TTokens pieces = splitMail(text);
    for (const TToken& field : splitHeaderFields(unfoldHeader(pieces[0].text))) {
        std::string name = field.name;
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name == "SUBJECT")
            subject = field.text;
        else if (name == "RETURN-PATH")
            returnPath = field.text;
    }
    if (mail.subject != subject || mailReturnPath(mail) != returnPath)
        std::abort();
    // A text cut at the size limit keeps the same bounds; without an empty line
    // it is all header.
    TMail cut;
    const ParseCuts cutCuts = parseMail(text, cut, true);
    if (cut.source != text || cut.body().size() > mail.body().size())
        std::abort();
    for (const TEmailIDs* ids : {&cut.from, &cut.ToWhom, &cut.Cc, &cut.Bcc})
        if (ids->size() > maxEmailIds)
            std::abort();
    if (cutCuts.any() != !parseCutsText(cutCuts).empty())
        std::abort();
    return 0;
}
