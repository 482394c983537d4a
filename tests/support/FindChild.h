#pragma once

#include <QWidget>

// The window's own control of that name (a dialog it owns may reuse names);
// a missing control ends the test at once with its name.
template <class T> T* child(QWidget& window, const char* name) {
    T* any = nullptr;
    for (T* c : window.findChildren<T*>(name)) {
        if (c->window() == &window)
            return c;
        if (any == nullptr)
            any = c;
    }
    if (any == nullptr)
        qFatal("no control %s", name);
    return any;
}

template <class T> T* child(QWidget* window, const char* name) {
    return child<T>(*window, name);
}
