/*
 * Drives the status window through its setters and checks what reaches its child widgets, the
 * screen and the abort target. Text, progress and pictures go in through setStatus, setProgress
 * and setPicture and are read back from the label, the bar and the pixmap. A cancel travels the
 * other way, as an event posted to the object given to setAbortTarget. Tests that depend on
 * layout, input or painting show the form and wait until it is exposed before they measure
 * anything. Each test builds its own form, so no state passes from one to the next.
 */
#include "app/StatusForm.h"
#include "app/AbortRequest.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

// Stands in for the wizard window: counts the abort requests it receives.
class AbortCounter : public QObject {
public:
    int count = 0;
    // Overriding event() catches the custom event type before QObject's own dispatch. Returning
    // true marks it as handled; other types go on to the base class.
    bool event(QEvent* e) override {
        if (e->type() == abortRequestEvent) {
            ++count;
            return true;
        }
        return QObject::event(e);
    }
};

// Records the label's text each time it is painted.
class PaintWatch : public QObject {
public:
    // Both pointers are borrowed, so the label and the string must outlive the filter or at least
    // receive no more events after they are gone. The test declares the watch last, which destroys
    // it first.
    PaintWatch(QLabel* label, QString* painted) : label_(label), painted_(painted) {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // An event filter runs before the label handles the paint event, so this is the text about
        // to be drawn. A text that is replaced before any paint leaves no trace here.
        if (watched == label_ && e->type() == QEvent::Paint)
            *painted_ = label_->text();
        // False passes the event on; true would stop the label from painting at all.
        return false;
    }

private:
    QLabel* label_;
    QString* painted_;
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test: it fills the table of rows for the test of the same name.
class StatusFormTest : public QObject {
    Q_OBJECT
private slots:
    void statusIsPlainText();
    void pictureWhiteTakesButtonFace();
    void cancelPostsAbortRequest_data();
    void cancelPostsAbortRequest();
    void cancelWorksOverModalWindow();
    void opensCentredOnTheWindowBelow();
    void progressShowsLastPositionAndHidesWithWindow();
    void wholeTextFits_data();
    void wholeTextFits();
    void burstOfTextsPaintsTheLast();
};

void StatusFormTest::statusIsPlainText() {
    TStatusForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Status"));
    // The tags must come out as typed, because the text may quote a server, and the lone carriage
    // return must become a line feed.
    form.setStatus("Connecting ...", "Server said <b>hi</b>\rnext line");
    QCOMPARE(form.windowTitle(), QStringLiteral("Connecting ..."));
    auto* label = form.findChild<QLabel*>(QStringLiteral("statusLabel"));
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QStringLiteral("Server said <b>hi</b>\nnext line"));
}

void StatusFormTest::pictureWhiteTakesButtonFace() {
    TStatusForm form;
    QPalette pal = form.palette();
    // The three channels differ so that a mixed-up channel or a plain overwrite shows. Red (255,
    // 0, 0) AND this face gives (200, 0, 0), white gives the face itself and black stays black.
    const QColor face(200, 180, 100);
    pal.setColor(QPalette::Button, face);
    form.setPalette(pal);

    QImage bitmap(32, 32, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    // Columns 0 to 15 stay white and 16 to 31 turn black. The red pixel at (0, 31) then lies in
    // the white half.
    for (int y = 0; y < 32; ++y)
        for (int x = 16; x < 32; ++x)
            bitmap.setPixelColor(x, y, Qt::black);
    bitmap.setPixelColor(0, 31, QColor(255, 0, 0));
    form.setPicture(QPixmap::fromImage(bitmap));

    // The pixmap may be larger than the picture, but the picture has to start at its top left
    // corner for the sample points below to hit.
    const QImage shown = form.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().toImage();
    QVERIFY(shown.width() >= 32 && shown.height() >= 32);
    QCOMPARE(shown.pixelColor(3, 3), face);                                  // white of the picture
    QCOMPARE(shown.pixelColor(20, 3), QColor(Qt::black));                    // black stays
    QCOMPARE(shown.pixelColor(0, 31), QColor(200, 0, 0));                    // red AND face
    // In a pixmap of exactly 32 by 32 this corner would be (31, 31), a black pixel, so the check
    // also demands a margin in the button colour.
    QCOMPARE(shown.pixelColor(shown.width() - 1, shown.height() - 1), face); // around it
}

void StatusFormTest::cancelPostsAbortRequest_data() {
    QTest::addColumn<QString>("how");
    // The button and Escape ask for the abort and leave the window up, while a close also hides
    // it. All three must still post the request.
    QTest::addColumn<bool>("staysVisible");
    QTest::newRow("Cancel button") << "button" << true;
    QTest::newRow("Escape") << "escape" << true;
    QTest::newRow("closed from the title bar") << "close" << false;
}

void StatusFormTest::cancelPostsAbortRequest() {
    QFETCH(QString, how);
    QFETCH(bool, staysVisible);
    // Declared before the form, so the target is still alive while the form is being destroyed.
    AbortCounter wizard;
    TStatusForm form;
    form.setAbortTarget(&wizard);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (how == QLatin1String("button"))
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cancelButton")),
                          Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&form, Qt::Key_Escape);
    else
        form.close();
    // Posted, not sent: nothing reaches the wizard from inside the click.
    QCOMPARE(wizard.count, 0);
    // The retrying compare runs the event loop, which is what delivers the posted event.
    QTRY_COMPARE(wizard.count, 1);
    QCOMPARE(form.isVisible(), staysVisible);
}

// The viewer fetches run while the mail list is open as a modal window.
void StatusFormTest::cancelWorksOverModalWindow() {
    QDialog mailList;
    // An application-modal dialog blocks input to unrelated windows, so a form shown as an
    // ordinary separate window would not get the click.
    mailList.setWindowModality(Qt::ApplicationModal);
    mailList.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mailList));
    AbortCounter wizard;
    TStatusForm form;
    form.setAbortTarget(&wizard);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Through the window, as a real click comes, so modality applies.
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      form.cancelButton->mapTo(&form, form.cancelButton->rect().center()));
    QTRY_COMPARE(wizard.count, 1);
    form.hide();
    mailList.hide();
    // Shown again with no modal window up, it is a window of its own.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The first show may tie the form to the dialog. A tie kept after the dialog is hidden would
    // leave the form depending on a window that is not on screen.
    QCOMPARE(form.windowHandle()->transientParent(), nullptr);
}

void StatusFormTest::opensCentredOnTheWindowBelow() {
    QDialog below;
    below.setWindowModality(Qt::ApplicationModal);
    below.setGeometry(60, 80, 600, 420);
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    AbortCounter wizard;
    TStatusForm form;
    form.setAbortTarget(&wizard);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Both rectangles include the window frame. An offset of (12, -5) passes; (13, 0) fails and is
    // printed.
    const QPoint offset = form.frameGeometry().center() - below.frameGeometry().center();
    QVERIFY2(qAbs(offset.x()) <= 12 && qAbs(offset.y()) <= 12,
             qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
    // Shown again after the window below has moved, it follows it.
    form.hide();
    below.move(150, 120);
    // The window system may apply a move later. The form has to be shown after that, or it would
    // be centred on the old place.
    QTRY_COMPARE(below.pos(), QPoint(150, 120));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint again = form.frameGeometry().center() - below.frameGeometry().center();
    QVERIFY(qAbs(again.x()) <= 12 && qAbs(again.y()) <= 12);
}

void StatusFormTest::progressShowsLastPositionAndHidesWithWindow() {
    TStatusForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Taken while the bar is still hidden, as the size the form must return to.
    const QSize designed = form.size();
    auto* bar = form.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    QVERIFY(bar);
    QVERIFY(!bar->isVisible());
    // No events are processed in this loop, so the bar must hold the last position from the calls
    // alone, without waiting for a timer or a repaint.
    for (int i = 1; i <= 1000; ++i)
        form.setProgress(i, 1000);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->maximum(), 1000);
    QCOMPARE(bar->value(), 1000);
    form.hide();
    // No progress is set between hide and show, so a visible bar here could only be left over from
    // before.
    form.show();
    QVERIFY(!bar->isVisible());
    // The next operation's window has no empty band where the bar was.
    QTRY_COMPARE(form.size(), designed);
}

void StatusFormTest::wholeTextFits_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("one line") << "Deleting message 7 ...";
    QTest::newRow("wrapped") << "Connecting to pop.example.org with user id = jane.doe@example.org"
                                "... Please wait.";
    // The host name is wider than a usual line and has few places to break, which tests the width
    // of the label rather than its height.
    QTest::newRow("long word") << "Connecting to pop.a-very-long-host-name-without-any-break."
                                  "example.org with user id = jane... Please wait.";
    // Six carriage returns make seven lines, so the label has to grow in height although each line
    // is short.
    QTest::newRow("many lines") << "Details:\rone\rtwo\rthree\rfour\rfive\rsix";
}

// The label is sized by the window, not by itself: every text must still fit.
void StatusFormTest::wholeTextFits() {
    QFETCH(QString, text);
    TStatusForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The short text comes first, so the layout has to grow from a smaller need instead of being
    // right from the start.
    form.setStatus("Connecting ...", "short");
    form.setStatus("Connecting ...", text.toStdString());
    QLabel* label = form.statusLabel;
    // Retried because a new layout may take effect only once events are processed. The later
    // checks rely on it having settled.
    QTRY_VERIFY(form.rect().contains(label->geometry()));
    QVERIFY(label->width() >= 217);
    QVERIFY(label->height() >= 49);
    // The first check keeps the longest unbreakable piece from being cut at the side, the second
    // keeps the wrapped lines from being cut at the bottom, measured at the width the label really
    // has.
    QVERIFY(label->width() >= label->minimumSizeHint().width());
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
}

void StatusFormTest::burstOfTextsPaintsTheLast() {
    TStatusForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString painted;
    PaintWatch watch(form.statusLabel, &painted);
    const int count = 300;
    for (int p = 1; p <= count; ++p) {
        form.setStatus(
            "Retrieving ...",
            QString("Retrieving header %1 of %2 ... Please wait.").arg(p).arg(count).toStdString());
        // The label's text must be current straight after each call, even if its painting is put
        // off or merged with later ones.
        QCOMPARE(form.statusLabel->text(),
                 QString("Retrieving header %1 of %2 ... Please wait.").arg(p).arg(count));
        QCoreApplication::processEvents(); // as the network wait does
    }
    // Intermediate texts may go unpainted, but the last one may not. The 300 written out here has
    // to match count above.
    QTRY_COMPARE(painted, QString("Retrieving header 300 of 300 ... Please wait."));
}

QTEST_MAIN(StatusFormTest)
#include "StatusFormTest.moc"
