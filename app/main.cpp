// The program block: command line, settings location, the long-lived windows, the event loop.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>
#include <unistd.h>

#include "app/CheckCommand.h"
#include "app/CleanCommand.h"
#include "app/RunningProgram.h"
#include "session/RemovedRetention.h"
#include "session/RemovedStore.h"
#include "settings/ConfigDir.h"
#include "settings/SessionBus.h"
#include "settings/SettingsStore.h"
#include "settings/StoredValues.h"
#include "translations/Translations.h"
#include "watch/SingleInstance.h"

namespace {

void print(std::FILE* to, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), to);
    std::fflush(to);
}

// The demo script: installed beside the program in share/velmora, or in the source tree
// the program was built from.
QString demoScript(const QString& self) {
    const QDir bin = QFileInfo(self).absoluteDir();
    for (const QString& candidate : {bin.filePath(QStringLiteral("../share/velmora/demo.sh")),
                                     QStringLiteral(VELMORA_SOURCE_DIR "/scripts/demo.sh")}) {
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    }
    return {};
}

// The demo's settings, written by the program's own store so that the saved password is
// sealed as the program expects: one account for the demo server named by the environment,
// and the rules of new settings with one sender blocked.
int writeDemoSettings() {
    TOptions options;
    TAccount account;
    account.name = "Demo mailbox";
    account.userId = qEnvironmentVariable("VELMORA_DEMO_USER").toStdString();
    account.password = qEnvironmentVariable("VELMORA_DEMO_PASSWORD").toStdString();
    account.popServer = qEnvironmentVariable("VELMORA_DEMO_HOST", "127.0.0.1").toStdString();
    account.port = qEnvironmentVariable("VELMORA_DEMO_PORT").toStdString();
    // The demo server's plain port on loopback: a new account's default is TLS.
    account.security = securityNone;
    account.savePassword = true;
    options.accounts.append(account.name, account);
    options.previewLines = 20;
    // The first list shows what the rules do: the mails the server calls spam, and
    // one sender of the demo mailbox blocked, are marked with their reasons.
    options.rules = newSettingsRules();
    options.rules.blocked = {"deals@travel.example.com"};
    try {
        writeFirstTimeDefaults();
        saveSettings(options, false, false);
    } catch (const std::exception& e) {
        print(stderr, QStringLiteral("velmora: cannot write the demo settings: ") +
                          QString::fromLocal8Bit(e.what()) + QStringLiteral("\n"));
        return 1;
    }
    return 0;
}

// Why the demo could not start: KIND is "packages" (DETAILS names the missing packages),
// "script" (the demo is not installed) or anything else (DETAILS holds the reason, such as
// the server's own words).
// Printed for a terminal and, when there is a display, shown in a window too: the menu entry
// has no terminal, and a silent exit would leave the user guessing.
int demoFailed(int argc, char* argv[], const QString& kind, const QString& details) {
    QString text;
    QString info;
    if (kind == QLatin1String("packages")) {
        text = QCoreApplication::translate("Demo",
                                           "The demo needs packages that are not installed: %1.")
                   .arg(details);
        info =
            QCoreApplication::translate(
                "Demo", "The demo runs a private POP3 server (dovecot) on this computer only. "
                        "Install what is missing with\n\n    sudo apt install %1\n\nand start the "
                        "demo again.\n\n"
                        "Debian's dovecot package also starts a system mail server that listens on "
                        "every network interface and accepts the logins of this computer's users. "
                        "The demo does not need it; to turn it off:\n\n"
                        "    sudo systemctl disable --now dovecot.service dovecot.socket")
                .arg(details);
    } else if (kind == QLatin1String("script")) {
        text = QCoreApplication::translate("Demo", "The demo is not installed.");
        info = QCoreApplication::translate(
            "Demo", "Its scripts belong in /usr/share/velmora; reinstall the velmora package.");
    } else {
        text = QCoreApplication::translate("Demo", "The demo could not start.");
        info = QCoreApplication::translate("Demo", "The reason:");
    }
    QString out = text + QStringLiteral("\n\n") + info + QStringLiteral("\n");
    if (kind != QLatin1String("packages") && !details.isEmpty())
        out += QStringLiteral("\n") + details + QStringLiteral("\n");
    print(stderr, out);

    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") ||
                         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (display) {
        QApplication app(argc, argv);
        QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
        installTranslations(chosenLocale(QString()));
        QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("Demo", "Velmora Demo"),
                        text, QMessageBox::Ok);
        box.setObjectName(QStringLiteral("demoFailedBox"));
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(info);
        if (kind != QLatin1String("packages") && !details.isEmpty())
            box.setDetailedText(details);
        box.exec();
    }
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // Read before any window or display is needed, so that --help and --version work over
    // ssh without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("velmora"))).fileName();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Deletes unwanted mails on a POP3 server before your mail program "
                       "downloads them."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Show the version and exit."));
    const QCommandLineOption configDirOption(
        QStringLiteral("config-dir"),
        QStringLiteral("Keep the settings and keys in DIR instead of the user's folders."),
        QStringLiteral("DIR"));
    const QCommandLineOption demoOption(
        QStringLiteral("demo"),
        QStringLiteral("Start a private demo server with sample mails and check its mailbox "
                       "(needs dovecot; nothing of yours is touched)."));
    const QCommandLineOption cleanOption(
        QStringLiteral("clean"),
        QStringLiteral("Delete the mails the rules mark, keeping a copy of each, without a "
                       "window; print what was removed. Exit 0 done, 2 usage, 3 failed, 4 no "
                       "saved password."));
    const QCommandLineOption accountOption(
        QStringLiteral("account"),
        QStringLiteral("With --clean: the account NAME (default: the default account). With "
                       "--check: check only the account NAME."),
        QStringLiteral("NAME"));
    const QCommandLineOption dryRunOption(
        QStringLiteral("dry-run"),
        QStringLiteral("With --clean: print what would be removed and delete nothing."));
    // Single-dash words are the toolkit's (-platform offscreen), not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({helpOption, versionOption, configDirOption, demoOption, cleanOption,
                       accountOption, dryRunOption});
    const QCommandLineOption checkOption(
        QStringLiteral("check"),
        QStringLiteral("Check the accounts that have a saved password (or the one --account "
                       "names) without a window, print their mails and exit. Exit status: 0 "
                       "checked, 2 usage error, 3 a check failed, 4 a password is needed."));
    const QCommandLineOption jsonOption(
        QStringLiteral("json"),
        QStringLiteral("With --check: print JSON (version 1, see the manual page)."));
    const QCommandLineOption verboseOption(
        QStringLiteral("verbose"), QStringLiteral("With --check: show each step on stderr."));
    const QCommandLineOption backgroundOption(
        QStringLiteral("background"),
        QStringLiteral("Start without the wizard and check the accounts that have \"Check in "
                       "the background\" on; tell of new mail by notifications."));
    const QCommandLineOption langOption(
        QStringLiteral("lang"),
        QStringLiteral("Speak the language CODE (de, en, fr) instead of the desktop's."),
        QStringLiteral("CODE"));
    parser.addOptions({checkOption, jsonOption, verboseOption, backgroundOption, langOption});
    // Used by the demo script only.
    QCommandLineOption demoSettingsOption(QStringLiteral("write-demo-settings"), QString());
    demoSettingsOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(demoSettingsOption);
    // Used by the demo script only: it could not start (KIND), the details in
    // VELMORA_DEMO_DETAILS.
    QCommandLineOption demoFailedOption(QStringLiteral("demo-failed"), QString(),
                                        QStringLiteral("KIND"));
    demoFailedOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(demoFailedOption);
    // The toolkit's own options, read by the application object below.
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
          "qwindowicon", "qwindowtitle", "style", "stylesheet", "display", "session"}) {
        QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    for (const char* name : {"reverse", "widgetcount"}) {
        QCommandLineOption qtOption(QString::fromLatin1(name), QString());
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }

    // The language of the program: --lang, else the one the options chose (read once the
    // settings folder is known).
    const auto language = [&]() {
        return parser.isSet(langOption) ? parser.value(langOption)
                                        : QString::fromStdString(storedLanguage());
    };

    QString usage = parser.helpText();
    // Without an application object the parser names no program.
    usage.replace(QStringLiteral("<executable_name>"), program);
    if (!parser.parse(arguments)) {
        print(stderr,
              program + QStringLiteral(": ") + parser.errorText() + QStringLiteral("\n\n") + usage);
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, program + QStringLiteral(": unexpected argument '") +
                          parser.positionalArguments().constFirst() + QStringLiteral("'\n\n") +
                          usage);
        return 2;
    }
    const bool check = parser.isSet(checkOption);
    for (const QCommandLineOption* only : {&jsonOption, &verboseOption}) {
        if (!check && parser.isSet(*only)) {
            print(stderr, program + QStringLiteral(": --") + only->names().constFirst() +
                              QStringLiteral(" needs --check\n\n") + usage);
            return 2;
        }
    }
    if (check && (parser.isSet(backgroundOption) || parser.isSet(cleanOption))) {
        print(stderr,
              program + QStringLiteral(": --check excludes --background and --clean\n\n") + usage);
        return 2;
    }
    if (parser.isSet(helpOption)) {
        print(stdout, usage);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        print(stdout, QStringLiteral("Velmora " VELMORA_VERSION "\n"));
        return 0;
    }
    if (((parser.isSet(accountOption) && !check) || parser.isSet(dryRunOption)) &&
        !parser.isSet(cleanOption)) {
        print(stderr,
              program + QStringLiteral(": --account and --dry-run go with --clean\n\n") + usage);
        return 2;
    }
    if (parser.isSet(cleanOption)) {
        // No display needed: run over ssh or from a timer.
        prepareSessionBus();
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName("Velmora");
        if (parser.isSet(configDirOption))
            setConfigDir(parser.value(configDirOption));
        installTranslations(chosenLocale(language()));
        return runCleanCommand(parser.value(accountOption), parser.isSet(dryRunOption));
    }
    if (parser.isSet(demoOption)) {
        // The script starts the server, runs this program against it with --config-dir and
        // cleans up after it; it becomes this process so that signals reach its traps.
        const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        const QString script = demoScript(self);
        if (script.isEmpty())
            return demoFailed(argc, argv, QStringLiteral("script"), QString());
        const QByteArray scriptPath = QFile::encodeName(script);
        ::setenv("VELMORA_PROGRAM", QFile::encodeName(self).constData(), 1);
        ::execl("/bin/bash", "bash", scriptPath.constData(), static_cast<char*>(nullptr));
        return demoFailed(argc, argv, QStringLiteral("start"),
                          QStringLiteral("cannot run ") + script);
    }
    if (parser.isSet(demoFailedOption))
        return demoFailed(argc, argv, parser.value(demoFailedOption),
                          qEnvironmentVariable("VELMORA_DEMO_DETAILS").trimmed());

    if (parser.isSet(demoSettingsOption)) {
        if (!parser.isSet(configDirOption)) {
            print(stderr, program + QStringLiteral(": --write-demo-settings needs --config-dir\n"));
            return 2;
        }
        QCoreApplication core(argc, argv);
        setConfigDir(parser.value(configDirOption));
        return writeDemoSettings();
    }

    if (check) {
        // No display: a terminal, ssh or a timer.
        prepareSessionBus();
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName("Velmora");
        QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
        if (parser.isSet(configDirOption))
            setConfigDir(parser.value(configDirOption));
        installTranslations(chosenLocale(language()));
        CheckCommandOptions command;
        command.account = parser.value(accountOption);
        command.json = parser.isSet(jsonOption);
        command.verbose = parser.isSet(verboseOption);
        return runCheckCommand(command);
    }

    // Before Qt or the keyring touch the session bus: a silent one must not hold up
    // the first window, and a missing one must not be started.
    prepareSessionBus();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    QApplication::setApplicationDisplayName("Velmora");
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QApplication::setDesktopFileName("velmora");
    // The program ends with the wizard, and only then: other windows closing while the
    // wizard is hidden (the mail list, the status window) must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    // Before anything reads the settings.
    if (parser.isSet(configDirOption))
        setConfigDir(parser.value(configDirOption));
    // Before the first window: --lang, else the options' choice, else the desktop's.
    installTranslations(chosenLocale(language()));

    // One running copy per settings folder: a later start hands over what it was asked.
    const bool background = parser.isSet(backgroundOption);
    SingleInstance instance(configDir());
    if (instance.handOver(background ? QStringLiteral("background") : QStringLiteral("show")))
        return 0;
    QString notListening;
    if (!instance.listen(&notListening)) {
        print(stderr, program + QStringLiteral(": ") + notListening + QStringLiteral("\n"));
        return 1;
    }
    RunningProgram running(instance, background);
    if (!running.start())
        return 1;
    RemovedRetention retention(RemovedStore::defaultRoot(),
                               [&running]() -> const TOptions& { return running.options(); });
    retention.start();
    const int status = QApplication::exec();
    return status;
}
