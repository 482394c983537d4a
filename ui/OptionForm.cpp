/*
 * Builds the options dialog, with tabs for accounts, mail programs, other settings and rules, and
 * moves the settings between its widgets and a TOptions. setOptions loads the account and program
 * tables into accounts_ and programs_, the buttons edit those through two sub-dialogs, and
 * getOptions writes everything back to the same TOptions, so it needs an earlier setOptions. OK
 * only validates and accepts; Cancel rejects. A list row and its table entry are matched by index
 * alone, and the default-account combo follows the account rows the same way, so each add or
 * removal must change all of them together.
 */
#include "ui/OptionForm.h"

#include "ui/KeptCopiesBox.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "net/ImapFolderName.h"
#include "settings/ConfigDir.h"
#include "settings/SignInSettings.h"
#include "ui/Accessibility.h"
#include "ui/AccountForm.h"
#include "ui/DialogFrame.h"
#include "ui/ExTableForm.h"
#include "ui/HelpContext.h"
#include "ui/InstalledMailPrograms.h"
#include "ui/RulesPage.h"
#include "ui/WrapLabel.h"
#include "util/DisplayText.h"
#include "util/ListSelection.h"
#include "util/MessageBoxes.h"
#include "watch/Autostart.h"

namespace {

// A QLabel left to itself guesses rich text from its content; the plain format shows a text as it
// is. The object name matters as well: FormCreate finds the three explanation labels by it.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Three lines of height are reserved whatever the text, so the box around the label does not
// collapse when the description is empty. With a line spacing of 15 pixels the label is at least
// 45 high.
QLabel* makeDescription(QWidget* parent, const char* name) {
    auto* label = new WrapLabel(parent);
    label->setObjectName(name);
    label->setMinimumHeight(label->fontMetrics().lineSpacing() * 3);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Inside a QDialog a push button is auto-default and would take the Enter key when focused.
    // Turning that off keeps Enter for the button made the default explicitly, which is OK.
    button->setAutoDefault(false);
    return button;
}

QListWidget* makeList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    // Several rows can be chosen at once. The remove handlers work on every selected row, while
    // the details and Properties use the single index from lastSelectedIndex.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

// A list on the left with its three buttons stacked at its right.
QHBoxLayout* listWithButtons(QListWidget* list, QPushButton* add, QPushButton* remove,
                             QPushButton* properties) {
    // The stretch below the buttons keeps them at the top, and the list's factor of 1 gives it all
    // the spare width. The row has no parent here; it gets one when the caller adds it to a page's
    // layout.
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(properties);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(list, 1);
    row->addLayout(buttons);
    return row;
}

} // namespace

// A sub-dialog passed in is used as it is and not reparented here; a null one is replaced by a new
// form that this dialog owns as its child. The pages must be added in the order of the Tab values,
// because tab indexes are compared with and cast to Tab without any mapping.
ToptionForm::ToptionForm(QWidget* parent, TAccountForm* accounts, TExTableForm* programs)
    : QDialog(parent), accountForm_(accounts ? accounts : new TAccountForm(this)),
      exTableForm_(programs ? programs : new TExTableForm(this)) {
    setObjectName("optionForm");
    installAccessibility();
    setWindowTitle(tr("Advance Options"));
    setPropertiesWindowFlags(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");

    // Accounts
    auto* accountsPage = new QWidget(PageControl1);
    accountsPage->setObjectName("AccountsTab");
    PageControl1->addTab(accountsPage, tr("Acco&unts"));
    QLabel* accountsExplain = makeLabel(accountsPage, "accountsTabExplainLabel");
    accountsExplain->setWordWrap(true);
    defaultAccCombo = new QComboBox(accountsPage);
    defaultAccCombo->setObjectName("defaultAccCombo");
    defaultAccCombo->setAccessibleName(tr("Default account"));
    // The combo's width follows a minimum of ten characters rather than its longest entry, so a
    // long account name cannot widen the dialog.
    defaultAccCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    defaultAccCombo->setMinimumContentsLength(10);
    QLabel* label3 = makeLabel(accountsPage, "Label3", tr("&Default Account: "));
    label3->setBuddy(defaultAccCombo);
    accListBox = makeList(accountsPage, "accListBox");
    accListBox->setAccessibleName(tr("Accounts"));
    AddAccButton = makeButton(accountsPage, "AddAccButton", tr("&Add"));
    RemoveAccButton = makeButton(accountsPage, "RemoveAccButton", tr("R&emove"));
    PropAccButton = makeButton(accountsPage, "PropAccButton", tr("&Properties"));
    auto* details = new QGroupBox(tr("De&scription"), accountsPage);
    details->setObjectName("Details");
    accDescLabel = makeDescription(details, "accDescLabel");
    (new QVBoxLayout(details))->addWidget(accDescLabel);

    auto* defaultRow = new QHBoxLayout;
    defaultRow->addWidget(label3);
    defaultRow->addWidget(defaultAccCombo, 1);
    auto* accountsLayout = new QVBoxLayout(accountsPage);
    accountsLayout->addWidget(accountsExplain);
    accountsLayout->addLayout(defaultRow);
    accountsLayout->addLayout(
        listWithButtons(accListBox, AddAccButton, RemoveAccButton, PropAccButton), 1);
    accountsLayout->addWidget(details);

    // Programs
    auto* programsPage = new QWidget(PageControl1);
    programsPage->setObjectName("programsTab");
    PageControl1->addTab(programsPage, tr("Pro&grams"));
    QLabel* programsExplain = makeLabel(programsPage, "programsTabExplainLabel");
    programsExplain->setWordWrap(true);
    prgListBox = makeList(programsPage, "prgListBox");
    prgListBox->setAccessibleName(tr("E-mail programs"));
    AddPrgButton = makeButton(programsPage, "AddPrgButton", tr("&Add"));
    RemovePrgButton = makeButton(programsPage, "RemovePrgButton", tr("R&emove"));
    PropPrgButton = makeButton(programsPage, "PropPrgButton", tr("&Properties"));
    auto* prgDetails = new QGroupBox(tr("De&tails"), programsPage);
    prgDetails->setObjectName("GroupBox1");
    prgDescLabel = makeDescription(prgDetails, "prgDescLabel");
    (new QVBoxLayout(prgDetails))->addWidget(prgDescLabel);

    installedPrgRow = new QWidget(programsPage);
    installedPrgRow->setObjectName("installedPrgRow");
    installedPrgCombo = new QComboBox(installedPrgRow);
    installedPrgCombo->setObjectName("installedPrgCombo");
    installedPrgCombo->setAccessibleName(tr("Mail programs on this computer"));
    QLabel* installedLabel =
        makeLabel(installedPrgRow, "installedPrgLabel", tr("Found on this computer:"));
    installedLabel->setBuddy(installedPrgCombo);
    QPushButton* addInstalled =
        makeButton(installedPrgRow, "AddInstalledPrgButton", tr("A&dd this program"));
    auto* installedLayout = new QHBoxLayout(installedPrgRow);
    installedLayout->setContentsMargins(0, 0, 0, 0);
    installedLayout->addWidget(installedLabel);
    installedLayout->addWidget(installedPrgCombo, 1);
    installedLayout->addWidget(addInstalled);
    // Stays hidden until offerInstalledPrograms has something to offer.
    installedPrgRow->hide();
    connect(addInstalled, &QPushButton::clicked, this, &ToptionForm::addInstalledProgram);

    auto* programsLayout = new QVBoxLayout(programsPage);
    programsLayout->addWidget(programsExplain);
    programsLayout->addWidget(installedPrgRow);
    programsLayout->addLayout(
        listWithButtons(prgListBox, AddPrgButton, RemovePrgButton, PropPrgButton), 1);
    programsLayout->addWidget(prgDetails);

    // Others
    auto* othersPage = new QWidget(PageControl1);
    othersPage->setObjectName("OthersTab");
    PageControl1->addTab(othersPage, tr("Ot&hers"));
    QLabel* othersExplain = makeLabel(othersPage, "othersTabExplainLabel");
    othersExplain->setWordWrap(true);
    AutoLoginCheck = new QCheckBox(tr("Check &Mail Immediately on Startup"), othersPage);
    AutoLoginCheck->setObjectName("AutoLoginCheck");
    TraceCheck = new QCheckBox(tr("Enable &tracing to velmora.log"), othersPage);
    TraceCheck->setObjectName("TraceCheck");
    previewLinesEdit = new QLineEdit(othersPage);
    previewLinesEdit->setObjectName("previewLinesEdit");
    // Room for about eight digits: with a "0" 8 pixels wide the limit is 8 * 8 + 12 = 76 pixels.
    // This bounds the width only; what is typed is checked in validate.
    previewLinesEdit->setMaximumWidth(previewLinesEdit->fontMetrics().horizontalAdvance("0") * 8 +
                                      12);
    QLabel* label5 =
        makeLabel(othersPage, "Label5", tr("Default no of &lines to download for preview:"));
    label5->setWordWrap(true);
    label5->setBuddy(previewLinesEdit);
    QLabel* label8 = makeLabel(othersPage, "Label8", tr("at most"));
    label8->setBuddy(previewLinesEdit);
    QLabel* label6 = makeLabel(othersPage, "Label6", tr("line(s)"));

    timeoutSpin = new QSpinBox(othersPage);
    timeoutSpin->setObjectName("timeoutSpin");
    // The special text replaces the number at the range's minimum, so 0 shows as "never" and 30 as
    // "30 s". A stored timeout outside 0 to 3600 is pulled to the nearer end when setOptions loads
    // it.
    timeoutSpin->setRange(0, 3600);
    timeoutSpin->setSuffix(tr(" s"));
    timeoutSpin->setSpecialValueText(tr("never"));
    QLabel* timeoutLabel =
        makeLabel(othersPage, "timeoutLabel", tr("&Wait for a server that sends nothing at most"));
    timeoutLabel->setBuddy(timeoutSpin);
    auto* timeoutRow = new QHBoxLayout;
    timeoutRow->addWidget(timeoutLabel);
    timeoutRow->addWidget(timeoutSpin);
    timeoutRow->addStretch(1);

    languageCombo = new QComboBox(othersPage);
    languageCombo->setObjectName("languageCombo");
    // Each language in its own words, so that whoever cannot read the current one finds theirs.
    languageCombo->addItem(tr("The desktop's language"), QString());
    // The second argument is the item's data: getOptions stores this code and setOptions searches
    // for it. The visible name plays no part in either, so its wording can change freely, but a
    // changed code no longer matches settings already stored.
    languageCombo->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
    languageCombo->addItem(QStringLiteral("English"), QStringLiteral("en"));
    languageCombo->addItem(QStringLiteral("Fran\u00e7ais"), QStringLiteral("fr"));
    QLabel* languageLabel =
        makeLabel(othersPage, "languageLabel", tr("La&nguage (from the next start):"));
    languageLabel->setBuddy(languageCombo);
    auto* languageRow = new QHBoxLayout;
    languageRow->addWidget(languageLabel);
    languageRow->addWidget(languageCombo);
    languageRow->addStretch(1);

    auto* linesRow = new QHBoxLayout;
    linesRow->addWidget(label8);
    linesRow->addWidget(previewLinesEdit);
    linesRow->addWidget(label6);
    linesRow->addStretch(1);
    auto* othersLayout = new QVBoxLayout(othersPage);
    othersLayout->addWidget(othersExplain);
    othersLayout->addWidget(AutoLoginCheck);
    othersLayout->addWidget(TraceCheck);
    // This box mirrors the desktop's autostart state, not a field of TOptions: setOptions reads it
    // through autostartEnabled and getOptions applies it through applyAutostart.
    autostartCheck_ =
        new QCheckBox(tr("Start Velmora in the &background when I log in"), othersPage);
    autostartCheck_->setObjectName("autostartCheck");
    othersLayout->addWidget(autostartCheck_);
    othersLayout->addWidget(label5);
    othersLayout->addLayout(linesRow);
    othersLayout->addLayout(timeoutRow);
    othersLayout->addLayout(languageRow);
    keptCopiesBox_ = new KeptCopiesBox(othersPage);
    othersLayout->addWidget(keptCopiesBox_);
    othersLayout->addStretch(1);

    rulesPage_ = new RulesPage(PageControl1);
    // The Rules tab's lists, named here until the tab names them itself.
    const std::pair<const char*, QString> ruleLists[] = {
        {"friendsListBox", tr("Friends")},
        {"blockedListBox", tr("Blocked senders")},
        {"userRulesListBox", tr("Own rules")},
        {"SpamScoreEdit", tr("Lowest X-Spam-Score")},
        {"RspamdScoreEdit", tr("Lowest X-Rspamd-Score")}};
    // An object the page does not have is skipped, and a name the page has set itself is kept.
    for (const auto& [object, name] : ruleLists)
        if (auto* list = rulesPage_->findChild<QWidget*>(object);
            list && list->accessibleName().isEmpty())
            list->setAccessibleName(name);
    PageControl1->addTab(rulesPage_, tr("&Rules"));

    auto* okButton = makeButton(this, "okButton", tr("&OK"));
    // Needed because makeButton switches auto-default off; this makes Enter press OK.
    okButton->setDefault(true);
    auto* cancelButton = makeButton(this, "cancelButton", tr("&Cancel"));
    setHelpContext(okButton, HelpTopic::ok);
    setHelpContext(cancelButton, HelpTopic::cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(okCancelRow(okButton, cancelButton));

    // Connected after the pages are in, since adding the first page already changes the current
    // index and the handler reaches widgets of several tabs. Account details are refreshed on
    // every tab change, program details only on entering the programs tab.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        PageControl1Change();
        if (index == programsTab) {
            programsTabEnter();
        }
    });
    connect(AddAccButton, &QPushButton::clicked, this, &ToptionForm::AddAccButtonClick);
    connect(RemoveAccButton, &QPushButton::clicked, this, &ToptionForm::RemoveAccButtonClick);
    connect(PropAccButton, &QPushButton::clicked, this, &ToptionForm::PropAccButtonClick);
    connect(accListBox, &QListWidget::itemSelectionChanged, this, &ToptionForm::accListBoxClick);
    connect(accListBox, &QListWidget::itemDoubleClicked, this, &ToptionForm::PropAccButtonClick);
    connect(AddPrgButton, &QPushButton::clicked, this, &ToptionForm::AddPrgButtonClick);
    connect(RemovePrgButton, &QPushButton::clicked, this, &ToptionForm::RemovePrgButtonClick);
    connect(PropPrgButton, &QPushButton::clicked, this, &ToptionForm::PropPrgButtonClick);
    connect(prgListBox, &QListWidget::itemSelectionChanged, this, &ToptionForm::prgListBoxClick);
    connect(prgListBox, &QListWidget::itemDoubleClicked, this, &ToptionForm::PropPrgButtonClick);
    connect(okButton, &QPushButton::clicked, this, &ToptionForm::okButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Must follow the building of the pages: it looks labels up by name and sets help on the
    // finished widgets. The tables have not been loaded yet, so the details start in their
    // "nothing selected" state.
    FormCreate();
    fixDialogSize(this, QSize(279, 328));
    installHelpKeys(this);
}

// Fills in the explanation texts, attaches the help topics and sets the first button states. The
// names looked up must equal those given in the constructor, because the result of findChild is
// used directly.
void ToptionForm::FormCreate() {
    findChild<QLabel*>("accountsTabExplainLabel")
        ->setText(tr("This tab lets you configure multiple email accounts."));
    findChild<QLabel*>("programsTabExplainLabel")
        ->setText(tr("This tab lets you configure your email clients for auto-launching."));
    findChild<QLabel*>("othersTabExplainLabel")
        ->setText(tr("This tab lets change other advance settings."));
    setHelpContext(defaultAccCombo, HelpTopic::chooseAccount);
    setHelpContext(accListBox, HelpTopic::accounts);
    setHelpContext(AddAccButton, HelpTopic::addAccount);
    setHelpContext(RemoveAccButton, HelpTopic::removeAccount);
    setHelpContext(PropAccButton, HelpTopic::accountProperties);
    setHelpContext(prgListBox, HelpTopic::mailPrograms);
    setHelpContext(AddPrgButton, HelpTopic::addProgram);
    setHelpContext(RemovePrgButton, HelpTopic::removeProgram);
    setHelpContext(PropPrgButton, HelpTopic::programProperties);
    setHelpContext(AutoLoginCheck, HelpTopic::autoLogin);
    setHelpContext(TraceCheck, HelpTopic::trace);
    setHelpContext(previewLinesEdit, HelpTopic::previewLines);
    updateAccountDetails();
    updateProgramDetails();
}

void ToptionForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
}

// Loads every widget from the options and keeps the pointer, which is not owned: the object must
// stay alive until the last getOptions, which writes into it. Calling this again starts over from
// the options' tables and drops edits not yet fetched.
void ToptionForm::setOptions(TOptions* options) {
    options_ = options;
    accounts_ = options->accounts;
    programs_ = options->eclients;

    // Clearing a list can change its selection and so call the detail handlers while the rows
    // still belong to the old table. The blockers hold until the method ends, and the two update
    // calls at its end bring the details up to date.
    const QSignalBlocker blockAccounts(accListBox);
    const QSignalBlocker blockPrograms(prgListBox);
    accListBox->clear();
    defaultAccCombo->clear();
    for (int i = 0; i < accounts_.count(); ++i) {
        const QString name = toPlainDisplay(accounts_.entry(i).name);
        accListBox->addItem(name);
        defaultAccCombo->addItem(name);
    }
    prgListBox->clear();
    for (int i = 0; i < programs_.count(); ++i) {
        prgListBox->addItem(toPlainDisplay(programs_.entry(i).name));
    }
    // A stored default outside the list falls back to the first account.
    defaultAccCombo->setCurrentIndex(accounts_.valid(options->defaultAccount)
                                         ? options->defaultAccount
                                         : (accounts_.empty() ? -1 : 0));

    AutoLoginCheck->setChecked(options->enableAutoLogin);
    TraceCheck->setChecked(options->enableTrace);
    // Asked afresh on each load, so a change made to autostart outside this dialog shows up here.
    autostartCheck_->setChecked(autostartEnabled());
    previewLinesEdit->setText(QString::number(options->previewLines));
    timeoutSpin->setValue(options->serverTimeout);
    // findData gives -1 for a code that is not in the combo, and max turns that into row 0, the
    // desktop's language. With a stored "it", for instance, row 0 is shown, and the next
    // getOptions replaces "it" by that row's data.
    languageCombo->setCurrentIndex(
        std::max(0, languageCombo->findData(QString::fromStdString(options->language))));
    rulesPage_->setRules(options->rules);
    // Has to come after programs_ is set, because the offer depends on that table being empty.
    offerInstalledPrograms();
    keptCopiesBox_->load(*options);
    updateAccountDetails();
    updateProgramDetails();
}

// Found programs are offered only while the user has none configured. The combo is cleared first,
// so with a non-empty table it stays empty and the row is hidden. Each item shows the name and
// carries the command as its data.
void ToptionForm::offerInstalledPrograms() {
    installedPrgCombo->clear();
    if (programs_.empty()) {
        for (const InstalledMailProgram& p : installedMailPrograms())
            installedPrgCombo->addItem(p.name, p.command);
    }
    installedPrgRow->setVisible(installedPrgCombo->count() > 0);
}

// Turns the chosen offer into a program entry without opening the program dialog: the item's text
// becomes the name, its data the target. The list row and the table entry both go to the end, so
// their indexes stay equal. The offer disappears after one program has been added.
void ToptionForm::addInstalledProgram() {
    const int index = installedPrgCombo->currentIndex();
    // An empty combo has the current index -1.
    if (index < 0)
        return;
    TExecutable program;
    program.name = fromDisplay(installedPrgCombo->itemText(index));
    program.target = fromDisplay(installedPrgCombo->itemData(index).toString());
    program.run = 1;
    prgListBox->addItem(toPlainDisplay(program.name));
    programs_.append(program.name, program);
    installedPrgRow->hide();
    updateProgramDetails();
}

// Writes the dialog's state into the object given to setOptions and returns that same pointer, not
// a new one. It does more than read: applyAutostart may change the desktop's autostart entry and
// show an error box. It is therefore meant for an accepted dialog, not for peeking at the current
// state.
TOptions* ToptionForm::getOptions() {
    options_->accounts = accounts_;
    options_->eclients = programs_;
    // Without accounts the combo has no choice; keep the model's neutral 0.
    options_->defaultAccount = std::max(0, defaultAccCombo->currentIndex());
    options_->enableAutoLogin = AutoLoginCheck->isChecked();
    options_->enableTrace = TraceCheck->isChecked();
    options_->serverTimeout = timeoutSpin->value();
    options_->language = languageCombo->currentData().toString().toStdString();
    bool ok = false;
    const int lines = previewLinesEdit->text().trimmed().toInt(&ok);
    // A text that is no number leaves the previous line count in place. After OK this does not
    // happen, since validate parses the text in the same way; " 50 " counts as 50 in both.
    if (ok) {
        options_->previewLines = lines;
    }
    options_->rules = rulesPage_->rules();
    keptCopiesBox_->store(*options_);
    applyAutostart();
    return options_;
}

// Brings the autostart entry in line with the check box. A failure is shown to the user but does
// not stop getOptions, which has filled in the other settings by then.
void ToptionForm::applyAutostart() {
    const bool on = autostartCheck_->isChecked();
    // With no change there is nothing to write. An existing entry therefore keeps its program path
    // and arguments even if this run uses another settings folder; switching it off and on again
    // in two rounds renews it.
    if (on == autostartEnabled())
        return;
    // The entry starts this program, with the settings folder it was started on.
    QStringList extra;
    // A start at login may have another working directory, so a relative folder is made absolute
    // now: "conf" given in /home/me becomes /home/me/conf.
    if (!configDirOverride().isEmpty())
        extra << QStringLiteral("--config-dir") << QDir(configDirOverride()).absolutePath();
    QString error;
    if (!setAutostart(on, QCoreApplication::applicationFilePath(), extra, &error))
        errorBox(fromDisplay(error));
}

// The enum value is the page index itself, here and in activeTab, so a moved or inserted tab needs
// the same change in Tab.
void ToptionForm::setActiveTab(Tab tab) {
    PageControl1->setCurrentIndex(tab);
}

ToptionForm::Tab ToptionForm::activeTab() const {
    return static_cast<Tab>(PageControl1->currentIndex());
}

// Reads the dialog's own table, so programs added or renamed since it opened are offered to the
// account form before OK is pressed. The names are the stored ones, not their display form.
std::vector<std::string> ToptionForm::programNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < programs_.count(); ++i) {
        names.push_back(programs_.entry(i).name);
    }
    return names;
}

void ToptionForm::PageControl1Change() {
    updateAccountDetails();
}

void ToptionForm::programsTabEnter() {
    updateProgramDetails();
}

void ToptionForm::accListBoxClick() {
    updateAccountDetails();
}

void ToptionForm::prgListBoxClick() {
    updateProgramDetails();
}

// Shows the selected account and enables the buttons that need one. The list row is used directly
// as table index, which is why this must not run while the two differ. Handlers that change the
// table or block the list's signals call it themselves at their end.
void ToptionForm::updateAccountDetails() {
    const int index = lastSelectedIndex(accListBox);
    const bool selected = accounts_.valid(index);
    RemoveAccButton->setEnabled(selected);
    PropAccButton->setEnabled(selected);
    if (!selected) {
        accDescLabel->setText(tr("No account selected."));
        return;
    }
    const TAccount& account = accounts_.entry(index);
    // One arg call with all six values replaces the markers in a single pass. Chained calls would
    // go over inserted text again, so a user name containing "%2" would be filled with the server.
    // The security and sign-in texts are translated here, under the context "Settings".
    QString text =
        tr("Account for %1 connecting to %2 at port %3 (%4, %5, sign-in: %6)")
            .arg(toPlainDisplay(account.userId), toPlainDisplay(account.popServer),
                 toPlainDisplay(account.port), TAccountForm::protocolText(account.protocol),
                 QCoreApplication::translate("Settings", securityText(account.security)),
                 QCoreApplication::translate("Settings", signInText(account.signIn)));
    // The folder is named only for an IMAP account that checks something other than the inbox.
    if (account.protocol == protocolImap && !imapIsInbox(account.imapFolder))
        text += " " + tr("Checks the folder %1.").arg(toPlainDisplay(account.imapFolder));
    accDescLabel->setText(text);
}

// The counterpart of updateAccountDetails for the program list, with the same need for equal
// indexes; with no selection the description is left blank.
void ToptionForm::updateProgramDetails() {
    const int index = lastSelectedIndex(prgListBox);
    const bool selected = programs_.valid(index);
    RemovePrgButton->setEnabled(selected);
    PropPrgButton->setEnabled(selected);
    if (!selected) {
        prgDescLabel->clear();
        return;
    }
    const TExecutable& program = programs_.entry(index);
    prgDescLabel->setText(
        tr("Target = %1, working dirctory = %2")
            .arg(toPlainDisplay(program.target), toPlainDisplay(program.startIn)));
}

// The form gets a pointer to this local account, and getAccount puts the edits into it, so the
// name may be read only after that call. A cancelled form adds nothing. As the pointer is good
// only until this method returns, each later use of the form has to start with its own setAccount.
void ToptionForm::AddAccButtonClick() {
    TAccount account;
    accountForm_->setAccount(&account);
    accountForm_->setPrograms(programNames());
    if (accountForm_->exec() == QDialog::Accepted) {
        accountForm_->getAccount();
        const QString name = toPlainDisplay(account.name);
        accounts_.append(account.name, account);
        accListBox->addItem(name);
        // A combo that was empty makes its first item current by itself, so the first account
        // added also becomes the default.
        defaultAccCombo->addItem(name);
    }
    updateAccountDetails();
}

// Deletes all selected accounts but refuses to empty the list: with 3 rows and 3 selected, 3 - 3 =
// 0 are left and only a message appears. The check comes before the question, so the user is not
// asked about something that will not be done.
void ToptionForm::RemoveAccButtonClick() {
    int selectedCount = 0;
    for (int i = 0; i < accListBox->count(); ++i) {
        selectedCount += accListBox->item(i)->isSelected() ? 1 : 0;
    }
    if (accListBox->count() - selectedCount <= 0) {
        infoBox(tr("Sorry, you should leave at least one account.").toStdString());
    } else if (confirmBox(tr("Are you sure to delete selected account(s)?").toStdString())) {
        // Taking a row out changes the selection; without the blocker accListBoxClick would run
        // between the removal from the list and that from the table.
        const QSignalBlocker block(accListBox);
        int current = defaultAccCombo->currentIndex();
        // No step forward after a removal, because the next row has moved into place i. With A, B,
        // C, D, default D (3) and A and C selected: A goes and the default becomes 2, B is passed,
        // C goes at i = 1 and the default becomes 1, which is D again. If the default itself goes,
        // the first remaining account takes over.
        for (int i = 0; i < accListBox->count();) {
            if (!accListBox->item(i)->isSelected()) {
                ++i;
                continue;
            }
            // takeItem hands the item over to the caller, hence the delete. List, table and combo
            // all lose place i in the same round.
            delete accListBox->takeItem(i);
            accounts_.remove(i);
            defaultAccCombo->removeItem(i);
            if (i == current) {
                current = 0;
            } else if (i < current) {
                --current;
            }
        }
        // removeItem may have moved the combo's own choice, so the index followed in the loop is
        // set last.
        defaultAccCombo->setCurrentIndex(current);
    }
    updateAccountDetails();
}

// Edits the entry in place: account refers into the table, so getAccount writes there directly,
// and it is called only when the form was accepted. The index check matters for the double click
// too, which comes here without passing the button's enabled state.
void ToptionForm::PropAccButtonClick() {
    const int index = lastSelectedIndex(accListBox);
    if (accounts_.valid(index)) {
        TAccount& account = accounts_.entry(index);
        accountForm_->setPrograms(programNames());
        accountForm_->setAccount(&account);
        if (accountForm_->exec() == QDialog::Accepted) {
            accountForm_->getAccount();
            // The table holds a display string beside the entry, and the list and combo hold texts
            // of their own. All three need the new name, as none follows account.name.
            accounts_.setDisplayString(index, account.name);
            const QString name = toPlainDisplay(account.name);
            accListBox->item(index)->setText(name);
            defaultAccCombo->setItemText(index, name);
        }
    }
    updateAccountDetails();
}

// Works like AddAccButtonClick on a local entry: getExecutable must run before the name is read,
// and row and entry are both appended to keep the indexes equal. Accounts pick the program up
// through programNames the next time their form opens.
void ToptionForm::AddPrgButtonClick() {
    TExecutable program;
    exTableForm_->setExecutable(&program);
    if (exTableForm_->exec() == QDialog::Accepted) {
        exTableForm_->getExecutable();
        prgListBox->addItem(toPlainDisplay(program.name));
        programs_.append(program.name, program);
    }
    updateProgramDetails();
}

// Unlike accounts, programs may all be removed. The selected rows are collected in rising order
// and handed to removePrograms with the accounts, since an account may refer to a program. Only
// the positions it returns leave the list, so the rows follow what really happened to the table.
void ToptionForm::RemovePrgButtonClick() {
    if (confirmBox(tr("Are you sure to delete selected entry or entries?").toStdString())) {
        std::vector<int> positions;
        for (int i = 0; i < prgListBox->count(); ++i) {
            if (prgListBox->item(i)->isSelected()) {
                positions.push_back(i);
            }
        }
        // A second question, apart from the general one above, naming the program and an account
        // that uses it.
        const auto ask = [](int, const std::string& program, const TAccount& account) {
            return confirmBox(tr("\"%1\" is currently being referenced by at leased one "
                                 "account, ie. %2. Deleting this entry will also remove the "
                                 "reference.  Continue?")
                                  .arg(toDisplay(program), toDisplay(account.name))
                                  .toStdString());
        };
        const std::vector<int> removed = removePrograms(programs_, accounts_, positions, ask);
        const QSignalBlocker block(prgListBox);
        // Goes from the highest position down, so the lower ones stay right: for 1 and 3, row 3
        // goes first, then row 1. The other way round, removing row 1 would move the old row 4 to
        // position 3.
        for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
            delete prgListBox->takeItem(*it);
        }
    }
    updateProgramDetails();
}

// Edits the program in place, as PropAccButtonClick does for accounts; the table's display string
// and the list row have to be renamed separately.
void ToptionForm::PropPrgButtonClick() {
    const int index = lastSelectedIndex(prgListBox);
    if (programs_.valid(index)) {
        TExecutable& program = programs_.entry(index);
        exTableForm_->setExecutable(&program);
        if (exTableForm_->exec() == QDialog::Accepted) {
            exTableForm_->getExecutable();
            programs_.setDisplayString(index, program.name);
            prgListBox->item(index)->setText(toPlainDisplay(program.name));
        }
    }
    updateProgramDetails();
}

// Checks that the preview line count parses as an int; an empty text or "12a" fails. The timeout
// needs no check here because its spin box keeps it in range.
bool ToptionForm::validate() {
    bool ok = false;
    previewLinesEdit->text().trimmed().toInt(&ok);
    if (!ok) {
        infoBox(tr("Please enter a valid number for preview lines.").toStdString());
        // The tab is switched first, so the field is visible when it receives the focus.
        PageControl1->setCurrentIndex(OthersTab);
        previewLinesEdit->setFocus();
        return false;
    }
    return true;
}

// A failed check leaves the window open with all edits intact. Accepting stores nothing by itself;
// the settings are written when getOptions is called.
void ToptionForm::okButtonClick() {
    if (validate()) {
        accept();
    }
}
