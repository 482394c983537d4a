#pragma once
// A registry-like store of typed values in keys addressed by path, kept in one INI file
// through QSettings. Integers, strings and binary data stay distinguishable on disk:
// an integer is written as "dword:0000000a", binary data as "hex:01,ab", a string as its
// text (or "hex(1):..." when its bytes are not plain UTF-8 text or could be mistaken for
// one of the other forms). The key's unnamed value (name "") is stored under "@".
//
// Writes are collected and committed together: the file is re-read under a lock file
// (another running copy's lock is waited for at most about 2 s, VELMORA_LOCK_TIMEOUT_MS;
// the lock of a copy that no longer runs, or an empty one, is taken over at once),
// the writes are applied, and the result replaces the file by rename, so a reader sees
// the old or the new file, never a mix, and two programs saving at once lose nothing.
// A file that cannot be parsed is renamed aside and the problem is queued for the user
// (takeSettingsProblems in base/SettingsProblems.h).
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Exception.h"

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

enum class RegDataType { rdUnknown, rdString, rdInteger, rdBinary };

class Registry {
public:
    // Works on settingsFilePath() unless a file is given.
    Registry();
    explicit Registry(const QString& filePath);
    // Commits what is still pending (failures are lost here, so call closeKey()),
    // except in a batch that was never committed.
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // A path starting with "\" is taken from the root ("\Software\Quorvane\Velmora\2.0"),
    // any other relative to the open key.
    bool keyExists(const std::string& path) const;
    // Opens the key; with canCreate it and its parents are created when missing.
    // Returns false when the key does not exist and was not to be created.
    bool openKey(const std::string& path, bool canCreate);
    // Closes the key and commits the pending writes unless a batch is open.
    // Throws "Registration put data error <name>" when they cannot be stored.
    void closeKey();
    const std::string& currentPath() const { return current_; }

    // Several keys written as one: nothing reaches the file before commitBatch, and
    // nothing at all when the registry is destroyed first.
    void beginBatch();
    void commitBatch();
    // Commits the batch only when the key is still missing from the file as re-read
    // under its lock, so values another copy saved meanwhile stay as they are.
    // Returns whether it was written.
    bool commitBatchIfKeyMissing(const std::string& path);

    bool valueExists(const std::string& name) const;
    RegDataType getDataType(const std::string& name) const;
    // Bytes of the value's data; -1 when missing.
    int getDataSize(const std::string& name) const;
    // Names of the open key's values ("" for the unnamed one).
    std::vector<std::string> valueNames() const;
    // The open key's values in one pass, in valueNames' order: the name, the type, the
    // data as readString or readBinary give it, and an integer's value (else 0).
    void forEachValue(const std::function<void(const std::string& name, RegDataType type,
                                               const std::string& data, int32_t integer)>& f) const;

    // Missing: empty. Not a string: "Registration read error <name>".
    std::string readString(const std::string& name) const;
    // Missing or more than four bytes: "Registration SRegGetDataFailed <name>";
    // another type: "Registration read error <name>".
    int32_t readInteger(const std::string& name) const;
    bool readBool(const std::string& name) const;
    // Any failure gives the default.
    int32_t readInteger(const std::string& name, int32_t defaultValue) const;
    bool readBool(const std::string& name, bool defaultValue) const;
    // Missing: SRegGetDataFailed; not binary: read error.
    std::string readBinary(const std::string& name) const;

    // Without an open key: "Registration put data error <name>".
    void writeString(const std::string& name, const std::string& value);
    void writeInteger(const std::string& name, int32_t value);
    void writeBool(const std::string& name, bool value);
    void writeBinary(const std::string& name, const std::string& bytes);

    // Path of the last file kept aside because it could not be parsed, or empty.
    static QString lastKeptAside();

    // One string value of FILEPATH's key KEYPATH, read without a lock, without keeping a
    // damaged file aside and without reporting anything: empty when it cannot be read. For
    // what the program needs before it loads its settings (the language of its windows).
    static std::string peekString(const QString& filePath, const std::string& keyPath,
                                  const std::string& name);

    // Removes the temporary files that runs killed while saving left beside filePath
    // (and older versions' copies in the temporary folder). Start-up calls it.
    static void removeStaleFiles(const QString& filePath);

private:
    struct Stored {
        RegDataType type = RegDataType::rdUnknown;
        std::string data;
        int size = 0;
    };
    std::optional<Stored> lookup(const std::string& name) const;
    static Stored decode(const QVariant& raw);
    template <class F> void walkValues(F&& f) const;
    void put(const std::string& name, const QString& encoded);
    std::string groupOf(const std::string& path) const;
    const std::map<QString, QVariant>& snapshot() const;
    std::optional<QVariant> rawValue(const QString& iniKey) const;
    // The open key's value name as its INI key.
    QString iniKey(const std::string& name) const;
    // With unlessKey set, nothing is written when a key of that prefix is in the file.
    bool commit(const QString& unlessKey = QString());
    bool store(const std::map<QString, QString>& pending, const std::string& failedName,
               const QString& unlessKey);

    QString file_;
    std::string current_;
    // current_ as the INI group its values are stored under.
    QString currentGroup_;
    bool open_ = false;
    bool batch_ = false;
    mutable std::optional<std::map<QString, QVariant>> snapshot_;
    // INI key -> encoded value, the last one written; sorted, so a key's values and
    // sub-keys are found without a scan.
    std::map<QString, QString> pending_;
    std::string firstPendingName_;
};
