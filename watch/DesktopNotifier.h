#pragma once
// Desktop notifications through org.freedesktop.Notifications on the session bus. One
// notification per key (an account): a new one replaces the key's last one (replaces_id).
// Without a notification service nothing is shown and nothing waits.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifier(QObject* parent = nullptr);

    // actions: pairs of action key and label ("review", "Review"); the notification
    // service shows the labels as buttons.
    void notify(const QString& key, const QString& summary, const QString& body,
                const QStringList& actions);
    // Takes the key's notification away (when it was answered elsewhere).
    void close(const QString& key);

signals:
    // The user chose an action ("default": clicked the notification itself).
    void actionInvoked(const QString& key, const QString& action);

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    QString keyOf(uint id) const;

    QHash<QString, uint> ids_;
};
