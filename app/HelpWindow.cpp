/*
 * Shows the built-in help in a text browser in a window of its own. A help request arrives through
 * the handler set by installHelp, and showTopic turns its number into an anchor on one HTML page
 * or falls back to the contents. Both ways of showing load the page first, since anchors can only
 * be found in a loaded page. Closing only hides the window, so the page stays loaded for the next
 * request.
 */
#include "app/HelpWindow.h"

#include <QFile>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "translations/Translations.h"
#include "ui/Accessibility.h"
#include "ui/HelpContext.h"

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("helpWindow");
    setWindowTitle(tr("Velmora Help"));
    installAccessibility();
    // An open help window does not keep the program running once its other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("helpBrowser");
    browser_->setAccessibleName(tr("Help text"));
    // Help pages link out to nothing; keep every click inside the window.
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // A window of its own, closed as a viewer is: Esc, Ctrl+W (and the desktop's Close).
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W),
          QKeySequence(QKeySequence::Close)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    resize(520, 480);
}

void HelpWindow::loadPages() {
    if (loaded_)
        return;
    loaded_ = true;
    // Registers the compiled-in resources, which must happen before the lookup below when they are
    // linked from a static library.
    Q_INIT_RESOURCE(resources);
    // The pages in the program's language where they are translated, else in English.
    const QString language = programLanguage();
    const QString translated = QStringLiteral("/help/%1/velmora.html").arg(language);
    // QFile wants the ":" form of a resource path and QUrl the "qrc:" form; both name the same
    // page.
    browser_->setSource(QUrl(QFile::exists(QLatin1Char(':') + translated)
                                 ? QStringLiteral("qrc:") + translated
                                 : QStringLiteral("qrc:/help/velmora.html")));
}

void HelpWindow::showTopic(int helpContext) {
    loadPages();
    const QString anchor = QString("topic-%1").arg(helpContext);
    // The closing quote matters: without it, a search for topic-1 would also match topic-12.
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
    loadPages();
    anchor_ = "contents";
    browser_->scrollToAnchor(anchor_);
    show();
    raise();
    activateWindow();
}

void installHelp(HelpWindow* window) {
    setHelpHandler([help = QPointer<HelpWindow>(window)](int helpContext) {
        if (help)
            help->showTopic(helpContext);
    });
}
