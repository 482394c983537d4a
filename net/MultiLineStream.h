#pragma once
// The body of a multi-line POP3 reply read in pieces of any size: the stuffing
// dot removed from every line that begins with "." and the terminator found,
// whatever piece borders fall inside them (RFC 1939 3). Plain bytes in, plain
// bytes out, so a mail of any size streams through in constant memory.
#include <cstddef>
#include <string>

class MultiLineStream {
public:
    // Reads from `data` (the bytes after the status line, in order) until the
    // terminator or the end of the piece; appends the mail's text to `out`.
    // Returns how many bytes were used: less than `size` only when the
    // terminator ended within the piece (what follows belongs to the next reply).
    std::size_t feed(const char* data, std::size_t size, std::string& out);
    // Whether the terminator ("." CR LF at a line start) has been read.
    bool done() const { return state_ == State::done; }

private:
    // lineStart: the next byte begins a line; dot: a line began with "."
    // (held back); dotCr: with "." CR (held back).
    enum class State { lineStart, inLine, dot, dotCr, done };
    State state_ = State::lineStart;
};
