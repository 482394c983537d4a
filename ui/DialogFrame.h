#pragma once

#include <QSize>

class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QTabWidget;
class QWidget;

// Fixed frame with system menu and the "?" button, as the property dialogs have.
void setPropertiesWindowFlags(QDialog* dialog);
// OK and Cancel at the lower right.
QHBoxLayout* okCancelRow(QPushButton* ok, QPushButton* cancel);
// Fixes the size at the design size, grown to what the layout needs at the
// desktop's font so no text is clipped.
void fixDialogSize(QDialog* dialog, QSize designSize);
// An edit and its plain-text label, named as the dialogs' controls are.
QLineEdit* makeEdit(QWidget* parent, const char* name);
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy);
// The one "General" page of a properties dialog with its "Details" group.
QGroupBox* makeDetailsPage(QTabWidget* pages, const char* groupName);
