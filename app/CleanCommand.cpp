/*
 * Runs the rules' clean-up on one account with nobody to answer questions. runCleanCommand loads
 * the settings, finds the account, and refuses a real run when no copies would be kept, all before
 * the mailbox is contacted. It then retrieves the headers, lists the mails the rules marked, and
 * either logs out untouched or deletes them and logs out. CommandLineUser declines whatever the
 * session asks. The list and the totals go to stdout, problems to stderr.
 */
#include "app/CleanCommand.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

#include "app/ConsoleOutput.h"
#include "mime/HeaderText.h"
#include "net/Pop3Auth.h"
#include "session/HeaderCache.h"
#include "session/MailboxSession.h"
#include "session/MailboxUser.h"
#include "session/RemovedRetention.h"
#include "session/RemovedStore.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "ui/RuleTextDisplay.h"
#include "util/DisplayText.h"

namespace {

// The context of this file's texts in the translations.
struct CleanCommand {
    Q_DECLARE_TR_FUNCTIONS(CleanCommand)
};

// The program's texts use carriage returns for new lines.
QString plain(const std::string& text) {
    QString s = toDisplay(text);
    s.replace(QStringLiteral("\r"), QStringLiteral("\n"));
    return s;
}

// Used for the outcome of the check, the deletion and the logout alike; a result without notices
// prints nothing.
void tell(const SessionResult& result) {
    for (const SessionNotice& notice : result.notices)
        print(stderr, QStringLiteral("velmora: ") + plain(notice.text) + QStringLiteral("\n"));
}

// Nobody to ask: no password prompt, no plain-text password, no certificate
// that failed verification.
class CommandLineUser : public MailboxUser {
public:
    void showStatus(Step, const std::string&, const std::string&) override {}
    void showProgress(int, int) override {}
    void hideStatus() override {}
    std::optional<std::string> askPassword(const MailboxAccount&) override { return std::nullopt; }
    bool allowPlainText(const std::string&) override { return false; }
    bool trustCertificate(const std::string&, const CertificateProblem&) override { return false; }
    void trace(const std::string&) override {}
};

} // namespace

int runCleanCommand(const QString& accountName, bool dryRun) {
    TOptions options;
    bool firstTime = true;
    bool sizeOnly = false;
    try {
        loadSettings(options, firstTime, sizeOnly);
    } catch (const std::exception& e) {
        print(stderr, CleanCommand::tr("velmora: cannot read the settings: %1\n")
                          .arg(QString::fromLocal8Bit(e.what())));
        return cleanFailed;
    }
    int index = options.defaultAccount;
    if (!accountName.isEmpty()) {
        // Reset first, so that a mistyped name ends in an error and never falls back to cleaning
        // the default account.
        index = -1;
        // The comparison is exact, including upper and lower case. The loop runs to the end, so of
        // two accounts with the same name the later one is taken.
        for (int i = 0; i < options.accounts.count(); ++i)
            if (toDisplay(options.accounts.displayString(i)) == accountName)
                index = i;
        if (index < 0) {
            print(stderr,
                  CleanCommand::tr("velmora: there is no account named '%1'\n").arg(accountName));
            return cleanUsage;
        }
    }
    // Catches a default account index that points at no entry, as with an empty account list.
    if (!options.accounts.valid(index)) {
        print(stderr, CleanCommand::tr("velmora: no account is set up yet\n"));
        return cleanUsage;
    }
    // A dry run deletes nothing, so it may go ahead without kept copies.
    if (!dryRun && !options.keepRemovedCopies) {
        print(stderr,
              CleanCommand::tr("velmora: --clean deletes only with a kept copy of each mail, and "
                               "\"Keep a copy of deleted mails\" is off in the options\n"));
        return cleanUsage;
    }
    applyRetention(RemovedStore(RemovedStore::defaultRoot()), options);
    const TAccount& account = options.accounts.entry(index);
    SessionSettings settings = sessionSettings(account, options, headerCacheDir());
    // A clean-up without rules has nothing to do.
    CommandLineUser user;
    MailboxSession session(user);
    const CheckResult checked = session.retrieveHeaders(settings);
    // Comes before the general failure test, because a missing password has its own exit code and
    // tells the user how to cure it.
    if (checked.outcome == CheckResult::Outcome::noPassword) {
        print(stderr,
              CleanCommand::tr("velmora: account '%1' has no saved password; check it once in the "
                               "window and save the password\n")
                  .arg(toDisplay(options.accounts.displayString(index))));
        return cleanNoPassword;
    }
    if (!checked.ok) {
        tell(checked);
        return cleanFailed;
    }
    int marked = 0;
    // Each mark is assigned from the rule's result in both directions, so a mail that no rule
    // chose also loses any mark it had.
    for (const auto& mail : session.mails()) {
        // The rules' marks only: no one else marks here.
        mail->markedForDeletion = mail->ruleMarked;
        if (!mail->ruleMarked)
            continue;
        ++marked;
        // The three texts go into one arg() call, which fills its places in a single pass. With
        // chained calls, a subject containing "%5" would be taken for the place of the reason. The
        // line is printed before the deletion, so it announces; the count at the end tells what
        // was done.
        print(stdout,
              CleanCommand::tr("%1 #%2  %3  %4  (%5)\n")
                  .arg(dryRun ? CleanCommand::tr("would remove") : CleanCommand::tr("removing"))
                  .arg(mail->msgNumber)
                  .arg(toDisplay(mailFromDisplayText(*mail)),
                       toDisplay(mailSubjectDisplayText(*mail)), shownReason(mail->ruleReason)));
    }
    // A dry run that finds nothing also comes here and reports 0 mails. The logout is done before
    // the message, and its failure still makes the command fail.
    if (dryRun || marked == 0) {
        const SessionResult out = session.logoutMailbox();
        print(stdout, dryRun
                          ? CleanCommand::tr("%n mail(s) would be removed; nothing was deleted.\n",
                                             nullptr, marked)
                          : CleanCommand::tr("No mail is marked by the rules.\n"));
        if (!out.ok) {
            tell(out);
            return cleanFailed;
        }
        return cleanDone;
    }
    // The logout follows even when the deletion failed. POP3 servers remove mails only when the
    // session is closed properly, so its result counts too.
    const DeletionResult deleted = session.deleteSelectedMails();
    const SessionResult out = session.logoutMailbox();
    tell(deleted);
    tell(out);
    print(stdout, CleanCommand::tr("%n mail(s) removed", nullptr, deleted.deleted) +
                      (deleted.copied > 0 ? CleanCommand::tr("; copies kept in %1")
                                                .arg(QString::fromStdString(deleted.copiesFolder))
                                          : QString()) +
                      QStringLiteral(".\n"));
    // A mail left on the server is a failure even if both steps report success: with 5 marked, 4
    // deleted and 1 kept there, the exit code is 3.
    return deleted.ok && out.ok && deleted.keptOnServer == 0 ? cleanDone : cleanFailed;
}
