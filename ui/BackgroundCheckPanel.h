#pragma once
// The account dialog's "Check in the background" switch with its interval, and the note
// that an account without a saved password is not checked there.
#include <QWidget>

struct TAccount;
class QCheckBox;
class QLabel;
class QSpinBox;

class BackgroundCheckPanel : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundCheckPanel(QWidget* parent = nullptr);

    void load(const TAccount& account);
    void store(TAccount& account) const;
    // Whether the account as the dialog shows it now can log in unattended.
    void setUnattended(bool possible);

private:
    void update();

    QCheckBox* check_;
    QSpinBox* interval_;
    QLabel* note_;
    bool unattended_ = false;
};
