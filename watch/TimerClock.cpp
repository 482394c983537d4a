#include "watch/TimerClock.h"

#include <algorithm>
#include <limits>

TimerClock::TimerClock(QObject* parent) : QObject(parent) {
    elapsed_.start();
    timer_.setSingleShot(true);
    // Whole seconds are precise enough for minutes-long intervals, and let the system
    // bundle wake-ups.
    timer_.setTimerType(Qt::VeryCoarseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (wake_)
            wake_();
    });
}

void TimerClock::wakeAt(std::int64_t atMs) {
    if (atMs < 0) {
        timer_.stop();
        return;
    }
    const std::int64_t wait =
        std::clamp<std::int64_t>(atMs - nowMs(), 0, std::numeric_limits<int>::max());
    timer_.start(int(wait));
}
