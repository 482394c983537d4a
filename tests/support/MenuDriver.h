#pragma once
// Drives a context menu, which runs its own event loop once opened.

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

// The menu's action of that object name, or nullptr.
inline QAction* menuAction(QMenu* menu, const char* name) {
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

// Chooses the action as a user does (highlight, Return); fails the test when
// the menu has no such action.
inline void chooseFromMenu(QMenu* menu, const char* name) {
    QAction* a = menuAction(menu, name);
    if (a == nullptr)
        QFAIL(name);
    menu->setActiveAction(a);
    QTest::keyClick(menu, Qt::Key_Return);
}

// Acts on the next context menu once it is open; the action should end with the
// menu closed (chooseFromMenu or menu->close()), and it is closed for it otherwise.
// The returned timer polls until then and deletes itself.
inline QTimer* whenMenuOpens(std::function<void(QMenu*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->stop();
        timer->deleteLater();
        act(menu);
        if (menu->isVisible())
            menu->close();
    });
    timer->start();
    return timer;
}
