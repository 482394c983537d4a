#include "settings/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "settings/ConfigDir.h"
#include "settings/PasswordProtection.h"
#include "settings/Registry.h"
#include "settings/SignInSettings.h"

namespace {

constexpr const char* formatVersion = "2.4";
constexpr int32_t defaultPreviewLines = 10;

std::vector<std::string>& problems() {
    static std::vector<std::string> list;
    return list;
}

std::string numbered(const char* name, int i) {
    return name + std::to_string(i);
}

// Keeps a copy of a file whose load stopped, so the next save loses none of it.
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

void loadAccounts(TRegistry& reg, TOptions& options, int count) {
    options.accounts.clear();
    reg.openKey(accountsKeyPath, true);
    for (int i = 0; i < count; ++i) {
        TAccount a;
        a.name = reg.readString(numbered("name", i));
        a.userId = reg.readString(numbered("userId", i));
        a.popServer = reg.readString(numbered("popServer", i));
        a.savePassword = reg.readBool(numbered("savePassword", i));
        if (a.savePassword) {
            const std::string name = numbered("password", i);
            switch (reg.getDataType(name)) {
            case TRegDataType::rdBinary:
                a.password = unprotectPassword(reg.readBinary(name));
                break;
            case TRegDataType::rdString:
                a.password = reg.readString(name);
                break;
            default:
                break;
            }
        }
        a.launchEClient = reg.readBool(numbered("launchEClient", i));
        a.eClientIndex = reg.readInteger(numbered("eClientIndex", i));
        // Values added later than the rest: anything unusable reads as their default.
        const std::string port = numbered("port", i);
        if (reg.getDataType(port) == TRegDataType::rdString)
            a.port = reg.readString(port);
        a.security = reg.readInteger(numbered("security", i), securityNone);
        if (a.security < 0 || a.security >= securityCount)
            a.security = securityNone;
        const std::string trusted = numbered("trustedCertificate", i);
        if (reg.getDataType(trusted) == TRegDataType::rdString)
            a.trustedCertificate = reg.readString(trusted);
        loadSignInSettings(reg, a, i);
        std::string display = a.name;
        options.accounts.append(std::move(display), std::move(a));
    }
    reg.closeKey();
}

void loadPrograms(TRegistry& reg, TOptions& options, int count) {
    reg.openKey(programsKeyPath, true);
    options.eclients.clear();
    for (int i = 0; i < count; ++i) {
        TExecutable e;
        e.name = reg.readString(numbered("name", i));
        e.target = reg.readString(numbered("target", i));
        e.startIn = reg.readString(numbered("startIn", i));
        e.run = reg.readInteger(numbered("run", i));
        std::string display = e.name;
        options.eclients.append(std::move(display), std::move(e));
    }
    reg.closeKey();
}

} // namespace

void writeFirstTimeDefaults() {
    TRegistry reg;
    if (reg.keyExists(settingsKeyPath))
        return;
    reg.openKey(settingsKeyPath, true);
    reg.writeString("", formatVersion);
    reg.writeBool("firstTime", true);
    reg.writeBool("sizeOnly", false);
    reg.writeInteger("accountCount", 0);
    reg.writeInteger("programCount", 0);
    reg.writeInteger("defaultAccount", 0);
    reg.writeBool("enableAutoLogin", false);
    reg.writeBool("enableTrace", false);
    reg.writeInteger("previewLines", defaultPreviewLines);
    reg.closeKey();
}

void loadSettings(TOptions& options, bool& firstTime, bool& sizeOnly) {
    TRegistry reg;
    reg.openKey(settingsKeyPath, true);
    firstTime = reg.readBool("firstTime", true);
    sizeOnly = reg.readBool("sizeOnly", false);
    options.enableAutoLogin = reg.readBool("enableAutoLogin", false);
    options.enableTrace = reg.readBool("enableTrace", false);
    options.previewLines = reg.readInteger("previewLines", defaultPreviewLines);
    options.defaultAccount = reg.readInteger("defaultAccount", 0);
    const int accountCount = reg.readInteger("accountCount", 0);
    const int programCount = reg.readInteger("programCount", 0);
    reg.closeKey();
    try {
        loadAccounts(reg, options, accountCount);
        loadPrograms(reg, options, programCount);
    } catch (...) {
        repairReferences(options);
        throw;
    }
    repairReferences(options);
}

void saveSettings(const TOptions& options, bool firstTime, bool sizeOnly) {
    // Seal first: a failure here must leave the file untouched.
    std::vector<std::string> sealed(static_cast<std::size_t>(options.accounts.count()));
    for (int i = 0; i < options.accounts.count(); ++i) {
        const TAccount& a = options.accounts.entry(i);
        if (a.savePassword)
            sealed[static_cast<std::size_t>(i)] = protectPassword(a.password);
    }

    TRegistry reg;
    reg.beginBatch();
    reg.openKey(settingsKeyPath, true);
    reg.writeString("version", formatVersion);
    reg.writeBool("firstTime", firstTime);
    reg.writeBool("sizeOnly", sizeOnly);
    reg.writeInteger("accountCount", options.accounts.count());
    reg.writeInteger("programCount", options.eclients.count());
    reg.writeInteger("defaultAccount", options.defaultAccount);
    reg.writeBool("enableAutoLogin", options.enableAutoLogin);
    reg.writeBool("enableTrace", options.enableTrace);
    reg.writeInteger("previewLines", options.previewLines);
    reg.closeKey();

    reg.openKey(accountsKeyPath, true);
    for (int i = 0; i < options.accounts.count(); ++i) {
        const TAccount& a = options.accounts.entry(i);
        reg.writeString(numbered("name", i), a.name);
        reg.writeString(numbered("userId", i), a.userId);
        reg.writeString(numbered("popServer", i), a.popServer);
        reg.writeBool(numbered("savePassword", i), a.savePassword);
        if (a.savePassword)
            reg.writeBinary(numbered("password", i), sealed[static_cast<std::size_t>(i)]);
        else
            reg.writeString(numbered("password", i), "");
        reg.writeBool(numbered("launchEClient", i), a.launchEClient);
        reg.writeInteger(numbered("eClientIndex", i), a.eClientIndex);
        reg.writeString(numbered("port", i), a.port);
        reg.writeInteger(numbered("security", i), a.security);
        reg.writeString(numbered("trustedCertificate", i), a.trustedCertificate);
        saveSignInSettings(reg, a, i);
    }
    reg.closeKey();

    reg.openKey(programsKeyPath, true);
    for (int i = 0; i < options.eclients.count(); ++i) {
        const TExecutable& e = options.eclients.entry(i);
        reg.writeString(numbered("name", i), e.name);
        reg.writeString(numbered("target", i), e.target);
        reg.writeString(numbered("startIn", i), e.startIn);
        reg.writeInteger(numbered("run", i), e.run);
    }
    reg.closeKey();
    reg.commitBatch();
}

std::vector<std::string> loadSettingsAtStartup(TOptions& options, bool& firstTime, bool& sizeOnly) {
    std::vector<std::string> shown;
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
            text += "\rThe settings read before this error are used; the settings file was "
                    "copied to " +
                    copy + ".";
        shown.push_back(text);
    }
    if (options.accounts.empty())
        firstTime = true;
    auto later = takeSettingsProblems();
    // The store's own problems come first: they explain what follows.
    later.insert(later.end(), shown.begin(), shown.end());
    return later;
}

std::vector<std::string> takeSettingsProblems() {
    std::vector<std::string> out;
    out.swap(problems());
    return out;
}

void reportSettingsProblem(const std::string& text) {
    auto& list = problems();
    if (std::find(list.begin(), list.end(), text) == list.end())
        list.push_back(text);
}
