/*
 * Mirrors the background watch in the system tray and turns clicks there into signals or scheduler
 * calls. A state change reaches update(), which redraws the icon and tool tip at once but queues
 * the menu's rebuilding for the event loop. The menu is built from scratch from the watch's
 * accounts and its scheduler, so its entries are as fresh as the last rebuild. Reviewing, options
 * and quitting are only signalled to the owner, while checking, pausing and resuming act on the
 * scheduler directly.
 */
#include "app/TrayIcon.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

#include "app/Pictures.h"
#include "watch/BackgroundWatch.h"
#include "watch/CheckScheduler.h"

namespace {

// The program's picture with a badge for the state: none idle, blue new mail, red a
// problem; the receiving picture while a check runs.
QIcon stateIcon(BackgroundWatch::State state) {
    constexpr int side = 64;
    QPixmap base = loadPicture(state == BackgroundWatch::State::checking
                                   ? QStringLiteral(":/bitmaps/BITMAP_RECEIVE")
                                   : QStringLiteral(":/bitmaps/BITMAP_CONNECT"),
                               QSize(side, side));
    // A picture that cannot be loaded becomes a grey square, so the badge still has something to
    // be painted on.
    if (base.isNull()) {
        base = QPixmap(side, side);
        base.fill(Qt::gray);
    }
    QColor badge;
    if (state == BackgroundWatch::State::newMail)
        badge = QColor(0x1e, 0x6f, 0xd9);
    else if (state == BackgroundWatch::State::problem)
        badge = QColor(0xd9, 0x2d, 0x20);
    // A default QColor is invalid, so the states given no colour above, checking among them, get
    // no badge.
    if (badge.isValid()) {
        QPainter painter(&base);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(badge);
        // With side 64 the circle's box starts at 36 and is 26 wide, which leaves 2 pixels to the
        // right and bottom edges for the white outline.
        painter.drawEllipse(QRect(side - 28, side - 28, 26, 26));
    }
    return QIcon(base);
}

} // namespace

bool TrayIcon::available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

TrayIcon::TrayIcon(BackgroundWatch& watch, QObject* parent)
    : QObject(parent), watch_(watch), icon_(new QSystemTrayIcon(this)), menu_(new QMenu) {
    menu_->setObjectName(QStringLiteral("trayMenu"));
    icon_->setContextMenu(menu_);
    connect(&watch_, &BackgroundWatch::stateChanged, this, &TrayIcon::update);
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // Other reasons, such as the right click that opens the menu, are ignored. The empty name
        // means that no particular account was picked.
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
            emit reviewRequested(QString());
    });
    update();
    rebuildMenu();
    icon_->show();
}

TrayIcon::~TrayIcon() {
    // The menu has no parent, and setContextMenu() does not take ownership, so it is deleted here;
    // the icon goes as a child of this object.
    delete menu_;
}

void TrayIcon::update() {
    icon_->setIcon(stateIcon(watch_.state()));
    icon_->setToolTip(QStringLiteral("Velmora\n") + watch_.summary());
    // Not while one of its actions is being triggered: clearing the menu deletes them.
    if (!menuPending_) {
        // Several changes before the event loop runs again share one rebuild: three calls of
        // update() in a row queue a single rebuildMenu().
        menuPending_ = true;
        QMetaObject::invokeMethod(this, &TrayIcon::rebuildMenu, Qt::QueuedConnection);
    }
}

void TrayIcon::rebuildMenu() {
    menuPending_ = false;
    menu_->clear();
    QAction* check =
        menu_->addAction(tr("&Check Now"), this, [this] { watch_.scheduler().checkNow(); });
    check->setObjectName(QStringLiteral("trayCheckNow"));
    // Greyed out as long as the scheduler lists an account being checked.
    check->setEnabled(watch_.scheduler().checking().empty());
    for (auto it = watch_.accounts().cbegin(); it != watch_.accounts().cend(); ++it) {
        if (it->waiting == 0)
            continue;
        const QString& account = it.key();
        // The lambda keeps its own copy of the name, because the action outlives this loop and the
        // reference into the accounts.
        QAction* review =
            menu_->addAction(tr("&Review %1 (%2 new)").arg(account).arg(it->waiting), this,
                             [this, account] { emit reviewRequested(account); });
        review->setObjectName(QStringLiteral("trayReview"));
    }
    menu_->addAction(tr("&Options ..."), this, [this] { emit optionsRequested(); })
        ->setObjectName(QStringLiteral("trayOptions"));
    QAction* pause = nullptr;
    if (watch_.scheduler().paused())
        pause = menu_->addAction(tr("Res&ume Checks"), this, [this] {
            watch_.scheduler().resume();
            // The label depends on paused(), so the menu must be rebuilt for Pause to take the
            // place of Resume.
            update();
        });
    else
        pause = menu_->addAction(tr("&Pause Checks for an Hour"), this, [this] {
            watch_.scheduler().pause();
            update();
        });
    pause->setObjectName(QStringLiteral("trayPause"));
    menu_->addSeparator();
    menu_->addAction(tr("&Quit"), this, [this] { emit quitRequested(); })
        ->setObjectName(QStringLiteral("trayQuit"));
}
