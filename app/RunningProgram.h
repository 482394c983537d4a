#pragma once
// The running copy of the program: the wizard when asked for, the background watch
// with its tray icon, and the requests of later starts (handed over through the local
// socket). Started with --background it keeps running when the wizard closes, until
// Quit; otherwise it ends with the wizard as before.
#include <QObject>
#include <QString>

#include <memory>

class BackgroundWatch;
struct TOptions;
class ProgramWindows;
class SingleInstance;
class TrayIcon;

class RunningProgram : public QObject {
    Q_OBJECT
public:
    RunningProgram(SingleInstance& instance, bool background, QObject* parent = nullptr);
    ~RunningProgram() override;

    // Shows the wizard (not in the background); false when it could not start.
    bool start();
    // A later start's request: "show" raises the wizard, "background" keeps running.
    void handle(const QString& request);

    // "Review" of a notification or the tray: the wizard on that account, straight on
    // its list (the check takes the headers the background check cached).
    void review(const QString& account);

    BackgroundWatch& watch() { return *watch_; }
    // The settings as the wizard holds them while it is open, else as last read.
    const TOptions& options() const;
    ProgramWindows* windows() const { return windows_.get(); }

private:
    // account: the account to put first (empty: as the settings say); options: open the
    // options dialog once the wizard shows; check: check that account at once.
    bool openWizard(const QString& account, bool options = false, bool check = false);
    void wizardClosed();
    void quit();

    std::unique_ptr<BackgroundWatch> watch_;
    std::unique_ptr<ProgramWindows> windows_;
    TrayIcon* tray_ = nullptr;
    bool keepRunning_;
};
