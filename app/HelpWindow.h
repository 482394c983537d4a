#pragma once

#include <QWidget>

class QTextBrowser;

// Shows the program's help topics: one anchor per help context number.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // 0 or an unknown number shows the contents.
    void showTopic(int helpContext);
    void showContents();
    // The anchor the window shows now ("contents" or "topic-N").
    QString currentAnchor() const { return anchor_; }

private:
    // The pages are read at the first request, not when the program starts.
    void loadPages();

    QTextBrowser* browser_;
    QString anchor_;
    bool loaded_ = false;
};

// Routes every window's help requests (F1, the title bar's "?") to the window;
// they do nothing once it is gone.
void installHelp(HelpWindow* window);
