// The program block: settings location, the long-lived windows, the event loop.
#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

#include "app/HelpWindow.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "settings/ConfigDir.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    QApplication::setApplicationDisplayName("Velmora");
    QApplication::setDesktopFileName("velmora");
    // The program ends with the wizard, and only then: other windows closing while the
    // wizard is hidden (the mail list, the status window) must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription("Deletes unwanted mails on a POP3 server.");
    parser.addHelpOption();
    const QCommandLineOption configDirOption(
        "config-dir", "Keep the settings and keys in DIR instead of the user's folders.", "DIR");
    parser.addOption(configDirOption);
    parser.process(app);
    // Before anything reads the settings.
    if (parser.isSet(configDirOption))
        setConfigDir(parser.value(configDirOption));

    installHelp();
    if (!createProgramWindows()) {
        destroyProgramWindows();
        return 1;
    }
    QObject::connect(mainForm, &TmainForm::wizardClosed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    mainForm->adjustSize();
    if (const QScreen* screen = mainForm->screen()) {
        QRect frame = mainForm->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        mainForm->move(frame.topLeft());
    }
    mainForm->show();
    const int status = QApplication::exec();
    destroyProgramWindows();
    return status;
}
