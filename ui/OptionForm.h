#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "settings/Options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QListWidget;
class QPushButton;
class QTabWidget;
class TAccountForm;
class TExTableForm;
class RulesPage;

// "Advance Options": edits the whole settings object. It works on copies of the
// lists; only OK (getOptions) writes them back, so Cancel leaves the settings as
// they were, references between accounts and programs included.
class KeptCopiesBox;
class ToptionForm : public QDialog {
    Q_OBJECT
public:
    enum Tab { AccountsTab = 0, programsTab = 1, OthersTab = 2, RulesTab = 3 };

    // Without dialogs given, the form makes its own account and program dialogs.
    explicit ToptionForm(QWidget* parent = nullptr, TAccountForm* accounts = nullptr,
                         TExTableForm* programs = nullptr);

    void setOptions(TOptions* options);
    // After OK: writes the lists and options back into the object of setOptions.
    TOptions* getOptions();
    // The tab shown at the next opening; otherwise the last active tab stays.
    void setActiveTab(Tab tab);
    Tab activeTab() const;

    TAccountForm* accountForm() const { return accountForm_; }
    TExTableForm* exTableForm() const { return exTableForm_; }
    RulesPage* rulesPage() const { return rulesPage_; }

    void FormCreate();
    void PageControl1Change();
    void AddAccButtonClick();
    void RemoveAccButtonClick();
    void PropAccButtonClick();
    void accListBoxClick();
    void programsTabEnter();
    void AddPrgButtonClick();
    void RemovePrgButtonClick();
    void PropPrgButtonClick();
    void prgListBoxClick();
    void okButtonClick();
    void updateAccountDetails();
    void updateProgramDetails();
    bool validate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::vector<std::string> programNames() const;
    // With no program in the list, the mail programs installed here are offered.
    void offerInstalledPrograms();
    void addInstalledProgram();

    TOptions* options_ = nullptr;
    TAccounts accounts_;
    TExecutables programs_;
    TAccountForm* accountForm_;
    TExTableForm* exTableForm_;

    QTabWidget* PageControl1;
    QComboBox* defaultAccCombo;
    QListWidget* accListBox;
    QPushButton* AddAccButton;
    QPushButton* RemoveAccButton;
    QPushButton* PropAccButton;
    QLabel* accDescLabel;
    QListWidget* prgListBox;
    QPushButton* AddPrgButton;
    QPushButton* RemovePrgButton;
    QPushButton* PropPrgButton;
    QLabel* prgDescLabel;
    QWidget* installedPrgRow;
    QComboBox* installedPrgCombo;
    QCheckBox* AutoLoginCheck;
    QCheckBox* TraceCheck;
    // The autostart entry (watch/Autostart.h): the file is the setting.
    QCheckBox* autostartCheck_;
    void applyAutostart();
    QLineEdit* previewLinesEdit;
    QSpinBox* timeoutSpin;
    QComboBox* languageCombo = nullptr;
    RulesPage* rulesPage_;
    KeptCopiesBox* keptCopiesBox_;
};
