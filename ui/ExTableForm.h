#pragma once

#include <QDialog>

#include "settings/Options.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// "Program Properties": edits one e-mail client program record in place.
class TExTableForm : public QDialog {
    Q_OBJECT
public:
    explicit TExTableForm(QWidget* parent = nullptr);

    void setExecutable(TExecutable* executable);
    // After OK: copies the controls into the record given to setExecutable.
    TExecutable* getExecutable();

    // Window modes are stored as 2p+1 for list position p.
    static int runToIndex(int run);
    static int indexToRun(int index);

    void FormCreate();
    void FormActivate();
    void okButtonClick();
    void openButtonClick();
    bool validate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TExecutable* executable_ = nullptr;

    QLineEdit* programNameEdit;
    QLineEdit* targetEdit;
    QPushButton* openButton;
    QLineEdit* startInEdit;
    QComboBox* runCombo;
    QPushButton* okButton;
    QPushButton* cancelButton;
};
