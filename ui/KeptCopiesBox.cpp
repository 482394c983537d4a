/*
 * Builds the group's widgets and carries their values to and from a TOptions. The edited values
 * live in the widgets alone until store() writes them into the caller's record. load() and store()
 * mirror each other, so an option added to one needs its line in the other.
 */
#include "ui/KeptCopiesBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "session/RemovedStore.h"
#include "settings/Options.h"
#include "ui/RemovedForm.h"

KeptCopiesBox::KeptCopiesBox(QWidget* parent) : QGroupBox(tr("Deleted mails"), parent) {
    setObjectName(QStringLiteral("keptCopiesBox"));
    keepCopiesCheck = new QCheckBox(tr("&Keep a copy of deleted mails"), this);
    keepCopiesCheck->setObjectName(QStringLiteral("keepCopiesCheck"));
    // The special text replaces the number at the minimum, so a box with one reads "no limit" at
    // 0.
    const auto spin = [this](const char* name, int max, const QString& suffix,
                             const QString& none) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(0, max);
        box->setSuffix(suffix);
        if (!none.isEmpty())
            box->setSpecialValueText(none);
        return box;
    };
    sizeLimitSpin = spin("sizeLimitSpin", 1024 * 1024, tr(" KB"), QString());
    // This box has no special text for 0, so its range starts at 1.
    sizeLimitSpin->setMinimum(1);
    keepDaysSpin = spin("keepDaysSpin", 36500, tr(" days"), tr("no limit"));
    totalSizeSpin = spin("totalSizeSpin", 1024 * 1024, tr(" MB"), tr("no limit"));
    removedButton = new QPushButton(tr("Recently Remo&ved..."), this);
    removedButton->setObjectName(QStringLiteral("removedButton"));

    auto* form = new QFormLayout;
    form->addRow(tr("Whole mails up to"), sizeLimitSpin);
    form->addRow(tr("Keep copies for"), keepDaysSpin);
    form->addRow(tr("Keep at most"), totalSizeSpin);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keepCopiesCheck);
    layout->addLayout(form);
    layout->addWidget(removedButton, 0, Qt::AlignLeft);
    connect(keepCopiesCheck, &QCheckBox::toggled, this, &KeptCopiesBox::updateEnabled);
    connect(removedButton, &QPushButton::clicked, this, &KeptCopiesBox::showRemoved);
    // toggled is emitted on a change only, so the first state has to be set by hand.
    updateEnabled();
}

// The spin boxes clamp what they are given: a removedSizeLimitKb of 0 shows as 1, and store() then
// writes 1 back.
void KeptCopiesBox::load(const TOptions& options) {
    keepCopiesCheck->setChecked(options.keepRemovedCopies);
    sizeLimitSpin->setValue(options.removedSizeLimitKb);
    keepDaysSpin->setValue(options.removedKeepDays);
    totalSizeSpin->setValue(options.removedTotalMb);
    updateEnabled();
}

void KeptCopiesBox::store(TOptions& options) const {
    options.keepRemovedCopies = keepCopiesCheck->isChecked();
    options.removedSizeLimitKb = sizeLimitSpin->value();
    options.removedKeepDays = keepDaysSpin->value();
    options.removedTotalMb = totalSizeSpin->value();
}

void KeptCopiesBox::updateEnabled() {
    sizeLimitSpin->setEnabled(keepCopiesCheck->isChecked());
}

void KeptCopiesBox::showRemoved() {
    // The form lives on the stack: exec() returns when it is closed, and the form is destroyed
    // right after.
    RemovedForm form(RemovedStore::defaultRoot(), window());
    form.exec();
}
