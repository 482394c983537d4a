// The program block: command line, settings location, the long-lived windows, the event loop.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>

#include <memory>

#include <cstdio>
#include <unistd.h>

#include "app/CheckCommand.h"
#include "app/CleanCommand.h"
#include "app/ConsoleOutput.h"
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
int demoFailed(int argc, char* argv[], const QString& kind, const QString& given) {
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") ||
                         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    // The translator before the first text, for the terminal's text too.
    std::unique_ptr<QCoreApplication> app;
    if (display) {
        app = std::make_unique<QApplication>(argc, argv);
        QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    installTranslations(chosenLocale(QString()));
    QString text;
    QString info;
    QString details = given;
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
        // "exec": the script named by DETAILS could not be run.
        if (kind == QLatin1String("exec"))
            details = QCoreApplication::translate("Demo", "cannot run %1").arg(details);
        text = QCoreApplication::translate("Demo", "The demo could not start.");
        info = QCoreApplication::translate("Demo", "The reason:");
    }
    QString out = text + QStringLiteral("\n\n") + info + QStringLiteral("\n");
    if (kind != QLatin1String("packages") && !details.isEmpty())
        out += QStringLiteral("\n") + details + QStringLiteral("\n");
    print(stderr, out);

    if (display) {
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

// The program's options. The descriptions are made when this is built: after the translator
// is installed they read in the user's language (the names stay as they are).
struct CommandLine {
    static QString tr(const char* text, const char* comment = nullptr) {
        return QCoreApplication::translate("CommandLine", text, comment);
    }

    QCommandLineParser parser;
    const QCommandLineOption helpOption{{QStringLiteral("h"), QStringLiteral("help")},
                                        tr("Show this help and exit.")};
    const QCommandLineOption versionOption{{QStringLiteral("v"), QStringLiteral("version")},
                                           tr("Show the version and exit.")};
    const QCommandLineOption configDirOption{
        QStringLiteral("config-dir"),
        tr("Keep the settings and keys in DIR instead of the user's folders."),
        tr("DIR", "the value of --config-dir in the help")};
    const QCommandLineOption demoOption{
        QStringLiteral("demo"), tr("Start a private demo server with sample mails and check its "
                                   "mailbox (needs dovecot; nothing of yours is touched).")};
    const QCommandLineOption cleanOption{
        QStringLiteral("clean"),
        tr("Delete the mails the rules mark, keeping a copy of each, without a window; print "
           "what was removed. Exit 0 done, 2 usage, 3 failed, 4 no saved password.")};
    const QCommandLineOption accountOption{
        QStringLiteral("account"),
        tr("With --clean: the account NAME (default: the default account). With --check: "
           "check only the account NAME."),
        tr("NAME", "the value of --account in the help")};
    const QCommandLineOption dryRunOption{
        QStringLiteral("dry-run"),
        tr("With --clean: print what would be removed and delete nothing.")};
    const QCommandLineOption checkOption{
        QStringLiteral("check"),
        tr("Check the accounts that have a saved password (or the one --account names) without "
           "a window, print their mails and exit. Exit status: 0 checked, 2 usage error, 3 a "
           "check failed, 4 a password is needed.")};
    const QCommandLineOption jsonOption{
        QStringLiteral("json"), tr("With --check: print JSON (version 1, see the manual page).")};
    const QCommandLineOption verboseOption{QStringLiteral("verbose"),
                                           tr("With --check: show each step on stderr.")};
    const QCommandLineOption backgroundOption{
        QStringLiteral("background"),
        tr("Start without the wizard and check the accounts that have \"Check in the "
           "background\" on; tell of new mail by notifications.")};
    const QCommandLineOption langOption{
        QStringLiteral("lang"),
        tr("Speak the language CODE (de, en, fr) instead of the desktop's."),
        tr("CODE", "the value of --lang in the help")};
    // Used by the demo script only.
    QCommandLineOption demoSettingsOption{QStringLiteral("write-demo-settings"), QString()};
    // Used by the demo script only: it could not start (KIND), the details in
    // VELMORA_DEMO_DETAILS.
    QCommandLineOption demoFailedOption{QStringLiteral("demo-failed"), QString(),
                                        QStringLiteral("KIND")};

    CommandLine() {
        parser.setApplicationDescription(tr("Deletes unwanted mails on a POP3 server before "
                                            "your mail program downloads them."));
        // Single-dash words are the toolkit's (-platform offscreen), not bundles of letters.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({helpOption, versionOption, configDirOption, demoOption, cleanOption,
                           accountOption, dryRunOption});
        parser.addOptions({checkOption, jsonOption, verboseOption, backgroundOption, langOption});
        demoSettingsOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(demoSettingsOption);
        demoFailedOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(demoFailedOption);
        // The toolkit's own options, read by the application object.
        for (const char* name :
             {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
              "qwindowicon", "qwindowtitle", "style", "stylesheet", "display", "session"}) {
            QCommandLineOption qtOption(QString::fromLatin1(name), QString(),
                                        QStringLiteral("value"));
            qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(qtOption);
        }
        for (const char* name : {"reverse", "widgetcount"}) {
            QCommandLineOption qtOption(QString::fromLatin1(name), QString());
            qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(qtOption);
        }
    }
};

// What is wrong with the arguments, found before the application object is made (a window's
// needs a display) and told once the translator is in.
enum class Usage {
    fine,
    parseError,
    stray,
    needsCheck,
    checkExcludes,
    help,
    version,
    goesWithClean
};

Usage usageOf(const CommandLine& c, QString* needing) {
    const QCommandLineParser& parser = c.parser;
    if (!parser.positionalArguments().isEmpty())
        return Usage::stray;
    const bool check = parser.isSet(c.checkOption);
    for (const QCommandLineOption* only : {&c.jsonOption, &c.verboseOption}) {
        if (!check && parser.isSet(*only)) {
            *needing = only->names().constFirst();
            return Usage::needsCheck;
        }
    }
    if (check && (parser.isSet(c.backgroundOption) || parser.isSet(c.cleanOption)))
        return Usage::checkExcludes;
    if (parser.isSet(c.helpOption))
        return Usage::help;
    if (parser.isSet(c.versionOption))
        return Usage::version;
    if (((parser.isSet(c.accountOption) && !check) || parser.isSet(c.dryRunOption)) &&
        !parser.isSet(c.cleanOption))
        return Usage::goesWithClean;
    return Usage::fine;
}

// Tells what USAGE found, in the user's language (a QCoreApplication runs): the help on stdout,
// a mistake with the help on stderr. Returns the exit status.
int tellUsage(Usage usage, const QStringList& arguments, const QString& program,
              const QString& needing) {
    CommandLine shown;
    // Parsed again, so that the parser's own words are translated too.
    shown.parser.parse(arguments);
    QString help = shown.parser.helpText();
    // The parser names the program as it was called; the help names it by its file name.
    const QString called = QCoreApplication::arguments().value(0);
    if (!called.isEmpty())
        help.replace(called + QLatin1Char(' '), program + QLatin1Char(' '));
    QString problem;
    switch (usage) {
    case Usage::fine:
        return 0;
    case Usage::help:
        print(stdout, help);
        return 0;
    case Usage::version:
        print(stdout, QStringLiteral("Velmora " VELMORA_VERSION "\n"));
        return 0;
    case Usage::parseError:
        problem = shown.parser.errorText();
        break;
    case Usage::stray:
        problem = CommandLine::tr("unexpected argument '%1'")
                      .arg(shown.parser.positionalArguments().value(0));
        break;
    case Usage::needsCheck:
        problem = CommandLine::tr("--%1 needs --check").arg(needing);
        break;
    case Usage::checkExcludes:
        problem = CommandLine::tr("--check excludes --background and --clean");
        break;
    case Usage::goesWithClean:
        problem = CommandLine::tr("--account and --dry-run go with --clean");
        break;
    }
    print(stderr, program + QStringLiteral(": ") + problem + QStringLiteral("\n\n") + help);
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("velmora"))).fileName();

    // The arguments are read before any application object, so that --help and --version
    // work over ssh without a display; what they ask for is told once the translator is in.
    CommandLine commandLine;
    const bool parsed = commandLine.parser.parse(arguments);
    const CommandLine& c = commandLine;
    const QCommandLineParser& parser = c.parser;

    // The language of the program: --lang, else the one the options chose (read once the
    // settings folder is known).
    const auto language = [&]() {
        return parser.isSet(c.langOption) ? parser.value(c.langOption)
                                          : QString::fromStdString(storedLanguage());
    };

    QString needing;
    const Usage usage = parsed ? usageOf(c, &needing) : Usage::parseError;
    if (usage != Usage::fine) {
        QCoreApplication core(argc, argv);
        if (parsed && parser.isSet(c.configDirOption))
            setConfigDir(parser.value(c.configDirOption));
        installTranslations(chosenLocale(language()));
        return tellUsage(usage, arguments, program, needing);
    }
    const bool check = parser.isSet(c.checkOption);
    if (parser.isSet(c.cleanOption)) {
        // No display needed: run over ssh or from a timer.
        prepareSessionBus();
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName("Velmora");
        if (parser.isSet(c.configDirOption))
            setConfigDir(parser.value(c.configDirOption));
        installTranslations(chosenLocale(language()));
        return runCleanCommand(parser.value(c.accountOption), parser.isSet(c.dryRunOption));
    }
    if (parser.isSet(c.demoOption)) {
        // The script starts the server, runs this program against it with --config-dir and
        // cleans up after it; it becomes this process so that signals reach its traps.
        const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        const QString script = demoScript(self);
        if (script.isEmpty())
            return demoFailed(argc, argv, QStringLiteral("script"), QString());
        const QByteArray scriptPath = QFile::encodeName(script);
        ::setenv("VELMORA_PROGRAM", QFile::encodeName(self).constData(), 1);
        ::execl("/bin/bash", "bash", scriptPath.constData(), static_cast<char*>(nullptr));
        return demoFailed(argc, argv, QStringLiteral("exec"), script);
    }
    if (parser.isSet(c.demoFailedOption))
        return demoFailed(argc, argv, parser.value(c.demoFailedOption),
                          qEnvironmentVariable("VELMORA_DEMO_DETAILS").trimmed());

    if (parser.isSet(c.demoSettingsOption)) {
        if (!parser.isSet(c.configDirOption)) {
            print(stderr, program + QStringLiteral(": --write-demo-settings needs --config-dir\n"));
            return 2;
        }
        QCoreApplication core(argc, argv);
        setConfigDir(parser.value(c.configDirOption));
        return writeDemoSettings();
    }

    if (check) {
        // No display: a terminal, ssh or a timer.
        prepareSessionBus();
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName("Velmora");
        QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
        if (parser.isSet(c.configDirOption))
            setConfigDir(parser.value(c.configDirOption));
        installTranslations(chosenLocale(language()));
        CheckCommandOptions command;
        command.account = parser.value(c.accountOption);
        command.json = parser.isSet(c.jsonOption);
        command.verbose = parser.isSet(c.verboseOption);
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
    if (parser.isSet(c.configDirOption))
        setConfigDir(parser.value(c.configDirOption));
    // Before the first window: --lang, else the options' choice, else the desktop's.
    installTranslations(chosenLocale(language()));

    // One running copy per settings folder: a later start hands over what it was asked.
    const bool background = parser.isSet(c.backgroundOption);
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
