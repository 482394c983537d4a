// "E-mail address" and "Find Settings": finds the server settings of an address and
// fills them into the account controls it is given, says where they came from, and
// "Test" signs in with what the controls hold (over POP3 or IMAP, as finder().imap
// says). Used by the wizard's account page and by the account dialog.
#pragma once

#include <memory>
#include <string>

#include <QWidget>

#include "net/SettingsFinder.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TIPSocket;
struct TAccount;

// The controls the panel fills and signs in with; tokenCommand may be null.
struct AccountFields {
    QLineEdit* userId = nullptr;
    QLineEdit* password = nullptr;
    QLineEdit* server = nullptr;
    QLineEdit* port = nullptr;
    QComboBox* security = nullptr;
    QComboBox* signIn = nullptr;
    QLineEdit* tokenCommand = nullptr;
};

class FindSettingsPanel : public QWidget {
    Q_OBJECT
public:
    FindSettingsPanel(const AccountFields& fields, QWidget* parent = nullptr);
    ~FindSettingsPanel() override;

    void setAddress(const std::string& address);
    // The address box from a stored account: its user id when that is an address.
    void loadAccount(const TAccount& account);
    std::string address() const;
    // The search and its seams (tests point its ports at private servers).
    SettingsFinder& finder() { return finder_; }
    // Time a silent server gets during Test.
    int testTimeoutMs = 15000;
    void focusAddress();

    void findSettingsClick();
    void testClick();
    void cancelClick();
    // What was found, in the user's words.
    static QString describe(const FoundSettings& found, const std::string& address);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void searchFinished();
    void apply(const FoundSettings& found);
    void setBusy(bool busy);
    void showText(const QString& text);
    // The test's sign-in, mails waiting and sign-out; the method used is returned.
    QString testPop3(int& mails, bool& encrypted);
    QString testImap(int& mails, bool& encrypted);
    // The controls' account on the test's socket.
    template <class Socket> void prepareTest(Socket& socket);

    AccountFields fields_;
    SettingsFinder finder_;
    std::unique_ptr<TIPSocket> test_;
    QLineEdit* emailEdit;
    QPushButton* findSettingsButton;
    QPushButton* testButton;
    QPushButton* findCancelButton;
    QLabel* foundLabel;
};
