#pragma once
// Folder names as the user types them (UTF-8) and as an IMAP server takes them:
// modified UTF-7 (RFC 3501 5.1.3), or UTF-8 itself once the server has enabled
// UTF8=ACCEPT (RFC 6855). Hierarchy delimiters are left as typed.
#include <string>

// The folder a check opens: INBOX when no name is given.
std::string imapFolderOrInbox(const std::string& name);
// INBOX in any case (RFC 9051 5.1); empty counts as INBOX.
bool imapIsInbox(const std::string& name);
// Whether the name needs more than US-ASCII.
bool imapFolderNeedsUtf8(const std::string& name);
// The name as the server takes it in `wire` (`utf8`: UTF8=ACCEPT is in force).
// Returns why it cannot go to a server (a line break, a zero byte, bytes that are
// no UTF-8), in the program's words; empty when it can.
std::string imapMailboxName(const std::string& name, bool utf8, std::string& wire);
// The same check alone, for a name about to be saved.
std::string imapFolderNameProblem(const std::string& name);
