/*
 * Turns socket failures into readable text in two independent steps that keep no state. One switch
 * maps a Winsock error number to a translated message. The other maps a Unix errno to the matching
 * Winsock number, so passing its result to the first lets both platforms share one set of
 * messages. For example, ECONNREFUSED becomes 10061, which becomes "The connection was refused."
 */
#include "net/IPSocket.h"
#include "net/NetText.h"

#include <cerrno>

// The result has three forms: a message for a number with a text, an empty string for a number
// listed without one, and a generic message for the rest. Each literal given to tr() is also the
// key Qt looks up in its translation catalogs, so rewording one here loses its translation until
// the catalogs follow.
std::string WinSockErrorText(int code) {
    switch (code) {
    case 10004:
        return NetText::tr("The call was canceled via WSACancelBlickingCall().").toStdString();
    case 10009:
        return NetText::tr("Bad file number.").toStdString();
    case 10013:
        // The compiler joins the adjacent literals before tr() sees them, so they form one
        // translation key; the blank at the end of the first piece keeps the words apart.
        return NetText::tr(
                   "The address specified is a broadcast address, but the socket doesn't support "
                   "sending broadcast packets.")
            .toStdString();
    case 10014:
        return NetText::tr("The address length supplied is too small.").toStdString();
    case 10022:
        return NetText::tr(
                   "This function shouldn't be called at this time because listen() wasn't called "
                   "before accept().")
            .toStdString();
    case 10024:
        return NetText::tr("The queue is empty and no descriptors are available.").toStdString();
    case 10035:
        return NetText::tr("This is a non-blocking socket and no connections are present.")
            .toStdString();
    case 10036:
        return NetText::tr("A blocking call is now in progress.").toStdString();
    case 10037:
        return NetText::tr("The non-blocking routine has already finished.").toStdString();
    case 10038:
        return NetText::tr("The socket number used isn't a socket.").toStdString();
    case 10039:
        return NetText::tr("A destination address wasn't given.").toStdString();
    case 10040:
        return NetText::tr("The datagram was too large for the buffer and was truncated.")
            .toStdString();
    case 10041:
        return NetText::tr("The socket can't use the protocol specified.").toStdString();
    case 10042:
        return NetText::tr("The option is unknown or unsupported.").toStdString();
    case 10043:
        return NetText::tr("This protocol isn't supported.").toStdString();
    case 10044:
        return NetText::tr("This address family doesn't support the socket type specified.")
            .toStdString();
    case 10045:
        return NetText::tr("The socket referenced isn't open for connection oriented services.")
            .toStdString();
    // Shares the next text: 10046 and 10047 stay separate numbers, but the reader sees the same
    // message for both.
    case 10046:
    case 10047:
        return NetText::tr("The address family specified isn't supported by this protocol.")
            .toStdString();
    case 10048:
        return NetText::tr("The address given is already in use.").toStdString();
    case 10049:
        return NetText::tr("The address isn't available from this machine.").toStdString();
    case 10050:
        return NetText::tr("WINSOCK.DLL has reported that the network subsystem has failed.")
            .toStdString();
    case 10051:
        return NetText::tr("The network can't be reached.").toStdString();
    case 10052:
        return NetText::tr("Winsock dropped the connection.").toStdString();
    case 10053:
        return NetText::tr("The connection was aborted due to a network failure.").toStdString();
    case 10054:
        return NetText::tr("The connection was reset by the remote host.").toStdString();
    case 10055:
        return NetText::tr("No buffer space is available.").toStdString();
    case 10056:
        return NetText::tr("The socket is already connected.").toStdString();
    case 10057:
        return NetText::tr("The socket isn't connected.").toStdString();
    case 10058:
        return NetText::tr("The socket has been shut down.").toStdString();
    case 10060:
        return NetText::tr("A connection attempt timed out; no connection was established.")
            .toStdString();
    case 10061:
        return NetText::tr("The connection was refused.").toStdString();
    // From here to 11004 no number comes out of winSockCodeFromErrno(), so these texts appear only
    // when a caller passes the number itself.
    case 10091:
        return NetText::tr("The network subsystem isn't ready for communications.").toStdString();
    case 10092:
        return NetText::tr("The Winsock API version requested isn't supported.").toStdString();
    case 10093:
        return NetText::tr(
                   "WSAStartup() must be called successfully before you can use this function.")
            .toStdString();
    case 10101:
        return NetText::tr("The message terminated gracefully.").toStdString();
    case 11001:
        return NetText::tr("The Authoritative Answer Host isn't available.").toStdString();
    case 11002:
        return NetText::tr("The Non-Authoritative Host isn't available.").toStdString();
    case 11003:
        return NetText::tr("This is a non-recoverable error or SERVERFAIL.").toStdString();
    case 11004:
        return NetText::tr("No data record of the type has been requested.").toStdString();
    // Listed so that they give an empty string instead of the generic text below.
    // winSockCodeFromErrno() does return some of them: EHOSTUNREACH becomes 10065 and ends here,
    // so a caller that displays the result must expect it to be empty.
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
    // Also takes 0, which winSockCodeFromErrno() returns for an errno it has no number for.
    default:
        return NetText::tr("Unknown Error Occured.").toStdString();
    }
}

// Takes the errno as an argument, so the caller should save it right after the failed call, before
// another library call can overwrite it. The result 0 means no counterpart, and an err of 0 gives
// it too.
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
    // On Linux EAGAIN has the same value, so it lands here as well; a separate case for it would
    // not compile there.
    case EWOULDBLOCK:
        return 10035;
    // A non-blocking connect() still under way reports EINPROGRESS on Unix, so it arrives as
    // 10036, whereas Winsock itself reports 10035 for that situation. Code that waits for a
    // connection has to allow for both.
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
    // Shows why adding 10000 to errno is not enough: Linux numbers ENOTEMPTY 39, and the sum 10039
    // would select the message about a missing destination address.
    case ENOTEMPTY:
        return 10066;
    default:
        return 0;
    }
}
