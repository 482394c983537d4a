#pragma once

#include <string>

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Enter Password": asks for the password of the account about to log in.
class TPassForm : public QDialog {
    Q_OBJECT
public:
    explicit TPassForm(QWidget* parent = nullptr);

    // Read after OK.
    std::string password() const;
    bool savePassword() const;

    void FormActivate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* passwordEdit;
    QCheckBox* SavePasswordCheck;
};
