#pragma once
// The retention of the kept copies the user set: applied at start and once a
// day while the program runs. Never removes more than the options ask.
#include <QObject>
#include <QTimer>

#include <functional>

#include "session/RemovedStore.h"

struct TOptions;

// Applies the options' age and size limits to the store now.
RemovedStore::Pruned applyRetention(const RemovedStore& store, const TOptions& options);

class RemovedRetention : public QObject {
    Q_OBJECT
public:
    // options: read at each run, so a change in the options dialog counts.
    RemovedRetention(QString root, std::function<const TOptions&()> options,
                     QObject* parent = nullptr);
    void start();

private:
    void run();

    RemovedStore store_;
    std::function<const TOptions&()> options_;
    QTimer daily_;
};
