/*
 * Serves modal dialogs from a polling timer, so a test can act on a dialog while the code that
 * opened it is still blocked in exec(). Each driver enters a queue when it is constructed; a tick
 * hands the visible modal widget to the oldest waiting driver, runs its action, and then watches
 * until the dialog closes or its grace time runs out. One shared scheduler holds the queue, so a
 * driver must exist before the call that blocks.
 */
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {
constexpr int tickMs = 5;
} // namespace

struct ModalScheduler;

// Drops the claim on a dialog as soon as it hides, so the same dialog can be
// exec()ed again and taken by the next driver.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(ModalScheduler* s) : scheduler_(s) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ModalScheduler* scheduler_;
};

struct ModalScheduler {
    std::vector<ModalDriver*> pending; // in creation order
    std::vector<ModalDriver*> watched; // fired, dialog maybe still open
    std::vector<QPointer<QWidget>> claimed;
    // At most one timer is outstanding; tick() clears this first, so another tick can be armed
    // while an action is still running.
    bool armed = false;
    HideWatcher hideWatcher{this};

    static ModalScheduler& instance() {
        static ModalScheduler s;
        return s;
    }

    void arm() {
        if (armed)
            return;
        armed = true;
        // The timer fires in whichever event loop is running, which is how a tick gets inside a
        // dialog's exec().
        QTimer::singleShot(tickMs, qApp, [this] { tick(); });
    }

    bool isClaimed(QWidget* w) const {
        return std::any_of(claimed.begin(), claimed.end(),
                           [w](const QPointer<QWidget>& p) { return p.data() == w; });
    }

    void tick() {
        armed = false;
        // A dialog that was hidden may be exec()ed again and taken by the next driver.
        claimed.erase(std::remove_if(
                          claimed.begin(), claimed.end(),
                          [](const QPointer<QWidget>& p) { return p.isNull() || !p->isVisible(); }),
                      claimed.end());

        for (auto it = watched.begin(); it != watched.end();) {
            ModalDriver* d = *it;
            if (d->dialog_.isNull() || !d->dialog_->isVisible()) {
                it = watched.erase(it);
                continue;
            }
            if (d->firedAt_.elapsed() > d->closeGraceMs_) {
                d->forcedClose_ = true;
                QPointer<QWidget> w = d->dialog_;
                it = watched.erase(it);
                if (auto* dlg = qobject_cast<QDialog*>(w.data()))
                    dlg->reject();
                else if (w)
                    w->close();
                continue;
            }
            ++it;
        }

        // Expired drivers go before a dialog is handed out: with a limit of 20000 ms, one that has
        // waited 20001 ms gets none, even if a dialog is open now.
        for (auto it = pending.begin(); it != pending.end();) {
            if ((*it)->armedAt_.elapsed() > (*it)->timeoutMs_) {
                (*it)->timedOut_ = true;
                it = pending.erase(it);
            } else {
                ++it;
            }
        }

        QWidget* modal = QApplication::activeModalWidget();
        // An open dialog that was already taken is skipped, so a second driver waits for a
        // different dialog or for this one to be shown again.
        if (modal && modal->isVisible() && !isClaimed(modal) && !pending.empty()) {
            ModalDriver* d = pending.front();
            // The bookkeeping is done before the action runs, because the action may spin a nested
            // loop whose ticks read these lists.
            pending.erase(pending.begin());
            claimed.push_back(modal);
            modal->installEventFilter(&hideWatcher);
            d->dialog_ = modal;
            d->fired_ = true;
            d->firedAt_.start();
            watched.push_back(d);
            // Armed before the action, so a dialog that the action opens in turn
            // is served from inside its nested loop.
            arm();
            d->action_(modal);
        }
        if (!pending.empty() || !watched.empty())
            arm();
    }

    // Runs at the hide event itself; waiting for the next tick would miss a dialog that is hidden
    // and shown again within one interval.
    void unclaim(QObject* w) {
        claimed.erase(std::remove_if(claimed.begin(), claimed.end(),
                                     [w](const QPointer<QWidget>& p) { return p.data() == w; }),
                      claimed.end());
        w->removeEventFilter(&hideWatcher);
    }

    void remove(ModalDriver* d) {
        pending.erase(std::remove(pending.begin(), pending.end(), d), pending.end());
        watched.erase(std::remove(watched.begin(), watched.end(), d), watched.end());
    }
};

bool HideWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide)
        scheduler_->unclaim(watched);
    return false;
}

ModalDriver::ModalDriver(Action action, int timeoutMs)
    : action_(std::move(action)), timeoutMs_(timeoutMs) {
    armedAt_.start();
    ModalScheduler& s = ModalScheduler::instance();
    s.pending.push_back(this);
    s.arm();
}

ModalDriver::~ModalDriver() {
    // Taking the driver out of both lists keeps a later tick from reaching a destroyed object.
    ModalScheduler::instance().remove(this);
}

bool ModalDriver::ok() const {
    // A destroyed dialog counts as closed, since dialog_ then reads null.
    return fired_ && !forcedClose_ && (dialog_.isNull() || !dialog_->isVisible());
}

QString ModalDriver::failure() const {
    if (!fired_)
        return timedOut_ ? QStringLiteral("no modal dialog was shown in time")
                         : QStringLiteral("no modal dialog was shown");
    if (forcedClose_)
        return QStringLiteral("the action left the dialog open; it was closed for it");
    if (dialog_ && dialog_->isVisible())
        return QStringLiteral("the dialog is still open");
    return QString();
}

int ModalDriver::exec(QDialog& dlg, Action action, QString* failure) {
    ModalDriver driver(std::move(action));
    const int result = dlg.exec();
    if (failure)
        *failure = driver.ok() ? QString() : driver.failure();
    return result;
}
