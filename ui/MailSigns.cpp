#include "ui/MailSigns.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr qreal unitsWide = 8;
constexpr qreal unitsHigh = 12;

// Maps the 8 x 12 design grid onto the box.
void enterBox(QPainter* painter, const QRectF& box) {
    painter->translate(box.topLeft());
    painter->scale(box.width() / unitsWide, box.height() / unitsHigh);
}

template <typename Paint> QPixmap signPixmap(int width, int height, qreal dpr, Paint paint) {
    QPixmap pixmap(QSize(width, height) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRectF(0, 0, width, height));
    return pixmap;
}

} // namespace

void paintUrgentSign(QPainter* painter, const QRectF& box, const QColor& color) {
    painter->save();
    enterBox(painter, box);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    // Bar and dot lie on whole units of the grid, so at its own size the
    // sign has no blurred edges.
    painter->drawRect(QRectF(3, 1, 2, 7));
    painter->drawRect(QRectF(3, 9, 2, 2));
    painter->restore();
}

void paintAttachSign(QPainter* painter, const QRectF& box, const QColor& color) {
    painter->save();
    enterBox(painter, box);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(color, 1.1);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // One wire: inner leg up, small bend, down the right, round the bottom,
    // up the left, over the top and down into the clip again.
    QPainterPath wire;
    wire.moveTo(3.5, 8.5);
    wire.lineTo(3.5, 3.5);
    wire.arcTo(QRectF(3.5, 2.5, 2, 2), 180, -180);
    wire.lineTo(5.5, 9.5);
    wire.arcTo(QRectF(1.5, 7.5, 4, 4), 0, -180);
    wire.lineTo(1.5, 2.5);
    wire.arcTo(QRectF(1.5, 0.5, 5, 4), 180, -180);
    wire.lineTo(6.5, 7.5);
    painter->drawPath(wire);
    painter->restore();
}

QPixmap urgentSignPixmap(int width, int height, const QColor& color, qreal devicePixelRatio) {
    return signPixmap(width, height, devicePixelRatio,
                      [&](QPainter* p, const QRectF& box) { paintUrgentSign(p, box, color); });
}

QPixmap attachSignPixmap(int width, int height, const QColor& color, qreal devicePixelRatio) {
    return signPixmap(width, height, devicePixelRatio,
                      [&](QPainter* p, const QRectF& box) { paintAttachSign(p, box, color); });
}
