#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "settings/Options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class FindSettingsPanel;
class BackgroundCheckPanel;

// "Account Properties": edits one account record in place.
class TAccountForm : public QDialog {
    Q_OBJECT
public:
    explicit TAccountForm(QWidget* parent = nullptr);

    // Keeps the record and copies it into the controls.
    void setAccount(TAccount* account);
    // Replaces the program choices; afterwards none is selected.
    void setPrograms(const std::vector<std::string>& names);
    // After OK: copies the controls into the record given to setAccount.
    TAccount* getAccount();

    // The account's port follows a change of the security choice.
    static std::string portForSecurity(const std::string& port, int security);
    // The same for a change of the protocol or the security: a port that is one of
    // the protocols' defaults (110/995, 143/993) becomes the default of the choice,
    // a port typed by the user stays.
    static std::string portFor(const std::string& port, int protocol, int security);
    static QString protocolText(int protocol);
    // The server's and the port's fields name the protocol chosen ("Pop Server" for
    // POP3): their label and tool tips, and the security choice's tip on the port.
    static void showProtocolTexts(int protocol, QLabel* serverLabel, QLineEdit* server,
                                  QLineEdit* port, QComboBox* security);

    void FormCreate();
    void FormActivate();
    void OkButtonClick();
    void launchEclientCheckClick();
    void securityComboChange();
    void protocolComboChange();
    void updateProgramCombo();
    // The fields of IMAP accounts alone, shown for IMAP only.
    void showImapFields();
    bool validate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* serverLabel_ = nullptr;
    TAccount* account_ = nullptr;

    QLineEdit* nameEdit;
    QLineEdit* UserIDEdit;
    QLineEdit* passwordEdit;
    QCheckBox* saveCheck;
    QLineEdit* popServerEdit;
    QLineEdit* portEdit;
    QComboBox* securityCombo;
    QComboBox* protocolCombo;
    // IMAP only: delete the marked mails for good instead of moving them to the trash.
    QCheckBox* deleteForGoodCheck;
    // IMAP only: the folder checked; empty for INBOX.
    QLineEdit* imapFolderEdit;
    QLabel* imapFolderLabel_ = nullptr;
    QComboBox* signInCombo;
    QLineEdit* tokenCommandEdit;
    QCheckBox* launchEclientCheck;
    QComboBox* EclientsCombo;
    QPushButton* OkButton;
    QPushButton* cancelButton;
    FindSettingsPanel* findSettingsPanel;

    // The background check: the switch, its interval, and whether it could log in.
    BackgroundCheckPanel* backgroundPanel_;
    void updateBackgroundPanel();
};
