#pragma once
// Runs the command a user set to print an OAuth2 access token (a helper that
// refreshes tokens for the provider): no shell, the command line split into
// words as the program launcher does, a time limit and Cancel.
#include "net/IPSocket.h"

#include <string>

class QEventLoop;

class TokenCommand {
public:
    static constexpr int defaultTimeLimitMs = 30000;
    // Bytes kept of each output stream; a helper that floods them cannot fill memory.
    static constexpr int outputLimit = 64 * 1024;

    TokenCommand();
    ~TokenCommand();
    TokenCommand(const TokenCommand&) = delete;
    TokenCommand& operator=(const TokenCommand&) = delete;

    // Waits for the command in the event loop and returns the first line it
    // printed. EWinSockError when it cannot start, fails, runs out of time or
    // prints no token (the message holds its error output); EWinSockAbort after
    // abort(). The command is killed whenever it does not end by itself.
    std::string run(const std::string& commandLine);
    // Ends the running wait; one asked for while none runs is forgotten.
    void abort();

    int timeLimitMs = defaultTimeLimitMs;

private:
    QEventLoop* loop = nullptr;
    bool aborted = false;
};
