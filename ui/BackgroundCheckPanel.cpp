/*
 * Lets the user switch an account's background check on and set its interval in minutes. load()
 * copies both values from the account into the controls and store() copies them back. A separate
 * flag, set through setUnattended(), decides whether the note about the missing password shows; it
 * starts false, so the note stays until the owner reports that an unattended login is possible.
 */
#include "ui/BackgroundCheckPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "settings/Options.h"

BackgroundCheckPanel::BackgroundCheckPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("backgroundCheckPanel");
    check_ = new QCheckBox(tr("Check in the &background"), this);
    check_->setObjectName("backgroundCheck");
    interval_ = new QSpinBox(this);
    interval_->setObjectName("checkIntervalSpin");
    interval_->setRange(TAccount::minCheckInterval, TAccount::maxCheckInterval);
    interval_->setSuffix(tr(" min"));
    interval_->setAccessibleName(tr("Check every"));
    auto* every = new QLabel(tr("e&very"), this);
    every->setBuddy(interval_);
    note_ = new QLabel(tr("Not checked in the background: no password is saved."), this);
    note_->setObjectName("backgroundCheckNote");
    note_->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(check_, 0, 0);
    grid->addWidget(every, 0, 1);
    grid->addWidget(interval_, 0, 2);
    grid->addWidget(note_, 1, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    connect(check_, &QCheckBox::toggled, this, &BackgroundCheckPanel::update);
    update();
}

void BackgroundCheckPanel::load(const TAccount& account) {
    check_->setChecked(account.backgroundCheck);
    // The spin box clamps to its range, so a stored interval outside the limits comes back from
    // store() as the nearest limit.
    interval_->setValue(account.checkInterval);
    update();
}

void BackgroundCheckPanel::store(TAccount& account) const {
    account.backgroundCheck = check_->isChecked();
    account.checkInterval = interval_->value();
}

void BackgroundCheckPanel::setUnattended(bool possible) {
    unattended_ = possible;
    update();
}

// Hides QWidget::update() inside this class: calls here refresh the note and do not request a
// repaint.
void BackgroundCheckPanel::update() {
    // Said next to the switch: a switched-on account that would never be checked.
    note_->setVisible(!unattended_);
}
