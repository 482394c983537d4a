#include "app/HelpWindow.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/HelpContext.h"

namespace {
HelpWindow* theHelpWindow = nullptr;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    Q_INIT_RESOURCE(resources);
    setObjectName("helpWindow");
    setWindowTitle("Velmora Help");
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("helpBrowser");
    // Help pages link out to nothing; keep every click inside the window.
    browser_->setOpenExternalLinks(false);
    browser_->setSource(QUrl("qrc:/help/velmora.html"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(520, 480);
}

void HelpWindow::showTopic(int helpContext) {
    const QString anchor = QString("topic-%1").arg(helpContext);
    if (helpContext <= 0 || !browser_->toHtml().contains("name=\"" + anchor + "\"")) {
        showContents();
        return;
    }
    anchor_ = anchor;
    browser_->scrollToAnchor(anchor_);
    show();
    raise();
    activateWindow();
}

void HelpWindow::showContents() {
    anchor_ = "contents";
    browser_->scrollToAnchor(anchor_);
    show();
    raise();
    activateWindow();
}

HelpWindow* helpWindow() {
    if (theHelpWindow == nullptr) {
        theHelpWindow = new HelpWindow;
        theHelpWindow->setAttribute(Qt::WA_QuitOnClose, false);
        QObject::connect(theHelpWindow, &QObject::destroyed, [] { theHelpWindow = nullptr; });
    }
    return theHelpWindow;
}

void showHelpTopic(int helpContext) {
    helpWindow()->showTopic(helpContext);
}
void showHelpContents() {
    helpWindow()->showContents();
}

void installHelp() {
    setHelpHandler([](int helpContext) { showHelpTopic(helpContext); });
}
