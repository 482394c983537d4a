#include "settings/SettingsStore.h"
#include "settings/SettingsText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string_view>

#include "settings/ConfigDir.h"
#include "settings/KeyStore.h"
#include "settings/PasswordProtection.h"
#include "settings/Registry.h"
#include "settings/RuleSettings.h"
#include "settings/SignInSettings.h"
#include "settings/StoredValues.h"

namespace {

constexpr const char* formatVersion = "2.4";
constexpr const char* versionName = "version";
constexpr const char* accountCountName = "accountCount";
constexpr const char* programCountName = "programCount";
// In each list's own key: the number of entries, written with the main key's count.
// The main key's values come last in the file, so a file cut short loses its counts
// first; this one tells the live entries from those a shrinking list left behind.
constexpr const char* listCountName = "count";

// One stored value as this copy of the program knows it: a type letter (s string,
// i integer, b binary) and the data.
using KeptValues = std::map<std::string, std::string>;

std::string valueKey(const char* key, const std::string& name) {
    return std::string(key) + '\\' + name;
}

// What this copy loaded or last saved, per settings file. A save writes only what
// differs from it, so values another running copy changed meanwhile are kept.
std::map<QString, KeptValues>& baselines() {
    static std::map<QString, KeptValues> b;
    return b;
}

// Sealed values this copy opened, and what they were opened to.
struct OpenedValue {
    std::string identity;
    std::string password;
    bool oldForm = false;
};
std::map<std::string, OpenedValue>& opened() {
    static std::map<std::string, OpenedValue> o;
    return o;
}

std::string identityOf(const TAccount& a) {
    return passwordIdentity(a.userId, a.popServer);
}

struct PendingWrite {
    const char* key;
    std::string name;
    char type;
    std::string data;
};

// Keeps a copy of a file whose load stopped or that is damaged, so nothing of it
// can be lost.
std::string keepCopy() {
    const QString path = settingsFilePath();
    if (!QFile::exists(path))
        return {};
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0; n < 1000; ++n) {
        QString target = path + QStringLiteral(".unread-") + stamp;
        if (n)
            target += QLatin1Char('-') + QString::number(n);
        if (QFile::exists(target))
            continue;
        if (QFile::copy(path, target))
            return QDir::toNativeSeparators(target).toStdString();
        break;
    }
    return {};
}

void repairReferences(TOptions& options) {
    if (!options.accounts.valid(options.defaultAccount))
        options.defaultAccount = 0;
    for (int i = 0; i < options.accounts.count(); ++i) {
        TAccount& a = options.accounts.entry(i);
        if (!options.eclients.valid(a.eClientIndex)) {
            a.launchEClient = false;
            a.eClientIndex = 0;
        }
    }
}

// A count of the main key: nullopt when missing, not an integer or negative.
std::optional<int> storedCount(Registry& reg, const char* name) {
    if (reg.getDataType(name) != RegDataType::rdInteger)
        return std::nullopt;
    const int v = reg.readInteger(name, -1);
    return v >= 0 ? std::optional<int>(v) : std::nullopt;
}

// What a list's key holds: entries is one past the highest position any value of an
// entry has; listCount is the key's own count, -1 when there is none.
struct ListShape {
    int entries = 0;
    int listCount = -1;
    // With withValues only: the values as they are in the file (valueKey → typed text).
    KeptValues present;
};

// withValues: also every value as stored, which only a damaged list needs.
template <class T, std::size_t N>
ListShape shapeOf(Registry& reg, const char* key, const StoredValue<T> (&fields)[N],
                  bool withValues = false) {
    ListShape shape;
    if (!reg.openKey(key, false))
        return shape;
    auto count = [&](const std::string& name) {
        std::size_t digits = name.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
            --digits;
        if (digits == name.size() || digits == 0 || name.size() - digits > 6 ||
            (name[digits] == '0' && name.size() - digits > 1))
            return;
        const std::string_view field(name.data(), digits);
        if (std::none_of(std::begin(fields), std::end(fields),
                         [&](const StoredValue<T>& f) { return f.marksEntry && field == f.name; }))
            return;
        shape.entries = std::max(shape.entries, std::stoi(name.substr(digits)) + 1);
    };
    if (!withValues) {
        for (const std::string& name : reg.valueNames())
            count(name);
    } else {
        reg.forEachValue([&](const std::string& name, RegDataType type, const std::string& data,
                             int32_t integer) {
            switch (type) {
            case RegDataType::rdString:
                shape.present[valueKey(key, name)] = 's' + data;
                break;
            case RegDataType::rdInteger:
                shape.present[valueKey(key, name)] = 'i' + std::to_string(integer);
                break;
            case RegDataType::rdBinary:
                shape.present[valueKey(key, name)] = 'b' + data;
                break;
            default:
                break;
            }
            count(name);
        });
    }
    if (reg.getDataType(listCountName) == RegDataType::rdInteger)
        shape.listCount = std::max(reg.readInteger(listCountName, -1), -1);
    reg.closeKey();
    return shape;
}

// The entries that are really there: those a shrinking list left behind do not count.
int liveEntries(const ListShape& shape) {
    return shape.listCount >= 0 ? std::min(shape.listCount, shape.entries) : shape.entries;
}

bool damagedCount(const std::optional<int>& count, const ListShape& shape) {
    if (!count)
        return shape.entries > 0;
    return shape.listCount >= 0 && *count < liveEntries(shape);
}

// The stored password value as typed text, for the baseline.
std::optional<std::string> storedPasswordValue(Registry& reg, const std::string& name) {
    switch (reg.getDataType(name)) {
    case RegDataType::rdBinary:
        return 'b' + reg.readBinary(name);
    case RegDataType::rdString:
        return 's' + reg.readString(name);
    default:
        return std::nullopt;
    }
}

// Opens a sealed password when that needs no wait for the keyring.
void openIfAvailable(TAccount& a) {
    if (a.storedPassword.empty() || !a.password.empty())
        return;
    bool available = false;
    try {
        available = KeyStore::availableKey().has_value();
    } catch (const EProtectionError& e) {
        reportSettingsProblem(e.message());
    }
    if (!available)
        return;
    const OpenedPassword p = openPassword(a.storedPassword, identityOf(a));
    if (p.opened) {
        a.password = p.password;
        opened()[a.storedPassword] = {identityOf(a), p.password, p.oldForm};
    }
}

// The password value of the account at position i: read only when it is saved.
void loadPassword(Registry& reg, TAccount& a, int i, bool lenient,
                  std::map<int, std::string>& passwordValues) {
    const std::string name = numbered(passwordName, i);
    // Damaged: a sealed password says it was saved, even with its flag lost.
    if (lenient && !reg.valueExists(numbered(savePasswordName, i)) &&
        reg.getDataType(name) == RegDataType::rdBinary)
        a.savePassword = true;
    if (auto v = storedPasswordValue(reg, name))
        passwordValues[i] = *v;
    if (!a.savePassword)
        return;
    switch (reg.getDataType(name)) {
    case RegDataType::rdBinary:
        // Opened now only when no keyring must be asked; else when needed.
        a.storedPassword = reg.readBinary(name);
        break;
    case RegDataType::rdString:
        a.password = reg.readString(name);
        break;
    default:
        break;
    }
}

void loadAccounts(Registry& reg, TOptions& options, int count, bool lenient,
                  std::map<int, std::string>& passwordValues) {
    options.accounts.clear();
    reg.openKey(accountsKeyPath, true);
    for (int i = 0; i < count; ++i) {
        TAccount a;
        for (const StoredValue<TAccount>& v : accountValues) {
            if (std::holds_alternative<std::monostate>(v.member))
                loadPassword(reg, a, i, lenient, passwordValues);
            else
                readStoredValue(reg, v, numbered(v.name, i), a, lenient);
        }
        openIfAvailable(a);
        std::string display = a.name;
        options.accounts.append(std::move(display), std::move(a));
    }
    reg.closeKey();
}

void loadPrograms(Registry& reg, TOptions& options, int count, bool lenient) {
    reg.openKey(programsKeyPath, true);
    options.eclients.clear();
    for (int i = 0; i < count; ++i) {
        TExecutable e;
        for (const StoredValue<TExecutable>& v : programValues)
            readStoredValue(reg, v, numbered(v.name, i), e, lenient);
        std::string display = e.name;
        options.eclients.append(std::move(display), std::move(e));
    }
    reg.closeKey();
}

// The stored form of an account's password. With seal unset (the baseline of a
// load) the value the file held stands for it.
std::pair<char, std::string> passwordValue(const TAccount& a, bool seal) {
    if (!a.savePassword)
        return {'s', std::string()};
    if (a.password.empty()) {
        // Not opened (yet): kept exactly as stored.
        if (!a.storedPassword.empty())
            return {'b', a.storedPassword};
        return {'s', std::string()};
    }
    if (!a.storedPassword.empty()) {
        const auto it = opened().find(a.storedPassword);
        if (it != opened().end() && it->second.identity == identityOf(a) &&
            it->second.password == a.password && !it->second.oldForm)
            return {'b', a.storedPassword};
    }
    if (!seal)
        return {'b', a.storedPassword};
    // New, changed, renamed, or in the old form: sealed for this account.
    std::string blob = protectPassword(a.password, identityOf(a));
    opened()[blob] = {identityOf(a), a.password, false};
    return {'b', blob};
}

// Every value a save of this state writes, in the order written. seal: see
// passwordValue; the new sealed forms are returned in sealed (by position).
std::vector<PendingWrite> valuesOf(const TOptions& options, bool firstTime, bool sizeOnly,
                                   bool seal, std::vector<std::string>* sealed) {
    std::vector<PendingWrite> w;
    auto add = [&w](const char* key, std::string name, std::pair<char, std::string> form) {
        w.push_back({key, std::move(name), form.first, std::move(form.second)});
    };
    auto count = [](int n) { return std::pair<char, std::string>('i', std::to_string(n)); };
    const WizardValues wizard{firstTime, sizeOnly};
    add(settingsKeyPath, versionName, {'s', formatVersion});
    for (const auto& v : wizardValues)
        add(settingsKeyPath, v.name, storedForm(v, wizard));
    add(settingsKeyPath, accountCountName, count(options.accounts.count()));
    add(settingsKeyPath, programCountName, count(options.eclients.count()));
    for (const auto& v : optionValues)
        add(settingsKeyPath, v.name, storedForm(v, options));
    add(accountsKeyPath, listCountName, count(options.accounts.count()));
    for (int i = 0; i < options.accounts.count(); ++i) {
        const TAccount& a = options.accounts.entry(i);
        for (const auto& v : accountValues) {
            if (!std::holds_alternative<std::monostate>(v.member)) {
                add(accountsKeyPath, numbered(v.name, i), storedForm(v, a));
                continue;
            }
            auto form = passwordValue(a, seal);
            if (sealed != nullptr)
                sealed->push_back(form.first == 'b' ? form.second : std::string());
            add(accountsKeyPath, numbered(v.name, i), std::move(form));
        }
    }
    add(programsKeyPath, listCountName, count(options.eclients.count()));
    for (int i = 0; i < options.eclients.count(); ++i) {
        const TExecutable& e = options.eclients.entry(i);
        for (const auto& v : programValues)
            add(programsKeyPath, numbered(v.name, i), storedForm(v, e));
    }
    for (RuleValue& v : ruleValues(options.rules))
        w.push_back({rulesKeyPath, std::move(v.name), v.type, std::move(v.data)});
    return w;
}

void write(Registry& reg, const PendingWrite& v) {
    switch (v.type) {
    case 'i':
        reg.writeInteger(v.name, static_cast<int32_t>(std::stol(v.data)));
        break;
    case 'b':
        reg.writeBinary(v.name, v.data);
        break;
    default:
        reg.writeString(v.name, v.data);
        break;
    }
}

} // namespace

void writeFirstTimeDefaults() {
    Registry reg;
    if (reg.keyExists(settingsKeyPath))
        return;
    // Another copy starting at the same moment may create the key and save its account
    // before this one gets the lock: the defaults go in only while the key is missing
    // from the file as it is then.
    reg.beginBatch();
    reg.openKey(settingsKeyPath, true);
    reg.writeString("", formatVersion);
    for (const auto& v : wizardValues)
        if (v.firstStart)
            writeStoredDefault(reg, v);
    reg.writeInteger(accountCountName, 0);
    reg.writeInteger(programCountName, 0);
    for (const auto& v : optionValues)
        if (v.firstStart)
            writeStoredDefault(reg, v);
    reg.closeKey();
    writeNewSettingsRules(reg);
    reg.commitBatchIfKeyMissing(settingsKeyPath);
}

void loadSettings(TOptions& options, bool& firstTime, bool& sizeOnly) {
    Registry reg;
    reg.openKey(settingsKeyPath, true);
    WizardValues wizard;
    for (const auto& v : wizardValues)
        readStoredValue(reg, v, v.name, wizard, false);
    firstTime = wizard.firstTime;
    sizeOnly = wizard.sizeOnly;
    for (const auto& v : optionValues)
        readStoredValue(reg, v, v.name, options, false);
    const std::optional<int> accountCount = storedCount(reg, accountCountName);
    const std::optional<int> programCount = storedCount(reg, programCountName);
    const bool hasVersion = reg.valueExists(versionName);
    reg.closeKey();
    loadRules(reg, options.rules);

    // Counts that are missing, unreadable or smaller than the entries there: the file
    // was cut short or damaged. The entries, not the counts, say what exists.
    ListShape accountShape = shapeOf(reg, accountsKeyPath, accountValues);
    ListShape programShape = shapeOf(reg, programsKeyPath, programValues);
    const bool accountsDamaged = damagedCount(accountCount, accountShape);
    const bool programsDamaged = damagedCount(programCount, programShape);
    if (accountsDamaged)
        accountShape = shapeOf(reg, accountsKeyPath, accountValues, true);
    if (programsDamaged)
        programShape = shapeOf(reg, programsKeyPath, programValues, true);
    const int accounts = accountsDamaged ? liveEntries(accountShape) : accountCount.value_or(0);
    const int programs = programsDamaged ? liveEntries(programShape) : programCount.value_or(0);

    // Kept before anything touches the file.
    const std::string copy = accountsDamaged || programsDamaged ? keepCopy() : std::string();

    std::map<int, std::string> passwordValues;
    auto remember = [&] {
        KeptValues base;
        const std::vector<PendingWrite> values =
            valuesOf(options, firstTime, sizeOnly, false, nullptr);
        for (const PendingWrite& v : values) {
            if (v.name == versionName && !hasVersion)
                continue;
            base[valueKey(v.key, v.name)] = v.type + v.data;
        }
        for (int i = 0; i < options.accounts.count(); ++i) {
            const std::string k = valueKey(accountsKeyPath, numbered(passwordName, i));
            const auto it = passwordValues.find(i);
            if (it != passwordValues.end())
                base[k] = it->second;
            else
                base.erase(k);
        }
        // A damaged list: what the file lacks, or holds in a form that could not be
        // read, is written by the next save.
        auto asStored = [&](const char* key, const ListShape& shape) {
            const std::string prefix = std::string(key) + '\\';
            for (auto it = base.begin(); it != base.end();) {
                if (it->first.rfind(prefix, 0) != 0) {
                    ++it;
                    continue;
                }
                // Same type: stored, and what the load made of it stands (a reference
                // repaired for the wizard is not written over the stored one).
                const auto there = shape.present.find(it->first);
                if (there == shape.present.end() || there->second[0] != it->second[0])
                    it = base.erase(it);
                else
                    ++it;
            }
        };
        if (accountsDamaged)
            asStored(accountsKeyPath, accountShape);
        if (programsDamaged)
            asStored(programsKeyPath, programShape);
        if (accountsDamaged || programsDamaged) {
            for (const char* n : {accountCountName, programCountName, firstTimeName})
                base.erase(valueKey(settingsKeyPath, n));
        }
        baselines()[settingsFilePath()] = std::move(base);
    };
    try {
        loadAccounts(reg, options, accounts, accountsDamaged, passwordValues);
        loadPrograms(reg, options, programs, programsDamaged);
    } catch (...) {
        repairReferences(options);
        // The load stopped (a copy of the file is kept by the caller): the next save
        // writes the whole state again, as read so far.
        baselines().erase(settingsFilePath());
        throw;
    }
    repairReferences(options);
    if (accountsDamaged || programsDamaged) {
        // Lost with the counts: the first-start flag would set up a new account.
        if (!options.accounts.empty())
            firstTime = false;
        std::string text =
            fillText(SettingsText::tr("The settings file %1 is damaged: its number of accounts or "
                                      "programs is missing or wrong. All %2 accounts and %3 "
                                      "programs found in it are used.")
                         .toStdString(),
                     {QDir::toNativeSeparators(settingsFilePath()).toStdString(),
                      std::to_string(accounts), std::to_string(programs)});
        if (!copy.empty())
            text += fillText(SettingsText::tr(" A copy of the file was kept as %1.").toStdString(),
                             {copy});
        reportSettingsProblem(text);
    }
    remember();
    if ((accountsDamaged || programsDamaged)) {
        // The counts of what was found are written at once, so the next start is quiet;
        // nothing else is changed, and nothing is lost.
        try {
            Registry fix;
            fix.beginBatch();
            fix.openKey(settingsKeyPath, true);
            fix.writeInteger(accountCountName, options.accounts.count());
            fix.writeInteger(programCountName, options.eclients.count());
            fix.writeBool(firstTimeName, firstTime);
            fix.closeKey();
            fix.openKey(accountsKeyPath, true);
            fix.writeInteger(listCountName, options.accounts.count());
            fix.openKey(programsKeyPath, true);
            fix.writeInteger(listCountName, options.eclients.count());
            fix.closeKey();
            fix.commitBatch();
            KeptValues& base = baselines()[settingsFilePath()];
            base[valueKey(settingsKeyPath, accountCountName)] =
                'i' + std::to_string(options.accounts.count());
            base[valueKey(settingsKeyPath, programCountName)] =
                'i' + std::to_string(options.eclients.count());
            base[valueKey(settingsKeyPath, firstTimeName)] =
                std::string("i") + (firstTime ? "1" : "0");
            base[valueKey(accountsKeyPath, listCountName)] =
                'i' + std::to_string(options.accounts.count());
            base[valueKey(programsKeyPath, listCountName)] =
                'i' + std::to_string(options.eclients.count());
        } catch (const Exception&) {
        }
    }
}

void saveSettings(const TOptions& options, bool firstTime, bool sizeOnly) {
    // Seal first: a failure here must leave the file untouched.
    std::vector<std::string> sealed;
    const std::vector<PendingWrite> values = valuesOf(options, firstTime, sizeOnly, true, &sealed);

    const QString file = settingsFilePath();
    const auto known = baselines().find(file);
    const KeptValues* base = known != baselines().end() ? &known->second : nullptr;
    auto changed = [&](const PendingWrite& v) {
        if (base == nullptr)
            return true;
        const auto it = base->find(valueKey(v.key, v.name));
        return it == base->end() || it->second != v.type + v.data;
    };

    Registry reg;
    reg.beginBatch();
    const char* open = nullptr;
    auto use = [&](const char* key) {
        if (open != key) {
            if (open != nullptr)
                reg.closeKey();
            reg.openKey(key, true);
            open = key;
        }
    };
    // The main key is written even when nothing in it changed, as before: a save
    // always leaves the settings key behind.
    use(settingsKeyPath);
    for (const PendingWrite& v : values) {
        if (!changed(v))
            continue;
        use(v.key);
        write(reg, v);
    }
    // Accounts removed from the list: their values may stay, but no saved password.
    use(accountsKeyPath);
    const int held = shapeOf(reg, accountsKeyPath, accountValues).entries;
    reg.openKey(accountsKeyPath, true);
    for (int i = options.accounts.count(); i < held; ++i) {
        const std::string name = numbered(passwordName, i);
        const RegDataType type = reg.getDataType(name);
        if (type != RegDataType::rdUnknown &&
            (type != RegDataType::rdString || !reg.readString(name).empty()))
            reg.writeString(name, "");
    }
    reg.closeKey();
    reg.commitBatch();

    KeptValues& after = baselines()[file];
    for (const PendingWrite& v : values)
        after[valueKey(v.key, v.name)] = v.type + v.data;
    for (int i = 0; i < options.accounts.count(); ++i)
        options.accounts.entry(i).storedPassword = sealed[static_cast<std::size_t>(i)];
}

std::vector<std::string> openSavedPassword(TOptions& options) {
    TAccount* a = options.currentAccount();
    if (a != nullptr && a->savePassword && a->password.empty() && !a->storedPassword.empty()) {
        const OpenedPassword p = openPassword(a->storedPassword, identityOf(*a));
        if (p.opened) {
            a->password = p.password;
            opened()[a->storedPassword] = {identityOf(*a), p.password, p.oldForm};
        }
    }
    return takeSettingsProblems();
}

std::vector<std::string> loadSettingsAtStartup(TOptions& options, bool& firstTime, bool& sizeOnly) {
    std::vector<std::string> shown;
    Registry::removeStaleFiles(settingsFilePath());
    try {
        writeFirstTimeDefaults();
    } catch (const Exception& e) {
        shown.push_back(e.message());
    }
    try {
        loadSettings(options, firstTime, sizeOnly);
    } catch (const Exception& e) {
        std::string text = e.message();
        const std::string copy = keepCopy();
        if (!copy.empty())
            text += fillText(SettingsText::tr("\rThe settings read before this error are used; the "
                                              "settings file was copied to %1.")
                                 .toStdString(),
                             {copy});
        shown.push_back(text);
    }
    if (options.accounts.empty())
        firstTime = true;
    auto later = takeSettingsProblems();
    // The store's own problems come first: they explain what follows.
    later.insert(later.end(), shown.begin(), shown.end());
    return later;
}

std::string storedLanguage() {
    return Registry::peekString(settingsFilePath(), settingsKeyPath, "language");
}
