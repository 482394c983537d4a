// The wizard window and its page machine.
#include "app/MainForm.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/AbortRequest.h"
#include "app/HelpWindow.h"
#include "app/Pictures.h"
#include "app/SaveSettings.h"
#include "app/StatusForm.h"
#include "app/TraceForm.h"
#include "app/WizardMailboxUser.h"
#include "net/Pop3Socket.h"
#include "rules/RuleEngine.h"
#include "session/HeaderCache.h"
#include "session/MailboxSession.h"
#include "settings/SettingsStore.h"
#include "settings/SignInSettings.h"
#include "ui/Accessibility.h"
#include "ui/AccountForm.h"
#include "ui/FindSettingsPanel.h"
#include "ui/HelpContext.h"
#include "ui/MailListForm.h"
#include "ui/OptionForm.h"
#include "ui/RuleTextDisplay.h"
#include "util/DisplayText.h"
#include "util/LaunchProgram.h"
#include "util/MessageBoxes.h"
#include "util/SystemErrorText.h"

// Set by the constructor before the widgets are built. The destructor clears it only if it still
// points at the window being destroyed, so a newer window that has taken the pointer over is not
// unregistered.
TmainForm* mainForm = nullptr;

namespace {

// QT_TRANSLATE_NOOP only marks the text for translation and leaves it in English. The lookup
// happens where it is shown, through tr(), so the context named here must stay "TmainForm" or the
// translation is not found.
const char* const welcomeFirstText = QT_TRANSLATE_NOOP(
    "TmainForm",
    "Welcome to Velmora! This wizard will help you delete mails from the server.  Since it "
    "is your first time, you need to setup your email account. ");
const char* const welcomeBackText = QT_TRANSLATE_NOOP(
    "TmainForm", "Welcome back to Velmora!  Please connect to your Internet Service "
                 "Provider before continue. ");
const char* const incompleteText =
    QT_TRANSLATE_NOOP("TmainForm", "Please complete all information before you continue. "
                                   "These include user id, pop server and port number.");
const char* const networkFailedText =
    QT_TRANSLATE_NOOP("TmainForm", "Sorry, I am not able to initialize Windows networking "
                                   "Please make sure you have TCP/IP protocol installed on "
                                   "your system.");

// Blanks and control characters at both ends do not count as an entry.
std::string trimmed(const std::string& s) {
    // The casts to unsigned char matter: UTF-8 bytes from 128 up would be negative in a signed
    // char, count as <= 32 and be cut from names. For " jane" followed by a tab, b stops at 1 and
    // e at 5, giving "jane". A string of blanks alone ends with b == e and gives an empty result.
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    while (e > b && (static_cast<unsigned char>(s[e - 1]) <= 32 || s[e - 1] == 127))
        --e;
    while (b < e && s[b] == 127)
        ++b;
    return s.substr(b, e - b);
}

// The label has no parent yet; the page's layout adopts it when it is added. The picture and the
// label share one fixed size, so the text column starts at the same place on each page that uses
// it.
QLabel* sidePicture(const char* name, const QString& resource) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setPixmap(loadPicture(resource, QSize(100, 180)));
    label->setFixedSize(100, 180);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

} // namespace

// user_ is built first and receives a reference to a window that has no widgets yet. buildWindow
// must come before FormCreate, which already sets help topics, check boxes and labels on those
// widgets.
TmainForm::TmainForm(QWidget* parent)
    : QWidget(parent), user_(std::make_unique<WizardMailboxUser>(*this)) {
    mainForm = this;
    buildWindow();
    FormCreate();
}

// A window that was closed normally has been through FormClose already; one deleted without
// closing gets it here. It comes before FormDestroy so that the session is gone before the mail
// list form is deleted.
TmainForm::~TmainForm() {
    if (!closed_)
        FormClose();
    FormDestroy();
    if (mainForm == this)
        mainForm = nullptr;
}

int TmainForm::currentPage() const {
    return Notebook1->currentIndex();
}

void TmainForm::setOptionForm(ToptionForm* form) {
    optionForm_ = form;
}
void TmainForm::setHelpWindow(HelpWindow* window) {
    helpWindow_ = window;
}
// The status window pointer is kept in user_, the object the session talks to, and not in the form
// itself.
void TmainForm::setStatusWindow(TStatusForm* window) {
    user_->setStatusWindow(window);
}
TStatusForm* TmainForm::statusWindow() const {
    return user_->statusWindow();
}

// Builds the pages first and connects the signals last, because the connections use widgets that
// the page builders create.
void TmainForm::buildWindow() {
    setObjectName("mainForm");
    setWindowTitle(tr("Velmora"));
    installAccessibility();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The order of these four calls is the page numbering: welcomePage, accountPage, mailListPage
    // and finishPage are used as stack indexes throughout. A page inserted here needs its constant
    // changed too.
    Notebook1 = named(new QStackedWidget, "Notebook1");
    Notebook1->addWidget(buildWelcomePage());
    Notebook1->addWidget(buildAccountPage());
    // An empty widget that holds the index between the account and finish pages, so that entering
    // it raises currentChanged like the others and setupPage can start runMailListPage.
    Notebook1->addWidget(named(new QWidget, "mailListPage"));
    Notebook1->addWidget(buildFinishPage());

    helpButton =
        named(new QPushButton(QIcon(loadPicture(":/pictures/help", QSize(16, 16))), tr("&Help")),
              "helpButton");
    BackButton = named(new QPushButton, "BackButton");
    NextButton = named(new QPushButton(tr("&Next >")), "NextButton");
    CancelButton = named(new QPushButton(tr("&Cancel")), "CancelButton");
    NextButton->setDefault(true);
    for (QPushButton* b : {helpButton, BackButton, NextButton, CancelButton})
        b->setAutoDefault(false);
    // This is a plain QWidget and not a QDialog, so the default flag does not make Enter press the
    // button; keyPressEvent does that.
    NextButton->setDefault(true);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(helpButton);
    buttons->addStretch(1);
    buttons->addWidget(BackButton);
    buttons->addWidget(NextButton);
    buttons->addSpacing(8);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Notebook1, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
    // Keeps the window at its size hint. Hidden widgets take no room in a layout, so the window
    // follows when settingPanel or demoPanel is shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    QAction* options1 = PopupMenu1->addAction(tr("Options ..."));
    options1->setObjectName("Options1");
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(mapToGlobal(pos)); });
    connect(options1, &QAction::triggered, this, [this] { Options1Click(); });

    // Connected after the pages were added: the first addWidget makes page 0 current and emits
    // currentChanged, which would run setupPage before the buttons and settings exist.
    connect(Notebook1, &QStackedWidget::currentChanged, this, [this] { Notebook1PageChanged(); });
    connect(helpButton, &QPushButton::clicked, this, [this] { helpButtonClick(); });
    connect(BackButton, &QPushButton::clicked, this, [this] { BackButtonClick(); });
    connect(NextButton, &QPushButton::clicked, this, [this] { NextButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    // The radio buttons use clicked rather than toggled, so a choice made by the user is reported
    // once and not a second time for the button that loses its mark.
    connect(ChangeSettingRadio, &QRadioButton::clicked, this,
            [this] { ChangeSettingRadioClick(); });
    connect(RetrieveNowRadio, &QRadioButton::clicked, this, [this] { RetrieveNowRadioClick(); });
    connect(launchEclientRadio, &QRadioButton::clicked, this,
            [this] { launchEclientRadioClick(); });
    // activated fires for a choice by the user, not for changes made in code. With
    // currentIndexChanged, the clear and addItem calls in showWelcomePage would select entry 0 and
    // accountsComboChange would store it as the default account.
    connect(accountsCombo, &QComboBox::activated, this,
            [this](int index) { accountsComboChange(index); });
    connect(AdvanceButton, &QPushButton::clicked, this, [this] { AdvanceButtonClick(); });
    connect(securityCombo, &QComboBox::activated, this, [this] { securityComboChange(); });
    // The settings finder and the field texts learn the new protocol before securityComboChange
    // runs, since the port it works out depends on the protocol and the security together.
    connect(protocolCombo, &QComboBox::activated, this, [this] {
        findSettingsPanel->finder().imap = protocolCombo->currentIndex() == protocolImap;
        TAccountForm::showProtocolTexts(protocolCombo->currentIndex(), serverLabel, popServerEdit,
                                        portEdit, securityCombo);
        securityComboChange();
    });
    // Fires for the user's click and for loadAccountPage's setChecked alike.
    connect(LaunchEclientCheck, &QCheckBox::toggled, this, [this] { LaunchEclientCheckClick(); });

    resize(457, 252);
}

// One page serves two situations: settingPanel for a user who has settings and demoPanel for a
// first start. Both are built here, and showWelcomePage decides which is seen.
QWidget* TmainForm::buildWelcomePage() {
    auto* page = named(new QWidget, "welcomePage");
    Image5 = sidePicture("Image5", ":/pictures/welcome");

    TitleLabel = named(new QLabel, "TitleLabel");
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    TitleLabel->setFont(bold);
    makerLabel = named(new QLabel(tr("Keeps your mailbox tidy before your mail program opens it.")),
                       "makerLabel");
    makerLabel->setWordWrap(true);
    descLabel = named(new QLabel, "descLabel");
    descLabel->setWordWrap(true);
    descLabel->setTextFormat(Qt::PlainText);
    descLabel->setMinimumWidth(305);
    descLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    settingPanel = named(new QFrame, "settingPanel");
    ChangeSettingRadio =
        named(new QRadioButton(tr("I want to change existing &settings")), "ChangeSettingRadio");
    launchEclientRadio =
        named(new QRadioButton(tr("I want to go to &Finish Screen without checking mails")),
              "launchEclientRadio");
    RetrieveNowRadio =
        named(new QRadioButton(tr("I want to &retreive mail headers using below account")),
              "RetrieveNowRadio");
    // Retrieving is the preset choice, so a plain Next, or the automatic one from event(), goes to
    // the mailbox. The three radio buttons exclude each other because they share settingPanel as
    // parent.
    RetrieveNowRadio->setChecked(true);
    accountsCombo = named(new QComboBox, "accountsCombo");
    SizeOnlyCheck =
        named(new QCheckBox(tr("&Just check the size, don't down load headers")), "SizeOnlyCheck");

    auto* panel = new QGridLayout(settingPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    // Column 0 serves as an indent: the radio buttons span both columns, while the account row and
    // the size check sit in column 1 and so appear to belong to the retrieve choice above them.
    panel->setColumnMinimumWidth(0, 20);
    panel->addWidget(ChangeSettingRadio, 0, 0, 1, 2);
    panel->addWidget(launchEclientRadio, 1, 0, 1, 2);
    panel->addWidget(RetrieveNowRadio, 2, 0, 1, 2);
    // The account box's label, which also names it for screen readers.
    auto* accountsLabel = named(new QLabel(tr("&Account:")), "accountsLabel");
    accountsLabel->setBuddy(accountsCombo);
    // A combo box would be read by its chosen entry alone.
    accountsCombo->setAccessibleName(tr("Account"));
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(accountsLabel);
    accountRow->addWidget(accountsCombo, 1);
    panel->addLayout(accountRow, 3, 1);
    panel->addWidget(SizeOnlyCheck, 4, 1);
    // The options, in sight rather than only behind "change existing settings".
    welcomeOptionsButton = named(new QPushButton(tr("&Options ...")), "welcomeOptionsButton");
    welcomeOptionsButton->setAutoDefault(false);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addStretch(1);
    optionsRow->addWidget(welcomeOptionsButton);
    panel->addLayout(optionsRow, 5, 0, 1, 2);
    // The tab order differs from the order on screen: the account box and the size check follow
    // their radio button directly, and the finish choice comes after them. setTabOrder needs
    // widgets of one window, so this must stay below the layout calls that give them their common
    // parent.
    setTabOrder(ChangeSettingRadio, RetrieveNowRadio);
    setTabOrder(RetrieveNowRadio, accountsCombo);
    setTabOrder(accountsCombo, SizeOnlyCheck);
    setTabOrder(SizeOnlyCheck, launchEclientRadio);
    setTabOrder(launchEclientRadio, welcomeOptionsButton);

    // A first start with a POP3 server at hand: the demo shows the program on
    // sample mails before the user trusts it with a mailbox.
    demoPanel = named(new QFrame, "demoPanel");
    auto* demoText = named(new QLabel(tr("No account at hand, or first a look? The demo runs "
                                         "Velmora on a mailbox of sample mails on this "
                                         "computer; nothing of yours is touched.")),
                           "demoLabel");
    demoText->setWordWrap(true);
    auto* demoButton = named(new QPushButton(tr("Try the &demo")), "demoButton");
    demoButton->setAutoDefault(false);
    auto* demo = new QVBoxLayout(demoPanel);
    demo->setContentsMargins(0, 0, 0, 0);
    demo->addWidget(demoText);
    demo->addWidget(demoButton, 0, Qt::AlignRight);
    // Stays hidden until showWelcomePage knows whether this is a first start and whether the demo
    // server is installed.
    demoPanel->hide();
    connect(welcomeOptionsButton, &QPushButton::clicked, this, [this] { Options1Click(); });
    connect(demoButton, &QPushButton::clicked, this, [this] { demoButtonClick(); });

    auto* text = new QVBoxLayout;
    text->addWidget(TitleLabel);
    text->addWidget(makerLabel);
    text->addSpacing(6);
    text->addWidget(descLabel);
    text->addWidget(settingPanel);
    text->addWidget(demoPanel);
    text->addStretch(1);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(Image5, 0, Qt::AlignTop);
    layout->addSpacing(8);
    layout->addLayout(text, 1);
    return page;
}

// The fields are created with default values and belong to no account yet. loadAccountPage fills
// them from the current account and storeAccountPage writes them back.
QWidget* TmainForm::buildAccountPage() {
    auto* page = named(new QWidget, "accountPage");
    Image1 = sidePicture("Image1", ":/pictures/account");
    accDescLabel = named(new QLabel(tr("Enter your account information here.   For more options, "
                                       "click the \"Advance\" button.")),
                         "accDescLabel");
    accDescLabel->setWordWrap(true);
    accDescLabel->setTextFormat(Qt::PlainText);

    accountGroup = named(new QGroupBox(tr(" Default Account ")), "accountGroup");
    userIDEdit = named(new QLineEdit, "userIDEdit");
    userIDEdit->setToolTip(tr("Also call account.  It is usually the first part of your email "
                              "address. For example, jane for jane@example.net."));
    passWordEdit = named(new QLineEdit, "passWordEdit");
    passWordEdit->setEchoMode(QLineEdit::Password);
    passWordEdit->setToolTip(tr("Enter your password here"));
    SavePasswordCheck = named(new QCheckBox(tr("&save")), "SavePasswordCheck");
    SavePasswordCheck->setToolTip(tr("Allows you to save your password"));
    SavePasswordCheck->setAccessibleName(tr("Save password"));
    popServerEdit = named(new QLineEdit, "popServerEdit");
    // The port and the security start from a default-constructed TAccount, so the page shows
    // usable values even when there is no account to load.
    portEdit = named(new QLineEdit(toDisplay(TAccount().port)), "portEdit");
    portEdit->setMaximumWidth(70);
    securityCombo = named(new QComboBox, "securityCombo");
    // Entries are added in value order, so an entry's index is the stored security value. The
    // protocol and sign-in boxes below work the same way; sorting or skipping entries would make
    // storeAccountPage save the wrong number.
    for (int i = 0; i < securityCount; ++i)
        securityCombo->addItem(QCoreApplication::translate("Settings", securityText(i)));
    securityCombo->setCurrentIndex(TAccount().security);

    securityCombo->setAccessibleName(tr("Security"));
    protocolCombo = named(new QComboBox, "protocolCombo");
    protocolCombo->setAccessibleName(tr("Protocol"));
    for (int i = 0; i < protocolCount; ++i)
        protocolCombo->addItem(TAccountForm::protocolText(i));
    protocolCombo->setToolTip(tr("How the mailbox is read: POP3, or IMAP (marked mails are "
                                 "moved to the server's trash folder)"));
    signInCombo = named(new QComboBox, "signInCombo");
    signInCombo->setAccessibleName(tr("Sign-in"));
    for (int i = 0; i < signInCount; ++i)
        signInCombo->addItem(QCoreApplication::translate("Settings", signInText(i)));
    signInCombo->setToolTip(tr("How Velmora proves who you are. Automatic takes the strongest "
                               "method your server offers."));

    auto* grid = new QGridLayout(accountGroup);
    auto* userLabel = new QLabel(tr("&User ID"));
    auto* passLabel = new QLabel(tr("&Password"));
    serverLabel = named(new QLabel(tr("Pop Se&rver")), "serverLabel");
    // Sets the POP3 wording before an account is loaded. It needs the server, port and security
    // widgets, so it comes after their creation.
    TAccountForm::showProtocolTexts(protocolPop3, serverLabel, popServerEdit, portEdit,
                                    securityCombo);
    auto* portLabel = new QLabel(tr("Por&t"));
    auto* securityLabel = new QLabel(tr("Securit&y"));
    userLabel->setBuddy(userIDEdit);
    passLabel->setBuddy(passWordEdit);
    serverLabel->setBuddy(popServerEdit);
    portLabel->setBuddy(portEdit);
    securityLabel->setBuddy(securityCombo);
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(userIDEdit, 0, 1, 1, 3);
    grid->addWidget(passLabel, 1, 0);
    grid->addWidget(passWordEdit, 1, 1, 1, 2);
    grid->addWidget(SavePasswordCheck, 1, 3);
    grid->addWidget(serverLabel, 2, 0);
    grid->addWidget(popServerEdit, 2, 1, 1, 3);
    grid->addWidget(portLabel, 3, 0);
    grid->addWidget(portEdit, 3, 1);
    grid->addWidget(securityLabel, 3, 2, Qt::AlignRight);
    grid->addWidget(securityCombo, 3, 3);
    auto* signInLabel = new QLabel(tr("S&ign-in"));
    signInLabel->setBuddy(signInCombo);
    grid->addWidget(signInLabel, 4, 0);
    grid->addWidget(signInCombo, 4, 1, 1, 3);
    auto* protocolLabel = new QLabel(tr("Read mail &with"));
    protocolLabel->setBuddy(protocolCombo);
    grid->addWidget(protocolLabel, 5, 0);
    grid->addWidget(protocolCombo, 5, 1, 1, 3);
    grid->setColumnStretch(1, 1);

    AdvanceButton = named(new QPushButton(tr("&Advance ...")), "AdvanceButton");
    AdvanceButton->setAutoDefault(false);
    auto* advance = new QHBoxLayout;
    advance->addStretch(1);
    advance->addWidget(AdvanceButton);

    // The panel is handed the page's own widgets rather than copies, so they must exist before
    // this line.
    findSettingsPanel = new FindSettingsPanel(
        {userIDEdit, passWordEdit, popServerEdit, portEdit, securityCombo, signInCombo, nullptr});
    auto* form = new QVBoxLayout;
    form->addWidget(accDescLabel);
    form->addWidget(findSettingsPanel);
    form->addWidget(accountGroup);
    form->addStretch(1);
    form->addLayout(advance);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(Image1, 0, Qt::AlignTop);
    layout->addSpacing(8);
    layout->addLayout(form, 1);
    return page;
}

QWidget* TmainForm::buildFinishPage() {
    auto* page = named(new QWidget, "finishPage");
    Image2 = sidePicture("Image2", ":/pictures/finish");
    Label5 = named(new QLabel(tr("Thanks for using Velmora")), "Label5");
    QFont heading("Serif");
    heading.setStyleHint(QFont::Serif);
    heading.setBold(true);
    heading.setItalic(true);
    // Half as large again as the window's font: 10 points give a heading of 15.
    heading.setPointSizeF(font().pointSizeF() * 1.5);
    Label5->setFont(heading);
    FinishLabel = named(new QLabel, "FinishLabel");
    FinishLabel->setWordWrap(true);
    FinishLabel->setTextFormat(Qt::PlainText);
    FinishLabel->setMinimumSize(297, 129);
    FinishLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    LaunchEclientCheck = named(new QCheckBox(tr("&Launch my favorite Email Client upon exit")),
                               "LaunchEclientCheck");
    eclientsCombo = named(new QComboBox, "eclientsCombo");
    eclientsCombo->setAccessibleName(tr("E-mail program"));

    auto* text = new QVBoxLayout;
    text->addWidget(Label5);
    text->addWidget(FinishLabel, 1);
    text->addWidget(LaunchEclientCheck);
    text->addWidget(eclientsCombo);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(Image2, 0, Qt::AlignTop);
    layout->addSpacing(8);
    layout->addLayout(text, 1);
    return page;
}

// Start-up in an order that matters: networking, then settings, then the session, then the first
// page. If networking fails, the early return leaves session_ empty and started_ false, and both
// are tested before use in event() and FormClose.
void TmainForm::FormCreate() {
    noMails_.clear();
    connectBitmap = loadPicture(":/bitmaps/BITMAP_CONNECT", QSize(32, 32));
    receiveBitmap = loadPicture(":/bitmaps/BITMAP_RECEIVE", QSize(32, 32));
    deleteBitmap = loadPicture(":/bitmaps/BITMAP_DELETEMAIL", QSize(32, 32));
    mailListForm = new TmailListForm(this);
    mailListForm->setMailFetcher(this);
    setHelpContexts();
    installHelpKeys(this);
    try {
        StartWinSock();
    } catch (const EWinSockError&) {
        errorBox(tr(networkFailedText).toStdString());
        return;
    }
    bool sizeOnlyValue = false;
    const std::vector<std::string> problems =
        loadSettingsAtStartup(options, firstTime, sizeOnlyValue);
    for (const std::string& problem : problems)
        errorBox(problem);
    // A rule the Rules tab would refuse can only come from the file: said once, here.
    for (const RuleText& problem : ruleProblems(options.rules))
        errorBox(shownRuleText(problem).toStdString());
    // The check box itself holds this setting: sizeOnly() reads it back from there whenever
    // settings are saved, and no separate member is kept.
    setSizeOnly(sizeOnlyValue);
    // Only arms the automatic Next. It is carried out after the first paint, in event(), when the
    // window is already on screen.
    autoLoginPending = options.enableAutoLogin;

    // The one client of the run. Its trace always reaches traceLine, which keeps a line
    // only while tracing is on, so switching it in the options takes effect at once.
    session_ = std::make_unique<MailboxSession>(*user_);
    cacheDir_ = headerCacheDir();
    pruneHeaderCaches();
    TitleLabel->setText(tr("Velmora 2.4 "));
    Notebook1->setCurrentIndex(welcomePage);
    // Called directly because page 0 is already current: setCurrentIndex then changes nothing and
    // emits no signal, and the welcome page would stay without its texts.
    setupPage();
    NextButton->setFocus();
    // Set last, so that it stands for a completed start. FormClose stops networking and saves the
    // trace only when it is set.
    started_ = true;
}

// Reached from closeEvent or from the destructor, whichever comes first; closed_ makes the second
// call harmless.
void TmainForm::FormClose() {
    if (closed_)
        return;
    closed_ = true;
    // The session goes before networking is stopped, as it may still hold a connection. The trace
    // is saved after both, so lines written during the shutdown are included.
    session_.reset();
    if (started_)
        StopWinSock();
    if (started_ && options.enableTrace && traceForm != nullptr)
        traceForm->saveLogOrTell("velmora.log");
}

void TmainForm::FormDestroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    // The form is also a child of this window. Deleting it here removes it from the parent's list,
    // so the QWidget destructor does not delete it again.
    delete mailListForm;
    mailListForm = nullptr;
    connectBitmap = receiveBitmap = deleteBitmap = QPixmap();
}

void TmainForm::Notebook1PageChanged() {
    setupPage();
}

// Runs on each page change and once from FormCreate. The buttons are set before the page's own
// work starts, because that work can take over for a while, as with runMailListPage on the mail
// list page.
void TmainForm::setupPage() {
    switch (currentPage()) {
    case welcomePage:
        BackButton->setText(QString());
        BackButton->hide();
        NextButton->setText(tr("&Next >"));
        CancelButton->setText(tr("&Cancel"));
        NextButton->show();
        CancelButton->show();
        // The finish page gives Next another help topic, so the usual one has to be put back when
        // the wizard returns here.
        setHelpContext(NextButton, HelpTopic::next);
        showWelcomePage();
        break;
    case accountPage:
        BackButton->setText(tr("< &Back"));
        // There is no way back to offer: Next on this page already leads to the welcome page, see
        // leaveAccountPage.
        BackButton->hide();
        NextButton->setText(tr("&Next >"));
        CancelButton->setText(tr("&Cancel"));
        NextButton->show();
        CancelButton->show();
        showAccountPage();
        break;
    case mailListPage:
        BackButton->setText(tr("< &Back"));
        NextButton->setText(tr("&Next >"));
        CancelButton->setText(tr("&Cancel"));
        BackButton->show();
        NextButton->show();
        CancelButton->show();
        runMailListPage();
        break;
    case finishPage:
        BackButton->setText(tr("&Restart"));
        NextButton->setText(tr("&Finish"));
        CancelButton->setText(tr("&Cancel"));
        BackButton->show();
        NextButton->show();
        CancelButton->show();
        setHelpContext(BackButton, HelpTopic::finishing);
        setHelpContext(NextButton, HelpTopic::finish);
        showFinishPage();
        break;
    default:
        break;
    }
}

// A target outside the stack is ignored. A target equal to the current page emits no signal, so a
// page that refuses to be left keeps its contents and is not set up again.
void TmainForm::moveNotebook() {
    if (toPage >= 0 && toPage < Notebook1->count())
        Notebook1->setCurrentIndex(toPage);
}

// fromPage and toPage carry the decision. The following page is proposed first, then the leave
// function of the current page may replace toPage, and moveNotebook carries it out. From the
// welcome page the proposal is 1, which a retrieval turns into 2 or 3; from the account page it is
// 2, which becomes 0.
void TmainForm::NextButtonClick() {
    fromPage = toPage = currentPage();
    if (currentPage() < 4)
        toPage = currentPage() + 1;
    switch (fromPage) {
    case welcomePage:
        leaveWelcomePage();
        break;
    case accountPage:
        leaveAccountPage();
        break;
    case finishPage:
        leaveFinishPage();
        // The finish page does not go on to moveNotebook: its proposed target, 4, lies behind the
        // last page, 3.
        return;
    default:
        break;
    }
    moveNotebook();
}

// Proposes the page before the current one; on the welcome page the target stays where it is. On
// the finish page the button reads Restart, and restartWizard runs before the move.
void TmainForm::BackButtonClick() {
    fromPage = toPage = currentPage();
    if (currentPage() >= 1 && currentPage() <= 4)
        toPage = currentPage() - 1;
    if (fromPage == finishPage)
        restartWizard();
    moveNotebook();
}

// The first two pages ask before closing; the finish page closes at once.
void TmainForm::CancelButtonClick() {
    switch (currentPage()) {
    case welcomePage:
    case accountPage:
        confirmCancel();
        break;
    case finishPage:
        close();
        break;
    default:
        break;
    }
}

// close() passes through closeEvent, so the session and networking are shut down there and not
// here.
void TmainForm::confirmCancel() {
    if (confirmBox(tr("Are you sure you want to cancel?").toStdString()))
        close();
}

// All three radio buttons lead to showWelcomePage, which enables or disables the account box and
// the size check to suit the new choice.
void TmainForm::ChangeSettingRadioClick() {
    showWelcomePage();
}
void TmainForm::RetrieveNowRadioClick() {
    showWelcomePage();
}
void TmainForm::launchEclientRadioClick() {
    showWelcomePage();
}

// Stored at once, because showWelcomePage refills the box from options.defaultAccount; a choice
// kept only in the box would be lost at the next click on a radio button.
void TmainForm::accountsComboChange(int index) {
    if (index >= 0)
        options.defaultAccount = index;
}

// Can be called at any time to bring the page up to date. On a first start it stops after the
// greeting, as there are no accounts to list.
void TmainForm::showWelcomePage() {
    demoPanel->setVisible(firstTime && demoAvailable());
    if (firstTime) {
        descLabel->setText(tr(welcomeFirstText));
        settingPanel->hide();
        return;
    }
    descLabel->setText(tr(welcomeBackText));
    settingPanel->show();
    accountsCombo->clear();
    for (int i = 0; i < options.accounts.count(); ++i)
        accountsCombo->addItem(toPlainDisplay(options.accounts.displayString(i)));
    accountsCombo->setCurrentIndex(options.defaultAccount);
    const bool retrieve = RetrieveNowRadio->isChecked();
    // The account and the size check matter only for a retrieval, so they are greyed out for the
    // other two choices.
    SizeOnlyCheck->setEnabled(retrieve);
    accountsCombo->setEnabled(retrieve);
}

// toPage arrives as the account page, which is right for a first start and for changing settings,
// so those cases leave it alone. A retrieval goes on to the mail list, or to the finish page if
// the mailbox is empty, and stays here if saving or retrieving fails.
void TmainForm::leaveWelcomePage() {
    // Needed even when the account page is skipped: it opens the saved password before the mailbox
    // is contacted and fills the list of mail programs on the finish page.
    loadAccountPage();
    if (firstTime)
        return;
    if (RetrieveNowRadio->isChecked()) {
        if (!saveSettingsOrTell(options, firstTime, sizeOnly())) {
            toPage = fromPage;
            return;
        }
        pruneHeaderCaches();
        if (!retrieveHeaders()) {
            toPage = fromPage;
        } else if (!mails().empty()) {
            toPage = mailListPage;
        } else {
            // QUIT waits like every other command: nothing of the wizard may start meanwhile.
            setEnabled(false);
            // A scope guard: its deleter enables the window again at the end of this block, also
            // if logoutMailbox throws. While the window is disabled, closeEvent refuses to close
            // it.
            const std::unique_ptr<TmainForm, void (*)(TmainForm*)> enableAgain(
                this, [](TmainForm* w) { w->setEnabled(true); });
            logoutMailbox();
            toPage = finishPage;
        }
    } else if (launchEclientRadio->isChecked()) {
        toPage = finishPage;
    }
}

// On a first start the focus moves on to the address field of the settings finder, replacing the
// user ID field chosen just before.
void TmainForm::showAccountPage() {
    loadAccountPage();
    userIDEdit->setFocus();
    if (firstTime)
        findSettingsPanel->focusAddress();
}

void TmainForm::loadAccountPage() {
    // The saved password is opened only now that it is needed (the keyring may wait).
    for (const std::string& problem : openSavedPassword(options))
        errorBox(problem);
    const TAccount* account = options.currentAccount();
    // Without a current account the fields keep what they hold, at first the defaults from
    // buildAccountPage.
    if (account == nullptr)
        return;
    // An "&" in the account's name is shown, not taken as a mnemonic.
    accountGroup->setTitle(
        toPlainDisplay(account->name).replace(QLatin1Char('&'), QLatin1String("&&")));
    userIDEdit->setText(toDisplay(account->userId));
    popServerEdit->setText(toDisplay(account->popServer));
    passWordEdit->setText(toDisplay(account->password));
    portEdit->setText(toDisplay(account->port));
    // Setting the boxes from code does not emit activated, so securityComboChange does not run and
    // work out a new port over the one just loaded.
    securityCombo->setCurrentIndex(account->security);
    // A protocol value other than IMAP is shown as POP3, so the box is not left without a
    // selection.
    protocolCombo->setCurrentIndex(account->protocol == protocolImap ? protocolImap : protocolPop3);
    TAccountForm::showProtocolTexts(protocolCombo->currentIndex(), serverLabel, popServerEdit,
                                    portEdit, securityCombo);
    signInCombo->setCurrentIndex(account->signIn);
    findSettingsPanel->loadAccount(*account);
    findSettingsPanel->finder().imap = account->protocol == protocolImap;
    SavePasswordCheck->setChecked(account->savePassword);
    eclientsCombo->clear();
    for (int i = 0; i < options.eclients.count(); ++i)
        eclientsCombo->addItem(toPlainDisplay(options.eclients.displayString(i)));
    // An index that no longer fits the list selects nothing instead of some other program.
    eclientsCombo->setCurrentIndex(
        options.eclients.valid(account->eClientIndex) ? account->eClientIndex : -1);
    // Comes after the list is filled, because a change of the check mark runs
    // LaunchEclientCheckClick immediately.
    LaunchEclientCheck->setChecked(account->launchEClient);
}

// Writes the fields into the account that prepareCurrentAccount returns. That call is given
// firstTime, so the flag must still have its old value here; validateAccountPage clears it only
// afterwards.
void TmainForm::storeAccountPage() {
    TAccount& account = prepareCurrentAccount(options, firstTime);
    account.userId = fromDisplay(userIDEdit->text());
    account.popServer = fromDisplay(popServerEdit->text());
    account.password = fromDisplay(passWordEdit->text());
    account.savePassword = SavePasswordCheck->isChecked();
    account.port = fromDisplay(portEdit->text());
    // A box with no selection reports -1. That becomes securityNone here and 0 in the two lines
    // below, so a negative number is not stored.
    account.security =
        securityCombo->currentIndex() < 0 ? securityNone : securityCombo->currentIndex();
    account.signIn = std::max(signInCombo->currentIndex(), 0);
    account.protocol = std::max(protocolCombo->currentIndex(), 0);
}

// The user ID, server and port must be filled in; a missing password is accepted. The trimmed
// copies serve only this test, and storeAccountPage reads the fields itself. On failure neither
// the account nor firstTime is touched.
bool TmainForm::validateAccountPage() {
    const std::string user = trimmed(fromDisplay(userIDEdit->text()));
    const std::string server = trimmed(fromDisplay(popServerEdit->text()));
    const std::string port = trimmed(fromDisplay(portEdit->text()));
    if (!user.empty() && !server.empty() && !port.empty()) {
        storeAccountPage();
        firstTime = false;
        return true;
    }
    errorBox(tr(incompleteText).toStdString());
    return false;
}

// A complete page leads back to the welcome page, not on to the mail list that NextButtonClick
// proposed. From there the user starts the retrieval.
void TmainForm::leaveAccountPage() {
    if (validateAccountPage())
        toPage = welcomePage;
    else
        toPage = fromPage;
}

// Used for a change of either box. portFor receives the port now in the field along with the
// protocol and the security, and its answer replaces the field's text.
void TmainForm::securityComboChange() {
    const std::string port = fromDisplay(portEdit->text());
    portEdit->setText(toDisplay(TAccountForm::portFor(
        port, std::max(protocolCombo->currentIndex(), 0), securityCombo->currentIndex())));
}

void TmainForm::AdvanceButtonClick() {
    // The account page's fields are the user's edits only there: on the welcome page they
    // are not loaded yet, and storing them would empty the account (its saved password too).
    const bool onWelcomePage = currentPage() == welcomePage;
    // Stored before the dialog opens, so that it shows what was just typed and loadAccountPage at
    // the end does not overwrite it with older values.
    if (currentPage() == accountPage)
        storeAccountPage();
    if (optionForm_ != nullptr) {
        optionForm_->setOptions(&options);
        // The dialog's values are taken over and saved only after OK. A cancel still keeps what
        // the account page stored above.
        if (optionForm_->exec() == QDialog::Accepted) {
            optionForm_->getOptions();
            accountsCombo->setCurrentIndex(options.defaultAccount);
            // From the popup menu on the welcome page: its account list must not go stale.
            if (onWelcomePage)
                showWelcomePage();
            saveSettingsOrTell(options, firstTime, sizeOnly());
            pruneHeaderCaches();
        }
    }
    // Leaving the welcome page loads the account page (and opens the saved password then).
    if (!onWelcomePage)
        loadAccountPage();
}

// Serves the popup menu, which can be opened on different pages, and the button on the welcome
// page. AdvanceButtonClick tells the cases apart by the current page.
void TmainForm::Options1Click() {
    AdvanceButtonClick();
}

bool TmainForm::demoAvailable() {
    // Debian keeps the server in /usr/sbin, which a user's PATH often lacks.
    return !QStandardPaths::findExecutable(QStringLiteral("dovecot")).isEmpty() ||
           !QStandardPaths::findExecutable(QStringLiteral("dovecot"),
                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                .isEmpty();
}

// With demoProgram empty, this same executable is started a second time with --demo. A result
// other than 0 is a system error number, which is turned into text for the message.
void TmainForm::demoButtonClick() {
    // A program of its own with its own settings: this one stays as it is.
    const QString program =
        demoProgram.isEmpty() ? QCoreApplication::applicationFilePath() : demoProgram;
    const int code =
        launchProgramArgs(QFile::encodeName(program).toStdString(), {"--demo"}, std::string(), 1);
    if (code != 0)
        infoBox(tr("The demo could not be started: %1")
                    .arg(toDisplay(systemErrorText(code)))
                    .toStdString());
}

void TmainForm::helpButtonClick() {
    if (helpWindow_ != nullptr)
        helpWindow_->showContents();
}

// Needs the finished widgets, so it runs after buildWindow. The topic of Next is only a starting
// value, as setupPage changes it with the page.
void TmainForm::setHelpContexts() {
    setHelpContext(popServerEdit, HelpTopic::popServer);
    setHelpContext(userIDEdit, HelpTopic::userId);
    setHelpContext(portEdit, HelpTopic::port);
    setHelpContext(passWordEdit, HelpTopic::password);
    setHelpContext(SavePasswordCheck, HelpTopic::savePassword);
    setHelpContext(accountsCombo, HelpTopic::chooseAccount);
    setHelpContext(SizeOnlyCheck, HelpTopic::sizeOnly);
    setHelpContext(NextButton, HelpTopic::next);
    setHelpContext(CancelButton, HelpTopic::cancel);
    setHelpContext(AdvanceButton, HelpTopic::advance);
    setHelpContext(eclientsCombo, HelpTopic::mailProgram);
    setHelpContext(LaunchEclientCheck, HelpTopic::launchMailProgram);
    setHelpContext(securityCombo, HelpTopic::security);
    setHelpContext(signInCombo, HelpTopic::signIn);
}

bool TmainForm::sizeOnly() const {
    return SizeOnlyCheck->isChecked();
}
void TmainForm::setSizeOnly(bool on) {
    SizeOnlyCheck->setChecked(on);
}

void TmainForm::traceLine(const std::string& line) {
    if (options.enableTrace && traceForm != nullptr)
        traceForm->traceLine(line);
}

bool TmainForm::event(QEvent* e) {
    if (e->type() == abortRequestEvent) {
        const int page = currentPage();
        // The request comes as an event and not as a call. Disabling a window blocks its input but
        // not such events, so it still arrives while an operation has the window disabled.
        // session_ is empty if networking failed at the start or the window was closed.
        if ((page == welcomePage || page == mailListPage) && session_)
            session_->abort();
        e->accept();
        return true;
    }
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::Paint && autoLoginPending) {
        // Cleared first: the check pumps events and the window paints again meanwhile.
        // Next runs right after this paint, not inside it: the check opens windows and
        // nested event loops, which must not run inside a paint.
        autoLoginPending = false;
        // The queued call is tied to this window, so it is dropped if the window is destroyed
        // first. It takes the same path as a click on Next.
        QMetaObject::invokeMethod(
            this, [this] { NextButtonClick(); }, Qt::QueuedConnection);
    }
    return handled;
}

// The wizard is a window, not a dialog: Enter and Esc act as a dialog's would.
void TmainForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // On a button Enter presses that button, elsewhere Next.
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button == nullptr)
            button = NextButton;
        if (button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
    // Uses the button's own click, so Esc asks the same question as Cancel and does nothing
    // special while the button is hidden or disabled.
    if (e->key() == Qt::Key_Escape && CancelButton->isVisible() && CancelButton->isEnabled()) {
        CancelButton->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TmainForm::closeEvent(QCloseEvent* e) {
    // A mailbox operation is waiting inside the POP3 client, which FormClose would free
    // under it; the status window's Cancel is the way to stop it.
    if (!isEnabled() && !closed_) {
        e->ignore();
        return;
    }
    // The signal is sent after the shutdown, so its receivers find the session already freed and
    // networking stopped.
    FormClose();
    e->accept();
    emit wizardClosed();
}
