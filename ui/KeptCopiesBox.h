#pragma once
// The options of the kept copies of deleted mails, as a group of its own on the
// options dialog's Others tab, with the way to the Recently Removed window.
#include <QGroupBox>

struct TOptions;
class QCheckBox;
class QPushButton;
class QSpinBox;

class KeptCopiesBox : public QGroupBox {
    Q_OBJECT
public:
    explicit KeptCopiesBox(QWidget* parent = nullptr);
    void load(const TOptions& options);
    void store(TOptions& options) const;

private:
    void showRemoved();
    void updateEnabled();

    QCheckBox* keepCopiesCheck;
    QSpinBox* sizeLimitSpin;
    QSpinBox* keepDaysSpin;
    QSpinBox* totalSizeSpin;
    QPushButton* removedButton;
};
