#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// Renders one of the program's drawn pictures (an SVG resource) at the given size;
// a null pixmap when the resource is missing.
QPixmap loadPicture(const QString& resource, QSize size);
