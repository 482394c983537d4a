#pragma once

#include <QDialog>

#include "settings/Rules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Rule": one of the user's own rules. A header field (From, To, Cc, Subject
// or any name typed in) contains, is or matches a text, or the size is above a
// limit in K; then the mail is marked or kept unmarked.
class RuleForm : public QDialog {
    Q_OBJECT
public:
    explicit RuleForm(QWidget* parent = nullptr);

    void setRule(const UserRule& rule);
    // The rule as the dialog shows it (after OK: as the user confirmed it).
    UserRule rule() const;
    // A field name, a text, a usable pattern, a whole size; false after telling the user.
    bool validate();

    QComboBox* ruleFieldCombo;
    QComboBox* ruleTestCombo;
    QLineEdit* ruleTextEdit;
    QLabel* ruleUnitLabel;
    QComboBox* ruleActionCombo;
    QCheckBox* ruleEnabledCheck;
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    bool sizeChosen() const;
    void fieldChanged();
};
