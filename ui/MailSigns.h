#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QPixmap;

// The urgency and attachment signs of the mail list and the viewer, drawn as
// shapes rather than scaled bitmaps so they stay sharp at any screen scale.
// Both fit a box of 8 x 12 units; the box given is filled proportionally.
void paintUrgentSign(QPainter* painter, const QRectF& box, const QColor& color);
void paintAttachSign(QPainter* painter, const QRectF& box, const QColor& color);

// The signs as pixmaps of the given logical size for labels and tool tips.
QPixmap urgentSignPixmap(int width, int height, const QColor& color, qreal devicePixelRatio);
QPixmap attachSignPixmap(int width, int height, const QColor& color, qreal devicePixelRatio);
