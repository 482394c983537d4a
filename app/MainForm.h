#pragma once
// The wizard window: four pages, the page machine and the mailbox operations
// that drive the POP3 client.
#include <memory>
#include <string>

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "app/MailboxSession.h"
#include "mail/Mail.h"
#include "settings/Options.h"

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
class TPop3Socket;
class TmailListForm;
class ToptionForm;

class TmainForm : public QWidget {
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
    // Clears a refused password from the account page and the account (`saved`:
    // from the settings file too), so that the next check asks for it.
    void forgetRefusedPassword(bool saved);
    bool deleteSelectedMails();
    void logoutMailbox();
    bool retrieveMail(TMail& mail);
    bool retrieveMailTop(TMail& mail, int lines);

    // Mail selection page.
    void runMailListPage();

    // Finish page.
    void showFinishPage();
    void restartWizard();
    void storeFinishChoices();
    void leaveFinishPage();

    // Drops the header caches of accounts that are gone or point elsewhere now.
    void pruneHeaderCaches();

    // Trace sink of the POP3 client.
    void traceLine(const std::string& line);

    // The visit to the mailbox; the wizard's names below refer into it.
    std::unique_ptr<MailboxSession> mailbox;
    int& deletedCount;
    TMails& mails;
    std::unique_ptr<TPop3Socket>& pop3;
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
    // user trusts.
    MailboxAccount checkedAccount();
    // The sign-in method, token command and plain-text question, from the account.
    void prepareSignIn(MailboxAccount& account);

    QPointer<ToptionForm> optionForm_;
    QPointer<HelpWindow> helpWindow_;
    bool started_ = false;
    bool closed_ = false;
    bool destroyed_ = false;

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
    QLabel* makerLabel = nullptr;
    QLabel* descLabel = nullptr;
    QFrame* settingPanel = nullptr;
    QRadioButton* ChangeSettingRadio = nullptr;
    QRadioButton* launchEclientRadio = nullptr;
    QRadioButton* RetrieveNowRadio = nullptr;
    QComboBox* accountsCombo = nullptr;
    QCheckBox* SizeOnlyCheck = nullptr;

    QLabel* Image1 = nullptr;
    QLabel* accDescLabel = nullptr;
    QGroupBox* accountGroup = nullptr;
    QLineEdit* userIDEdit = nullptr;
    QLineEdit* passWordEdit = nullptr;
    QCheckBox* SavePasswordCheck = nullptr;
    QLineEdit* popServerEdit = nullptr;
    QLineEdit* portEdit = nullptr;
    QComboBox* securityCombo = nullptr;
    QComboBox* signInCombo = nullptr;
    QPushButton* AdvanceButton = nullptr;

    QLabel* Image2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* FinishLabel = nullptr;
    QCheckBox* LaunchEclientCheck = nullptr;
    QComboBox* eclientsCombo = nullptr;
};

// The one wizard of the program (the main window).
extern TmainForm* mainForm;
