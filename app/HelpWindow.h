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
    QTextBrowser* browser_;
    QString anchor_;
};

// The one help window of the program; created on first use.
HelpWindow* helpWindow();
// Opens a topic (F1, the title bar's "?") or the contents (the Help buttons).
void showHelpTopic(int helpContext);
void showHelpContents();
// Routes every window's help requests to the help window.
void installHelp();
