// The tray icon's tool tip and menu as the user meets them: the summary, Check Now, the
// hour's pause and its end, Quit.
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include "app/TrayIcon.h"
#include "settings/ConfigDir.h"
#include "watch/BackgroundWatch.h"

namespace {

// Time stands still at 0 and wake-up requests are dropped, so a pause cannot run out on its own;
// here the menu action alone ends it.
class TestClock : public WatchClock {
public:
    std::int64_t nowMs() const override { return 0; }
    void wakeAt(std::int64_t) override {}
};

// Looks the action up by object name on each call and aborts the run when it is missing, so
// callers may use the result without a null check.
QAction* action(QSystemTrayIcon* icon, const char* name) {
    auto* found = icon->contextMenu()->findChild<QAction*>(name);
    if (found == nullptr)
        qFatal("no action %s", name);
    return found;
}

} // namespace

class TrayIconTest : public QObject {
    Q_OBJECT
private slots:
    void menuAndToolTip();
};

void TrayIconTest::menuAndToolTip() {
    QTemporaryDir config;
    // Must come before the watch is built and reloads its settings, so that the test starts from
    // an empty folder with no accounts.
    setConfigDir(config.path());
    TestClock clock;
    BackgroundWatch watch(config.path() + "/cache", nullptr, &clock);
    watch.reloadSettings();
    TrayIcon tray(watch);
    QSystemTrayIcon* icon = tray.icon();
    QCOMPARE(icon->toolTip(), QStringLiteral("Velmora\n0 accounts, 0 new mails"));
    QVERIFY(!icon->icon().isNull());
    QVERIFY(action(icon, "trayCheckNow")->isEnabled());
    QCOMPARE(icon->contextMenu()->findChildren<QAction*>("trayReview").size(), 0);

    action(icon, "trayPause")->trigger();
    QVERIFY(watch.scheduler().paused());
    QVERIFY2(icon->toolTip().endsWith(", paused"), qPrintable(icon->toolTip()));
    // QTRY_COMPARE repeats the lookup and the comparison while events run, so the caption may also
    // change some time after trigger() returns.
    QTRY_COMPARE(action(icon, "trayPause")->text(), QStringLiteral("Res&ume Checks"));
    action(icon, "trayPause")->trigger();
    QVERIFY(!watch.scheduler().paused());
    QTRY_COMPARE(action(icon, "trayPause")->text(), QStringLiteral("&Pause Checks for an Hour"));

    QSignalSpy options(&tray, &TrayIcon::optionsRequested);
    QSignalSpy quit(&tray, &TrayIcon::quitRequested);
    action(icon, "trayOptions")->trigger();
    action(icon, "trayQuit")->trigger();
    QCOMPARE(options.size(), 1);
    QCOMPARE(quit.size(), 1);
}

QTEST_MAIN(TrayIconTest)
#include "TrayIconTest.moc"
