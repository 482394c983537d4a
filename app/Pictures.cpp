#include "app/Pictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

QPixmap loadPicture(const QString& resource, QSize size) {
    Q_INIT_RESOURCE(resources);
    QSvgRenderer renderer(resource);
    if (!renderer.isValid())
        return QPixmap();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}
