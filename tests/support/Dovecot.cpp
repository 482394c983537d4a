/*
 * Gives tests mailboxes on a running Dovecot by working directly on its files. The server's hosts,
 * ports and directories come from a state file, found through the environment. createMailbox()
 * lays out a maildir and then makes its user known; the add functions put further mails into it.
 * Each mail carries its number in its file name, and DovecotMailbox finds it by that number on
 * every call, because the server may move or rename the file in between.
 */
#include "tests/support/Dovecot.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Dovecot runs the mail processes as mailUid, never as root; files made by a test running
// as root must belong to that user.
void own(const fs::path& path, unsigned uid, unsigned gid, mode_t mode) {
    // Only root can give files away, so in a run without root they stay with the test's own user.
    if (::geteuid() == 0 && ::chown(path.c_str(), uid, gid) != 0)
        throw std::runtime_error("cannot chown " + path.string());
    // An explicit chmod gives exactly this mode, whatever the umask took away at creation.
    if (::chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("cannot chmod " + path.string());
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check after it also catches a write that fails only then,
    // as on a full disk.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Message files are named "<time>.M<n>P<pid>.velmora:2,"; dovecot numbers the messages of a
// new maildir in the order of the names' times, which rise with n.
std::string messageFileName(int n) {
    char name[64];
    // With n = 3 the name starts "1700000003.M000003P" and ends in ":2,", where the maildir flags
    // follow; there are none yet.
    std::snprintf(name, sizeof name, "%d.M%06dP%d.velmora:2,", 1700000000 + n, n,
                  static_cast<int>(::getpid()));
    return name;
}

// Reads the digits after ".M"; atoi stops at the "P", so ".M000012P41" gives 12. A name of another
// form gives 0, which is why mails are numbered from 1.
int messageNumber(const std::string& name) {
    auto m = name.find(".M");
    if (m == std::string::npos || name.find(".velmora") == std::string::npos)
        return 0;
    return std::atoi(name.c_str() + m + 2);
}

// Looks in both directories because the server moves mails from new to cur. The map puts them in
// order of number, whatever order the directory lists them in.
std::map<int, fs::path> messageFiles(const std::string& maildir) {
    std::map<int, fs::path> files;
    for (const char* sub : {"cur", "new"}) {
        fs::path dir = fs::path(maildir) / sub;
        std::error_code ec;
        // With the error code, a directory that cannot be opened counts as empty instead of
        // throwing.
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            int n = messageNumber(e.path().filename().string());
            if (n > 0)
                files[n] = e.path();
        }
    }
    return files;
}

std::string uniqueUserName() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    char name[64];
    // The process id separates tests running at once, the counter separates calls within one
    // process, and the random part guards against a process id used again on the same mail root.
    std::snprintf(name, sizeof name, "t%dn%ur%04x", static_cast<int>(::getpid()), ++counter,
                  rd() & 0xffff);
    return name;
}

std::string randomPassword() {
    std::random_device rd;
    char pw[40];
    // Only letters and digits, so the password cannot contain the colon that separates the fields
    // of the passwd-file.
    std::snprintf(pw, sizeof pw, "pw%08x%08x", rd(), rd());
    return pw;
}

} // namespace

std::vector<std::string> DovecotMailbox::files() const {
    std::vector<std::string> out;
    for (const auto& [n, path] : messageFiles(maildir))
        out.push_back(path.string());
    return out;
}

// Gaps show what was deleted: of three mails with the second gone, this returns 1 and 3.
std::vector<int> DovecotMailbox::remaining() const {
    std::vector<int> out;
    for (const auto& [n, path] : messageFiles(maildir))
        out.push_back(n);
    return out;
}

std::string DovecotMailbox::storedMail(int n) const {
    auto files = messageFiles(maildir);
    auto it = files.find(n);
    if (it == files.end())
        throw std::runtime_error("mail " + std::to_string(n) + " is not in " + maildir);
    // These are the bytes on disk; servedForm() gives the line ends to expect from the server.
    return readFile(it->second);
}

void DovecotMailbox::removeMail(int n) const {
    auto files = messageFiles(maildir);
    auto it = files.find(n);
    if (it == files.end())
        throw std::runtime_error("mail " + std::to_string(n) + " is not in " + maildir);
    // The entry in mails stays, so addMail(), which counts the entries, does not give this number
    // out again.
    fs::remove(it->second);
}

std::string DovecotMailbox::flags(int n) const {
    auto files = messageFiles(maildir);
    auto it = files.find(n);
    if (it == files.end())
        throw std::runtime_error("mail " + std::to_string(n) + " is not in " + maildir);
    const std::string name = it->second.filename().string();
    const auto info = name.find(":2,");
    std::string out = info == std::string::npos ? std::string() : name.substr(info + 3);
    // Sorted so that a test can compare without regard to the order in the name: ":2,TS" gives
    // "ST".
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> DovecotMailbox::folderMails(const std::string& folder) const {
    std::vector<fs::path> names;
    for (const char* sub : {"cur", "new"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(maildir) / ("." + folder) / sub, ec))
            if (e.is_regular_file())
                names.push_back(e.path());
    }
    // Compares file names only; whole paths would put everything in cur before everything in new,
    // whatever the times in the names.
    std::sort(names.begin(), names.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    std::vector<std::string> out;
    for (const auto& p : names)
        out.push_back(readFile(p));
    return out;
}

DovecotServer DovecotServer::fromEnvironment() {
    std::string dir;
    // A variable that is set but empty counts as unset.
    if (const char* d = std::getenv("VELMORA_DOVECOT_DIR"); d && *d)
        dir = d;
    else if (const char* b = std::getenv("VELMORA_BINARY_DIR"); b && *b)
        dir = std::string(b) + "/dovecot";
    else
        throw std::runtime_error("neither VELMORA_DOVECOT_DIR nor VELMORA_BINARY_DIR is set");
    return fromStateFile(dir + "/state");
}

DovecotServer DovecotServer::fromStateFile(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("dovecot is not running: no " + path +
                                 " (run the test through ctest, fixture \"dovecot\")");
    std::map<std::string, std::string> v;
    for (std::string line; std::getline(in, line);) {
        // Splits at the first "=", so a value may contain more of them. Lines without one are
        // skipped.
        auto eq = line.find('=');
        if (eq != std::string::npos)
            v[line.substr(0, eq)] = line.substr(eq + 1);
    }
    // For entries the tests cannot do without; the optional ones are read with v[...], which gives
    // an empty string when the key is missing.
    auto need = [&](const char* key) {
        auto it = v.find(key);
        if (it == v.end() || it->second.empty())
            throw std::runtime_error(path + " has no " + key);
        return it->second;
    };
    auto portOf = [&](const char* key) {
        int p = std::stoi(need(key));
        // Checked before the cast, which would otherwise turn 65536 into port 0.
        if (p <= 0 || p > 65535)
            throw std::runtime_error(path + ": bad " + key);
        return static_cast<std::uint16_t>(p);
    };
    DovecotServer s;
    s.host_ = need("host");
    s.ipv6Host_ = v["ipv6_host"];
    s.port_ = portOf("port");
    s.tlsPort_ = portOf("tls_port");
    s.wrongHost_ = need("wrong_host");
    s.wrongHostTlsPort_ = portOf("wrong_host_tls_port");
    s.imapPort_ = portOf("imap_port");
    s.imapsPort_ = portOf("imaps_port");
    s.caPath_ = need("ca");
    s.logPath_ = v["log"];
    s.oauthSecret_ = v["oauth_secret"];
    // The configuration is expected beside the state file; kick() needs it to reach this server.
    s.configPath_ = (fs::path(path).parent_path() / "dovecot.conf").string();
    s.usersDir_ = need("users_dir");
    s.mailRoot_ = need("mail_root");
    s.corpusDir_ = v["corpus"];
    s.mailUid_ = static_cast<unsigned>(std::stoul(need("mail_uid")));
    s.mailGid_ = static_cast<unsigned>(std::stoul(need("mail_gid")));
    return s;
}

DovecotMailbox DovecotServer::createMailbox(const std::vector<std::string>& mails) const {
    DovecotMailbox box;
    box.user = uniqueUserName();
    box.password = randomPassword();
    box.mails = mails;

    fs::path home = fs::path(mailRoot_) / box.user;
    fs::path maildir = home / "Maildir";
    // Parents come first, because create_directory makes only one level.
    for (const fs::path& d : {home, maildir, maildir / "cur", maildir / "new", maildir / "tmp"}) {
        fs::create_directory(d);
        own(d, mailUid_, mailGid_, 0700);
    }
    for (std::size_t i = 0; i < mails.size(); ++i) {
        // Number n is mails[n - 1]. Writing straight into cur is possible because no login can
        // reach the maildir yet.
        fs::path file = maildir / "cur" / messageFileName(static_cast<int>(i + 1));
        writeFile(file, mails[i]);
        own(file, mailUid_, mailGid_, 0600);
    }
    box.maildir = maildir.string();

    // The user appears only once the maildir is complete: the passwd-file is renamed into
    // place, and dovecot reads it at each login.
    fs::path users(usersDir_);
    fs::path tmp = users / ("." + box.user + ".tmp");
    // The fields after the password, such as uid, gid and home, stay empty.
    writeFile(tmp, box.user + ":{PLAIN}" + box.password + "::::::\n");
    own(tmp, mailUid_, mailGid_, 0600);
    fs::rename(tmp, users / box.user);
    return box;
}

void DovecotServer::addMail(DovecotMailbox& box, const std::string& mail) const {
    // Appended first, so that the new size is the mail's number: after two mails the next gets 3.
    box.mails.push_back(mail);
    const fs::path file =
        fs::path(box.maildir) / "new" / messageFileName(static_cast<int>(box.mails.size()));
    // The mailbox may be open, so the file is finished in tmp and renamed into new; the server
    // never sees half a mail.
    const fs::path tmp = fs::path(box.maildir) / "tmp" / file.filename();
    writeFile(tmp, mail);
    own(tmp, mailUid_, mailGid_, 0600);
    fs::rename(tmp, file);
}

void DovecotServer::addFolder(const DovecotMailbox& box, const std::string& diskName,
                              const std::vector<std::string>& mails) const {
    // In this layout a folder is a directory inside the maildir whose name starts with a dot.
    const fs::path folder = fs::path(box.maildir) / ("." + diskName);
    for (const fs::path& d : {folder, folder / "cur", folder / "new", folder / "tmp"}) {
        fs::create_directory(d);
        own(d, mailUid_, mailGid_, 0700);
    }
    for (std::size_t i = 0; i < mails.size(); ++i) {
        // Numbers start again at 1 in each folder, apart from those of the inbox.
        const fs::path file = folder / "cur" / messageFileName(static_cast<int>(i + 1));
        writeFile(file, mails[i]);
        own(file, mailUid_, mailGid_, 0600);
    }
}

void DovecotServer::addFolderMail(const DovecotMailbox& box, const std::string& diskName,
                                  const std::string& mail) const {
    const fs::path folder = fs::path(box.maildir) / ("." + diskName);
    // Folder mails are not kept in the box, so the next number comes from the disk: one above the
    // highest found, or 1 in an empty folder.
    int n = 1;
    for (const char* sub : {"cur", "new"})
        for (const auto& e : fs::directory_iterator(folder / sub))
            n = std::max(n, messageNumber(e.path().filename().string()) + 1);
    const fs::path tmp = folder / "tmp" / messageFileName(n);
    writeFile(tmp, mail);
    own(tmp, mailUid_, mailGid_, 0600);
    fs::rename(tmp, folder / "new" / tmp.filename());
}

void DovecotServer::kick(const std::string& user) const {
    // With -c, doveadm talks to the test server and not to one installed on the system.
    const std::string command = "doveadm -c '" + configPath_ + "' kick '" + user + "' >/dev/null";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("doveadm kick failed for " + user);
}

std::vector<std::string> DovecotServer::corpus() const {
    if (corpusDir_.empty())
        throw std::runtime_error("the dovecot state names no corpus");
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(corpusDir_))
        if (e.path().extension() == ".eml")
            names.push_back(e.path());
    // Directory order is unspecified; sorting gives the same corpus order on each run.
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    for (const auto& p : names)
        out.push_back(readFile(p));
    return out;
}

std::string DovecotServer::servedForm(const std::string& mail) {
    std::string out;
    // Room for one added CR per 16 bytes and a final line end; the string grows if the lines are
    // shorter.
    out.reserve(mail.size() + mail.size() / 16 + 2);
    for (std::size_t i = 0; i < mail.size(); ++i) {
        // Only a bare LF gets a CR, so an existing CR LF is not doubled: "a\nb" becomes
        // "a\r\nb\r\n", with the end added below. An empty mail stays empty.
        if (mail[i] == '\n' && (i == 0 || mail[i - 1] != '\r'))
            out += '\r';
        out += mail[i];
    }
    if (!out.empty() && out.back() != '\n')
        out += "\r\n";
    return out;
}
