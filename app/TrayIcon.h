#pragma once
// The background's icon in the system tray: its state in the picture and the tool tip,
// and a menu to check now, review an account with new mail, open the options, pause
// for an hour or quit. Without a tray the background works through notifications.
#include <QObject>
#include <QString>

class BackgroundWatch;
class QMenu;
class QSystemTrayIcon;

class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(BackgroundWatch& watch, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether the desktop has a tray to show it in.
    static bool available();
    QSystemTrayIcon* icon() const { return icon_; }

signals:
    void reviewRequested(const QString& account);
    void optionsRequested();
    void quitRequested();

private:
    void update();
    void rebuildMenu();

    BackgroundWatch& watch_;
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
    bool menuPending_ = false;
};
