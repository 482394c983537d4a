/*
 * Turns F1 and the "?" cursor into a call of one program-wide help handler with a topic number.
 * installHelpKeys puts an event filter on a window and its children; the filter passes the control
 * concerned to requestHelp, which finds the number through helpContextOf.
 */
#include "ui/HelpContext.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace {

HelpHandler& handler() {
    // Created on first use, so a handler can be set at any time; setting an empty one turns help
    // off.
    static HelpHandler h;
    return h;
}

const char* const kProperty = "helpContext";

class HelpFilter : public QObject {
public:
    explicit HelpFilter(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Dialogs opened on top of this window have a window of their own and are left alone.
        if (widget == nullptr || widget->window() != window_) {
            return false;
        }
        switch (event->type()) {
        case QEvent::ChildAdded:
            watchChild(static_cast<QChildEvent*>(event)->child());
            return false;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
                static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
                requestHelp(widget);
                // Reporting the key as handled keeps it from travelling on to the parent, which is
                // filtered too.
                return true;
            }
            return false;
        case QEvent::QueryWhatsThis:
            // Accepting lets the "?" cursor click on every control.
            event->accept();
            return true;
        case QEvent::WhatsThis:
            requestHelp(widget);
            event->accept();
            return true;
        default:
            return false;
        }
    }

public:
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        const auto children = widget->findChildren<QWidget*>();
        for (QWidget* child : children) {
            child->installEventFilter(this);
        }
    }

private:
    void watchChild(QObject* child) {
        if (auto* w = qobject_cast<QWidget*>(child)) {
            if (!w->isWindow()) {
                // A child can be announced again after a change of parent; it ends up with one
                // registration.
                w->removeEventFilter(this);
                w->installEventFilter(this);
            }
        }
    }

    QWidget* window_;
};

} // namespace

void setHelpHandler(HelpHandler h) {
    handler() = std::move(h);
}

void setHelpContext(QWidget* widget, int helpContext) {
    widget->setProperty(kProperty, helpContext);
}

int helpContextOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant v = w->property(kProperty);
        // A stored 0 counts as no number, so the search goes on to the parent.
        if (v.isValid() && v.toInt() != 0) {
            return v.toInt();
        }
        if (w->isWindow()) {
            break;
        }
    }
    return 0;
}

void requestHelp(const QWidget* widget) {
    if (handler()) {
        handler()(helpContextOf(widget));
    }
}

void installHelpKeys(QWidget* window) {
    // The window owns the filter, so both go away together.
    auto* filter = new HelpFilter(window);
    filter->watch(window);
}
