#pragma once
// The bytes of a header cache file: what a scan fetched, by unique id. Plain
// functions so that a damaged or foreign file can be fuzzed; the reader trusts
// nothing in it.
#include <cstdint>
#include <optional>
#include <string>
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
    std::vector<HeaderCacheEntry> entries;
};

std::string encodeHeaderCache(const HeaderCacheContent& content);
// Empty when the bytes are not a complete cache file of this version; `why`
// then says what was wrong.
std::optional<HeaderCacheContent> decodeHeaderCache(const std::string& bytes, std::string* why);
