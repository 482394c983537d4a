#pragma once

#include <vector>

#include <QWidget>

#include "settings/Rules.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class RuleForm;

// The options dialog's Rules tab: friends and blocked senders, the server's
// spam verdicts with their thresholds, and the user's own rules. It edits a
// copy; the dialog's OK takes rules() back into the settings.
class RulesPage : public QWidget {
    Q_OBJECT
public:
    enum Section { friendsSection, blockedSection, verdictsSection, ownRulesSection };

    explicit RulesPage(QWidget* parent = nullptr, RuleForm* ruleForm = nullptr);

    void setRules(const Rules& rules);
    Rules rules() const;
    void showSection(Section section);

    RuleForm* ruleForm() const { return ruleForm_; }

    void AddRuleButtonClick();
    void RemoveRuleButtonClick();
    void EditRuleButtonClick();
    void moveRule(int by);
    void updateButtons();

    QComboBox* rulesSectionCombo;
    QStackedWidget* rulesStack;
    QListWidget* friendsListBox;
    QListWidget* blockedListBox;
    // By entry of serverVerdicts (rules/ServerVerdicts.h); a stand-in entry shares
    // the check of the entry before it, and a yes-or-no verdict has no threshold.
    std::vector<QCheckBox*> verdictChecks;
    std::vector<QDoubleSpinBox*> verdictThresholds;
    QListWidget* userRulesListBox;
    QPushButton* AddRuleButton;
    QPushButton* RemoveRuleButton;
    QPushButton* EditRuleButton;
    QPushButton* RuleUpButton;
    QPushButton* RuleDownButton;

private:
    QWidget* entriesPage(const char* prefix, const char* listName, const char* explanation,
                         QListWidget*& list);
    QWidget* verdictsPage();
    QWidget* ownRulesPage();
    void fillRuleRow(QListWidgetItem* item, const UserRule& rule);
    void syncEnabled();

    RuleForm* ruleForm_;
    std::vector<UserRule> userRules_;
};
