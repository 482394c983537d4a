/*
 * Measures and paints a label's text through one shared line-breaking routine, so the height told
 * to a layout matches the lines that are drawn. Both paths must take the same margins off the
 * width; if one changes alone, the text can be cut off. No layout is kept, so each measurement and
 * each paint breaks the text afresh.
 */
#include "ui/WrapLabel.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

WrapLabel::WrapLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The new policy replaces the old one whole, height-for-width flag included, so the flag is
    // set before it is installed.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal WrapLabel::layOut(QTextLayout& layout, qreal width) const {
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A label narrower than its margins asks for a negative width: 10 less 14 gives -4, which
        // is laid out as 1.
        line.setLineWidth(std::max<qreal>(width, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return std::max<qreal>(height, fontMetrics().height());
}

int WrapLabel::frameWidth() const {
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin();
}

int WrapLabel::frameHeight() const {
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + 2 * margin();
}

bool WrapLabel::hasHeightForWidth() const {
    return true;
}

int WrapLabel::heightForWidth(int width) const {
    QTextLayout layout(text());
    // Rounded up: a text height of 30.2 needs 31 pixels, or the last line loses its bottom edge.
    return static_cast<int>(std::ceil(layOut(layout, width - frameWidth()))) + frameHeight();
}

QSize WrapLabel::sizeHint() const {
    const int width = fontMetrics().averageCharWidth() * 40 + frameWidth();
    return {width, heightForWidth(width)};
}

QSize WrapLabel::minimumSizeHint() const {
    // Any width will do: the text breaks inside words when it must.
    return {fontMetrics().averageCharWidth() * 4 + frameWidth(),
            fontMetrics().height() + frameHeight()};
}

void WrapLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QTextLayout layout(text());
    layOut(layout, area.width());
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, area.topLeft());
}
