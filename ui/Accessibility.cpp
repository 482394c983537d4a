/*
 * Gives assistive tools a list of tabs for a tab bar, and a window role for top-level plain
 * widgets. Qt asks the installed factory for an interface; a tab bar gets a TabBarInterface, which
 * makes the TabInterface objects when a tab is first asked for. A tab's interface holds just the
 * bar and an index and reads the rest live, so changed texts and selection need no update here.
 */
#include "ui/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QTabBar>

namespace {

// Removing one '&' moves the next character to position i, and the loop's step then passes over
// it. So "&File" becomes "File" and "Q&&A" becomes "Q&A".
QString withoutMnemonic(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&'))
            text.remove(i, 1); // "&&" keeps one
    }
    return text;
}

// One tab of a tab bar: a page tab, selectable, selected when current.
class TabInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabInterface(QTabBar* bar, int index) : bar_(bar), index_(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    // The bar may be gone, which turns the QPointer null, or have fewer tabs than when this was
    // made. Methods that read or select the tab check this first.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    // A tab is not a QObject, so Qt cannot find this interface through one; TabBarInterface
    // registers it and keeps its id.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(bar_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return bar_->accessibleTabName(index_).isEmpty()
                       ? withoutMnemonic(bar_->tabText(index_))
                       : bar_->accessibleTabName(index_);
        case QAccessible::Description:
            return bar_->tabToolTip(index_);
        // Finds the first '&' that marks a letter and passes over "&&" as a pair: "Q&&A &Tab"
        // gives "Alt+T". A lone '&' at the end marks nothing.
        case QAccessible::Accelerator: {
            const QString text = bar_->tabText(index_);
            for (qsizetype i = 0; i + 1 < text.size(); ++i) {
                if (text[i] == QLatin1Char('&') && text[i + 1] != QLatin1Char('&'))
                    return QStringLiteral("Alt+") + text[i + 1].toUpper();
                if (text[i] == QLatin1Char('&'))
                    ++i;
            }
            return {};
        }
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = bar_->tabRect(index_);
        // tabRect is relative to the bar, while accessibility wants screen coordinates.
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool current = index_ == bar_->currentIndex();
        s.selectable = true;
        s.selected = current;
        s.focusable = true;
        // The keyboard focus belongs to the bar as a whole, so just the current tab can report it;
        // it stays selected when the focus leaves.
        s.focused = current && bar_->hasFocus();
        s.disabled = !bar_->isTabEnabled(index_);
        s.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (isValid() && name == pressAction())
            bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> bar_;
    int index_;
};

class TabBarInterface : public QAccessibleWidget {
public:
    explicit TabBarInterface(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // The registered interfaces live in Qt's cache, not under this object, so they have to be
    // given back by id.
    ~TabBarInterface() override {
        for (QAccessible::Id id : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }
    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = QCoreApplication::translate("Accessibility", "Tabs");
        return s;
    }
    int childCount() const override { return bar()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        // Fills the list up to INDEX so that a position in it equals the tab's index: asking for
        // tab 2 first registers 0, 1 and 2. Ids stay when tabs are removed; the check above keeps
        // them out of reach until the bar has that many tabs again.
        while (ids_.size() <= index) {
            auto* tab = new TabInterface(bar(), static_cast<int>(ids_.size()));
            ids_.append(QAccessible::registerAccessibleInterface(tab));
        }
        return QAccessible::accessibleInterface(ids_[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Looks just at tabs already registered, so a search creates none.
        for (int i = 0; i < ids_.size(); ++i)
            if (QAccessible::accessibleInterface(ids_[i]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }
    mutable QList<QAccessible::Id> ids_;
};

// Qt calls this with the object's own class name and then with those of its base classes, so a
// subclass of QTabBar is caught too. Null leaves the object to other factories.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    if (className == QLatin1String("QTabBar"))
        return new TabBarInterface(static_cast<QTabBar*>(widget));
    // A window of the program's own made from a plain widget (the wizard, the
    // help window): Qt would call it a client area.
    if (widget->isWindow() && className == QLatin1String(object->metaObject()->className()) &&
        object->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}
