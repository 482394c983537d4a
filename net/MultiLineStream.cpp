#include "net/MultiLineStream.h"

#include <cstring>

std::size_t MultiLineStream::feed(const char* data, std::size_t size, std::string& out) {
    std::size_t i = 0;
    while (i < size && state_ != State::done) {
        const char c = data[i];
        switch (state_) {
        case State::lineStart:
            if (c == '.') {
                state_ = State::dot;
                ++i;
                continue;
            }
            state_ = State::inLine;
            break;
        case State::dot:
            if (c == '\r') {
                state_ = State::dotCr;
                ++i;
                continue;
            }
            // The stuffing dot is dropped; the byte after it is the line's first.
            state_ = State::inLine;
            break;
        case State::dotCr:
            ++i;
            if (c == '\n') {
                state_ = State::done;
                return i;
            }
            // "." CR and more: a stuffed line that begins with CR.
            out += '\r';
            out += c;
            state_ = State::inLine;
            continue;
        case State::inLine:
        case State::done:
            break;
        }
        // Inside a line: everything up to and with its LF at once.
        const void* lf = std::memchr(data + i, '\n', size - i);
        const std::size_t stop =
            lf == nullptr ? size : std::size_t(static_cast<const char*>(lf) - data) + 1;
        out.append(data + i, stop - i);
        state_ = lf == nullptr ? State::inLine : State::lineStart;
        i = stop;
    }
    return i;
}
