/*
 * Checks mail accounts in the background and turns the results into notifications, a state and a
 * summary line. reloadSettings gives the accounts to the scheduler and the IMAP ones to the IDLE
 * connections; the scheduler calls back into runCheck for a check and into tell for a failure to
 * report. runCheck keeps waiting counts and problems per account in status_, which state() and
 * summary() read. While the wizard is open, its accounts are claimed from the scheduler and held
 * in the IDLE connections, so that background log-ins do not compete with it.
 */
#include "watch/BackgroundWatch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QLocale>
#include <QNetworkInformation>

#include "session/MailboxSession.h"
#include "session/MailboxUser.h"
#include "settings/SettingsStore.h"
#include "util/DisplayText.h"
#include "watch/AccountCheck.h"
#include "watch/DesktopNotifier.h"
#include "watch/IdleConnections.h"
#include "watch/TimerClock.h"

namespace {

// Nobody is there to answer: no password is asked for (only saved ones are used), and
// a certificate or plain-text question is declined and remembered, so that the user
// is asked in the wizard instead.
class QuietMailboxUser : public MailboxUser {
public:
    void showStatus(Step, const std::string&, const std::string&) override {}
    void showProgress(int, int) override {}
    void hideStatus() override {}
    std::optional<std::string> askPassword(const MailboxAccount&) override { return {}; }
    bool allowPlainText(const std::string&) override {
        asked = true;
        return false;
    }
    bool trustCertificate(const std::string&, const CertificateProblem&) override {
        asked = true;
        return false;
    }
    void trace(const std::string&) override {}

    // Set by a declined question and not cleared again, so each check needs a fresh object, as
    // runCheck makes one.
    bool asked = false;
};

// The account as the notification names it: its address when the user id is one.
QString who(const TAccount& account) {
    if (account.userId.find('@') != std::string::npos)
        return toDisplay(account.userId);
    return toDisplay(account.name);
}

// These keys come back in onAction and stay untranslated, unlike the button labels. "default" is
// the key that desktop notifications use for a click on the notification itself.
const QString reviewAction = QStringLiteral("review");
const QString laterAction = QStringLiteral("later");
const QString defaultAction = QStringLiteral("default");

} // namespace

// With 3 fresh mails of which 1 is marked, the text reads "name: 3 new mails, 1 marked by your
// rules"; the second part is left out when marked is 0.
QString newMailText(const QString& who, int fresh, int marked) {
    const QString mails = fresh == 1 ? BackgroundWatch::tr("%1: 1 new mail").arg(who)
                                     : BackgroundWatch::tr("%1: %2 new mails").arg(who).arg(fresh);
    if (marked == 0)
        return mails;
    return BackgroundWatch::tr("%1, %2 marked by your rules").arg(mails).arg(marked);
}

// A clock passed in stays the caller's and must live as long as the scheduler uses it; without
// one, the watch makes and owns a TimerClock. The notifier is a QObject child and is deleted with
// the watch.
BackgroundWatch::BackgroundWatch(const QString& cacheDir, QObject* parent, WatchClock* clock)
    : QObject(parent), cacheDir_(cacheDir), notifier_(new DesktopNotifier(this)) {
    if (clock == nullptr) {
        ownClock_ = std::make_unique<TimerClock>();
        clock = ownClock_.get();
    }
    scheduler_ = std::make_unique<CheckScheduler>(
        *clock, [this](const std::string& name) { return runCheck(name); },
        [this](const std::string& account, CheckFailure failure, const std::string& message) {
            tell(account, failure, message);
        });
    // Set only after scheduler_ exists, because the callback dereferences it.
    if (ownClock_)
        ownClock_->setWake([this] { scheduler_->wake(); });
    // New mail in IDLE: the account's check, as its interval would start it.
    idle_ = std::make_unique<IdleConnections>(
        [this](const std::string& name) { scheduler_->checkSoon(name); });
    // Nothing waits on a server once the program ends.
    if (QCoreApplication::instance() != nullptr)
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                [this] { idle_->closeAll(); });
    connect(notifier_, &DesktopNotifier::actionInvoked, this, &BackgroundWatch::onAction);
}

BackgroundWatch::~BackgroundWatch() {
    // Before the scheduler its calls reach.
    idle_.reset();
}

void BackgroundWatch::reloadSettings() {
    TOptions options;
    bool firstTime = false;
    bool sizeOnly = false;
    try {
        loadSettings(options, firstTime, sizeOnly);
    } catch (const std::exception&) {
        // What was read is kept; the wizard tells the user about the file.
    }
    options_ = options;
    std::vector<WatchedAccount> watched;
    std::vector<std::string> idling;
    for (int i = 0; i < options_.accounts.count(); ++i) {
        const TAccount& account = options_.accounts[i];
        WatchedAccount w;
        w.name = account.name;
        // An account that is switched on but would have to ask for its password is not watched.
        w.enabled = account.backgroundCheck && canCheckUnattended(account);
        w.intervalMinutes = account.checkInterval;
        // Changes whenever the stored password or the token command does. The line break keeps the
        // parts apart: "ab" with "c" differs from "a" with "bc".
        w.passwordStamp = account.storedPassword + '\n' + account.tokenCommand;
        // Copies the name before w is moved into the list below.
        if (w.enabled && account.protocol == protocolImap)
            idling.push_back(w.name);
        watched.push_back(std::move(w));
    }
    scheduler_->setAccounts(watched);
    idle_->keep(idling);
    // Repeats the claims on the new list, so that an account added or renamed while the wizard is
    // open is kept from background checks too.
    if (wizardOpen_) {
        for (const WatchedAccount& w : watched) {
            scheduler_->claim(w.name);
            idle_->hold(w.name);
        }
    }
    emit stateChanged();
}

void BackgroundWatch::start() {
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        QNetworkInformation* network = QNetworkInformation::instance();
        const auto follow = [this](QNetworkInformation::Reachability reachability) {
            // Only a definite Disconnected counts as offline; an unknown or merely local
            // reachability does not hold checks back.
            scheduler_->setOnline(reachability != QNetworkInformation::Reachability::Disconnected);
        };
        // The signal reports later changes only, so the present state is passed on once by hand.
        follow(network->reachability());
        connect(network, &QNetworkInformation::reachabilityChanged, this, follow);
    }
    // logind says when the machine goes to sleep and when it is back.
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(onPrepareForSleep(bool)));
    reloadSettings();
}

// Connected by its signature as text in start(), so a change of name or parameter must be made
// there too. logind sends true before sleep and false after waking; only the waking matters here.
void BackgroundWatch::onPrepareForSleep(bool sleeping) {
    if (!sleeping)
        scheduler_->systemResumed();
}

// Runs one check for the scheduler and returns its outcome. The wizard may open before
// checkStoredAccount returns, so the running session and the stop flag are members that
// setWizardOpen can reach.
CheckOutcome BackgroundWatch::runCheck(const std::string& name) {
    const int index = accountIndex(options_, name);
    // An account no longer in the settings yields a default outcome, with no sign-in and no status
    // entry.
    if (index < 0)
        return {};
    emit stateChanged();
    QuietMailboxUser user;
    stoppedForWizard_ = false;
    // Passes false for the question because whether one came up is known only afterwards;
    // user.asked corrects the failure below.
    const AccountCheck check =
        checkStoredAccount(user, options_, index, cacheDir_, false, &running_);
    if (stoppedForWizard_) {
        // Not a failure: the wizard checks the account now.
        emit stateChanged();
        return {CheckFailure::stopped, {}, 0};
    }
    // The declined question, not the failure it caused, is what the user must hear of.
    CheckOutcome outcome = check.outcome;
    if (user.asked && !check.result.ok)
        outcome.failure = CheckFailure::question;
    ++checks_;
    lastCheck_ = QDateTime::currentDateTime();
    const QString key = toDisplay(name);
    AccountStatus& status = status_[key];
    if (outcome.failure == CheckFailure::none) {
        // The IDLE connection signs in with the account data this check has just used
        // successfully, so it needs no question either.
        if (options_.accounts[index].protocol == protocolImap)
            idle_->want({name, check.account, check.timeoutSeconds});
        status.problem.clear();
        const NewMailCount count = newMails_.count(name, check);
        if (count.fresh > 0) {
            // Adds up until reviewed() clears it: 2 fresh mails and then 3 more make 5 waiting,
            // while the second notification speaks of 3.
            status.waiting += count.fresh;
            status.marked += count.marked;
            notifyNew(options_.accounts[index], count);
        }
    } else if (outcome.failure != CheckFailure::lookup &&
               outcome.failure != CheckFailure::loginDelay) {
        // A failed lookup or a log-in delay does not get here: it records no problem, and an
        // earlier problem stays until a check succeeds.
        status.problem = toDisplay(outcome.message);
        // A refused password or an open question: no more sign-ins until the user acts.
        if (outcome.failure == CheckFailure::password || outcome.failure == CheckFailure::question)
            idle_->forget(name);
    }
    emit stateChanged();
    return outcome;
}

void BackgroundWatch::notifyNew(const TAccount& account, const NewMailCount& count) {
    const QString key = toDisplay(account.name);
    // The account's latest notification is now about mail, so a click on it must lead to the
    // review and not to an open question.
    asks_.remove(key);
    notifier_->notify(
        key, BackgroundWatch::tr("New mail"), newMailText(who(account), count.fresh, count.marked),
        {reviewAction, BackgroundWatch::tr("Review"), laterAction, BackgroundWatch::tr("Later")});
}

void BackgroundWatch::tell(const std::string& account, CheckFailure failure,
                           const std::string& message) {
    const QString key = toDisplay(account);
    QString body;
    switch (failure) {
    case CheckFailure::password:
        body = BackgroundWatch::tr(
                   "%1: the server refused the password. Background checks of this account "
                   "stop until you type it again.")
                   .arg(key);
        break;
    case CheckFailure::question:
        body = BackgroundWatch::tr(
                   "%1: the check needs your answer (a certificate or sending the password "
                   "unencrypted). Open Velmora to answer it.")
                   .arg(key);
        break;
    default:
        body = key + QStringLiteral(": ") + toDisplay(message);
        break;
    }
    // Makes onAction answer a click with answerRequested instead of reviewRequested.
    asks_.insert(key, true);
    notifier_->notify(key, BackgroundWatch::tr("Velmora could not check your mail"), body,
                      {reviewAction, BackgroundWatch::tr("Open Velmora"), laterAction,
                       BackgroundWatch::tr("Later")});
}

void BackgroundWatch::onAction(const QString& key, const QString& action) {
    if (action == laterAction) {
        // "Later" clears the waiting counts just as a review does, but leaves a recorded problem
        // standing.
        reviewed(key);
        return;
    }
    if (action != reviewAction && action != defaultAction)
        return;
    // take() removes the mark as it reads it and gives false for a missing key, so the request for
    // an answer is sent once per failure notification.
    if (asks_.take(key))
        emit answerRequested(key);
    else
        emit reviewRequested(key);
}

void BackgroundWatch::setWizardOpen(bool open) {
    if (open == wizardOpen_)
        return;
    wizardOpen_ = open;
    // wizardOpen_ is already false here, so the reload does not claim the accounts again, and the
    // loop below releases those of the new settings.
    if (!open)
        reloadSettings();
    for (int i = 0; i < options_.accounts.count(); ++i) {
        const std::string& name = options_.accounts[i].name;
        if (open) {
            // A background check of it that runs now would lock the wizard's login out of
            // the mailbox: it ends (it deletes nothing).
            if (!scheduler_->claim(name) && running_ != nullptr) {
                // Must be set before abort(): runCheck looks at it once the check returns, and
                // would otherwise record the broken-off check as a failure.
                stoppedForWizard_ = true;
                running_->abort();
            }
            idle_->hold(name);
        } else {
            scheduler_->release(name);
            idle_->release(name);
        }
    }
}

void BackgroundWatch::reviewed(const QString& account) {
    // Uses find() so that an unknown name does not add an empty status entry.
    auto found = status_.find(account);
    if (found != status_.end()) {
        found->waiting = 0;
        found->marked = 0;
    }
    emit stateChanged();
}

// A running check outranks a problem, and a problem outranks new mail: with 4 mails waiting in one
// account and a refused password in another, the state is problem.
BackgroundWatch::State BackgroundWatch::state() const {
    if (!scheduler_->checking().empty())
        return State::checking;
    bool waiting = false;
    for (const AccountStatus& status : status_) {
        if (!status.problem.isEmpty())
            return State::problem;
        waiting = waiting || status.waiting > 0;
    }
    return waiting ? State::newMail : State::idle;
}

// Builds a line such as "2 accounts, 1 new mail, last check 14:05, paused". The time is left out
// until a check has finished, and a check stopped for the wizard does not count as one.
QString BackgroundWatch::summary() const {
    int watched = 0;
    for (int i = 0; i < options_.accounts.count(); ++i) {
        const TAccount& account = options_.accounts[i];
        // The same test as for WatchedAccount::enabled in reloadSettings; the two must agree, or
        // the number shown differs from the accounts really watched.
        watched += account.backgroundCheck && canCheckUnattended(account) ? 1 : 0;
    }
    int waiting = 0;
    for (const AccountStatus& status : status_)
        waiting += status.waiting;
    QString text = watched == 1 ? BackgroundWatch::tr("1 account")
                                : BackgroundWatch::tr("%1 accounts").arg(watched);
    text +=
        QStringLiteral(", ") + (waiting == 1 ? BackgroundWatch::tr("1 new mail")
                                             : BackgroundWatch::tr("%1 new mails").arg(waiting));
    if (lastCheck_.isValid())
        text += QStringLiteral(", ") +
                BackgroundWatch::tr("last check %1")
                    .arg(QLocale().toString(lastCheck_.time(), QLocale::ShortFormat));
    if (scheduler_->paused())
        text += QStringLiteral(", ") + BackgroundWatch::tr("paused");
    return text;
}
