#pragma once
// One running copy per settings folder: the first start listens on a local socket in
// XDG_RUNTIME_DIR (owner only) and holds a lock file beside it; a later start hands
// its request over through the socket and ends, so two copies never write the
// settings at once.
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // settingsFolder names the copy (each --config-dir has its own).
    explicit SingleInstance(const QString& settingsFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands the request to a running copy; true when one took it.
    bool handOver(const QString& request, int timeoutMs = 3000);
    // Becomes the running copy; false (with the reason) when another one is.
    bool listen(QString* error = nullptr);

    QString socketPath() const { return socketPath_; }

signals:
    // A later start asked for this ("show", "background", "check").
    void requested(const QString& request);

private:
    void onConnection();

    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
