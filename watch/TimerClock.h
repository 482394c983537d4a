#pragma once
// The scheduler's clock in the program: a monotonic clock and one coarse single-shot
// timer, so nothing runs between checks.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

#include "watch/CheckScheduler.h"

class TimerClock : public QObject, public WatchClock {
    Q_OBJECT
public:
    explicit TimerClock(QObject* parent = nullptr);
    // Called at each wake-up (the scheduler's wake).
    void setWake(std::function<void()> wake) { wake_ = std::move(wake); }

    std::int64_t nowMs() const override { return elapsed_.elapsed(); }
    void wakeAt(std::int64_t atMs) override;

private:
    QElapsedTimer elapsed_;
    QTimer timer_;
    std::function<void()> wake_;
};
