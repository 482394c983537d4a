// One running copy per settings folder: the second start hands its request over and ends,
// through an owner-only socket; a killed copy's leftovers do not block the next start.
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <sys/stat.h>

#include "watch/SingleInstance.h"

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void secondCopyHandsOver();
    void leftoversOfAKilledCopy();
    void programHandsOver();

private:
    QTemporaryDir runtime_;
};

void SingleInstanceTest::init() {
    QVERIFY(runtime_.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void SingleInstanceTest::secondCopyHandsOver() {
    SingleInstance first(QStringLiteral("/settings/a"));
    QVERIFY(first.listen());
    QSignalSpy requested(&first, &SingleInstance::requested);

    // Only the owner may connect.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(first.socketPath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 077, 0u);

    SingleInstance second(QStringLiteral("/settings/a"));
    QString error;
    QVERIFY(!second.listen(&error));
    QVERIFY2(error.contains("running"), qPrintable(error));
    // The second start waits for the answer, so it asks from a thread of its own here.
    auto handed = std::async(std::launch::async, [] {
        SingleInstance later(QStringLiteral("/settings/a"));
        return later.handOver(QStringLiteral("show"));
    });
    QVERIFY(requested.wait(5000));
    QCOMPARE(requested.at(0).at(0).toString(), QStringLiteral("show"));
    QVERIFY(handed.get());

    // Another settings folder is another copy.
    SingleInstance other(QStringLiteral("/settings/b"));
    QVERIFY(!other.handOver(QStringLiteral("show"), 500));
    QVERIFY(other.listen());
}

void SingleInstanceTest::leftoversOfAKilledCopy() {
    QString path;
    {
        SingleInstance probe(QStringLiteral("/settings/killed"));
        path = probe.socketPath();
    }
    // A socket file nobody listens on, as a killed copy leaves it.
    QFile stale(path);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance next(QStringLiteral("/settings/killed"));
    QVERIFY(!next.handOver(QStringLiteral("show"), 500));
    QVERIFY(next.listen());
}

void SingleInstanceTest::programHandsOver() {
    const QString program = qEnvironmentVariable("VELMORA_PROGRAM");
    QVERIFY(QFileInfo(program).isExecutable());
    QTemporaryDir config;
    const QStringList base{QStringLiteral("--config-dir"), config.path()};
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(program, base + QStringList{QStringLiteral("--background")});
    QVERIFY(first.waitForStarted());
    // Running once its socket is there.
    SingleInstance probe(config.path());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(probe.socketPath()), 20000);

    for (const QStringList& args : {base, base + QStringList{QStringLiteral("--background")}}) {
        QProcess second;
        second.start(program, args);
        QVERIFY2(second.waitForFinished(20000), qPrintable(args.join(' ')));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
    }
    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(20000));
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
