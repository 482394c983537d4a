#include "ui/RulesPage.h"

#include <algorithm>

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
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
#include "ui/RuleForm.h"
#include "ui/WrapLabel.h"
#include "util/DisplayText.h"
#include "util/ListSelection.h"

namespace {

const char* const explainText =
    "Mails these rules pick are marked before you see the list; nothing is deleted until you "
    "confirm.";
const char* const friendsText = "Mails from these senders are never marked.";
const char* const blockedText = "Mails from these senders are marked.";
const char* const entryHint = "An address, a domain, or a wildcard such as *@news.example.com "
                              "or *.example.net.";
const char* const verdictsText = "Mark what the server's spam filter says is spam:";
const char* const ownRulesText = "The first rule that applies decides:";

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel* makeText(QWidget* parent, const char* name, const char* text) {
    auto* label = new WrapLabel(parent);
    label->setObjectName(name);
    label->setText(text);
    return label;
}

QDoubleSpinBox* makeThreshold(QWidget* parent, const char* name) {
    auto* edit = new QDoubleSpinBox(parent);
    edit->setObjectName(name);
    edit->setRange(-1000, 1000);
    edit->setDecimals(1);
    edit->setSingleStep(0.5);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("-1000.0") + 36);
    return edit;
}

std::vector<std::string> entries(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text().trimmed();
        if (!text.isEmpty())
            out.push_back(fromDisplay(text));
    }
    return out;
}

void fillEntries(QListWidget* list, const std::vector<std::string>& values) {
    list->clear();
    for (const std::string& value : values) {
        auto* item = new QListWidgetItem(toPlainDisplay(value), list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

} // namespace

RulesPage::RulesPage(QWidget* parent, RuleForm* ruleForm)
    : QWidget(parent), ruleForm_(ruleForm ? ruleForm : new RuleForm(this)) {
    setObjectName("RulesTab");
    QLabel* explain = makeText(this, "rulesTabExplainLabel", explainText);

    rulesSectionCombo = new QComboBox(this);
    rulesSectionCombo->setObjectName("rulesSectionCombo");
    rulesSectionCombo->addItems(
        {"Friends", "Blocked senders", "Server's spam verdicts", "Own rules"});
    auto* showLabel = new QLabel("&Show:", this);
    showLabel->setObjectName("rulesSectionLabel");
    showLabel->setBuddy(rulesSectionCombo);

    rulesStack = new QStackedWidget(this);
    rulesStack->setObjectName("rulesStack");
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

    connect(rulesSectionCombo, &QComboBox::currentIndexChanged, rulesStack,
            &QStackedWidget::setCurrentIndex);
    updateButtons();
}

// A list of addresses edited in place, with Add, Remove and Edit at its right.
QWidget* RulesPage::entriesPage(const char* prefix, const char* listName, const char* explanation,
                                QListWidget*& list) {
    auto* page = new QWidget(this);
    page->setObjectName(QString(prefix) + "Page");
    list = new QListWidget(page);
    list->setObjectName(listName);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    auto* add = makeButton(page, QString("Add%1Button").arg(prefix), "&Add");
    auto* remove = makeButton(page, QString("Remove%1Button").arg(prefix), "Re&move");
    auto* edit = makeButton(page, QString("Edit%1Button").arg(prefix), "E&dit");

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
    layout->addWidget(makeText(page, "", explanation));
    layout->addLayout(row, 1);
    layout->addWidget(makeText(page, "", entryHint));

    QListWidget* l = list;
    connect(add, &QPushButton::clicked, this, [l] {
        auto* item = new QListWidgetItem(l);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        l->clearSelection();
        l->setCurrentItem(item);
        l->editItem(item);
    });
    connect(remove, &QPushButton::clicked, this, [l] {
        for (QListWidgetItem* item : l->selectedItems())
            delete item;
    });
    connect(edit, &QPushButton::clicked, this, [l] {
        if (QListWidgetItem* item = l->item(lastSelectedIndex(l)))
            l->editItem(item);
    });
    // An entry left empty (a new one given up, or one cleared) goes away.
    connect(l->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [l] {
        for (int i = l->count() - 1; i >= 0; --i)
            if (l->item(i)->text().trimmed().isEmpty())
                delete l->takeItem(i);
    });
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
    SpamFlagCheck = new QCheckBox("X-Spam-&Flag: YES", page);
    SpamFlagCheck->setObjectName("SpamFlagCheck");
    SpamStatusCheck = new QCheckBox("X-Spam-S&tatus: Yes", page);
    SpamStatusCheck->setObjectName("SpamStatusCheck");
    SpamScoreCheck = new QCheckBox("X-Spam-Score at &least", page);
    SpamScoreCheck->setObjectName("SpamScoreCheck");
    SpamScoreCheck->setToolTip("Or X-Spam-Level with at least as many stars");
    SpamScoreEdit = makeThreshold(page, "SpamScoreEdit");
    RspamdActionCheck = new QCheckBox("X-Rspamd-&Action says spam", page);
    RspamdActionCheck->setObjectName("RspamdActionCheck");
    RspamdActionCheck->setToolTip("reject, add header or rewrite subject");
    RspamdScoreCheck = new QCheckBox("X-Rspamd-Score at l&east", page);
    RspamdScoreCheck->setObjectName("RspamdScoreCheck");
    RspamdScoreEdit = makeThreshold(page, "RspamdScoreEdit");
    DmarcFailCheck = new QCheckBox("Authentication-Results: dmarc=fa&il", page);
    DmarcFailCheck->setObjectName("DmarcFailCheck");

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(SpamFlagCheck, 0, 0, 1, 2);
    grid->addWidget(SpamStatusCheck, 1, 0, 1, 2);
    grid->addWidget(SpamScoreCheck, 2, 0);
    grid->addWidget(SpamScoreEdit, 2, 1);
    grid->addWidget(RspamdActionCheck, 3, 0, 1, 2);
    grid->addWidget(RspamdScoreCheck, 4, 0);
    grid->addWidget(RspamdScoreEdit, 4, 1);
    grid->addWidget(DmarcFailCheck, 5, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeText(page, "verdictsExplainLabel", verdictsText));
    layout->addLayout(grid);
    layout->addStretch(1);

    connect(SpamScoreCheck, &QCheckBox::toggled, SpamScoreEdit, &QWidget::setEnabled);
    connect(RspamdScoreCheck, &QCheckBox::toggled, RspamdScoreEdit, &QWidget::setEnabled);
    return page;
}

QWidget* RulesPage::ownRulesPage() {
    auto* page = new QWidget(this);
    page->setObjectName("OwnRulesPage");
    userRulesListBox = new QListWidget(page);
    userRulesListBox->setObjectName("userRulesListBox");
    userRulesListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    AddRuleButton = makeButton(page, "AddRuleButton", "&Add");
    RemoveRuleButton = makeButton(page, "RemoveRuleButton", "Re&move");
    EditRuleButton = makeButton(page, "EditRuleButton", "E&dit");
    RuleUpButton = makeButton(page, "RuleUpButton", "U&p");
    RuleDownButton = makeButton(page, "RuleDownButton", "Do&wn");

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
    layout->addWidget(makeText(page, "ownRulesExplainLabel", ownRulesText));
    layout->addLayout(row, 1);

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
    const QSignalBlocker block(userRulesListBox);
    QString text = toPlainDisplay(describeRuleWithAction(rule));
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
        item->setToolTip(QString());
        item->setIcon(QIcon());
        item->setData(Qt::ForegroundRole, QVariant());
    }
    item->setText(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(rule.enabled ? Qt::Checked : Qt::Unchecked);
}

void RulesPage::syncEnabled() {
    for (int i = 0; i < userRulesListBox->count() && i < int(userRules_.size()); ++i)
        userRules_[std::size_t(i)].enabled = userRulesListBox->item(i)->checkState() == Qt::Checked;
}

void RulesPage::setRules(const Rules& rules) {
    fillEntries(friendsListBox, rules.friends);
    fillEntries(blockedListBox, rules.blocked);
    SpamFlagCheck->setChecked(rules.spamFlag);
    SpamStatusCheck->setChecked(rules.spamStatus);
    SpamScoreCheck->setChecked(rules.spamScore);
    SpamScoreEdit->setValue(rules.spamScoreThreshold);
    SpamScoreEdit->setEnabled(rules.spamScore);
    RspamdActionCheck->setChecked(rules.rspamdAction);
    RspamdScoreCheck->setChecked(rules.rspamdScore);
    RspamdScoreEdit->setValue(rules.rspamdScoreThreshold);
    RspamdScoreEdit->setEnabled(rules.rspamdScore);
    DmarcFailCheck->setChecked(rules.dmarcFail);
    userRules_ = rules.rules;
    userRulesListBox->clear();
    for (const UserRule& rule : userRules_)
        fillRuleRow(new QListWidgetItem(userRulesListBox), rule);
    updateButtons();
}

Rules RulesPage::rules() const {
    Rules r;
    r.friends = entries(friendsListBox);
    r.blocked = entries(blockedListBox);
    r.spamFlag = SpamFlagCheck->isChecked();
    r.spamStatus = SpamStatusCheck->isChecked();
    r.spamScore = SpamScoreCheck->isChecked();
    r.spamScoreThreshold = SpamScoreEdit->value();
    r.rspamdAction = RspamdActionCheck->isChecked();
    r.rspamdScore = RspamdScoreCheck->isChecked();
    r.rspamdScoreThreshold = RspamdScoreEdit->value();
    r.dmarcFail = DmarcFailCheck->isChecked();
    r.rules = userRules_;
    return r;
}

void RulesPage::showSection(Section section) {
    rulesSectionCombo->setCurrentIndex(section);
}

void RulesPage::updateButtons() {
    const int row = lastSelectedIndex(userRulesListBox);
    const bool selected = row >= 0;
    RemoveRuleButton->setEnabled(selected);
    EditRuleButton->setEnabled(selected);
    RuleUpButton->setEnabled(selected && row > 0);
    RuleDownButton->setEnabled(selected && row + 1 < userRulesListBox->count());
}

void RulesPage::AddRuleButtonClick() {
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
        delete userRulesListBox->takeItem(row);
    }
    updateButtons();
}

void RulesPage::EditRuleButtonClick() {
    const int row = lastSelectedIndex(userRulesListBox);
    if (row >= 0 && row < int(userRules_.size())) {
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
    if (row < 0 || to < 0 || to >= int(userRules_.size()))
        return;
    std::swap(userRules_[std::size_t(row)], userRules_[std::size_t(to)]);
    fillRuleRow(userRulesListBox->item(row), userRules_[std::size_t(row)]);
    fillRuleRow(userRulesListBox->item(to), userRules_[std::size_t(to)]);
    userRulesListBox->setCurrentRow(to);
    updateButtons();
}
