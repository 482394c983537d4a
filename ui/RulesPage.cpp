/*
 * Builds the page for editing the mail rules: a combo box picks one of four stacked sections, for
 * friends, blocked senders, server verdicts and own rules. setRules() copies the rules into the
 * page and rules() collects them again. The address lists and verdicts live in their widgets
 * alone. The own rules live in userRules_ and are shown in a list box; row i has to stand for
 * userRules_[i], so adding, removing, editing and moving change both together. New and edited
 * rules go through one RuleForm that is used again each time.
 */
#include "ui/RulesPage.h"

#include <algorithm>

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "rules/RuleEngine.h"
#include "rules/RuleTexts.h"
#include "rules/ServerVerdicts.h"
#include "ui/HelpContext.h"
#include "ui/RuleForm.h"
#include "ui/RuleTextDisplay.h"
#include "ui/WrapLabel.h"
#include "util/DisplayText.h"
#include "util/ListSelection.h"

namespace {

// These texts are only marked for translation here; tr() looks them up when the page is built. The
// context has to be RulesPage, the class whose tr() is called, or the translation is not found.
const char* const explainText = QT_TRANSLATE_NOOP(
    "RulesPage", "Mails these rules pick are marked before you see the list; nothing is deleted "
                 "until you confirm. The list's Reason column says which rule marked a mail.");
const char* const friendsText =
    QT_TRANSLATE_NOOP("RulesPage", "Mails from these senders are never marked.");
const char* const blockedText =
    QT_TRANSLATE_NOOP("RulesPage", "Mails from these senders are marked.");
const char* const entryHint =
    QT_TRANSLATE_NOOP("RulesPage", "An address, a domain, or a wildcard such as "
                                   "*@news.example.com or *.example.net.");
const char* const verdictsText = QT_TRANSLATE_NOOP(
    "RulesPage", "Most providers run a spam filter that writes its verdict into each mail's "
                 "header. Mark these mails:");
const char* const ownRulesText =
    QT_TRANSLATE_NOOP("RulesPage", "The first rule that applies decides:");
const char* const patternHint = QT_TRANSLATE_NOOP(
    "RulesPage", "\"contains\" and \"is\" take plain text; \"matches\" takes a regular "
                 "expression, such as ^(win|free)\\b. Case does not matter.");

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Inside a dialog, a push button with the focus would otherwise become the default one, and
    // Enter would press it instead of the dialog's own default button.
    button->setAutoDefault(false);
    return button;
}

QLabel* makeText(QWidget* parent, const char* name, const QString& text) {
    auto* label = new WrapLabel(parent);
    label->setObjectName(name);
    label->setText(text);
    return label;
}

QDoubleSpinBox* makeThreshold(QWidget* parent, const char* name) {
    auto* edit = new QDoubleSpinBox(parent);
    edit->setObjectName(name);
    // The spin box clamps to this range and rounds to one decimal: 5000 would be shown, and read
    // back, as 1000.0.
    edit->setRange(-1000, 1000);
    edit->setDecimals(1);
    edit->setSingleStep(0.5);
    // Wide enough for the longest value of the range, with 36 pixels to spare.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("-1000.0") + 36);
    return edit;
}

std::vector<std::string> entries(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) {
        // A row that was added but not filled in yet is left out. The order of the rows and any
        // duplicates are kept.
        const QString text = list->item(i)->text().trimmed();
        if (!text.isEmpty())
            out.push_back(fromDisplay(text));
    }
    return out;
}

void fillEntries(QListWidget* list, const std::vector<std::string>& values) {
    list->clear();
    for (const std::string& value : values) {
        // Given the list as its parent, the item appends itself and is owned by the list. Items
        // are not editable by default, hence the flag.
        auto* item = new QListWidgetItem(toPlainDisplay(value), list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

} // namespace

RulesPage::RulesPage(QWidget* parent, RuleForm* ruleForm)
    : QWidget(parent), ruleForm_(ruleForm ? ruleForm : new RuleForm(this)) {
    // A form made here is a child of the page and is deleted with it; one passed in keeps the
    // parent it has.
    setObjectName("RulesTab");
    QLabel* explain = makeText(this, "rulesTabExplainLabel", tr(explainText));

    rulesSectionCombo = new QComboBox(this);
    rulesSectionCombo->setObjectName("rulesSectionCombo");
    rulesSectionCombo->addItems({tr("Friends"), tr("Blocked senders"),
                                 tr("Your provider's spam verdicts"), tr("Own rules")});
    auto* showLabel = new QLabel(tr("&Show:"), this);
    showLabel->setObjectName("rulesSectionLabel");
    showLabel->setBuddy(rulesSectionCombo);

    rulesStack = new QStackedWidget(this);
    rulesStack->setObjectName("rulesStack");
    // The order has to match the entries of the combo box and the Section enum, since the index is
    // passed on unchanged from one to the other.
    rulesStack->addWidget(entriesPage("Friend", "friendsListBox", friendsText, friendsListBox));
    rulesStack->addWidget(entriesPage("Blocked", "blockedListBox", blockedText, blockedListBox));
    rulesStack->addWidget(verdictsPage());
    rulesStack->addWidget(ownRulesPage());

    auto* showRow = new QHBoxLayout;
    showRow->addWidget(showLabel);
    showRow->addWidget(rulesSectionCombo, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explain);
    layout->addLayout(showRow);
    layout->addWidget(rulesStack, 1);

    setHelpContext(this, HelpTopic::rules);
    setHelpContext(rulesSectionCombo, HelpTopic::rules);
    connect(rulesSectionCombo, &QComboBox::currentIndexChanged, rulesStack,
            &QStackedWidget::setCurrentIndex);
    // Needs the list and the buttons that ownRulesPage() makes, so it has to come after the stack
    // is filled.
    updateButtons();
}

// A list of addresses edited in place, with Add, Remove and Edit at its right.
QWidget* RulesPage::entriesPage(const char* prefix, const char* listName, const char* explanation,
                                QListWidget*& list) {
    auto* page = new QWidget(this);
    page->setObjectName(QString(prefix) + "Page");
    // Assigned through the reference, so this call is what sets friendsListBox or blockedListBox.
    list = new QListWidget(page);
    list->setObjectName(listName);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    auto* add = makeButton(page, QString("Add%1Button").arg(prefix), tr("&Add"));
    auto* remove = makeButton(page, QString("Remove%1Button").arg(prefix), tr("Re&move"));
    auto* edit = makeButton(page, QString("Edit%1Button").arg(prefix), tr("E&dit"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(edit);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(list, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeText(page, "", tr(explanation)));
    layout->addLayout(row, 1);
    layout->addWidget(makeText(page, "", tr(entryHint)));

    QListWidget* l = list;
    connect(add, &QPushButton::clicked, this, [l] {
        // The row starts out empty and opens for editing at once. If the user gives up, the
        // closeEditor handler below takes it away again.
        auto* item = new QListWidgetItem(l);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        l->clearSelection();
        l->setCurrentItem(item);
        l->editItem(item);
    });
    connect(remove, &QPushButton::clicked, this, [l] {
        // selectedItems() returns a list of its own, which stays usable while each deleted item
        // takes itself out of the list box.
        for (QListWidgetItem* item : l->selectedItems())
            delete item;
    });
    connect(edit, &QPushButton::clicked, this, [l] {
        // With nothing selected the index is negative, and item() returns null for it.
        if (QListWidgetItem* item = l->item(lastSelectedIndex(l)))
            l->editItem(item);
    });
    // An entry left empty (a new one given up, or one cleared) goes away.
    connect(l->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [l] {
        // From the end, because takeItem() moves the later rows up by one, and a loop from the
        // start would skip the row after each one removed. takeItem() also gives up ownership, so
        // the item has to be deleted here.
        for (int i = l->count() - 1; i >= 0; --i)
            if (l->item(i)->text().trimmed().isEmpty())
                delete l->takeItem(i);
    });
    // Rows also go without a click on Remove, when an empty entry is dropped, so this is tied to
    // the removal of rows as well as to the selection.
    auto enable = [l, remove, edit] {
        const bool selected = !l->selectedItems().isEmpty();
        remove->setEnabled(selected);
        edit->setEnabled(selected);
    };
    connect(l, &QListWidget::itemSelectionChanged, this, enable);
    connect(l->model(), &QAbstractItemModel::rowsRemoved, this, enable);
    enable();
    return page;
}

QWidget* RulesPage::verdictsPage() {
    auto* page = new QWidget(this);
    page->setObjectName("VerdictsPage");
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    for (const ServerVerdict& v : serverVerdicts) {
        if (v.standsInForPrevious) {
            verdictChecks.push_back(verdictChecks.back());
            verdictThresholds.push_back(verdictThresholds.back());
            continue;
        }
        auto* check =
            new QCheckBox(QCoreApplication::translate("ServerVerdicts", v.checkText), page);
        check->setObjectName(v.checkName);
        setHelpContext(check, HelpTopic::serverVerdicts);
        if (*v.checkTip)
            check->setToolTip(QCoreApplication::translate("ServerVerdicts", v.checkTip));
        const int row = grid->rowCount();
        QDoubleSpinBox* threshold = nullptr;
        // Without a threshold the check takes both columns, and a null spin box is stored so that
        // the indexes still match.
        if (v.threshold) {
            QString name = v.checkName;
            // A check named "xCheck" gets a spin box named "xEdit".
            name.replace("Check", "Edit");
            threshold = makeThreshold(page, qPrintable(name));
            connect(check, &QCheckBox::toggled, threshold, &QWidget::setEnabled);
            grid->addWidget(check, row, 0);
            grid->addWidget(threshold, row, 1);
        } else {
            grid->addWidget(check, row, 0, 1, 2);
        }
        verdictChecks.push_back(check);
        verdictThresholds.push_back(threshold);
    }
    grid->setColumnStretch(2, 1);
    setHelpContext(page, HelpTopic::serverVerdicts);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeText(page, "verdictsExplainLabel", tr(verdictsText)));
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

QWidget* RulesPage::ownRulesPage() {
    auto* page = new QWidget(this);
    page->setObjectName("OwnRulesPage");
    userRulesListBox = new QListWidget(page);
    userRulesListBox->setObjectName("userRulesListBox");
    userRulesListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    AddRuleButton = makeButton(page, "AddRuleButton", tr("&Add"));
    RemoveRuleButton = makeButton(page, "RemoveRuleButton", tr("Re&move"));
    EditRuleButton = makeButton(page, "EditRuleButton", tr("E&dit"));
    RuleUpButton = makeButton(page, "RuleUpButton", tr("U&p"));
    RuleDownButton = makeButton(page, "RuleDownButton", tr("Do&wn"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b :
         {AddRuleButton, RemoveRuleButton, EditRuleButton, RuleUpButton, RuleDownButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(userRulesListBox, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeText(page, "ownRulesExplainLabel", tr(ownRulesText)));
    layout->addLayout(row, 1);
    layout->addWidget(makeText(page, "patternHintLabel", tr(patternHint)));

    connect(AddRuleButton, &QPushButton::clicked, this, &RulesPage::AddRuleButtonClick);
    connect(RemoveRuleButton, &QPushButton::clicked, this, &RulesPage::RemoveRuleButtonClick);
    connect(EditRuleButton, &QPushButton::clicked, this, &RulesPage::EditRuleButtonClick);
    connect(RuleUpButton, &QPushButton::clicked, this, [this] { moveRule(-1); });
    connect(RuleDownButton, &QPushButton::clicked, this, [this] { moveRule(1); });
    connect(userRulesListBox, &QListWidget::itemDoubleClicked, this,
            &RulesPage::EditRuleButtonClick);
    connect(userRulesListBox, &QListWidget::itemSelectionChanged, this, &RulesPage::updateButtons);
    // The check box of a row is the rule's "enabled".
    connect(userRulesListBox, &QListWidget::itemChanged, this, &RulesPage::syncEnabled);
    return page;
}

void RulesPage::fillRuleRow(QListWidgetItem* item, const UserRule& rule) {
    // Each setter below would emit itemChanged and so run syncEnabled(). A new item has no check
    // state yet and reads as unchecked, so its rule in userRules_ would be switched off; rule
    // refers to that same element, and the last line would then show it unchecked. The list's
    // model is not blocked, so the view still repaints.
    const QSignalBlocker block(userRulesListBox);
    QString text = shownRuleText(ruleDescriptionWithAction(rule));
    // A pattern RE2 refuses (from the settings file): kept as it is, shown as not
    // applied until the user corrects it.
    const std::string why = unusableReason(rule);
    if (!why.empty()) {
        text = tr("%1 (not in use)").arg(text);
        item->setToolTip(tr("Not in use: the pattern cannot be used (%1). Edit the rule to "
                            "correct it.")
                             .arg(toPlainDisplay(why)));
        item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    } else {
        // An edited rule keeps its item, so the marks of an earlier unusable pattern have to be
        // cleared. The empty QVariant brings back the view's own text colour.
        item->setToolTip(QString());
        item->setIcon(QIcon());
        item->setData(Qt::ForegroundRole, QVariant());
    }
    item->setText(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(rule.enabled ? Qt::Checked : Qt::Unchecked);
}

void RulesPage::syncEnabled() {
    // All rows are copied, whichever one changed, and the loop stops at the end of the shorter
    // list.
    for (int i = 0; i < userRulesListBox->count() && i < int(userRules_.size()); ++i)
        userRules_[std::size_t(i)].enabled = userRulesListBox->item(i)->checkState() == Qt::Checked;
}

void RulesPage::setRules(const Rules& rules) {
    fillEntries(friendsListBox, rules.friends);
    fillEntries(blockedListBox, rules.blocked);
    for (std::size_t i = 0; i < verdictChecks.size(); ++i) {
        const ServerVerdict& v = serverVerdicts[i];
        // v.enabled and v.threshold are pointers to members of Rules. Entries that share a check
        // set it in turn, so the last one decides what is shown, and rules() writes that state
        // back to each of them.
        verdictChecks[i]->setChecked(rules.*v.enabled);
        if (verdictThresholds[i]) {
            verdictThresholds[i]->setValue(rules.*v.threshold);
            // toggled is emitted only on a change, so the spin box needs this when the check was
            // in the right state already.
            verdictThresholds[i]->setEnabled(rules.*v.enabled);
        }
    }
    userRules_ = rules.rules;
    userRulesListBox->clear();
    for (const UserRule& rule : userRules_)
        fillRuleRow(new QListWidgetItem(userRulesListBox), rule);
    updateButtons();
}

Rules RulesPage::rules() const {
    // Starts from the defaults, so a member that is not set below does not carry over from
    // setRules().
    Rules r;
    r.friends = entries(friendsListBox);
    r.blocked = entries(blockedListBox);
    for (std::size_t i = 0; i < verdictChecks.size(); ++i) {
        const ServerVerdict& v = serverVerdicts[i];
        r.*v.enabled = verdictChecks[i]->isChecked();
        if (verdictThresholds[i])
            r.*v.threshold = verdictThresholds[i]->value();
    }
    // The check boxes need no reading here, because syncEnabled() has already copied them into
    // userRules_.
    r.rules = userRules_;
    return r;
}

void RulesPage::showSection(Section section) {
    rulesSectionCombo->setCurrentIndex(section);
}

void RulesPage::updateButtons() {
    // With three rows, row 2 has no Down (2 + 1 < 3 is false) and row 0 has no Up. With nothing
    // selected the row is negative and all four buttons are off.
    const int row = lastSelectedIndex(userRulesListBox);
    const bool selected = row >= 0;
    RemoveRuleButton->setEnabled(selected);
    EditRuleButton->setEnabled(selected);
    RuleUpButton->setEnabled(selected && row > 0);
    RuleDownButton->setEnabled(selected && row + 1 < userRulesListBox->count());
}

void RulesPage::AddRuleButtonClick() {
    // The form still holds the rule it showed last, so it is set back to the defaults first.
    ruleForm_->setRule(UserRule());
    if (ruleForm_->exec() == QDialog::Accepted) {
        userRules_.push_back(ruleForm_->rule());
        auto* item = new QListWidgetItem(userRulesListBox);
        fillRuleRow(item, userRules_.back());
        userRulesListBox->setCurrentItem(item);
    }
    updateButtons();
}

void RulesPage::RemoveRuleButtonClick() {
    const int row = lastSelectedIndex(userRulesListBox);
    if (row >= 0 && row < int(userRules_.size())) {
        userRules_.erase(userRules_.begin() + row);
        // takeItem() only detaches the row, so the item is deleted here. The rule goes from the
        // same index, or the rows after it would stand for the wrong rules.
        delete userRulesListBox->takeItem(row);
    }
    updateButtons();
}

void RulesPage::EditRuleButtonClick() {
    const int row = lastSelectedIndex(userRulesListBox);
    if (row >= 0 && row < int(userRules_.size())) {
        // The form works on its own copy, so Cancel leaves both the rule and its row unchanged.
        ruleForm_->setRule(userRules_[std::size_t(row)]);
        if (ruleForm_->exec() == QDialog::Accepted) {
            userRules_[std::size_t(row)] = ruleForm_->rule();
            fillRuleRow(userRulesListBox->item(row), userRules_[std::size_t(row)]);
        }
    }
    updateButtons();
}

void RulesPage::moveRule(int by) {
    const int row = lastSelectedIndex(userRulesListBox);
    const int to = row + by;
    // row needs its own test: -1 with by = 1 gives to = 0, which would pass the other two.
    if (row < 0 || to < 0 || to >= int(userRules_.size()))
        return;
    // The rules are swapped and both rows refilled, while the items stay where they are. Moving
    // row 2 up in A, B, C gives A, C, B.
    std::swap(userRules_[std::size_t(row)], userRules_[std::size_t(to)]);
    fillRuleRow(userRulesListBox->item(row), userRules_[std::size_t(row)]);
    fillRuleRow(userRulesListBox->item(to), userRules_[std::size_t(to)]);
    // The selection follows the moved rule, so a repeated click moves the same rule on.
    userRulesListBox->setCurrentRow(to);
    updateButtons();
}
