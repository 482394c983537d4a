#pragma once
// What a POP3 server's CAPA listed at the last visit, so that the next sign-in
// need not wait for it (net/Pop3Socket: rememberedCapabilities), and how many
// mails the user of that visit had (the first TOPs sent with the sign-in). Kept in memory
// for the rest of the run and in a small file in the header cache's folder for
// the next start, keyed by server, port and security: a changed account finds
// nothing. A file that is cut, foreign or not our own means "nothing remembered".
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

class TPop3Socket;

namespace RememberedCapabilities {

struct Key {
    std::string server;
    std::string port;
    int security = 0; // base/Security.h
};

struct Record {
    std::vector<std::string> capabilities;
    // The mails STAT counted at each user's last check (a few users at most).
    std::map<std::string, int> mails;
    int mailsOf(const std::string& user) const {
        const auto found = mails.find(user);
        return found == mails.end() ? -1 : found->second;
    }
    bool operator==(const Record&) const = default;
};

using Trace = std::function<void(const std::string&)>;

// What is remembered for this server in this cache folder; nothing without a folder.
Record recall(const QString& cacheDir, const Key& key, const Trace& trace = {});
// Keeps what the last Login learnt (with `mails` of `user`, -1 when it counted none),
// or forgets what proved wrong. The file is written only when it changed, and not
// at all with `inMemoryOnly` (a check that leaves the header cache alone leaves
// the folder alone too).
void keep(const QString& cacheDir, const Key& key, const TPop3Socket& socket,
          const std::string& user, int mails, const Trace& trace = {}, bool inMemoryOnly = false);

// The file of a key in a cache folder.
QString filePath(const QString& cacheDir, const Key& key);
// The file's bytes, and back; decode is false for anything but a whole file of this key.
std::string encode(const Key& key, const Record& record);
bool decode(const std::string& bytes, const Key& key, Record& record);
// Forgets what this run holds in memory, as a new start would (the files stay).
void forgetRun();

} // namespace RememberedCapabilities
