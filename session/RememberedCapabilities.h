#pragma once
// What a POP3 server's CAPA listed at the last visit, so that the next sign-in
// need not wait for it (net/Pop3Socket: rememberedCapabilities). Kept in memory
// for the rest of the run and in a small file in the header cache's folder for
// the next start, keyed by server, port and security: a changed account finds
// nothing. A file that is cut, foreign or not our own means "nothing remembered".
#include <QString>

#include <functional>
#include <string>
#include <vector>

class TPop3Socket;

namespace RememberedCapabilities {

struct Key {
    std::string server;
    std::string port;
    int security = 0; // base/Security.h
};

using Trace = std::function<void(const std::string&)>;

// The lines remembered for this server in this cache folder; none without a folder.
std::vector<std::string> recall(const QString& cacheDir, const Key& key, const Trace& trace = {});
// Keeps what the last Login learnt, or forgets what proved wrong. The file is written
// only when it changed, and not at all with `inMemoryOnly` (a check that leaves the
// header cache alone leaves the folder alone too).
void keep(const QString& cacheDir, const Key& key, const TPop3Socket& socket,
          const Trace& trace = {}, bool inMemoryOnly = false);

// The file of a key in a cache folder.
QString filePath(const QString& cacheDir, const Key& key);
// The file's bytes, and back; decode is false for anything but a whole file of this key.
std::string encode(const Key& key, const std::vector<std::string>& lines);
bool decode(const std::string& bytes, const Key& key, std::vector<std::string>& lines);
// Forgets what this run holds in memory, as a new start would (the files stay).
void forgetRun();

} // namespace RememberedCapabilities
