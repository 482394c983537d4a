/*
 * Keeps the links between accounts and e-mail programs right while the lists change, and settles
 * which account is current. An account names its program by list position, so every removal has to
 * renumber the accounts before the next position is looked at. removePrograms does this by asking
 * findAccountUsingProgram whether a confirmation is due, removing the entry, then calling
 * clearProgramReferences.
 */
#include "settings/Options.h"

#include <algorithm>

#include <QtGlobal>

const char* securityText(int security) {
    switch (security) {
    case securityNone:
        return QT_TRANSLATE_NOOP("Settings", "None");
    case securityStartTls:
        return QT_TRANSLATE_NOOP("Settings", "STARTTLS (STLS)");
    case securitySslTls:
        return QT_TRANSLATE_NOOP("Settings", "SSL/TLS");
    default:
        return "";
    }
}

TAccount* TOptions::currentAccount() {
    return accounts.valid(defaultAccount) ? &accounts.entry(defaultAccount) : nullptr;
}

const TAccount* TOptions::currentAccount() const {
    return accounts.valid(defaultAccount) ? &accounts.entry(defaultAccount) : nullptr;
}

TAccount& prepareCurrentAccount(TOptions& options, bool& firstTime) {
    // An empty list without firstTime comes from a damaged store; set up afresh.
    if (firstTime || options.accounts.empty()) {
        TAccount account;
        account.name = defaultAccountName;
        options.accounts.append(defaultAccountName, std::move(account));
        firstTime = false;
    }
    // The list holds at least one account by now, so position 0 exists. With two accounts, a
    // defaultAccount of 5 or -1 falls back to 0.
    if (!options.accounts.valid(options.defaultAccount))
        options.defaultAccount = 0;
    return options.accounts.entry(options.defaultAccount);
}

int findAccountUsingProgram(const TAccounts& accounts, int programIndex) {
    for (int i = 0; i < accounts.count(); ++i) {
        const TAccount& a = accounts.entry(i);
        // The flag is tested too, because index 0 is a real position as well as the value cleared
        // accounts get.
        if (a.launchEClient && a.eClientIndex == programIndex)
            return i;
    }
    return -1;
}

void clearProgramReferences(TAccounts& accounts, int programIndex) {
    for (int i = 0; i < accounts.count(); ++i) {
        TAccount& a = accounts.entry(i);
        if (a.eClientIndex == programIndex) {
            a.launchEClient = false;
            a.eClientIndex = 0;
        } else if (a.eClientIndex > programIndex) {
            --a.eClientIndex;
        }
    }
}

std::vector<int> removePrograms(TExecutables& programs, TAccounts& accounts,
                                std::vector<int> positions, const ConfirmProgramRemoval& confirm) {
    std::sort(positions.begin(), positions.end());
    // The loop finds a current position by subtracting the removals so far, which needs ascending,
    // unique input. {3, 1, 3} becomes {1, 3}; once 1 is gone, old 3 sits at 2. Declined positions
    // stay in the list and are not subtracted.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::vector<int> removed;
    const int oldCount = programs.count();
    for (int old : positions) {
        if (old < 0 || old >= oldCount)
            continue;
        // References are kept renumbered, so they name current positions.
        const int current = old - static_cast<int>(removed.size());
        const int user = findAccountUsingProgram(accounts, current);
        if (user >= 0 && confirm &&
            !confirm(current, programs.displayString(current), accounts.entry(user)))
            continue;
        programs.remove(current);
        clearProgramReferences(accounts, current);
        removed.push_back(old);
    }
    return removed;
}
