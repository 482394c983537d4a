#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QPixmap;

// Shows the running step (picture, title, text) and offers its Cancel: the
// button, Escape and closing the window post the abort request and return at
// once; the window stays up until the operation hides it (closing hides it).
class TStatusForm : public QDialog {
    Q_OBJECT
public:
    explicit TStatusForm(QWidget* parent = nullptr);

    // Texts are raw bytes that may carry a server's words; shown as plain text.
    void setStatus(const std::string& title, const std::string& text);
    // The picture with its white shown in the button-face colour.
    void setPicture(const QPixmap& picture);
    // Progress of a long step (0..total). Repaints at most every few
    // milliseconds, and always for the last position, so a fast scan is not
    // slowed by it. Hidden again when the window hides.
    void setProgress(int position, int total);

    // Where the abort request goes; the wizard window when not set.
    void setAbortTarget(QObject* target) { abortTarget_ = target; }

    void cancelButtonClick();
    void setVisible(bool visible) override;

    QLabel* Image1;
    QLabel* statusLabel;
    QPushButton* cancelButton;
    QProgressBar* progressBar;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void postAbortRequest();
    void centreOn(const QWidget* window);

    QPointer<QObject> abortTarget_;
    QElapsedTimer lastProgress_;
    QElapsedTimer lastText_;
    QBasicTimer textTimer_;
    QString measuredShape_;
};
