#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QDialog;

// Acts on the next modal dialog once it is shown and running its own event
// loop, also one that the code under test creates and exec()s itself:
//
//     ModalDriver drv([](QWidget* dlg) { ...fill fields, click OK... });
//     form.someButtonClick();              // runs dlg.exec() inside
//     QVERIFY2(drv.ok(), qPrintable(drv.failure()));
//
// Drivers armed together take the modal dialogs in the order they were
// created. A dialog that never shows is reported, not waited for; a dialog the
// action leaves open is closed (rejected) after a while and reported, so a
// test fails instead of hanging.
class ModalDriver {
public:
    using Action = std::function<void(QWidget*)>;

    explicit ModalDriver(Action action, int timeoutMs = 20000);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    static std::unique_ptr<ModalDriver> onNextModal(Action action, int timeoutMs = 20000) {
        return std::make_unique<ModalDriver>(std::move(action), timeoutMs);
    }

    // Runs dlg.exec() with the action applied once it runs; returns exec()'s
    // result. failure (if given) receives the reason when it went wrong.
    static int exec(QDialog& dlg, Action action, QString* failure = nullptr);

    // How long the action may leave its dialog open before it is closed for it.
    void setCloseGrace(int ms) { closeGraceMs_ = ms; }

    bool fired() const { return fired_; }
    // The action ran and the dialog was closed by it.
    bool ok() const;
    QString failure() const;
    QWidget* dialog() const { return dialog_.data(); }

private:
    friend struct ModalScheduler;

    Action action_;
    int timeoutMs_;
    int closeGraceMs_ = 5000;
    QElapsedTimer armedAt_;
    QElapsedTimer firedAt_;
    QPointer<QWidget> dialog_;
    bool fired_ = false;
    bool forcedClose_ = false;
    bool timedOut_ = false;
};
