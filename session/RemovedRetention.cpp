/*
 * Prunes the kept copies by the user's age and size limits, once in start() and then at each daily
 * timeout.
 */
#include "session/RemovedRetention.h"

#include <QDateTime>

#include "settings/Options.h"

RemovedStore::Pruned applyRetention(const RemovedStore& store, const TOptions& options) {
    // Widened before multiplying, as 4096 MB is 4294967296 bytes, more than a 32-bit int holds. A
    // negative limit becomes 0, no limit.
    return store.prune(options.removedKeepDays,
                       std::int64_t(std::max(options.removedTotalMb, 0)) * 1024 * 1024,
                       QDateTime::currentSecsSinceEpoch());
}

RemovedRetention::RemovedRetention(QString root, std::function<const TOptions&()> options,
                                   QObject* parent)
    : QObject(parent), store_(std::move(root)), options_(std::move(options)) {
    daily_.setTimerType(Qt::VeryCoarseTimer);
    daily_.setInterval(24 * 60 * 60 * 1000);
    connect(&daily_, &QTimer::timeout, this, &RemovedRetention::run);
}

void RemovedRetention::start() {
    run();
    daily_.start();
}

void RemovedRetention::run() {
    applyRetention(store_, options_());
}
