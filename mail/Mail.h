#pragma once
#include "mail/EmailId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One mail of the mailbox. date is days since 30 December 1899 00:00 in local
// time, the fraction being the time of day; 0 means no readable date.
class TMail {
public:
    TEmailIDs from;
    TEmailIDs ToWhom;
    TEmailIDs Cc;
    TEmailIDs Bcc;
    double date = 0;
    std::string subject;
    // Content-Type and Return-Path are read from source when asked
    // (mailContentType(), mailReturnPath() in mail/HeaderParser.h).
    std::string source;
    // The body is the part of source from here on, never a copy: a list of
    // 20,000 mails keeps each text once. parseMail sets it; a source longer
    // than 4 GB or changed without a parse reads as far as it still reaches.
    std::uint32_t bodyStart = 0;
    std::string_view body() const {
        return bodyStart < source.size() ? std::string_view(source).substr(bodyStart)
                                         : std::string_view();
    }
    // New whenever parseMail fills the record: what was read from its header
    // before (the rules' inputs) is read again. Code that changes the header
    // fields otherwise takes a new one (nextHeaderStamp()).
    std::uint64_t headerStamp = 0;
    std::int32_t priority = 0; // 1 is urgent; 0 means no readable X-Priority
    std::int32_t msgNumber = 0;
    std::int32_t size = 1000;
    bool hasAttachment = false;
    bool markedForDeletion = false;
    bool ruleMarked = false;
    std::string ruleReason; // why the rules marked (ruleMarked) or kept this mail; empty: no rule

    // The From and Subject texts decoded for display, kept with the record so
    // that the list, its sort keys and the rules decode them once per parse.
    // Only mailDisplayTexts() (mime/HeaderText.h) fills and reads them: they
    // belong to the headerStamp they were decoded for, and to raw texts of
    // that place and length (a subject set anew without a new stamp is read
    // again all the same). A text that decoding leaves as it is (most) is
    // not copied: it is read from the record's own subject or sender.
    struct DecodedTexts {
        DecodedTexts() = default;
        // A copy decodes its own texts again; a move takes them along.
        DecodedTexts(const DecodedTexts&) {}
        DecodedTexts& operator=(const DecodedTexts&) {
            *this = DecodedTexts();
            return *this;
        }
        DecodedTexts(DecodedTexts&&) noexcept = default;
        DecodedTexts& operator=(DecodedTexts&&) noexcept = default;

        std::uint64_t stamp = 0;
        const void* rawSubject = nullptr;
        const void* rawFrom = nullptr;
        std::uint32_t rawSubjectSize = 0;
        std::uint32_t rawFromCount = 0;
        // The decoded texts that differ from the raw ones, when any: From's
        // size and Subject's (4 bytes each), then From's text and Subject's.
        std::unique_ptr<char[]> texts;
        bool fromIsRaw = false;    // From is its one entry's text, as the list has it
        bool subjectIsRaw = false; // Subject is subject
    };
    mutable DecodedTexts decoded;

    // Sample values numbered n, for trying out the windows without a server.
    void setDummyValues(int n);
};

// A number no record had before, for TMail::headerStamp.
std::uint64_t nextHeaderStamp();

// Owns its mails; pointers to a TMail stay valid while the list is sorted.
using TMails = std::vector<std::unique_ptr<TMail>>;
