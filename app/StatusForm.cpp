#include "app/StatusForm.h"

#include "app/AbortRequest.h"
#include "app/MainForm.h"
#include "util/DisplayText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {
constexpr int progressIntervalMs = 50;
constexpr int pictureSide = 41;
constexpr int designWidth = 301;
constexpr int designHeight = 110;
constexpr int labelWidth = 217;
constexpr int labelHeight = 49;
} // namespace

TStatusForm::TStatusForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StatusForm"));
    setWindowTitle(tr("Status"));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(pictureSide, pictureSide);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setTextFormat(Qt::PlainText);
    statusLabel->setWordWrap(true);
    statusLabel->setFixedSize(labelWidth, labelHeight);
    statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setTextVisible(true);
    progressBar->setAccessibleName(tr("Progress"));
    progressBar->hide();

    cancelButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &TStatusForm::cancelButtonClick);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addSpacing(15);
    top->addWidget(statusLabel, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 11, 13);
    layout->addLayout(top);
    layout->addWidget(progressBar);
    layout->addLayout(bottom);

    resize(designWidth, designHeight);
    move(197, 182);
}

void TStatusForm::setStatus(const std::string& title, const std::string& text) {
    setWindowTitle(toPlainDisplay(title));
    const QString shown = toPlainDisplay(text, true);
    // A label sized by its own text makes every change lay out the whole window,
    // which costs more than fetching a header. Fixed to what the text needs, the
    // next text of a scan changes nothing but the label itself.
    // Measuring costs as much again: a scan's texts differ only in their numbers,
    // so a text is measured only when it differs in more than its digits.
    QString shape = shown;
    for (QChar& c : shape)
        if (c.isDigit())
            c = QLatin1Char('0');
    if (shape != measuredShape_) {
        measuredShape_ = shape;
        const QRect needed = statusLabel->fontMetrics().boundingRect(
            0, 0, labelWidth, 0x7fff, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
        statusLabel->setFixedSize(std::max(labelWidth, needed.width()),
                                  std::max(labelHeight, needed.height()));
    }
    // Painting it still costs more than a header; while texts come faster than
    // the eye reads, the label paints at most every few milliseconds, and the
    // timer paints the last one.
    const bool held =
        isVisible() && lastText_.isValid() && lastText_.elapsed() < progressIntervalMs;
    if (held) {
        statusLabel->setUpdatesEnabled(false);
        if (!textTimer_.isActive())
            textTimer_.start(progressIntervalMs - static_cast<int>(lastText_.elapsed()), this);
    } else {
        textTimer_.stop();
        statusLabel->setUpdatesEnabled(true);
        lastText_.start();
    }
    statusLabel->setText(shown);
}

void TStatusForm::timerEvent(QTimerEvent* event) {
    if (event->timerId() != textTimer_.timerId()) {
        QDialog::timerEvent(event);
        return;
    }
    textTimer_.stop();
    statusLabel->setUpdatesEnabled(true);
    lastText_.start();
}

void TStatusForm::setPicture(const QPixmap& picture) {
    QPixmap surface(Image1->size());
    surface.fill(palette().color(QPalette::Button));
    QPainter p(&surface);
    // Multiplying the colours is AND for pure channels: white takes the
    // button face, black stays black.
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.drawPixmap(0, 0, picture);
    p.end();
    Image1->setPixmap(surface);
}

void TStatusForm::setProgress(int position, int total) {
    if (total <= 0) {
        progressBar->hide();
        return;
    }
    const bool last = position >= total;
    if (!last && lastProgress_.isValid() && lastProgress_.elapsed() < progressIntervalMs &&
        progressBar->isVisible())
        return;
    lastProgress_.start();
    progressBar->setRange(0, total);
    progressBar->setValue(position);
    progressBar->show();
}

void TStatusForm::cancelButtonClick() {
    postAbortRequest();
}

void TStatusForm::reject() {
    // Escape: not modal, so there is nothing to end; only ask for the abort.
    postAbortRequest();
}

void TStatusForm::closeEvent(QCloseEvent* event) {
    postAbortRequest();
    event->accept();
}

void TStatusForm::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // Shown over a modal window (the mail list during a viewer fetch), it
        // would be blocked by it and its Cancel could not be clicked; as that
        // window's own dependent it stays usable.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == this)
            modal = nullptr;
        create();
        if (QWindow* own = windowHandle())
            own->setTransientParent(modal != nullptr ? modal->window()->windowHandle() : nullptr);
        centreOn(modal != nullptr ? modal->window() : mainForm);
    }
    QDialog::setVisible(visible);
}

// Opens where the user is looking: over the wizard, or over the mail list
// while the wizard hides behind it.
void TStatusForm::centreOn(const QWidget* window) {
    if (window == nullptr || !window->isVisible())
        return;
    const QRect anchor = window->frameGeometry();
    QSize own = frameGeometry().size();
    if (!testAttribute(Qt::WA_WState_Created) || own.isEmpty())
        own = size();
    QPoint topLeft = anchor.center() - QPoint(own.width() / 2, own.height() / 2);
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(
            qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() - own.width())));
        topLeft.setY(
            qBound(area.top(), topLeft.y(), qMax(area.top(), area.bottom() - own.height())));
    }
    move(topLeft);
}

void TStatusForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown again for every operation; it must not stay behind the wizard.
    raise();
}

void TStatusForm::hideEvent(QHideEvent* event) {
    progressBar->hide();
    // Back to the designed size, without the band the progress bar left.
    layout()->activate();
    resize(designWidth, designHeight);
    lastProgress_.invalidate();
    textTimer_.stop();
    statusLabel->setUpdatesEnabled(true);
    lastText_.invalidate();
    QDialog::hideEvent(event);
}

void TStatusForm::postAbortRequest() {
    QObject* target = abortTarget_ ? abortTarget_.data() : static_cast<QObject*>(mainForm);
    if (target)
        QCoreApplication::postEvent(target, new QEvent(abortRequestEvent));
}
