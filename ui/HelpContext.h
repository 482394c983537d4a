#pragma once

#include <functional>

class QWidget;

// Help topics are numbers stored on each widget as the dynamic property
// "helpContext"; the window that shows the topics installs the handler.
using HelpHandler = std::function<void(int helpContext)>;

void setHelpHandler(HelpHandler handler);
void setHelpContext(QWidget* widget, int helpContext);
// The number of the widget or of its nearest parent that has one; 0 for none.
int helpContextOf(const QWidget* widget);
// Calls the handler with helpContextOf(widget); nothing happens without a handler.
void requestHelp(const QWidget* widget);
// F1 on the focused control and the title bar's "?" followed by a click on a
// control of this window both end in requestHelp for that control.
void installHelpKeys(QWidget* window);
