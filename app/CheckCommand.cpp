/*
 * Checks one named account, or the accounts that can be checked unattended, and reports their
 * mails. runCheckCommand loads the settings, picks the accounts and hands each to
 * checkStoredAccount together with a fresh TerminalMailboxUser, which answers the session's
 * questions. The outcome becomes either an error text or a list of mails, which goes to printTable
 * at once or is collected by jsonOf into one document printed at the end. Results go to stdout;
 * prompts, progress and errors go to stderr, so that the output can be piped or parsed.
 */
#include "app/CheckCommand.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <iostream>
#include <termios.h>
#include <unistd.h>

#include "app/ConsoleOutput.h"
#include "mail/DateTime.h"
#include "session/HeaderCache.h"
#include "session/MailboxUser.h"
#include "session/SessionSettings.h"
#include "settings/SettingsStore.h"
#include "ui/RuleTextDisplay.h"
#include "util/DisplayText.h"
#include "watch/AccountCheck.h"

namespace {

// The context of this file's texts in the translations.
struct CheckCommand {
    Q_DECLARE_TR_FUNCTIONS(CheckCommand)
};

// Input must come from a terminal to be typed, and stderr must be one for the prompt to be seen.
// Stdout is left out on purpose of the test: redirecting the results to a file still allows a
// prompt.
bool onTerminal() {
    return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1;
}

// Read from the terminal without echo; nullopt at the end of input.
std::optional<std::string> readPassword(const QString& prompt) {
    print(stderr, prompt);
    termios old{};
    // This fails when stdin is no terminal; the line is then read as it comes and no terminal mode
    // is touched.
    const bool terminal = ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (terminal) {
        termios quiet = old;
        // Only the echo goes off; line editing still works. TCSAFLUSH also drops what was typed
        // before the prompt.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    // The result is kept rather than acted on at once, because the old terminal mode has to come
    // back before any return; otherwise the shell would be left without echo.
    const bool read = bool(std::getline(std::cin, line));
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    // The Enter key was not echoed either, so the cursor still stands behind the prompt.
    print(stderr, QStringLiteral("\n"));
    // An empty line counts as no password, the same as the end of input.
    if (!read || line.empty())
        return std::nullopt;
    return line;
}

// The terminal's side of a check: progress only when asked for, the password asked
// without echo on a terminal, and no question that needs the wizard.
class TerminalMailboxUser : public MailboxUser {
public:
    explicit TerminalMailboxUser(bool verbose) : verbose_(verbose) {}

    void showStatus(Step, const std::string&, const std::string& text) override {
        if (verbose_)
            print(stderr, toDisplay(text) + QStringLiteral("\n"));
    }
    void showProgress(int, int) override {}
    void hideStatus() override {}
    std::optional<std::string> askPassword(const MailboxAccount& account) override {
        // Without a terminal, as under a timer, nothing may wait for input, so the answer is no
        // password at once.
        if (!onTerminal())
            return std::nullopt;
        return readPassword(CheckCommand::tr("Password for %1 at %2: ")
                                .arg(toDisplay(account.user), toDisplay(account.server)));
    }
    bool allowPlainText(const std::string& server) override {
        // The refusal is kept as text as well, so that runCheckCommand can tell the user which
        // question made the check fail.
        question = CheckCommand::tr(
                       "The password for %1 would cross the network unencrypted, and you have "
                       "not agreed to that yet.")
                       .arg(toDisplay(server));
        return false;
    }
    bool trustCertificate(const std::string& server, const CertificateProblem&) override {
        question =
            CheckCommand::tr("The certificate of %1 could not be verified.").arg(toDisplay(server));
        return false;
    }
    void trace(const std::string&) override {}

    // The last question that was refused, empty when none came up. It is never cleared here, which
    // is why runCheckCommand makes a new object for each account.
    QString question;

private:
    bool verbose_;
};

QString dateText(double date) {
    // A date of 0 stands for no date. The empty text becomes a blank table cell, and null in the
    // JSON.
    if (date == 0)
        return {};
    const DateTimeParts p = decodeDateTime(date);
    // The decoded parts are read as this machine's local time. Parts that form no valid date or
    // time end in the empty text below.
    const QDateTime local(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second),
                          Qt::LocalTime);
    // With the offset in force then, so that a reader need not know this machine's zone.
    return local.isValid() ? local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate)
                           : QString();
}

QString verdictText(const CheckedMail& mail) {
    // A mail without a reason gets no verdict at all, so "kept" appears only where a reason for
    // keeping it was recorded.
    if (mail.reason.empty())
        return {};
    return mail.marked ? CheckCommand::tr("marked") : CheckCommand::tr("kept");
}

// One line of a table cell: the server's text may hold line ends and tabs.
QString cell(const std::string& bytes) {
    QString text = toDisplay(bytes);
    // Each such character becomes a space, then simplified() joins runs of spaces and trims the
    // ends: "a\r\n\tb" turns into "a   b" and then "a b".
    for (QChar& c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text.simplified();
}

QString padded(const QString& text, int width) {
    return text.leftJustified(width, QLatin1Char(' '), false);
}

void printTable(const TAccount& account, const AccountCheck& check) {
    const int count = int(check.mails.size());
    const QString mails = CheckCommand::tr("%n mail(s)", nullptr, count);
    print(stdout, CheckCommand::tr("%1 (%2): %3")
                          .arg(toDisplay(account.name), toDisplay(account.popServer), mails) +
                      QStringLiteral("\n"));
    if (check.mails.empty())
        return;
    // The order here has to match the order of the cells in each row below, since headings, cells
    // and widths are tied together by position alone.
    const QStringList heads{CheckCommand::tr("No."),     CheckCommand::tr("Unique id"),
                            CheckCommand::tr("Size"),    CheckCommand::tr("Date"),
                            CheckCommand::tr("From"),    CheckCommand::tr("Subject"),
                            CheckCommand::tr("Verdict"), CheckCommand::tr("Reason")};
    std::vector<QStringList> rows;
    for (const CheckedMail& mail : check.mails)
        rows.push_back({QString::number(mail.number), cell(mail.uid), QString::number(mail.size),
                        dateText(mail.date), cell(mail.from), cell(mail.subject), verdictText(mail),
                        shownReason(mail.reason)});
    // A column starts as wide as its heading and grows with its cells up to the bound below: the
    // heading "Size" gives 4, a cell "1234567" raises it to 7.
    std::vector<int> widths;
    for (const QString& head : heads)
        widths.push_back(int(head.size()));
    // Long texts are cut so that a line stays readable.
    constexpr int widest = 40;
    for (const QStringList& row : rows)
        for (int i = 0; i < row.size(); ++i)
            widths[std::size_t(i)] =
                std::min(widest, std::max(widths[std::size_t(i)], int(row[i].size())));
    const auto line = [&](const QStringList& row) {
        QString out;
        for (int i = 0; i < row.size(); ++i) {
            // The last column needs no padding because nothing follows it. When its cell is empty,
            // trimmed() removes the blanks left by the columns before it.
            const bool last = i == row.size() - 1;
            out += last ? row[i] : padded(row[i], widths[std::size_t(i)]) + QStringLiteral("  ");
        }
        print(stdout, out.trimmed() + QStringLiteral("\n"));
    };
    line(heads);
    for (const QStringList& row : rows)
        line(row);
}

// A default QJsonValue is null, so a reader can tell a missing unique id or reason from a text.
QJsonValue textOrNull(const std::string& bytes) {
    return bytes.empty() ? QJsonValue() : QJsonValue(toDisplay(bytes));
}

// The caller passes a null check together with an error. The object then still has its "mails"
// array, only empty, so readers can loop over it without testing "ok" first.
QJsonObject jsonOf(const TAccount& account, const AccountCheck* check, const QString& error) {
    QJsonObject out;
    out[QStringLiteral("name")] = toDisplay(account.name);
    out[QStringLiteral("server")] = toDisplay(account.popServer);
    out[QStringLiteral("user")] = toDisplay(account.userId);
    out[QStringLiteral("ok")] = error.isEmpty();
    if (!error.isEmpty())
        out[QStringLiteral("error")] = error;
    QJsonArray mails;
    if (check != nullptr) {
        for (const CheckedMail& mail : check->mails) {
            QJsonObject m;
            m[QStringLiteral("number")] = mail.number;
            m[QStringLiteral("uid")] = textOrNull(mail.uid);
            m[QStringLiteral("size")] = mail.size;
            const QString date = dateText(mail.date);
            m[QStringLiteral("date")] = date.isEmpty() ? QJsonValue() : QJsonValue(date);
            // Sender and subject stay strings even when empty, unlike the unique id and the
            // reason. They do not pass through cell() either: line ends and tabs are kept and
            // escaped by the JSON writer.
            m[QStringLiteral("from")] = toDisplay(mail.from);
            m[QStringLiteral("subject")] = toDisplay(mail.subject);
            m[QStringLiteral("marked")] = mail.marked;
            m[QStringLiteral("reason")] = textOrNull(mail.reason);
            mails.append(m);
        }
    }
    out[QStringLiteral("mails")] = mails;
    return out;
}

// The notices as one paragraph for stderr (the session writes "\r" between lines).
QString noticesText(const SessionResult& result) {
    QStringList lines;
    for (const SessionNotice& notice : result.notices) {
        QString text = toDisplay(notice.text);
        // The pair has to go first. Replacing the single "\r" first would turn "a\r\nb" into two
        // line ends, with an empty line between.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        lines << text.trimmed();
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The returns before the loop print only to stderr, so even with json set there is no document on
// stdout in those cases. Once the loop has begun, a failing account does not stop the ones after
// it.
int runCheckCommand(const CheckCommandOptions& command) {
    const QString program = QStringLiteral("velmora");
    TOptions options;
    bool firstTime = false;
    bool sizeOnly = false;
    try {
        loadSettings(options, firstTime, sizeOnly);
    } catch (const Exception& e) {
        print(stderr,
              program + QStringLiteral(": ") +
                  CheckCommand::tr("cannot read the settings: %1").arg(toDisplay(e.message())) +
                  QStringLiteral("\n"));
        return checkFailed;
    }

    std::vector<int> chosen;
    if (!command.account.isEmpty()) {
        // A named account is taken without asking whether it has a saved password, because the
        // password can be typed on a terminal.
        const int index = accountIndex(options, fromDisplay(command.account));
        if (index < 0) {
            print(stderr,
                  program + QStringLiteral(": ") +
                      CheckCommand::tr("there is no account named '%1'").arg(command.account) +
                      QStringLiteral("\n"));
            return checkUsage;
        }
        chosen.push_back(index);
    } else {
        for (int i = 0; i < options.accounts.count(); ++i)
            if (canCheckUnattended(options.accounts[i]))
                chosen.push_back(i);
        if (chosen.empty()) {
            print(stderr,
                  program + QStringLiteral(": ") +
                      CheckCommand::tr("no account has a saved password; name one with --account "
                                       "to type its password") +
                      QStringLiteral("\n"));
            return checkNoPassword;
        }
    }

    // The worst result over all accounts, where a missing password outranks a failed check.
    // Results 3, 4, 0 end as 4, and so do 4, 3, 0, because the failure branches below leave a 4 in
    // place.
    int status = checkOk;
    QJsonArray accounts;
    const QString cacheDir = headerCacheDir();
    for (const int index : chosen) {
        const TAccount& account = options.accounts[index];
        TerminalMailboxUser user(command.verbose);
        const AccountCheck check = checkStoredAccount(user, options, index, cacheDir);
        QString error;
        // Tested ahead of the general failures, so that a missing password gets its own advice and
        // exit status.
        if (check.result.outcome == CheckResult::Outcome::noPassword) {
            error = CheckCommand::tr(
                        "%1: a password is needed and none is saved; run velmora once to save "
                        "it, or run this on a terminal to type it")
                        .arg(toDisplay(account.name));
            // The maximum works because checkNoPassword (4) is the highest of the exit values.
            status = std::max(status, int(checkNoPassword));
        } else if (!check.result.ok && !user.question.isEmpty()) {
            error =
                CheckCommand::tr("%1: %2 Run velmora once and check this account to answer that "
                                 "question; later checks need no answer.")
                    .arg(toDisplay(account.name), user.question);
            status = status == checkNoPassword ? status : int(checkFailed);
        } else if (!check.result.ok) {
            error = toDisplay(account.name) + QStringLiteral(": ") + noticesText(check.result);
            status = status == checkNoPassword ? status : int(checkFailed);
        }
        if (!error.isEmpty())
            print(stderr, program + QStringLiteral(": ") + error + QStringLiteral("\n"));
        // In JSON a failed account keeps its place in the array with its error. In table mode it
        // leaves nothing on stdout.
        if (command.json)
            accounts.append(jsonOf(account, error.isEmpty() ? &check : nullptr, error));
        else if (error.isEmpty())
            printTable(account, check);
    }
    if (command.json) {
        QJsonObject root;
        root[QStringLiteral("version")] = 1;
        root[QStringLiteral("accounts")] = accounts;
        print(stdout, QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)));
    }
    return status;
}
