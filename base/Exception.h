#pragma once
// Root of every exception the program raises itself. Messages are fixed English
// texts (or carry a server's words); callers show message() to the user.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};
