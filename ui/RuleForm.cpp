/*
 * Builds the dialog for one mail rule and carries a UserRule in and out of its widgets. setRule()
 * fills the widgets, the user edits them, and OK runs validate(); the dialog is accepted only when
 * that passes, and the caller then reads rule(). The widgets are the only state, so validate()
 * works on what rule() collects from them. The field box steers the rest: with Size chosen, the
 * test list has a single entry and the text is a limit in K.
 */
#include "ui/RuleForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "rules/RuleEngine.h"
#include "rules/RuleTexts.h"
#include "ui/DialogFrame.h"
#include "util/DisplayText.h"
#include "util/MessageBoxes.h"

namespace {

// Shown, compared and stored as it stands, untranslated, so that a stored rule means the same in
// each language.
const char* const sizeField = "Size";
const char* const noFieldText =
    QT_TRANSLATE_NOOP("RuleForm", "Please enter the name of a header field, such as Subject.");
const char* const noTextText = QT_TRANSLATE_NOOP("RuleForm", "Please enter the text to look for.");
const char* const badPatternText = QT_TRANSLATE_NOOP("RuleForm", "The pattern cannot be used: ");
const char* const badSizeText =
    QT_TRANSLATE_NOOP("RuleForm", "Please enter the size in K as a whole number.");

// Header field names are printable ASCII without blanks and colons (RFC 5322 2.2).
bool validFieldName(const std::string& name) {
    // "List-Id" passes; "List Id" fails on the blank (32) and "Subject:" on the colon. The bytes
    // of a non-ASCII letter are 128 or more and fail as well.
    if (name.empty())
        return false;
    for (unsigned char c : name)
        if (c <= 32 || c >= 127 || c == ':')
            return false;
    return true;
}

} // namespace

RuleForm::RuleForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ruleForm");
    setWindowTitle(tr("Rule"));
    setPropertiesWindowFlags(this);

    ruleFieldCombo = new QComboBox(this);
    ruleFieldCombo->setObjectName("ruleFieldCombo");
    ruleFieldCombo->setEditable(true);
    // Without this, Enter in the edit field would add the typed name to the list.
    ruleFieldCombo->setInsertPolicy(QComboBox::NoInsert);
    ruleFieldCombo->addItems({"Subject", "From", "To", "Cc", sizeField});
    ruleFieldCombo->setToolTip(
        tr("A header field, or any field name typed in (List-Id, X-Mailer, ...)"));
    ruleTestCombo = new QComboBox(this);
    ruleTestCombo->setObjectName("ruleTestCombo");
    ruleTextEdit = makeEdit(this, "ruleTextEdit");
    ruleUnitLabel = new QLabel(tr("K"), this);
    ruleUnitLabel->setObjectName("ruleUnitLabel");
    ruleActionCombo = new QComboBox(this);
    ruleActionCombo->setObjectName("ruleActionCombo");
    // The position in the list stands for the action: setRule() and rule() both take index 1 as
    // ruleKeep.
    for (int a = 0; a < ruleActionCount; ++a)
        ruleActionCombo->addItem(QCoreApplication::translate("RuleTexts", ruleActionText(a)));
    ruleEnabledCheck = new QCheckBox(tr("&Enabled"), this);
    ruleEnabledCheck->setObjectName("ruleEnabledCheck");

    auto* grid = new QGridLayout;
    grid->addWidget(makeLabel(this, "ruleFieldLabel", tr("&Field:"), ruleFieldCombo), 0, 0);
    grid->addWidget(ruleFieldCombo, 0, 1, 1, 2);
    grid->addWidget(makeLabel(this, "ruleTestLabel", tr("&Test:"), ruleTestCombo), 1, 0);
    grid->addWidget(ruleTestCombo, 1, 1, 1, 2);
    grid->addWidget(makeLabel(this, "ruleTextLabel", tr("Te&xt:"), ruleTextEdit), 2, 0);
    grid->addWidget(ruleTextEdit, 2, 1);
    grid->addWidget(ruleUnitLabel, 2, 2);
    grid->addWidget(makeLabel(this, "ruleActionLabel", tr("T&hen:"), ruleActionCombo), 3, 0);
    grid->addWidget(ruleActionCombo, 3, 1, 1, 2);
    grid->addWidget(ruleEnabledCheck, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    okButton = new QPushButton(tr("&OK"), this);
    okButton->setObjectName("okButton");
    okButton->setDefault(true);
    cancelButton = new QPushButton(tr("&Cancel"), this);
    cancelButton->setObjectName("cancelButton");
    cancelButton->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(okCancelRow(okButton, cancelButton));

    connect(ruleFieldCombo, &QComboBox::currentTextChanged, this, &RuleForm::fieldChanged);
    connect(okButton, &QPushButton::clicked, this, [this] {
        if (validate())
            accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The test list is still empty here; setRule() fills it through fieldChanged().
    setRule(UserRule());
    fixDialogSize(this, QSize(300, 190));
}

bool RuleForm::sizeChosen() const {
    // Typed forms such as " size " count too; rule() then stores the name as sizeField spells it.
    return ruleFieldCombo->currentText().trimmed().compare(sizeField, Qt::CaseInsensitive) == 0;
}

// The size has its one test; a text field has the other three.
void RuleForm::fieldChanged() {
    const bool size = sizeChosen();
    // One entry means that the list was last filled for Size. It is rebuilt only on a change
    // between the two kinds, so going from Subject to From keeps the test the user picked.
    const bool wasSize = ruleTestCombo->count() == 1;
    if (ruleTestCombo->count() == 0 || size != wasSize) {
        ruleTestCombo->clear();
        if (size) {
            ruleTestCombo->addItem(
                QCoreApplication::translate("RuleTexts", ruleTestText(ruleSizeAbove)));
        } else {
            for (int t = ruleContains; t <= ruleMatches; ++t)
                ruleTestCombo->addItem(QCoreApplication::translate("RuleTexts", ruleTestText(t)));
        }
    }
    ruleUnitLabel->setVisible(size);
}

void RuleForm::setRule(const UserRule& rule) {
    const bool size = rule.test == ruleSizeAbove;
    ruleFieldCombo->setEditText(size ? QString(sizeField) : toDisplay(rule.field));
    // setEditText() signals nothing when the text is the same as before, so the test list is
    // brought up to date here, before an index is set in it.
    fieldChanged();
    if (size) {
        // 1500 gives 1 + 1 = 2, and 2000 gives 2 + 0 = 2.
        const bool wholeK = rule.sizeLimit % 1000 == 0;
        // A limit that is no whole number of K (a hand-edited file) rounds up.
        ruleTextEdit->setText(QString::number(rule.sizeLimit / 1000 + (wholeK ? 0 : 1)));
    } else {
        // The number of a text test is also its index in the list, and rule() relies on the same.
        // A number outside the range falls back to the first test.
        ruleTestCombo->setCurrentIndex(rule.test >= 0 && rule.test < ruleSizeAbove ? rule.test : 0);
        ruleTextEdit->setText(toDisplay(rule.text));
    }
    ruleActionCombo->setCurrentIndex(rule.action == ruleKeep ? 1 : 0);
    ruleEnabledCheck->setChecked(rule.enabled);
}

UserRule RuleForm::rule() const {
    UserRule rule;
    rule.enabled = ruleEnabledCheck->isChecked();
    rule.action = ruleActionCombo->currentIndex() == 1 ? ruleKeep : ruleMark;
    if (sizeChosen()) {
        rule.field = sizeField;
        rule.test = ruleSizeAbove;
        bool ok = false;
        const int k = ruleTextEdit->text().trimmed().toInt(&ok);
        // The cap keeps the product within an int: 2000000 * 1000 = 2000000000 is below
        // 2147483647. Text that is no usable number gives 0 here, which is why validate() parses
        // the text again itself.
        rule.sizeLimit = ok && k >= 0 && k <= 2000000 ? k * 1000 : 0;
    } else {
        rule.field = fromDisplay(ruleFieldCombo->currentText().trimmed());
        rule.test = ruleTestCombo->currentIndex();
        // Kept as typed, since blanks at either end can be part of what is looked for; validate()
        // refuses only a text of nothing but blanks.
        rule.text = fromDisplay(ruleTextEdit->text());
    }
    return rule;
}

bool RuleForm::validate() {
    const UserRule r = rule();
    if (r.test == ruleSizeAbove) {
        bool ok = false;
        const int k = ruleTextEdit->text().trimmed().toInt(&ok);
        if (!ok || k < 0 || k > 2000000) {
            infoBox(tr(badSizeText).toStdString());
            ruleTextEdit->setFocus();
            return false;
        }
        return true;
    }
    if (!validFieldName(r.field)) {
        infoBox(tr(noFieldText).toStdString());
        ruleFieldCombo->setFocus();
        return false;
    }
    if (ruleTextEdit->text().trimmed().isEmpty()) {
        infoBox(tr(noTextText).toStdString());
        ruleTextEdit->setFocus();
        return false;
    }
    if (r.test == ruleMatches) {
        const std::string problem = checkPattern(r.text);
        // An empty result means that the pattern can be used; otherwise the result is shown after
        // the message.
        if (!problem.empty()) {
            infoBox(tr(badPatternText).toStdString() + problem);
            ruleTextEdit->setFocus();
            return false;
        }
    }
    return true;
}
