/*
 * Finds out whether a D-Bus session bus really answers, by connecting to its socket and starting
 * the authentication handshake under a deadline. The verdict is cached together with the address
 * variable's value it belongs to, and sessionBusUsable probes again only when that cache gives no
 * answer. prepareSessionBus also rewrites the environment, so it has to run before any D-Bus
 * library reads the address, and before other threads start, since setenv must not run alongside
 * getenv.
 */
#include "settings/SessionBus.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char* addressVariable = "DBUS_SESSION_BUS_ADDRESS";
// Keeps what the address variable held before it was replaced: "set:" plus the old value, or
// "unset", so an empty variable stays distinct from a missing one.
constexpr const char* originalVariable = "VELMORA_ORIGINAL_DBUS_ADDRESS";
// An address no D-Bus library can connect to, and that makes none autolaunch a bus.
constexpr const char* deadAddress = "unix:path=/nonexistent/velmora-no-session-bus";

BusState state = BusState::unknown;
// The value of the address variable for which state holds; once the variable differs, state no
// longer counts.
std::string stateFor;

std::string currentAddress() {
    const char* a = std::getenv(addressVariable);
    return a != nullptr ? a : "";
}

// The address the D-Bus libraries use when none is set: the user's bus socket.
std::string defaultAddress() {
    // Gives an empty string unless the socket exists, which the callers take as having no default
    // bus.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0')
        return {};
    const std::string path = std::string(runtime) + "/bus";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return {};
    return "unix:path=" + path;
}

// Decodes the percent escapes of D-Bus address values: "%2d" becomes "-", while a percent sign
// without two characters after it, as in "a%2", is copied unchanged.
std::string unescape(const std::string& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '%' && i + 2 < v.size()) {
            const std::string hex = v.substr(i + 1, 2);
            char* end = nullptr;
            const long c = std::strtol(hex.c_str(), &end, 16);
            if (hex.size() == 2 && end == hex.c_str() + 2) {
                out += static_cast<char>(c);
                i += 2;
                continue;
            }
        }
        out += v[i];
    }
    return out;
}

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as waiting without limit.
int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// One unix socket address: usable, silent or absent (cannot connect).
BusState probeUnix(const std::string& path, bool abstract, Clock::time_point deadline) {
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    // An abstract name starts after a zero byte, which the zeroed sockaddr_un already supplies.
    // The length check below also leaves room for the terminating zero of a file path.
    std::size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof sa.sun_path)
        return BusState::absent;
    std::memcpy(sa.sun_path + offset, path.data(), path.size());
    // The length is exact because every byte counts in an abstract name. On Linux, where sun_path
    // starts at 2, the abstract name "bus" gives 2 + 1 + 3 = 6, and the path "/bus" gives 2 + 4 +
    // 1 = 7 with its terminator.
    const socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                                 path.size() + (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return BusState::absent;
    // The remaining time is worked out anew for each poll, so signals cannot stretch the wait past
    // the deadline. False means timeout or a failed poll.
    auto waitFor = [&](short events) {
        pollfd p{fd, events, 0};
        for (;;) {
            const int n = ::poll(&p, 1, msLeft(deadline));
            if (n < 0 && errno == EINTR)
                continue;
            return n > 0;
        }
    };
    // Stands unless a full reply line arrives: something accepted the connection but did not speak
    // in time.
    BusState result = BusState::silent;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), len) != 0) {
        // On a Unix socket EAGAIN means the listener's queue is full, so something is there and
        // the address is not ruled absent. Other errors, such as a missing file or a refused
        // connection, are final.
        if (errno != EINPROGRESS && errno != EAGAIN) {
            ::close(fd);
            return BusState::absent;
        }
        int err = 0;
        socklen_t errLen = sizeof err;
        if (!waitFor(POLLOUT)) {
            ::close(fd);
            return BusState::silent;
        }
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen);
        // Writability only says that the connection attempt ended; SO_ERROR tells whether it
        // succeeded.
        if (err != 0) {
            ::close(fd);
            return BusState::absent;
        }
    }
    // The authentication a D-Bus client starts with; a live bus answers at once.
    char uid[32];
    std::snprintf(uid, sizeof uid, "%u", static_cast<unsigned>(::geteuid()));
    // The protocol wants one zero byte before the first command. The user id follows as the hex
    // form of its decimal digits: 1000 is sent as 31303030.
    std::string hello(1, '\0');
    hello += "AUTH EXTERNAL ";
    for (const char* c = uid; *c; ++c) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*c));
        hello += hex;
    }
    hello += "\r\n";
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
    // the program. A partial send counts as silent too.
    if (::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(hello.size())) {
        ::close(fd);
        return BusState::silent;
    }
    std::string reply;
    // The reply may come in pieces, so reading goes on until a line end, the deadline, a closed
    // connection or an error.
    while (reply.find('\n') == std::string::npos && waitFor(POLLIN)) {
        char buf[256];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        reply.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // A bus that refuses us answers too (REJECTED): it is alive.
    if (reply.find('\n') != std::string::npos)
        result = BusState::usable;
    return result;
}

} // namespace

BusState probeSessionBus(const std::string& address, int timeoutMs) {
    // One deadline covers the whole list, so several silent addresses together wait no longer than
    // one would.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The first usable address ends the search; otherwise silent outranks absent. With a silent
    // first address and a missing second one the result is silent.
    BusState best = BusState::absent;
    std::size_t start = 0;
    while (start <= address.size()) {
        std::size_t end = address.find(';', start);
        if (end == std::string::npos)
            end = address.size();
        const std::string one = address.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = one.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string transport = one.substr(0, colon);
        if (transport != "unix") {
            // Not checked here (tcp, ...); autolaunch is never wanted.
            if (transport != "autolaunch" && !transport.empty())
                return BusState::usable;
            continue;
        }
        std::string path;
        bool abstract = false;
        std::size_t p = colon + 1;
        while (p <= one.size()) {
            std::size_t q = one.find(',', p);
            if (q == std::string::npos)
                q = one.size();
            const std::string kv = one.substr(p, q - p);
            p = q + 1;
            if (kv.rfind("path=", 0) == 0)
                path = unescape(kv.substr(5));
            else if (kv.rfind("abstract=", 0) == 0) {
                path = unescape(kv.substr(9));
                abstract = true;
            }
        }
        // Other keys, such as guid, are passed over, and a unix address with neither path nor
        // abstract leaves the result as it was.
        if (path.empty())
            continue;
        const BusState s = probeUnix(path, abstract, deadline);
        if (s == BusState::usable)
            return s;
        if (s == BusState::silent)
            best = s;
    }
    return best;
}

// Never connects. It returns the cached verdict while the variable is unchanged, absent when there
// is no address to try, and otherwise unknown.
BusState knownSessionBusState() {
    const std::string address = currentAddress();
    if (state != BusState::unknown && stateFor == address)
        return state;
    if (address.empty() && defaultAddress().empty())
        return BusState::absent;
    return BusState::unknown;
}

bool sessionBusUsable(int timeoutMs) {
    BusState s = knownSessionBusState();
    if (s == BusState::unknown) {
        const std::string address = currentAddress();
        s = probeSessionBus(address.empty() ? defaultAddress() : address, timeoutMs);
        state = s;
        // Stores the variable's own value, empty when the default socket was probed, because
        // knownSessionBusState compares against exactly that.
        stateFor = address;
    }
    return s == BusState::usable;
}

BusState prepareSessionBus(int timeoutMs) {
    const std::string address = currentAddress();
    const bool set = std::getenv(addressVariable) != nullptr;
    const std::string target = address.empty() ? defaultAddress() : address;
    const BusState s = target.empty() ? BusState::absent : probeSessionBus(target, timeoutMs);
    // A silent bus is replaced like an absent one, so a library that connects later fails at once
    // and does not wait for an answer.
    if (s != BusState::usable) {
        ::setenv(originalVariable, set ? ("set:" + address).c_str() : "unset", 1);
        ::setenv(addressVariable, deadAddress, 1);
    } else if (!set) {
        // Named, so no library looks any further (autolaunch).
        ::setenv(addressVariable, target.c_str(), 1);
    }
    state = s;
    // Read again because the variable may have just changed; keeping the earlier address would
    // make the next lookup miss the cache.
    stateFor = currentAddress();
    return s;
}

// Makes the next sessionBusUsable look afresh, but leaves the environment as prepareSessionBus set
// it, so a replaced address is still the one examined.
void resetSessionBusState() {
    state = BusState::unknown;
    stateFor.clear();
}
