#pragma once
// The sample mails the benchmarks read (mail_corpus.bin, made by the bench/mail
// build): each a decimal length, one separator byte, then that many bytes.

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

inline std::vector<std::string> readMailCorpus(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::string> result;
    std::size_t length = 0;
    while (in >> length) {
        in.get();
        std::string text(length, '\0');
        in.read(text.data(), static_cast<std::streamsize>(length));
        result.push_back(std::move(text));
    }
    return result;
}
