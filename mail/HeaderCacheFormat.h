#pragma once
// The bytes of a header cache file: what a scan fetched, by unique id. Plain
// functions so that a damaged or foreign file can be fuzzed; the reader trusts
// nothing in it.
//
// A file is a head (identity, preview lines) and a log of records, each with a
// checksum of its own: an entry (id, size, TOP text) or the drop of an id. A
// later record for an id replaces an earlier one, so a re-check only appends
// what changed. A record cut short or damaged ends the log there: what comes
// before it is read, so a write that was interrupted leaves an older cache,
// never a wrong header.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HeaderCacheEntry {
    std::string uid;
    std::int64_t size = 0;
    // The TOP text as the server sent it, stuffing removed.
    std::string top;
};

struct HeaderCacheContent {
    // Whose mailbox: user id, server and port.
    std::string identity;
    // The preview lines the TOP texts were fetched with.
    int previewLines = 0;
    // What the log leaves, in the order the ids were first written.
    std::vector<HeaderCacheEntry> entries;
    // Bytes of the file read as a good log; less than the file when its end was
    // damaged or cut short (`complete` false then).
    std::size_t usableBytes = 0;
    bool complete = true;
    // Bytes of records that later ones replaced or dropped.
    std::size_t deadBytes = 0;
};

std::string encodeHeaderCacheHead(const std::string& identity, int previewLines);
void appendHeaderCacheEntry(std::string& out, std::string_view uid, std::int64_t size,
                            std::string_view top);
void appendHeaderCacheDrop(std::string& out, std::string_view uid);
// A whole file of these entries: the head and one entry record each.
std::string encodeHeaderCache(const HeaderCacheContent& content);
// Empty when the bytes are no cache file of this version or their head is
// damaged; `why` then says what was wrong. A damaged log after a good head
// gives the entries before the damage, with `complete` false and `why` set.
std::optional<HeaderCacheContent> decodeHeaderCache(const std::string& bytes, std::string* why);
