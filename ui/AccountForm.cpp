/*
 * Shows one account's settings in a dialog and writes them back. setPrograms fills the program
 * list and must run before setAccount, which checks the stored program index against it.
 * setAccount copies the record into the widgets and keeps the pointer; OK just validates and
 * closes, and getAccount, when called, copies the widgets into that same record. In between,
 * signal handlers keep the port, the IMAP fields, the tool tips and the background panel in step
 * with the input.
 */
#include "ui/AccountForm.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "net/ImapFolderName.h"
#include "settings/SignInSettings.h"
#include "ui/BackgroundCheckPanel.h"
#include "ui/DialogFrame.h"
#include "ui/FindSettingsPanel.h"
#include "ui/HelpContext.h"
#include "util/DisplayText.h"
#include "util/MessageBoxes.h"

// Handlers are connected after the combo boxes are filled, because adding the first entry already
// changes the current index. The labels are made before showProtocolTexts and showImapFields run,
// since both use them.
TAccountForm::TAccountForm(QWidget* parent) : QDialog(parent) {
    setObjectName("AccountForm");
    setWindowTitle(tr("Account Properties"));
    setPropertiesWindowFlags(this);

    auto* pages = new QTabWidget(this);
    QGroupBox* group = makeDetailsPage(pages, "GroupBox1");

    nameEdit = makeEdit(group, "nameEdit");
    UserIDEdit = makeEdit(group, "UserIDEdit");
    passwordEdit = makeEdit(group, "passwordEdit");
    passwordEdit->setEchoMode(QLineEdit::Password);
    saveCheck = new QCheckBox(tr("&save"), group);
    saveCheck->setObjectName("saveCheck");
    // The caption alone says "save" beside the password; read aloud it needs its object.
    saveCheck->setAccessibleName(tr("Save password"));
    popServerEdit = makeEdit(group, "popServerEdit");
    portEdit = makeEdit(group, "portEdit");
    securityCombo = new QComboBox(group);
    securityCombo->setObjectName("securityCombo");
    // Qt on Linux reads a combo box by its entry and its label; this name is for the
    // times it has no entry.
    securityCombo->setAccessibleName(tr("Security"));
    // The position in this list is the stored value: setAccount selects by it and getAccount saves
    // the index. The same holds for protocol and sign-in below, so moving an entry would change
    // the meaning of saved accounts.
    for (int i = 0; i < securityCount; ++i) {
        // These texts are looked up in the "Settings" translation context; tr() would search this
        // class's context instead.
        securityCombo->addItem(QCoreApplication::translate("Settings", securityText(i)));
    }
    protocolCombo = new QComboBox(group);
    protocolCombo->setObjectName("protocolCombo");
    protocolCombo->setAccessibleName(tr("Protocol"));
    for (int i = 0; i < protocolCount; ++i)
        protocolCombo->addItem(protocolText(i));
    protocolCombo->setToolTip(tr("How the mailbox is read: POP3, or IMAP (marked mails are "
                                 "moved to the server's trash folder)"));
    deleteForGoodCheck = new QCheckBox(tr("&Delete for good"), group);
    deleteForGoodCheck->setObjectName("deleteForGoodCheck");
    deleteForGoodCheck->setToolTip(
        tr("Marked mails are deleted on the server at once instead of being moved to its trash "
           "folder. Only a server that can remove exactly the marked mails (UIDPLUS) does "
           "this; with any other you are asked whether to move them to the trash instead."));
    deleteForGoodCheck->setVisible(false);
    imapFolderEdit = makeEdit(group, "imapFolderEdit");
    imapFolderEdit->setPlaceholderText(tr("INBOX"));
    imapFolderEdit->setToolTip(
        tr("The folder on the server whose mails are checked; empty for INBOX. Name a "
           "subfolder with the server's separator, for example Archive/2026 or Archive.2026."));
    signInCombo = new QComboBox(group);
    signInCombo->setObjectName("signInCombo");
    signInCombo->setAccessibleName(tr("Sign-in"));
    for (int i = 0; i < signInCount; ++i) {
        signInCombo->addItem(QCoreApplication::translate("Settings", signInText(i)));
    }
    tokenCommandEdit = makeEdit(group, "tokenCommandEdit");
    tokenCommandEdit->setToolTip(tr("For the OAuth2 sign-in: the command that prints an access "
                                    "token for this account"));
    tokenCommandEdit->setPlaceholderText(tr("OAuth2 only"));
    launchEclientCheck = new QCheckBox(tr("&Launch Program"), group);
    launchEclientCheck->setObjectName("launchEclientCheck");
    EclientsCombo = new QComboBox(group);
    EclientsCombo->setObjectName("EclientsCombo");
    EclientsCombo->setAccessibleName(tr("E-mail program"));
    EclientsCombo->setEditable(false);
    // Sizes the box for a fixed number of characters, so a long program name cannot widen the
    // dialog.
    EclientsCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    EclientsCombo->setMinimumContentsLength(12);

    auto* grid = new QGridLayout(group);
    grid->addWidget(makeLabel(group, "Label1", tr("Account &Name"), nameEdit), 0, 0);
    grid->addWidget(nameEdit, 0, 1, 1, 3);
    grid->addWidget(makeLabel(group, "Label2", tr("&User ID"), UserIDEdit), 1, 0);
    grid->addWidget(UserIDEdit, 1, 1, 1, 3);
    grid->addWidget(makeLabel(group, "Label5", tr("&Password"), passwordEdit), 2, 0);
    grid->addWidget(passwordEdit, 2, 1, 1, 2);
    grid->addWidget(saveCheck, 2, 3);
    serverLabel_ = makeLabel(group, "Label3", tr("Pop Se&rver"), popServerEdit);
    grid->addWidget(serverLabel_, 3, 0);
    grid->addWidget(popServerEdit, 3, 1, 1, 3);
    grid->addWidget(makeLabel(group, "protocolLabel", tr("Read mail &with"), protocolCombo), 4, 0);
    grid->addWidget(protocolCombo, 4, 1);
    grid->addWidget(deleteForGoodCheck, 4, 2, 1, 2);
    imapFolderLabel_ = makeLabel(group, "imapFolderLabel", tr("Folder to c&heck"), imapFolderEdit);
    grid->addWidget(imapFolderLabel_, 5, 0);
    grid->addWidget(imapFolderEdit, 5, 1, 1, 3);
    grid->addWidget(makeLabel(group, "Label4", tr("Por&t"), portEdit), 6, 0);
    grid->addWidget(portEdit, 6, 1);
    grid->addWidget(makeLabel(group, "securityLabel", tr("Securit&y"), securityCombo), 6, 2);
    grid->addWidget(securityCombo, 6, 3);
    grid->addWidget(makeLabel(group, "signInLabel", tr("S&ign-in"), signInCombo), 7, 0);
    grid->addWidget(signInCombo, 7, 1, 1, 3);
    grid->addWidget(makeLabel(group, "tokenCommandLabel", tr("To&ken command"), tokenCommandEdit),
                    8, 0);
    grid->addWidget(tokenCommandEdit, 8, 1, 1, 3);
    grid->addWidget(launchEclientCheck, 9, 0, 1, 4);
    grid->addWidget(EclientsCombo, 10, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The combo box signals are not connected yet, so the first state is set by hand.
    showProtocolTexts(protocolPop3, serverLabel_, popServerEdit, portEdit, securityCombo);
    showImapFields();

    OkButton = new QPushButton(tr("&OK"), this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    cancelButton = new QPushButton(tr("&Cancel"), this);
    cancelButton->setObjectName("cancelButton");

    findSettingsPanel = new FindSettingsPanel({UserIDEdit, passwordEdit, popServerEdit, portEdit,
                                               securityCombo, signInCombo, tokenCommandEdit},
                                              this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(findSettingsPanel);
    layout->addWidget(pages);
    // Created before the connections below, since updateBackgroundPanel uses it without a null
    // check.
    backgroundPanel_ = new BackgroundCheckPanel(this);
    layout->addWidget(backgroundPanel_);
    layout->addLayout(okCancelRow(OkButton, cancelButton));
    for (QLineEdit* edit : {passwordEdit, tokenCommandEdit})
        connect(edit, &QLineEdit::textChanged, this, &TAccountForm::updateBackgroundPanel);
    connect(saveCheck, &QCheckBox::toggled, this, &TAccountForm::updateBackgroundPanel);
    connect(signInCombo, &QComboBox::currentIndexChanged, this,
            &TAccountForm::updateBackgroundPanel);

    connect(OkButton, &QPushButton::clicked, this, &TAccountForm::OkButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(launchEclientCheck, &QCheckBox::toggled, this, &TAccountForm::launchEclientCheckClick);
    connect(securityCombo, &QComboBox::currentIndexChanged, this,
            &TAccountForm::securityComboChange);
    connect(protocolCombo, &QComboBox::currentIndexChanged, this,
            &TAccountForm::protocolComboChange);

    FormCreate();
    fixDialogSize(this, QSize(281, 271));
    installHelpKeys(this);
}

void TAccountForm::FormCreate() {
    setHelpContext(nameEdit, HelpTopic::accountName);
    setHelpContext(UserIDEdit, HelpTopic::userId);
    setHelpContext(passwordEdit, HelpTopic::password);
    setHelpContext(saveCheck, HelpTopic::savePassword);
    setHelpContext(popServerEdit, HelpTopic::popServer);
    setHelpContext(portEdit, HelpTopic::port);
    // The wizard's account page uses the same topic.
    setHelpContext(securityCombo, HelpTopic::security);
    setHelpContext(signInCombo, HelpTopic::signIn);
    setHelpContext(tokenCommandEdit, HelpTopic::tokenCommand);
    setHelpContext(launchEclientCheck, HelpTopic::launchMailProgram);
    setHelpContext(EclientsCombo, HelpTopic::mailProgram);
    setHelpContext(OkButton, HelpTopic::ok);
    setHelpContext(cancelButton, HelpTopic::cancel);
}

// The focus is set on each show, so a form shown again also starts at the account name.
void TAccountForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

void TAccountForm::FormActivate() {
    nameEdit->setFocus();
}

// ACCOUNT is kept as a pointer, not copied, so it must stay alive as long as the form may use it.
// The password, sign-in and save widgets are not blocked while loading, so updateBackgroundPanel
// can run on half-loaded values; the call at the end settles the result.
void TAccountForm::setAccount(TAccount* account) {
    account_ = account;
    nameEdit->setText(toDisplay(account->name));
    UserIDEdit->setText(toDisplay(account->userId));
    passwordEdit->setText(toDisplay(account->password));
    popServerEdit->setText(toDisplay(account->popServer));
    portEdit->setText(toDisplay(account->port));
    {
        // Loading must not move the stored port.
        const QSignalBlocker block(securityCombo);
        // A stored number outside the list falls back to a valid entry: securityNone here, POP3
        // for the protocol and automatic for the sign-in below.
        const bool known = account->security >= 0 && account->security < securityCount;
        securityCombo->setCurrentIndex(known ? account->security : securityNone);
        const QSignalBlocker blockProtocol(protocolCombo);
        const bool knownProtocol = account->protocol >= 0 && account->protocol < protocolCount;
        protocolCombo->setCurrentIndex(knownProtocol ? account->protocol : protocolPop3);
    }
    // With protocolCombo blocked, protocolComboChange did not run. Its steps are done here and
    // below, except for moving the port.
    showProtocolTexts(protocolCombo->currentIndex(), serverLabel_, popServerEdit, portEdit,
                      securityCombo);
    deleteForGoodCheck->setChecked(account->deleteForGood);
    imapFolderEdit->setText(toDisplay(account->imapFolder));
    showImapFields();
    saveCheck->setChecked(account->savePassword);
    const bool knownSignIn = account->signIn >= 0 && account->signIn < signInCount;
    signInCombo->setCurrentIndex(knownSignIn ? account->signIn : signInAutomatic);
    tokenCommandEdit->setText(toDisplay(account->tokenCommand));
    findSettingsPanel->loadAccount(*account);
    // Taken from the combo box, not from the record, so an unknown stored protocol counts as the
    // POP3 that is shown.
    findSettingsPanel->finder().imap = protocolCombo->currentIndex() == protocolImap;
    launchEclientCheck->setChecked(account->launchEClient);
    // Ticking the box above may have selected the first program, so the stored choice has to come
    // after it. An index past the end of the list selects nothing.
    EclientsCombo->setCurrentIndex(
        account->eClientIndex < EclientsCombo->count() ? account->eClientIndex : -1);
    updateProgramCombo();
    backgroundPanel_->load(*account);
    updateBackgroundPanel();
}

// Unattended means a saved password (typed now, or sealed in the settings) or a token.
void TAccountForm::updateBackgroundPanel() {
    const bool token = signInCombo->currentIndex() == signInOAuth2 &&
                       !tokenCommandEdit->text().trimmed().isEmpty();
    // With the box ticked and the field empty, a stored password is enough; a typed password with
    // the box unticked is not. account_ is null until setAccount, though typing can already lead
    // here.
    const bool saved =
        saveCheck->isChecked() && (!passwordEdit->text().isEmpty() ||
                                   (account_ != nullptr && !account_->storedPassword.empty()));
    backgroundPanel_->setUnattended(token || saved);
}

void TAccountForm::setPrograms(const std::vector<std::string>& names) {
    EclientsCombo->clear();
    for (const std::string& name : names) {
        EclientsCombo->addItem(toPlainDisplay(name));
    }
    // Qt selects the first entry added to an empty box; this takes that back, so that no program
    // looks chosen.
    EclientsCombo->setCurrentIndex(-1);
}

// Needs setAccount first, as account_ is used without a null check. It writes into the record
// given there and returns the same pointer, not a copy. It does not validate, so it belongs after
// an accepted dialog.
TAccount* TAccountForm::getAccount() {
    account_->name = fromDisplay(nameEdit->text());
    account_->userId = fromDisplay(UserIDEdit->text());
    account_->password = fromDisplay(passwordEdit->text());
    const std::string server = fromDisplay(popServerEdit->text());
    // Has to compare before popServer is overwritten below. The comparison is exact, so a change
    // of letter case or an added blank counts as another server too.
    if (server != account_->popServer) {
        // A certificate was trusted, and plain text agreed to, for the old server only.
        account_->trustedCertificate.clear();
        account_->plainTextConsent = false;
    }
    account_->popServer = server;
    account_->port = fromDisplay(portEdit->text());
    account_->security = securityCombo->currentIndex();
    // currentIndex() is -1 when nothing is selected; that is stored as 0.
    account_->protocol = std::max(protocolCombo->currentIndex(), 0);
    account_->deleteForGood = deleteForGoodCheck->isChecked();
    account_->imapFolder = fromDisplay(imapFolderEdit->text());
    account_->savePassword = saveCheck->isChecked();
    account_->signIn =
        signInCombo->currentIndex() < 0 ? signInAutomatic : signInCombo->currentIndex();
    account_->tokenCommand = fromDisplay(tokenCommandEdit->text());
    account_->launchEClient = launchEclientCheck->isChecked();
    account_->eClientIndex = EclientsCombo->currentIndex();
    backgroundPanel_->store(*account_);
    return account_;
}

// Also runs when setAccount changes the box. Ticking needs a program to launch: with an empty list
// the tick is taken back, and with none selected the first one is taken.
void TAccountForm::launchEclientCheckClick() {
    if (launchEclientCheck->isChecked()) {
        if (EclientsCombo->count() == 0) {
            infoBox(tr("You need to configure at leased one Email program first before you can "
                       "enable this option.")
                        .toStdString());
            // Without the blocker, unticking would call this handler again from within itself. The
            // early return skips updateProgramCombo, so the list is disabled here.
            const QSignalBlocker block(launchEclientCheck);
            launchEclientCheck->setChecked(false);
            EclientsCombo->setEnabled(false);
            return;
        }
        if (EclientsCombo->currentIndex() < 0) {
            EclientsCombo->setCurrentIndex(0);
        }
    }
    updateProgramCombo();
}

// The POP3 case of portFor: "110" with SSL/TLS gives "995".
std::string TAccountForm::portForSecurity(const std::string& port, int security) {
    return portFor(port, protocolPop3, security);
}

// Moves a port just between the four standard ones; anything else, such as "2110" or an empty
// text, comes back as it was. STARTTLS shares its port with no encryption, so the one question is
// whether SSL/TLS is chosen. "110" with IMAP and SSL/TLS gives "993"; "993" with POP3 and no
// encryption gives "110".
std::string TAccountForm::portFor(const std::string& port, int protocol, int security) {
    if (port != "110" && port != "995" && port != "143" && port != "993")
        return port;
    const bool tls = security == securitySslTls;
    if (protocol == protocolImap)
        return tls ? "993" : "143";
    return tls ? "995" : "110";
}

QString TAccountForm::protocolText(int protocol) {
    return protocol == protocolImap ? tr("IMAP") : tr("POP3");
}

// Changes texts alone, on the widgets passed in; the port number is left to portFor and the
// visibility of fields to showImapFields.
void TAccountForm::showProtocolTexts(int protocol, QLabel* serverLabel, QLineEdit* server,
                                     QLineEdit* port, QComboBox* security) {
    const bool imap = protocol == protocolImap;
    serverLabel->setText(imap ? tr("IMAP Se&rver") : tr("Pop Se&rver"));
    server->setToolTip(imap ? tr("Your email server. For example, imap.example.net.")
                            : tr("Your email server. For example, pop.example.net."));
    port->setToolTip(imap ? tr("Default port is 993 (SSL/TLS); 143 is for STARTTLS or no "
                               "encryption.  Change only when instructed by your ISP.")
                          : tr("Default port is 995 (SSL/TLS); 110 is for STARTTLS or no "
                               "encryption.  Change only when instructed by your ISP."));
    security->setToolTip(imap ? tr("How the connection to the server is protected. SSL/TLS uses "
                                   "port 993 unless your ISP says otherwise.")
                              : tr("How the connection to the server is protected. SSL/TLS uses "
                                   "port 995 unless your ISP says otherwise."));
}

// Trims first because portFor compares exactly. The field is written just when the number moves,
// so a port of the user's own stays as typed. From POP3 with "110", choosing SSL/TLS shows "995",
// and choosing IMAP after that shows "993".
void TAccountForm::securityComboChange() {
    const std::string port = fromDisplay(portEdit->text().trimmed());
    const std::string moved =
        portFor(port, std::max(protocolCombo->currentIndex(), 0), securityCombo->currentIndex());
    if (moved != port) {
        portEdit->setText(toDisplay(moved));
    }
}

void TAccountForm::protocolComboChange() {
    findSettingsPanel->finder().imap = protocolCombo->currentIndex() == protocolImap;
    showProtocolTexts(protocolCombo->currentIndex(), serverLabel_, popServerEdit, portEdit,
                      securityCombo);
    showImapFields();
    // Reads both combo boxes, so it moves the port for a new protocol as well as for a new
    // security setting.
    securityComboChange();
}

// Hidden fields keep their contents, so switching to POP3 and back to IMAP loses nothing typed.
void TAccountForm::showImapFields() {
    const bool imap = protocolCombo->currentIndex() == protocolImap;
    deleteForGoodCheck->setVisible(imap);
    imapFolderLabel_->setVisible(imap);
    imapFolderEdit->setVisible(imap);
}

// setAccount calls this itself too, because setting a check box to the state it already has emits
// no toggled().
void TAccountForm::updateProgramCombo() {
    EclientsCombo->setEnabled(launchEclientCheck->isChecked());
}

// Stops at the first problem, shows it and puts the focus on that field, so the user gets one
// message at a time. An empty password is accepted.
bool TAccountForm::validate() {
    // Built anew on each call, since the server message depends on the protocol. QT_TR_NOOP just
    // marks the texts for translation; tr() below translates the one shown.
    const struct {
        QLineEdit* edit;
        const char* message;
    } required[] = {
        {nameEdit, QT_TR_NOOP("Account name cannot be empty.")},
        {UserIDEdit, QT_TR_NOOP("User ID cannot be empty.")},
        {popServerEdit, protocolCombo->currentIndex() == protocolImap
                            ? QT_TR_NOOP("IMAP server cannot be empty.")
                            : QT_TR_NOOP("Pop server cannot be empty.")},
        {portEdit, QT_TR_NOOP("Port cannot be empty.")},
    };
    for (const auto& field : required) {
        if (field.edit->text().isEmpty()) {
            infoBox(tr(field.message).toStdString());
            field.edit->setFocus();
            return false;
        }
    }
    // A name the server could read as more than a name is never stored.
    if (protocolCombo->currentIndex() == protocolImap) {
        const std::string problem = imapFolderNameProblem(fromDisplay(imapFolderEdit->text()));
        if (!problem.empty()) {
            infoBox(problem);
            imapFolderEdit->setFocus();
            return false;
        }
    }
    // Other sign-in methods may leave the command empty; for OAuth2, blanks alone count as empty.
    if (signInCombo->currentIndex() == signInOAuth2 &&
        tokenCommandEdit->text().trimmed().isEmpty()) {
        infoBox(tr("Token command cannot be empty for the OAuth2 sign-in.").toStdString());
        tokenCommandEdit->setFocus();
        return false;
    }
    return true;
}

// When validate() fails, the dialog stays open with the input kept. Accepting does not write to
// the record here; that waits for getAccount.
void TAccountForm::OkButtonClick() {
    if (validate()) {
        accept();
    }
}
