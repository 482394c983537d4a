#include "net/TokenCommand.h"
#include "net/NetText.h"

#include "util/CommandLine.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The helper's own words, shown in the error box: at most a few lines of it,
// control characters other than line ends dropped.
std::string errorOutput(const QByteArray& bytes) {
    // Line ends become a single '\r': '\n' is turned into one and an incoming '\r' is dropped, so
    // "a\r\nb" gives "a\rb". The unsigned cast keeps bytes from 0x80 up, and with them UTF-8 text.
    std::string text;
    for (const char c : bytes.left(1000)) {
        if (c == '\n')
            text += '\r';
        else if (c != '\r' && (static_cast<unsigned char>(c) >= 32 || c == '\t'))
            text += c;
    }
    while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string secondsText(int ms) {
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0)
        text += "." + std::to_string(ms % 1000 / 100);
    return ms == 1000 ? NetText::tr("1 second").toStdString()
                      : fillText(NetText::tr("%1 seconds"), {text});
}

std::string withOutput(std::string message, const QByteArray& stderrBytes) {
    const std::string output = errorOutput(stderrBytes);
    if (!output.empty())
        message += NetText::tr(" Its error output:\r").toStdString() + output;
    return message;
}

// Standard output is kept one byte past the limit: that byte shows that the
// first line did not end within it.
constexpr int keptOutput = TokenCommand::outputLimit + 1;

// Any process left in the group. Zombies count until their parent reaps them;
// a member that may not be signalled (it changed its user) cannot be waited for.
bool groupAlive(pid_t group) {
    return ::kill(-group, 0) == 0;
}

// Stops what is left of the command's process group: SIGTERM, a short grace,
// then SIGKILL. The command itself is reaped through proc; the processes it
// started belong to init once it is gone.
void stopGroup(pid_t group, QProcess& proc) {
    if (group <= 0 || ::kill(-group, SIGTERM) != 0) {
        // No group to signal: at most the command itself is left.
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(2000);
        }
        return;
    }
    const QDeadlineTimer grace(TokenCommand::stopGraceMs);
    if (proc.state() != QProcess::NotRunning)
        proc.waitForFinished(int(grace.remainingTime()));
    while (groupAlive(group) && !grace.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (groupAlive(group))
        ::kill(-group, SIGKILL);
    if (proc.state() != QProcess::NotRunning)
        proc.waitForFinished(2000);
}

} // namespace

TokenCommand::TokenCommand() = default;

TokenCommand::~TokenCommand() {
    abort();
}

void TokenCommand::abort() {
    aborted = true;
    if (loop != nullptr)
        loop->quit();
}

std::string TokenCommand::run(const std::string& commandLine) {
    std::vector<std::string> words;
    splitCommandLine(commandLine, words);
    if (words.empty() || words.front().empty())
        throw EWinSockError(NetText::tr("No token command is set for this account.").toStdString());
    QString program = QString::fromStdString(words.front());
    if (!program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            throw EWinSockError(
                fillText(NetText::tr("The token command %1 was not found."), {words.front()}));
        program = found;
    }
    QStringList args;
    for (std::size_t i = 1; i < words.size(); ++i)
        args << QString::fromStdString(words[i]);

    QProcess proc;
    QByteArray out;
    QByteArray err;
    bool finished = false;
    bool startFailed = false;
    bool timedOut = false;
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &wait, [&] {
        timedOut = true;
        wait.quit();
    });
    QObject::connect(&proc, &QProcess::readyReadStandardOutput, &wait, [&] {
        const QByteArray chunk = proc.readAllStandardOutput();
        out += chunk.left(keptOutput - out.size());
    });
    QObject::connect(&proc, &QProcess::readyReadStandardError, &wait, [&] {
        const QByteArray chunk = proc.readAllStandardError();
        err += chunk.left(outputLimit - err.size());
    });
    QObject::connect(&proc, &QProcess::finished, &wait, [&] {
        finished = true;
        wait.quit();
    });
    QObject::connect(&proc, &QProcess::errorOccurred, &wait, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            startFailed = true;
            wait.quit();
        }
    });
    proc.setProgram(program);
    proc.setArguments(args);
    // Nothing to read: a helper that asks on its terminal gets end-of-file at once.
    proc.setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so that what the command starts can be stopped with it.
    proc.setChildProcessModifier([] { ::setpgid(0, 0); });

    aborted = false;
    loop = &wait;
    proc.start(QIODevice::ReadOnly);
    const auto group = static_cast<pid_t>(proc.processId());
    // Also from here: the group must exist before it can be signalled, whichever
    // side runs first (fails harmlessly once the command has started its program).
    if (group > 0)
        ::setpgid(group, group);
    limit.start(timeLimitMs);
    if (!aborted && !finished && !startFailed)
        wait.exec();
    loop = nullptr;
    limit.stop();

    // The finished signal of the stop below must not count as an end of its own.
    const bool ended = finished;
    if (!startFailed)
        stopGroup(group, proc);
    if (startFailed)
        throw EWinSockError(fillText(NetText::tr("The token command %1 could not be started: %2"),
                                     {words.front(), proc.errorString().toStdString()}));
    if (aborted && !ended)
        throw EWinSockAbort(
            NetText::tr("Aborted while waiting for the token command.").toStdString());
    if (timedOut && !ended)
        throw EWinSockError(
            withOutput(fillText(NetText::tr("The token command did not finish within %1 "
                                            "and was stopped."),
                                {secondsText(timeLimitMs)}),
                       err));
    out += proc.readAllStandardOutput().left(keptOutput - out.size());
    err += proc.readAllStandardError().left(outputLimit - err.size());
    if (proc.exitStatus() != QProcess::NormalExit)
        throw EWinSockError(
            withOutput(NetText::tr("The token command ended abnormally.").toStdString(), err));
    if (proc.exitCode() != 0)
        throw EWinSockError(
            withOutput(fillText(NetText::tr("The token command failed with exit code %1."),
                                {std::to_string(proc.exitCode())}),
                       err));
    std::string token = out.toStdString();
    token = token.substr(0, token.find_first_of("\r\n"));
    // Cut, it would be a wrong token sent to the server.
    if (token.size() > std::size_t(outputLimit))
        throw EWinSockError(withOutput(
            NetText::tr("The token command printed a line longer than 64 KiB.").toStdString(),
            err));
    const auto first = token.find_first_not_of(" \t");
    token = first == std::string::npos ? std::string() : token.substr(first);
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t'))
        token.pop_back();
    if (token.empty())
        throw EWinSockError(
            withOutput(NetText::tr("The token command printed no token.").toStdString(), err));
    for (const char c : token) {
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            throw EWinSockError(
                NetText::tr("The token command printed a token with control characters.")
                    .toStdString());
    }
    return token;
}

std::string runTokenCommand(TIPSocket& socket, const std::string& commandLine, int timeLimitMs) {
    TokenCommand command;
    command.timeLimitMs = timeLimitMs;
    const auto previous = socket.onAbort;
    socket.onAbort = [&command, previous] {
        command.abort();
        if (previous)
            previous();
    };
    const auto restore = qScopeGuard([&] { socket.onAbort = previous; });
    return command.run(commandLine);
}
