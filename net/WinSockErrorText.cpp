/*
 * Translates socket errors in two independent steps that callers can chain. winSockCodeFromErrno
 * turns a system errno into a Winsock number, and WinSockErrorText turns such a number into an
 * English sentence. Both are plain switches without state, so they can be called in any order and
 * from any thread. An input neither switch knows gives a fixed fallback, 0 for the number and a
 * general sentence for the text, and never an exception.
 */
#include "net/IPSocket.h"

#include <cerrno>

// The text depends on the number alone; it does not tell which call failed or for which host. An
// empty result is possible, so a caller that builds a message from it must be ready for that.
std::string WinSockErrorText(int code) {
    switch (code) {
    case 10004:
        return "The call was canceled via WSACancelBlickingCall().";
    case 10009:
        return "Bad file number.";
    case 10013:
        return "The address specified is a broadcast address, but the socket doesn't support "
               "sending broadcast packets.";
    case 10014:
        return "The address length supplied is too small.";
    case 10022:
        return "This function shouldn't be called at this time because listen() wasn't called "
               "before accept().";
    case 10024:
        return "The queue is empty and no descriptors are available.";
    case 10035:
        return "This is a non-blocking socket and no connections are present.";
    case 10036:
        return "A blocking call is now in progress.";
    case 10037:
        return "The non-blocking routine has already finished.";
    case 10038:
        return "The socket number used isn't a socket.";
    case 10039:
        return "A destination address wasn't given.";
    case 10040:
        return "The datagram was too large for the buffer and was truncated.";
    case 10041:
        return "The socket can't use the protocol specified.";
    case 10042:
        return "The option is unknown or unsupported.";
    case 10043:
        return "This protocol isn't supported.";
    case 10044:
        return "This address family doesn't support the socket type specified.";
    case 10045:
        return "The socket referenced isn't open for connection oriented services.";
    // Shares the text of the next case, so EPFNOSUPPORT and EAFNOSUPPORT read alike to the user
    // although their numbers differ.
    case 10046:
    case 10047:
        return "The address family specified isn't supported by this protocol.";
    case 10048:
        return "The address given is already in use.";
    case 10049:
        return "The address isn't available from this machine.";
    case 10050:
        return "WINSOCK.DLL has reported that the network subsystem has failed.";
    case 10051:
        return "The network can't be reached.";
    case 10052:
        return "Winsock dropped the connection.";
    case 10053:
        return "The connection was aborted due to a network failure.";
    case 10054:
        return "The connection was reset by the remote host.";
    case 10055:
        return "No buffer space is available.";
    case 10056:
        return "The socket is already connected.";
    case 10057:
        return "The socket isn't connected.";
    case 10058:
        return "The socket has been shut down.";
    case 10060:
        return "A connection attempt timed out; no connection was established.";
    case 10061:
        return "The connection was refused.";
    // From here on the numbers have no counterpart in winSockCodeFromErrno, whose highest result
    // is 10066. They get their text only when a caller passes them directly.
    case 10091:
        return "The network subsystem isn't ready for communications.";
    case 10092:
        return "The Winsock API version requested isn't supported.";
    case 10093:
        return "WSAStartup() must be called successfully before you can use this function.";
    case 10101:
        return "The message terminated gracefully.";
    case 11001:
        return "The Authoritative Answer Host isn't available.";
    case 11002:
        return "The Non-Authoritative Host isn't available.";
    case 11003:
        return "This is a non-recoverable error or SERVERFAIL.";
    case 11004:
        return "No data record of the type has been requested.";
    // Known numbers that have no sentence of their own. They give an empty string, which keeps
    // them apart from numbers the switch does not know. Several do come out of
    // winSockCodeFromErrno: EHOSTUNREACH becomes 10065 and so ends up here.
    case 10059:
    case 10062:
    case 10063:
    case 10064:
    case 10065:
    case 10066:
    case 10067:
    case 10068:
    case 10069:
    case 10070:
    case 10071:
        return "";
    // Also reached with 0, the result of winSockCodeFromErrno for an errno without a match.
    default:
        return "Unknown Error Occured.";
    }
}

// Each errno is matched by its symbolic name, because adding 10000 to the Linux value would mostly
// give the wrong number: ECONNREFUSED is 111 on Linux but must become 10061. Pass the errno saved
// right after the failed call, since later library calls may change it.
int winSockCodeFromErrno(int err) {
    // The classic numbering is 10000 plus the BSD errno; Linux numbers differ.
    switch (err) {
    case EINTR:
        return 10004;
    case EBADF:
        return 10009;
    case EACCES:
        return 10013;
    case EFAULT:
        return 10014;
    case EINVAL:
        return 10022;
    case EMFILE:
        return 10024;
    // On Linux EAGAIN has the same value, so it gives 10035 too. A case of its own for EAGAIN
    // would be a duplicate label there and would not compile.
    case EWOULDBLOCK:
        return 10035;
    // What a non-blocking connect reports while the connection is still being set up, so this
    // number need not mean that the connection failed.
    case EINPROGRESS:
        return 10036;
    case EALREADY:
        return 10037;
    case ENOTSOCK:
        return 10038;
    case EDESTADDRREQ:
        return 10039;
    case EMSGSIZE:
        return 10040;
    case EPROTOTYPE:
        return 10041;
    case ENOPROTOOPT:
        return 10042;
    case EPROTONOSUPPORT:
        return 10043;
    case ESOCKTNOSUPPORT:
        return 10044;
    // ENOTSUP has the same value on Linux and is therefore covered by this case.
    case EOPNOTSUPP:
        return 10045;
    case EPFNOSUPPORT:
        return 10046;
    case EAFNOSUPPORT:
        return 10047;
    case EADDRINUSE:
        return 10048;
    case EADDRNOTAVAIL:
        return 10049;
    case ENETDOWN:
        return 10050;
    case ENETUNREACH:
        return 10051;
    case ENETRESET:
        return 10052;
    case ECONNABORTED:
        return 10053;
    case ECONNRESET:
        return 10054;
    case ENOBUFS:
        return 10055;
    case EISCONN:
        return 10056;
    case ENOTCONN:
        return 10057;
    case ESHUTDOWN:
        return 10058;
    // This number and those from ELOOP to ENOTEMPTY have an empty text in WinSockErrorText.
    case ETOOMANYREFS:
        return 10059;
    case ETIMEDOUT:
        return 10060;
    case ECONNREFUSED:
        return 10061;
    case ELOOP:
        return 10062;
    case ENAMETOOLONG:
        return 10063;
    case EHOSTDOWN:
        return 10064;
    case EHOSTUNREACH:
        return 10065;
    case ENOTEMPTY:
        return 10066;
    // 0 stands for "no match" and covers both an err of 0 and real errors not listed, such as
    // EPIPE or ENFILE. A caller must not read it as success without looking at the errno itself.
    default:
        return 0;
    }
}
