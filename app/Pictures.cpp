#include "app/Pictures.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap loadPicture(const QString& resource, QSize size) {
    Q_INIT_RESOURCE(resources);
    QSvgRenderer renderer(resource);
    // The pictures are compiled in: a name that is not among them is a fault of
    // the build or the code, never of the user's machine.
    if (!renderer.isValid())
        qFatal("No picture %s in the program's resources", qPrintable(resource));
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}
