#pragma once

#include <QLabel>

class QTextLayout;

// A plain-text label for a fixed-size dialog: it wraps at blanks and breaks a word
// that is longer than a line (host names, paths) wherever it must, so none of the
// text is cut off.
class WrapLabel : public QLabel {
public:
    explicit WrapLabel(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Lays the text out for a text width; gives the height of its lines.
    qreal layOut(QTextLayout& layout, qreal width) const;
    int frameWidth() const;
    int frameHeight() const;
};
