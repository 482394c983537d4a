/*
 * Opens the wizard for requests of later starts, for signals of the background watch and for
 * choices in the tray. While windows_ is set, openWizard only raises the wizard, options() reads
 * the wizard's settings, and the watch knows that a wizard is open. Closing the wizard frees the
 * windows and ends the program unless keepRunning_ is set.
 */
#include "app/RunningProgram.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include "app/HelpWindow.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/TrayIcon.h"
#include "session/HeaderCache.h"
#include "util/DisplayText.h"
#include "watch/BackgroundWatch.h"
#include "watch/SingleInstance.h"

RunningProgram::RunningProgram(SingleInstance& instance, bool background, QObject* parent)
    : QObject(parent), watch_(std::make_unique<BackgroundWatch>(headerCacheDir())),
      keepRunning_(background) {
    connect(&instance, &SingleInstance::requested, this, &RunningProgram::handle);
    connect(watch_.get(), &BackgroundWatch::reviewRequested, this, &RunningProgram::review);
    // A question the background could not ask: the same check, in the wizard, asks it.
    connect(watch_.get(), &BackgroundWatch::answerRequested, this, &RunningProgram::review);
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
RunningProgram::~RunningProgram() = default;

bool RunningProgram::start() {
    if (keepRunning_ && TrayIcon::available()) {
        tray_ = new TrayIcon(*watch_, this);
        connect(tray_, &TrayIcon::reviewRequested, this, [this](const QString& account) {
            watch_->reviewed(account);
            review(account);
        });
        connect(tray_, &TrayIcon::optionsRequested, this, [this] { openWizard({}, true); });
        connect(tray_, &TrayIcon::quitRequested, this, &RunningProgram::quit);
    }
    // A background start opens no wizard, so it cannot fail here; otherwise a wizard that cannot
    // start returns false before the watch is started.
    if (!keepRunning_ && !openWizard({}))
        return false;
    watch_->start();
    return true;
}

const TOptions& RunningProgram::options() const {
    if (windows_)
        return windows_->wizard()->options;
    return watch_->options();
}

void RunningProgram::handle(const QString& request) {
    if (request == QLatin1String("background")) {
        keepRunning_ = true;
        return;
    }
    openWizard({});
}

void RunningProgram::review(const QString& account) {
    openWizard(account, false, true);
}

bool RunningProgram::openWizard(const QString& account, bool options, bool check) {
    // With a wizard already open, account, options and check are all ignored, so a review does not
    // take the user off the current page.
    if (windows_) {
        TmainForm* wizard = windows_->wizard();
        wizard->showNormal();
        wizard->raise();
        wizard->activateWindow();
        return true;
    }
    watch_->setWizardOpen(true);
    windows_ = std::make_unique<ProgramWindows>();
    if (!windows_->create()) {
        // Also frees the wizard that create() had already made before it returned false.
        windows_.reset();
        watch_->setWizardOpen(false);
        return false;
    }
    installHelp(windows_->helpWindow());
    TmainForm* wizard = windows_->wizard();
    // Queued because wizardClosed deletes the wizard, the sender: a direct call would destroy it
    // while its own code is still running.
    connect(wizard, &TmainForm::wizardClosed, this, &RunningProgram::wizardClosed,
            Qt::QueuedConnection);
    // On the account the notification or the tray named, as if chosen in its list.
    bool found = false;
    // An empty account ends the loop before its first pass, so found stays false and no check
    // follows. Among equal names the first wins.
    for (int i = 0; i < wizard->options.accounts.count() && !account.isEmpty(); ++i) {
        if (toDisplay(wizard->options.accounts[i].name) != account)
            continue;
        wizard->accountsComboChange(i);
        if (auto* combo = wizard->findChild<QComboBox*>(QStringLiteral("accountsCombo")))
            combo->setCurrentIndex(i);
        found = true;
        break;
    }
    wizard->adjustSize();
    if (const QScreen* screen = wizard->screen()) {
        QRect frame = wizard->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        wizard->move(frame.topLeft());
    }
    wizard->show();
    wizard->raise();
    wizard->activateWindow();
    if (options)
        QTimer::singleShot(0, wizard, [wizard] { wizard->Options1Click(); });
    // Straight on to the list, as the user's Next would: the welcome page's check.
    if (check && found)
        QTimer::singleShot(0, wizard, [wizard] {
            // The timer runs after this function has returned; if the page has changed by then,
            // Next would act on a different page.
            if (wizard->currentPage() != TmainForm::welcomePage)
                return;
            wizard->RetrieveNowRadio->setChecked(true);
            wizard->NextButtonClick();
        });
    return true;
}

void RunningProgram::wizardClosed() {
    windows_.reset();
    watch_->setWizardOpen(false);
    if (!keepRunning_)
        QCoreApplication::quit();
}

void RunningProgram::quit() {
    if (windows_) {
        // The wizard ends as its Close would (a running operation keeps it open).
        windows_->wizard()->close();
        // The closed signal is queued, so windows_ is normally still set when close() returns.
        // With keepRunning_ cleared, wizardClosed ends the program, even if a running operation
        // delays the closing.
        if (windows_)
            keepRunning_ = false;
        return;
    }
    QCoreApplication::quit();
}
