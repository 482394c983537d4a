#pragma once
// "Recently Removed": the kept copies of deleted mails, with when they were
// removed, the account, sender, subject, size and why; a filter; the readable
// view of the chosen mail; Save As, Open in Mail Program and Delete for Good.
// A POP3 server cannot take a mail back, so restoring is handing the mail to
// the mail program or saving it, and the window says so.
#include <QDialog>

#include <optional>
#include <vector>

#include "session/RemovedStore.h"
#include "settings/Options.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class RemovedForm : public QDialog {
    Q_OBJECT
public:
    explicit RemovedForm(QString root, QWidget* parent = nullptr);

    // The mail program "Open in Mail Program" starts with the copy; none: the
    // desktop's default program for .eml files.
    void setMailProgram(std::optional<TExecutable> program) { program_ = std::move(program); }
    // Reads the copies again.
    void reload();

    // Columns of the list.
    enum Column { removedColumn, accountColumn, fromColumn, subjectColumn, sizeColumn, whyColumn };

public slots:
    void saveAsButtonClick();
    void openButtonClick();
    void deleteButtonClick();

private:
    void applyFilter();
    void showCurrent();
    const RemovedCopy* current() const;
    // The chosen copy as an .eml file for the mail program; empty on failure.
    QString emlForProgram(const RemovedCopy& copy);

    RemovedStore store_;
    std::vector<RemovedCopy> copies_;
    std::optional<TExecutable> program_;
    QLineEdit* filterEdit = nullptr;
    QTreeWidget* removedList = nullptr;
    QPlainTextEdit* readableView = nullptr;
    QLabel* restoreLabel = nullptr;
    QLabel* folderLabel = nullptr;
    QPushButton* saveAsButton = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* deleteButton = nullptr;
};
