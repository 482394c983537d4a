/*
 * Sends notifications over the session bus and translates the service's signals back into the
 * caller's keys. ids_ links the two: the reply to notify() stores the id under its key, a later
 * notify() passes that id on, and the slots search it for the key. An entry goes when close()
 * takes it or the service reports the notification closed.
 */
#include "watch/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

constexpr const char* notifyService = "org.freedesktop.Notifications";
constexpr const char* notifyPath = "/org/freedesktop/Notifications";
constexpr const char* notifyInterface = "org.freedesktop.Notifications";

} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(notifyService, notifyPath, notifyInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(notifyService, notifyPath, notifyInterface, QStringLiteral("NotificationClosed"),
                this, SLOT(onClosed(uint, uint)));
}

void DesktopNotifier::notify(const QString& key, const QString& summary, const QString& body,
                             const QStringList& actions) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(notifyService, notifyPath, notifyInterface,
                                                       QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("velmora"));
    hints.insert(QStringLiteral("category"), QStringLiteral("email.arrived"));
    // Order and types must match the Notify method, hence the unsigned 0u, which asks for a new
    // notification. The final -1 leaves the display time to the service.
    call << QStringLiteral("Velmora") << ids_.value(key, 0u) << QStringLiteral("velmora") << summary
         << body << actions << hints << -1;
    // Answered on the event loop: a slow service never holds up a check.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key](QDBusPendingCallWatcher* done) {
                const QDBusPendingReply<uint> reply = *done;
                // On an error or timeout ids_ stays as it was.
                if (reply.isValid())
                    ids_.insert(key, reply.value());
                done->deleteLater();
            });
}

void DesktopNotifier::close(const QString& key) {
    // The id is forgotten at once, so the closing signal that follows finds no key. 0 means that
    // none was known.
    const uint id = ids_.take(key);
    if (id == 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(notifyService, notifyPath, notifyInterface,
                                                       QStringLiteral("CloseNotification"));
    call << id;
    QDBusConnection::sessionBus().asyncCall(call, 5000);
}

// The empty result marks an id that is not in ids_, such as that of another program's
// notification.
QString DesktopNotifier::keyOf(uint id) const {
    for (auto it = ids_.cbegin(); it != ids_.cend(); ++it)
        if (it.value() == id)
            return it.key();
    return {};
}

void DesktopNotifier::onActionInvoked(uint id, const QString& action) {
    const QString key = keyOf(id);
    if (!key.isEmpty())
        emit actionInvoked(key, action);
}

void DesktopNotifier::onClosed(uint id, uint) {
    const QString key = keyOf(id);
    // Otherwise the next notify() for the key would ask to replace a notification that is gone.
    if (!key.isEmpty())
        ids_.remove(key);
}
