/*
 * Fills an account's server controls from an e-mail address and tries a sign-in with what they
 * hold. A search runs through finder_, which reports progress and its end through signals;
 * searchFinished() then applies the result and describes it. A test runs inside testClick(), with
 * its socket held in test_ so that Stop and the destructor can reach it. Both paths switch the
 * panel to busy first and back when they end, and both report through the one label. Finder's imap
 * flag selects the test's protocol.
 */
#include "ui/FindSettingsPanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Security.h"
#include "net/ImapSocket.h"
#include "net/Pop3Auth.h"
#include "net/Pop3Socket.h"
#include "settings/Options.h"
#include "ui/DialogFrame.h"
#include "util/DisplayText.h"
#include "util/MessageBoxes.h"

// The struct is copied but its pointers are shared with the owner: the controls must exist before
// the panel is used and stay alive as long as it works with them.
FindSettingsPanel::FindSettingsPanel(const AccountFields& fields, QWidget* parent)
    : QWidget(parent), fields_(fields) {
    setObjectName("findSettingsPanel");
    emailEdit = new QLineEdit(this);
    emailEdit->setObjectName("emailEdit");
    emailEdit->setPlaceholderText(tr("jane@example.net"));
    emailEdit->setToolTip(tr("Your e-mail address: Find Settings looks up its server."));
    emailEdit->installEventFilter(this);
    auto* emailLabel = new QLabel(tr("E-&mail address"), this);
    emailLabel->setObjectName("emailLabel");
    emailLabel->setBuddy(emailEdit);
    findSettingsButton = new QPushButton(tr("&Find Settings"), this);
    findSettingsButton->setObjectName("findSettingsButton");
    // Push buttons in a dialog are auto-default unless told otherwise; turned off here and below
    // so that Enter does not trigger these instead of the dialog's own button.
    findSettingsButton->setAutoDefault(false);
    testButton = new QPushButton(tr("T&est"), this);
    testButton->setObjectName("testButton");
    testButton->setAutoDefault(false);
    testButton->setToolTip(tr("Signs in with the settings below, then signs out again."));
    findCancelButton = new QPushButton(tr("Stop"), this);
    findCancelButton->setObjectName("findCancelButton");
    findCancelButton->setAutoDefault(false);
    findCancelButton->hide();
    foundLabel = new QLabel(this);
    foundLabel->setObjectName("foundLabel");
    foundLabel->setAccessibleName(tr("Settings found"));
    foundLabel->setWordWrap(true);
    foundLabel->setTextFormat(Qt::PlainText);
    foundLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    foundLabel->hide();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(emailLabel, 0, 0);
    grid->addWidget(emailEdit, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(findSettingsButton);
    buttons->addWidget(testButton);
    buttons->addWidget(findCancelButton);
    grid->addLayout(buttons, 0, 2);
    grid->addWidget(foundLabel, 1, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(findSettingsButton, &QPushButton::clicked, this, [this] { findSettingsClick(); });
    connect(testButton, &QPushButton::clicked, this, [this] { testClick(); });
    connect(findCancelButton, &QPushButton::clicked, this, [this] { cancelClick(); });
    connect(&finder_, &SettingsFinder::asking, this, [this](const std::string& what) {
        showText(tr("Looking for the settings: %1").arg(toPlainDisplay(what)));
    });
    connect(&finder_, &SettingsFinder::finished, this, [this] { searchFinished(); });
}

FindSettingsPanel::~FindSettingsPanel() {
    if (test_)
        test_->Abort();
}

// Also drops the last result, which belonged to the previous address.
void FindSettingsPanel::setAddress(const std::string& address) {
    emailEdit->setText(toDisplay(address));
    foundLabel->clear();
    foundLabel->hide();
}

void FindSettingsPanel::loadAccount(const TAccount& account) {
    setAddress(emailDomain(account.userId).empty() ? std::string() : account.userId);
}

std::string FindSettingsPanel::address() const {
    return fromDisplay(emailEdit->text().trimmed());
}

void FindSettingsPanel::showText(const QString& text) {
    foundLabel->setText(text);
    foundLabel->setVisible(!text.isEmpty());
    // A dialog of fixed size grows with the text instead of cutting it off.
    if (auto* dialog = qobject_cast<QDialog*>(window()); dialog != nullptr && dialog->isVisible())
        fixDialogSize(dialog, dialog->size());
}

void FindSettingsPanel::focusAddress() {
    emailEdit->setFocus();
}

bool FindSettingsPanel::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the address finds its settings instead of pressing the window's default button.
    if (watched == emailEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // While a search or test runs, Enter does nothing, but it is still consumed below so
            // that it cannot close the dialog through the default button.
            if (!finder_.running() && !test_)
                findSettingsClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The address becomes read-only because searchFinished() reads it again: the user cannot change it
// between the search and the message that names it.
void FindSettingsPanel::setBusy(bool busy) {
    findSettingsButton->setEnabled(!busy);
    testButton->setEnabled(!busy);
    emailEdit->setReadOnly(busy);
    findCancelButton->setVisible(busy);
}

void FindSettingsPanel::findSettingsClick() {
    const std::string email = address();
    if (emailDomain(email).empty()) {
        showText(tr("Enter your e-mail address first, for example jane@example.net."));
        emailEdit->setFocus();
        return;
    }
    // Busy goes on before start(), because searchFinished() is what turns it off; the other order
    // could leave the panel busy if the search ended at once.
    setBusy(true);
    showText(tr("Looking for the settings of %1 ...").arg(toPlainDisplay(email)));
    finder_.start(email);
}

// A running test takes precedence over the search. The busy state is not cleared here: testClick()
// does that once the aborted call has ended, and searchFinished() does it for a search.
void FindSettingsPanel::cancelClick() {
    if (test_) {
        test_->Abort();
        return;
    }
    finder_.cancel();
}

void FindSettingsPanel::searchFinished() {
    setBusy(false);
    // Checked before found(), so a stopped search leaves the account controls as they were.
    if (finder_.cancelled()) {
        showText(tr("Stopped. Nothing was changed."));
        return;
    }
    if (!finder_.found()) {
        // Both values go into one arg() call, so a typed address that contains "%2" is not
        // mistaken for a placeholder.
        showText(tr("No settings were found for %1 (%2). Enter the server your "
                    "provider names.")
                     .arg(toPlainDisplay(address()), toPlainDisplay(finder_.failure())));
        return;
    }
    apply(*finder_.found());
    showText(describe(*finder_.found(), address()));
}

// Overwrites server, security, port, user id and sign-in. The password and the token command stay,
// and the protocol is not touched. The security and sign-in values serve directly as list
// positions, so the lists must keep that order.
void FindSettingsPanel::apply(const FoundSettings& found) {
    const FoundServer& s = found.server;
    fields_.server->setText(toDisplay(s.host));
    {
        // The found port is set below; the security choice must not move it.
        const QSignalBlocker block(fields_.security);
        fields_.security->setCurrentIndex(s.security);
    }
    fields_.port->setText(QString::number(s.port));
    fields_.userId->setText(toDisplay(s.userName));
    fields_.signIn->setCurrentIndex(s.signIn);
}

// Builds one sentence with the server, port, security, sign-in and source, then appends a warning
// for each flag that applies, so several can follow one another.
QString FindSettingsPanel::describe(const FoundSettings& found, const std::string& address) {
    const FoundServer& s = found.server;
    QString source;
    switch (found.source) {
    case FoundSettings::Source::providerFile:
        source = tr("from the provider's configuration");
        break;
    case FoundSettings::Source::dnsRecords:
        source = tr("from the domain's DNS records");
        break;
    case FoundSettings::Source::mailExchanger:
        source = tr("from the settings of %1, which receives this domain's mail")
                     .arg(toPlainDisplay(found.domain));
        break;
    case FoundSettings::Source::probe:
        source = tr("by trying the usual server names");
        break;
    }
    const QString signIn = s.userName == address
                               ? tr("sign in with the full address")
                               : tr("sign in as %1").arg(toPlainDisplay(s.userName));
    QString text =
        tr("Found: %1, port %2, %3, %4, %5.")
            .arg(toPlainDisplay(s.host))
            .arg(s.port)
            .arg(QCoreApplication::translate("Settings", securityText(s.security)), signIn, source);
    if (found.unverified)
        text += QLatin1Char(' ') +
                tr("The configuration came without encryption and is not verified: check the "
                   "server name with your provider.");
    if (found.certificateUnverified)
        text += QLatin1Char(' ') + tr("The server's certificate could not be verified; you "
                                      "will be asked whether to trust it when you sign in.");
    if (s.security == securityNone)
        text += QLatin1Char(' ') + tr("This server offers no encryption: your password would "
                                      "be sent as plain text.");
    if (s.oauth2Only)
        text += QLatin1Char(' ') +
                tr("This provider signs in with OAuth2 only: a token command is needed, a "
                   "program that prints an access token for this account (for example one "
                   "that your provider or your desktop's online accounts offer). Enter it in "
                   "the account's properties.");
    return text;
}

namespace {

bool confirmPlainTextTest(const std::string& host) {
    return confirmBox(fromDisplay(
        FindSettingsPanel::tr("The connection to %1 is not encrypted: your password would be "
                              "sent as plain text. Test anyway?")
            .arg(toPlainDisplay(host))));
}

} // namespace

// Server and port are trimmed, while user id and password are passed exactly as typed, since a
// space may belong to a password. Must run before Login(), which works from these values.
template <class Socket> void FindSettingsPanel::prepareTest(Socket& socket) {
    socket.server = fromDisplay(fields_.server->text().trimmed());
    socket.port = fromDisplay(fields_.port->text().trimmed());
    socket.account = fromDisplay(fields_.userId->text());
    socket.password = fromDisplay(fields_.password->text());
    // An empty selection has index -1; it is raised to 0, the first choice, here and for the
    // sign-in.
    socket.security = std::max(fields_.security->currentIndex(), 0);
    socket.signIn = std::max(fields_.signIn->currentIndex(), 0);
    if (fields_.tokenCommand != nullptr)
        socket.tokenCommand = fromDisplay(fields_.tokenCommand->text());
    socket.readTimeoutMs = testTimeoutMs;
    socket.onPlainTextConsent = confirmPlainTextTest;
}

QString FindSettingsPanel::testPop3(int& mails, bool& encrypted) {
    auto socket = std::make_unique<TPop3Socket>();
    TPop3Socket& pop3 = *socket;
    // The socket is set up and handed to test_ before Login(), so that Stop can abort a sign-in in
    // progress. The reference stays valid because moving the unique_ptr does not move the socket.
    prepareTest(pop3);
    test_ = std::move(socket);
    pop3.Login();
    // The method to report is worked out after the login from the user's choice, the server's
    // capabilities, whether its greeting carried an APOP timestamp, and whether the connection is
    // encrypted.
    const SignInChoice used =
        chooseSignIn(pop3.signIn, saslMechanisms(pop3.capabilityLines()),
                     !apopTimestamp(pop3.greetingLine()).empty(), pop3.encrypted());
    mails = pop3.mailCount();
    encrypted = pop3.encrypted();
    try {
        pop3.Logout();
    } catch (const EWinSockAbort&) {
        // A Stop during sign-out goes on to testClick(), which reports the test as stopped; other
        // socket errors at this point are dropped.
        throw;
    } catch (const EWinSockError&) {
        // Signed in is what the test asked; a lost QUIT changes nothing on the server.
    }
    return used.kind == SignInChoice::userPass ? QStringLiteral("USER/PASS")
           : used.kind == SignInChoice::apop   ? QStringLiteral("APOP")
                                               : QString::fromStdString(used.mechanism);
}

QString FindSettingsPanel::testImap(int& mails, bool& encrypted) {
    auto socket = std::make_unique<TImapSocket>();
    TImapSocket& imap = *socket;
    prepareTest(imap);
    test_ = std::move(socket);
    imap.Login();
    // An empty method after a successful login is reported as PREAUTH, IMAP's greeting for a
    // connection that is already authenticated.
    const std::string method = imap.signInMethod.empty() ? "PREAUTH" : imap.signInMethod;
    // EXAMINE: the count, and nothing changes.
    imap.Select("INBOX", true);
    // Capped at 2^30 before narrowing, so a count of 3000000000 becomes 1073741824 instead of
    // overflowing int.
    mails = int(std::min<std::int64_t>(imap.mailCount(), 1 << 30));
    encrypted = imap.encrypted();
    try {
        imap.Logout();
    } catch (const EWinSockAbort&) {
        throw;
    } catch (const EWinSockError&) {
        // Signed in is what the test asked; a lost LOGOUT changes nothing on the server.
    }
    return QString::fromStdString(method);
}

void FindSettingsPanel::testClick() {
    // A set test_ means a test is still running; a second one would replace the socket the first
    // is using.
    if (test_)
        return;
    const QString server = fields_.server->text().trimmed();
    setBusy(true);
    showText(tr("Signing in to %1 ...").arg(toPlainDisplay(fromDisplay(server))));
    QString outcome;
    try {
        int mails = 0;
        bool encrypted = false;
        // Runs before the message is built, because it fills mails, which picks the plural form,
        // and encrypted.
        const QString method =
            finder_.imap ? testImap(mails, encrypted) : testPop3(mails, encrypted);
        outcome =
            tr("The test worked: signed in to %1 with %2, %3; %n mail(s) waiting.", nullptr, mails)
                .arg(toPlainDisplay(fromDisplay(server)), method,
                     encrypted ? tr("encrypted") : tr("not encrypted"));
    } catch (const EWinSockAbort&) {
        outcome = tr("The test was stopped.");
    } catch (const ECertificateError& e) {
        outcome = tr("The test failed: the server's certificate could not be verified (%1).")
                      .arg(toPlainDisplay(e.problem.reason));
    } catch (const Exception& e) {
        outcome = tr("The test failed: %1").arg(toPlainDisplay(e.message()));
    }
    // Reached after success and after the errors handled above. Clearing test_ marks the test as
    // over for cancelClick() and the Enter key, and closes the way for Stop to reach a finished
    // socket.
    test_.reset();
    setBusy(false);
    showText(outcome);
}
