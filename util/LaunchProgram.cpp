#include "util/LaunchProgram.h"

#include "util/CommandLine.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

extern char** environ;

namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A bare name is looked up like execvp does, but in the absolute folders of PATH
// only: an empty or relative entry would mean the current directory, where a
// planted file must never run. Empty when nothing executable was found; eaccess
// tells that a match was there but could not be run.
std::string searchPath(const std::string& name, bool& eaccess) {
    eaccess = false;
    std::string path;
    if (const char* env = ::getenv("PATH"))
        path = env;
    else {
        const std::size_t n = ::confstr(_CS_PATH, nullptr, 0);
        path.resize(n);
        if (n > 0) {
            ::confstr(_CS_PATH, path.data(), n);
            path.resize(n - 1);
        }
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string dir = path.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir.front() != '/')
            continue;
        const std::string candidate = dir + (dir.back() == '/' ? "" : "/") + name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        eaccess = true;
    }
    return {};
}

std::string absolutePath(const std::string& program) {
    if (program.front() == '/')
        return program;
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec)
        return program;
    return (cwd / program).string();
}

// Runs in the intermediate child of the double fork: only async-signal-safe
// calls and posix_spawn, whose inputs were all prepared before the fork.
[[noreturn]] void spawnAndReport(int reportFd, const char* path,
                                 const posix_spawn_file_actions_t* actions,
                                 const posix_spawnattr_t* attr, char* const* argv,
                                 char* const* envp) {
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, path, actions, attr, argv, envp);
    const char* p = reinterpret_cast<const char*>(&rc);
    std::size_t left = sizeof rc;
    while (left > 0) {
        const ssize_t n = ::write(reportFd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
}

// The program's own environment, except a session bus address the program replaced
// for itself (a bus that was missing or did not answer): the started program gets
// the user's original value back.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
    const char* original = ::getenv("VELMORA_ORIGINAL_DBUS_ADDRESS");
    for (char** e = environ; *e != nullptr; ++e) {
        if (original != nullptr && (std::strncmp(*e, "DBUS_SESSION_BUS_ADDRESS=", 25) == 0 ||
                                    std::strncmp(*e, "VELMORA_ORIGINAL_DBUS_ADDRESS=", 30) == 0))
            continue;
        env.emplace_back(*e);
    }
    if (original != nullptr && std::strncmp(original, "set:", 4) == 0)
        env.push_back(std::string("DBUS_SESSION_BUS_ADDRESS=") + (original + 4));
    return env;
}

} // namespace

int launchErrorCode(int err, const std::string& program) {
    switch (err) {
    case ENOENT: {
        const std::filesystem::path p(program);
        if (p.has_parent_path() && !isDirectory(p.parent_path().string()))
            return 3;
        struct stat st {};
        // The file is there, so what is missing is its interpreter or loader.
        if (::stat(program.c_str(), &st) == 0)
            return 1157;
        return 2;
    }
    case ENOTDIR:
    case ELOOP:
        return 3;
    case EACCES:
    case EPERM:
    case EISDIR:
        return 5;
    case ENOEXEC:
    case ELIBBAD:
    case EINVAL:
        return 193;
    case ENAMETOOLONG:
        return 206;
    case E2BIG:
        return 87;
    case ENOMEM:
    case EAGAIN:
        return 8;
    case ETXTBSY:
        return 32;
    case EMFILE:
    case ENFILE:
        return 4;
    case EIO:
        return 1117;
    default:
        return 1;
    }
}

int launchProgramArgs(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workDir, std::uint16_t showMode) {
    (void)showMode;
    if (program.empty())
        return 2;
    // A name with a slash is resolved against the caller's directory, before the
    // child changes into workDir, as it means the caller's file; a bare name is a
    // program on PATH.
    std::string path;
    if (program.find('/') == std::string::npos) {
        bool eaccess = false;
        path = searchPath(program, eaccess);
        if (path.empty())
            return eaccess ? 5 : 2;
    } else {
        path = absolutePath(program);
    }
    if (!workDir.empty() && !isDirectory(workDir))
        return 267;

    std::vector<std::string> argStore;
    argStore.reserve(args.size() + 1);
    argStore.push_back(program);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = childEnvironment();
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    // Like a start without handle inheritance: only stdin, stdout and stderr.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    int fds[2];
    int result = 0;
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result = launchErrorCode(errno, path);
    } else {
        // Double fork: the intermediate child spawns the program and ends at
        // once, so the program is adopted and reaped by init, never a zombie
        // of ours, and nobody waits for it to end.
        const pid_t middle = ::fork();
        if (middle == 0) {
            ::close(fds[0]);
            spawnAndReport(fds[1], path.c_str(), &actions, &attr, argv.data(), envp.data());
        }
        ::close(fds[1]);
        if (middle < 0) {
            result = launchErrorCode(errno, path);
        } else {
            int rc = 0;
            std::size_t got = 0;
            char* p = reinterpret_cast<char*>(&rc);
            while (got < sizeof rc) {
                const ssize_t n = ::read(fds[0], p + got, sizeof rc - got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
            while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
            }
            if (got != sizeof rc)
                result = 1;
            else if (rc != 0)
                result = launchErrorCode(rc, path);
        }
        ::close(fds[0]);
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

int launchProgram(const std::string& program, const std::string& parameters,
                  const std::string& workDir, std::uint16_t showMode) {
    std::vector<std::string> args;
    splitCommandLine(parameters, args);
    return launchProgramArgs(program, args, workDir, showMode);
}
