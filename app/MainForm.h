#pragma once
// The wizard window: four pages, the page machine and the mailbox operations,
// which it runs through its mailbox session.
#include <memory>
#include <string>

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "mail/Mail.h"
#include "session/SessionResults.h"
#include "settings/Options.h"
#include "ui/MailFetcher.h"

class FindSettingsPanel;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class HelpWindow;
class MailboxSession;
class TPop3Socket;
class TStatusForm;
class WizardMailboxUser;
struct MailboxAccount;
struct SessionSettings;
class TmailListForm;
class ToptionForm;

class TmainForm : public QWidget, public MailFetcher {
    Q_OBJECT
public:
    enum Page { welcomePage = 0, accountPage = 1, mailListPage = 2, finishPage = 3 };

    // Runs FormCreate; when the socket layer cannot start, the window is never shown
    // and started() is false.
    explicit TmainForm(QWidget* parent = nullptr);
    ~TmainForm() override;

    bool started() const { return started_; }
    int currentPage() const;

    // Windows the program block creates after the wizard and hands to it: the options
    // dialog that Advance and Options open, the window the Help button opens.
    void setOptionForm(ToptionForm* form);
    void setHelpWindow(HelpWindow* window);
    // The window that shows the mailbox operations' progress and offers their Cancel.
    void setStatusWindow(TStatusForm* window);
    TStatusForm* statusWindow() const;

    // Event handlers.
    void FormCreate();
    void FormClose();
    void FormDestroy();
    void Notebook1PageChanged();
    void BackButtonClick();
    void NextButtonClick();
    void CancelButtonClick();
    void ChangeSettingRadioClick();
    void RetrieveNowRadioClick();
    void launchEclientRadioClick();
    void accountsComboChange(int index);
    void AdvanceButtonClick();
    void Options1Click();
    void helpButtonClick();
    // The welcome page's offer of the demo (a first start, dovecot installed).
    void demoButtonClick();
    static bool demoAvailable();
    // What demoButtonClick starts with "--demo": this program, unless a test says otherwise.
    QString demoProgram;
    void LaunchEclientCheckClick();
    void securityComboChange();

    // Page machine.
    void setupPage();
    void showWelcomePage();
    void leaveWelcomePage();
    void showAccountPage();
    bool validateAccountPage();
    void leaveAccountPage();
    void loadAccountPage();
    void storeAccountPage();
    void confirmCancel();
    void setHelpContexts();

    // Mailbox operations.
    bool retrieveHeaders();
    bool askPassword();
    bool deleteSelectedMails();
    void logoutMailbox();
    bool retrieveMail(TMail& mail) override;
    bool retrieveMailTop(TMail& mail, int lines) override;

    // Mail selection page.
    void runMailListPage();

    // Finish page.
    void showFinishPage();
    void restartWizard();
    void storeFinishChoices();
    void leaveFinishPage();

    // Trace sink of the POP3 client.
    void traceLine(const std::string& line);

    // Views of the visit to the mailbox (the session holds them): the mails of
    // the last check, its client (none before FormCreate and after FormClose),
    // and what the last deletion did.
    TMails& mails();
    TPop3Socket* pop3() const;
    int deletedCount() const { return lastDeletion_.deleted; }
    int& deletedCount() { return lastDeletion_.deleted; }
    const DeletionResult& lastDeletion() const { return lastDeletion_; }

    int fromPage = 0;
    int toPage = 0;
    bool firstTime = true;
    bool autoLoginPending = false;
    TmailListForm* mailListForm = nullptr;
    QPixmap connectBitmap;
    QPixmap receiveBitmap;
    QPixmap deleteBitmap;
    TOptions options;

signals:
    // The program block ends the program on it.
    void wizardClosed();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildWindow();
    QWidget* buildWelcomePage();
    QWidget* buildAccountPage();
    QWidget* buildFinishPage();
    void moveNotebook();
    bool sizeOnly() const;
    void setSizeOnly(bool on);
    // The account page's entries, the connection security and the certificate the
    // user trusts, with the options of the check.
    SessionSettings checkSettings();
    // The sign-in method, token command and earlier plain-text consent, from the account.
    void prepareSignIn(MailboxAccount& account);
    // Clears a refused password from the account page and the account (`saved`:
    // from the settings file too), so that the next check asks for it.
    void forgetRefusedPassword(bool saved);
    // Drops the header caches of accounts that are gone or point elsewhere now.
    void pruneHeaderCaches();

    std::unique_ptr<WizardMailboxUser> user_;
    std::unique_ptr<MailboxSession> session_;
    DeletionResult lastDeletion_;
    // The size of the mailbox the last check read, for the list's description.
    std::int64_t checkedMailboxBytes_ = 0;
    // mails() before the first check's session exists and after FormClose.
    TMails noMails_;
    QString cacheDir_;
    QPointer<ToptionForm> optionForm_;
    QPointer<HelpWindow> helpWindow_;
    bool started_ = false;
    bool closed_ = false;
    bool destroyed_ = false;
    QLabel* makerLabel = nullptr;
    QComboBox* securityCombo = nullptr;
    QComboBox* protocolCombo = nullptr;
    QComboBox* signInCombo = nullptr;
    FindSettingsPanel* findSettingsPanel = nullptr;

public:
    // Controls, named as their object names.
    QStackedWidget* Notebook1 = nullptr;
    QPushButton* helpButton = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QMenu* PopupMenu1 = nullptr;

    QLabel* Image5 = nullptr;
    QLabel* TitleLabel = nullptr;
    QLabel* descLabel = nullptr;
    QFrame* settingPanel = nullptr;
    QRadioButton* ChangeSettingRadio = nullptr;
    QRadioButton* launchEclientRadio = nullptr;
    QRadioButton* RetrieveNowRadio = nullptr;
    QComboBox* accountsCombo = nullptr;
    QCheckBox* SizeOnlyCheck = nullptr;
    QPushButton* welcomeOptionsButton = nullptr;
    QFrame* demoPanel = nullptr;

    QLabel* Image1 = nullptr;
    QLabel* accDescLabel = nullptr;
    // "Pop Server", or the protocol chosen.
    QLabel* serverLabel = nullptr;
    QGroupBox* accountGroup = nullptr;
    QLineEdit* userIDEdit = nullptr;
    QLineEdit* passWordEdit = nullptr;
    QCheckBox* SavePasswordCheck = nullptr;
    QLineEdit* popServerEdit = nullptr;
    QLineEdit* portEdit = nullptr;
    QPushButton* AdvanceButton = nullptr;

    QLabel* Image2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* FinishLabel = nullptr;
    QCheckBox* LaunchEclientCheck = nullptr;
    QComboBox* eclientsCombo = nullptr;
};

// The one wizard of the program (the main window).
extern TmainForm* mainForm;
