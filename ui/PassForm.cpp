/*
 * Builds a small modal-style prompt with a masked password field and a save tick, and hands both
 * values to the caller through two getters. OK and Cancel only end the dialog with accepted or
 * rejected. Nothing is checked or stored here, so the caller reads the values after OK and acts on
 * them.
 */
#include "ui/PassForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/DialogFrame.h"
#include "ui/HelpContext.h"
#include "util/DisplayText.h"

TPassForm::TPassForm(QWidget* parent) : QDialog(parent) {
    setObjectName("PassForm");
    setWindowTitle(tr("Enter Password"));
    // A plain dialog frame: no system menu and no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* Label10 = new QLabel(tr("Enter your password here, check save so that you don't have to "
                                  "key in again next time."),
                               this);
    Label10->setObjectName("Label10");
    Label10->setTextFormat(Qt::PlainText);
    Label10->setWordWrap(true);

    passwordEdit = new QLineEdit(this);
    passwordEdit->setObjectName("passwordEdit");
    passwordEdit->setEchoMode(QLineEdit::Password);
    // The ampersand and the buddy work together: Alt+P moves the focus to the password field, as a
    // label cannot take it itself.
    auto* Label2 = new QLabel(tr("&Password"), this);
    Label2->setObjectName("Label2");
    Label2->setBuddy(passwordEdit);
    SavePasswordCheck = new QCheckBox(tr("&Save"), this);
    SavePasswordCheck->setObjectName("SavePasswordCheck");

    auto* BitBtn1 = new QPushButton(tr("&OK"), this);
    BitBtn1->setObjectName("BitBtn1");
    // Enter in the password field presses OK.
    BitBtn1->setDefault(true);
    auto* BitBtn2 = new QPushButton(tr("&Cancel"), this);
    BitBtn2->setObjectName("BitBtn2");

    auto* row = new QHBoxLayout;
    row->addWidget(Label2);
    row->addWidget(passwordEdit, 1);
    row->addWidget(SavePasswordCheck);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label10);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addLayout(okCancelRow(BitBtn1, BitBtn2));

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    fixDialogSize(this, QSize(289, 125));
    installHelpKeys(this);
}

// Converts the typed text back from display form to the program's own string form; an empty field
// is not refused.
std::string TPassForm::password() const {
    return fromDisplay(passwordEdit->text());
}

bool TPassForm::savePassword() const {
    return SavePasswordCheck->isChecked();
}

// The focus is set at every showing, not just once in the constructor, so a reused dialog also
// starts in the password field.
void TPassForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

void TPassForm::FormActivate() {
    passwordEdit->setFocus();
}
