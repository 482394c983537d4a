/*
 * Edits the name, target, start folder and window mode of a program record owned by the caller.
 * setExecutable() keeps the pointer and fills the controls, and OK merely validates and closes the
 * dialog. The record changes when the caller then asks getExecutable(), so a cancelled dialog
 * leaves it untouched as long as the caller skips that call. The window mode passes through a pair
 * of conversions between the stored number and the list position.
 */
#include "ui/ExTableForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/DialogFrame.h"
#include "ui/HelpContext.h"
#include "util/DisplayText.h"
#include "util/FileDialogs.h"
#include "util/MessageBoxes.h"

namespace {

// Must equal the number of entries added to runCombo, since runToIndex() uses it as the upper
// bound of valid positions.
constexpr int runModeCount = 3;

} // namespace

TExTableForm::TExTableForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ExTableForm");
    setWindowTitle(tr("Program Properties"));
    setPropertiesWindowFlags(this);

    auto* pages = new QTabWidget(this);
    QGroupBox* group = makeDetailsPage(pages, "GroupBox2");

    programNameEdit = makeEdit(group, "programNameEdit");
    targetEdit = makeEdit(group, "targetEdit");
    openButton = new QPushButton(group);
    openButton->setObjectName("openButton");
    openButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    // At least 20x20, or the icon plus 4 pixels each way: a 16x16 icon gives 20x20, a 24x24 icon
    // gives 28x28.
    openButton->setFixedSize(QSize(20, 20).expandedTo(openButton->iconSize() + QSize(4, 4)));
    openButton->setAccessibleName(tr("Browse"));
    startInEdit = makeEdit(group, "startInEdit");
    runCombo = new QComboBox(group);
    runCombo->setObjectName("runCombo");
    runCombo->setAccessibleName(tr("Run"));
    runCombo->addItems({tr("Normal Window"), tr("Maximized"), tr("Minimized")});

    auto* grid = new QGridLayout(group);
    grid->addWidget(makeLabel(group, "Label1", tr("D&escription"), programNameEdit), 0, 0);
    grid->addWidget(programNameEdit, 0, 1, 1, 2);
    grid->addWidget(makeLabel(group, "Label6", tr("&Target:"), targetEdit), 1, 0);
    grid->addWidget(targetEdit, 1, 1);
    grid->addWidget(openButton, 1, 2);
    grid->addWidget(makeLabel(group, "Label9", tr("&Start in:"), startInEdit), 2, 0);
    grid->addWidget(startInEdit, 2, 1, 1, 2);
    grid->addWidget(makeLabel(group, "Label7", tr("&Run:"), runCombo), 3, 0);
    grid->addWidget(runCombo, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    okButton = new QPushButton(tr("&OK"), this);
    okButton->setObjectName("okButton");
    okButton->setDefault(true);
    cancelButton = new QPushButton(tr("&Cancel"), this);
    cancelButton->setObjectName("cancelButton");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(okCancelRow(okButton, cancelButton));

    connect(okButton, &QPushButton::clicked, this, &TExTableForm::okButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(openButton, &QPushButton::clicked, this, &TExTableForm::openButtonClick);

    // FormCreate() needs the controls to exist, and fixDialogSize() needs them in the layout, so
    // both come after the construction above.
    FormCreate();
    fixDialogSize(this, QSize(305, 225));
    installHelpKeys(this);
}

void TExTableForm::FormCreate() {
    runCombo->setCurrentIndex(0);
    setHelpContext(programNameEdit, HelpTopic::programName);
    setHelpContext(targetEdit, HelpTopic::target);
    setHelpContext(startInEdit, HelpTopic::startIn);
    setHelpContext(runCombo, HelpTopic::run);
    setHelpContext(okButton, HelpTopic::ok);
    setHelpContext(cancelButton, HelpTopic::cancel);
}

// Focus is set on each show, so a dialog that is reused starts in the target field again.
void TExTableForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

void TExTableForm::FormActivate() {
    targetEdit->setFocus();
}

// Stored 1, 3 and 5 give positions 0, 1 and 2. Stored 7 gives 3, which is past the list and
// becomes -1, no selection. Stored 0 gives -1 / 2, which truncates to 0, so it shows as the first
// entry.
int TExTableForm::runToIndex(int run) {
    // C++ division truncates toward zero, as the stored encoding expects.
    const int index = (run - 1) / 2;
    return index >= 0 && index < runModeCount ? index : -1;
}

// Inverse of runToIndex() for positions 0 to 2, giving 1, 3 and 5. No selection (-1) gives -1,
// which runToIndex() maps back to no selection.
int TExTableForm::indexToRun(int index) {
    return 2 * index + 1;
}

// The pointer is kept, not a copy: the record must not be null and must live until the last
// getExecutable() call.
void TExTableForm::setExecutable(TExecutable* executable) {
    executable_ = executable;
    programNameEdit->setText(toDisplay(executable->name));
    targetEdit->setText(toDisplay(executable->target));
    startInEdit->setText(toDisplay(executable->startIn));
    runCombo->setCurrentIndex(runToIndex(executable->run));
}

// Needs an earlier setExecutable(), since the kept pointer is used unchecked. A stored mode that
// matched no list entry is written back as -1 unless the user picked one.
TExecutable* TExTableForm::getExecutable() {
    executable_->name = fromDisplay(programNameEdit->text());
    executable_->target = fromDisplay(targetEdit->text());
    executable_->startIn = fromDisplay(startInEdit->text());
    executable_->run = indexToRun(runCombo->currentIndex());
    return executable_;
}

// Stops at the first empty field, so the user sees one message at a time. The focus moves after
// the message box has closed, straight to the field to fill.
bool TExTableForm::validate() {
    if (programNameEdit->text().isEmpty()) {
        infoBox(tr("Program name cannot be empty.").toStdString());
        programNameEdit->setFocus();
        return false;
    }
    if (targetEdit->text().isEmpty()) {
        infoBox(tr("Target cannot be empty.").toStdString());
        targetEdit->setFocus();
        return false;
    }
    return true;
}

void TExTableForm::okButtonClick() {
    if (validate()) {
        accept();
    }
}

void TExTableForm::openButtonClick() {
    FileDialogOptions dialog;
    dialog.title = tr("Choose the e-mail program").toStdString();
    dialog.filter = tr("Programs|*|All Files (*.*)|*.*").toStdString();
    dialog.executablesFirst = true;
    dialog.initialDir = "/usr/bin";
    // No default extension: the file dialog would add ".exe" to a typed program
    // name, and programs here have none.
    const std::string path = openFileDialog(dialog);
    // An empty path means no file was chosen; both fields keep their text.
    if (path.empty()) {
        return;
    }
    // A description the user already typed is kept; an empty one gets the file name. Choosing
    // /usr/bin/mutt gives the description mutt and the target "/usr/bin/mutt", with the quotes
    // included in the text.
    if (programNameEdit->text().isEmpty()) {
        const std::size_t cut = path.rfind('/');
        std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
        if (name.size() > 255) {
            name.resize(255);
        }
        programNameEdit->setText(toDisplay(name));
    }
    targetEdit->setText(toDisplay("\"" + path + "\""));
}
