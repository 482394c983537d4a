#pragma once
// Runs the command a user set to print an OAuth2 access token (a helper that
// refreshes tokens for the provider): no shell, the command line split into
// words as the program launcher does, a time limit and Cancel. The command
// runs in a process group of its own, and whatever is left of that group when
// it ends, runs out of time or is cancelled is stopped with it.
#include "net/IPSocket.h"

#include <string>

class QEventLoop;

class TokenCommand {
public:
    static constexpr int defaultTimeLimitMs = 30000;
    // Bytes kept of each output stream; a helper that floods them cannot fill memory.
    // A token line longer than this is refused rather than cut.
    static constexpr int outputLimit = 64 * 1024;
    // How long the command's processes get to end after SIGTERM before SIGKILL.
    static constexpr int stopGraceMs = 500;

    TokenCommand();
    ~TokenCommand();
    TokenCommand(const TokenCommand&) = delete;
    TokenCommand& operator=(const TokenCommand&) = delete;

    // Waits for the command in the event loop and returns the first line it
    // printed. EWinSockError when it cannot start, fails, runs out of time or
    // prints no usable token (the message holds its error output); EWinSockAbort
    // after abort(). The command is stopped whenever it does not end by itself,
    // and the processes it started are stopped in every case.
    std::string run(const std::string& commandLine);
    // Ends the running wait; one asked for while none runs is forgotten.
    void abort();

    int timeLimitMs = defaultTimeLimitMs;

private:
    QEventLoop* loop = nullptr;
    bool aborted = false;
};

// Runs the command for a sign-in on `socket`: its Cancel (Abort) stops the
// command too. Raises as TokenCommand::run does.
std::string runTokenCommand(TIPSocket& socket, const std::string& commandLine, int timeLimitMs);
