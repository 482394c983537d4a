/*
 * Building blocks shared by the property dialogs: window flags, the button row, named edits and
 * labels, and the tab page that holds a group. A dialog creates its controls and layouts with them
 * first and calls fixDialogSize() last, because the final size is read from the finished layout.
 */
#include "ui/DialogFrame.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

void setPropertiesWindowFlags(QDialog* dialog) {
    // CustomizeWindowHint turns the default decorations off, so just the listed ones are
    // requested; minimize and maximize are left out.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::WindowContextHelpButtonHint);
}

QHBoxLayout* okCancelRow(QPushButton* ok, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// Takes the larger of design size and layout hint for width and height separately, then raises the
// height for wrapped text. With a design of 305x225, a hint of 340x210 and wrapped text needing
// 240 at width 340, the result is 340x240. Without a layout the design size is used as it is.
void fixDialogSize(QDialog* dialog, QSize designSize) {
    QSize needed = designSize;
    if (QLayout* layout = dialog->layout()) {
        layout->activate();
        needed = needed.expandedTo(layout->sizeHint());
        if (layout->hasHeightForWidth()) {
            // Wrapped labels need more lines at a larger font.
            needed.setHeight(std::max(needed.height(), layout->heightForWidth(needed.width())));
        }
    }
    dialog->setFixedSize(needed);
}

QLineEdit* makeEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    return label;
}

QGroupBox* makeDetailsPage(QTabWidget* pages, const char* groupName) {
    pages->setObjectName("PageControl1");
    auto* sheet = new QWidget(pages);
    sheet->setObjectName("TabSheet1");
    pages->addTab(sheet, QCoreApplication::translate("DialogFrame", "&General"));
    auto* group = new QGroupBox(QCoreApplication::translate("DialogFrame", "Det&ails"), sheet);
    group->setObjectName(groupName);
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->addWidget(group);
    return group;
}
