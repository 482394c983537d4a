/*
 * Runs the wizard on a temporary folder and reads back what it saved. The constructor points the
 * settings folder and the current folder at the same place, so saveBeforeStart, start and stored
 * work on the same files. Settings the wizard should find have to be written before start; calling
 * stop and then start again imitates a restart on the same data. The free functions build an
 * account, fill in the account page and pick a port for the tests.
 */
#include "tests/app/WizardFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>

#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "settings/ConfigDir.h"
#include "settings/SettingsStore.h"
#include "translations/Translations.h"

WizardFixture::WizardFixture(const QString& language) {
    installTranslations(QLocale(language));
    // Tests hide and close windows while they still run; with Qt's default, closing the last one
    // would end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    setConfigDir(dir.path());
    // The trace log goes to the current folder.
    QDir::setCurrent(dir.path());
}

WizardFixture::~WizardFixture() {
    // The windows go first, while their settings folder and translation are still in place.
    stop();
    setConfigDir(QString());
    installTranslations(QLocale::c());
}

void WizardFixture::saveBeforeStart(const TOptions& options, bool firstTime, bool sizeOnly) {
    writeFirstTimeDefaults();
    saveSettings(options, firstTime, sizeOnly);
}

TmainForm* WizardFixture::start(bool show) {
    // Call stop before a second start: the new object is constructed before this assignment
    // destroys the old one.
    windows = std::make_unique<ProgramWindows>();
    windows->create();
    form = windows->wizard();
    if (show && form->started()) {
        form->show();
        if (!QTest::qWaitForWindowExposed(form))
            qWarning("wizard window not exposed");
    }
    return form;
}

void WizardFixture::stop() {
    // form is borrowed from windows, so it is cleared along with them.
    windows.reset();
    form = nullptr;
}

TOptions WizardFixture::stored(bool* firstTime, bool* sizeOnlyOut) const {
    TOptions options;
    bool first = true;
    bool sizeOnly = false;
    loadSettings(options, first, sizeOnly);
    if (firstTime != nullptr)
        *firstTime = first;
    if (sizeOnlyOut != nullptr)
        *sizeOnlyOut = sizeOnly;
    return options;
}

std::string WizardFixture::settingsFile() const {
    QFile f(settingsFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

TStatusForm* statusWindow() {
    return mainForm != nullptr ? mainForm->statusWindow() : nullptr;
}

TOptions oneAccount(const std::string& server, const std::string& port, const std::string& user,
                    const std::string& password) {
    TOptions options;
    options.previewLines = 10;
    TAccount account;
    account.name = "Home";
    account.userId = user;
    account.popServer = server;
    account.port = port;
    account.security = securityNone;
    account.password = password;
    options.accounts.append(account);
    return options;
}

void fillAccount(TmainForm* f, const std::string& host, const std::string& port,
                 const std::string& user, const std::string& password) {
    f->popServerEdit->setText(QString::fromStdString(host));
    f->portEdit->setText(QString::fromStdString(port));
    // securityNone also serves as the row index, so the combo box must list the modes in the order
    // of their values.
    f->findChild<QComboBox*>("securityCombo")->setCurrentIndex(securityNone);
    f->userIDEdit->setText(QString::fromStdString(user));
    f->passWordEdit->setText(QString::fromStdString(password));
}

std::string closedPort() {
    // Port 0 lets the system pick a free port. The number is read before close, and nothing
    // reserves it afterwards.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return std::to_string(port);
}
