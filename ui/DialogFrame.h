#pragma once

#include <QSize>

class QDialog;
class QHBoxLayout;
class QPushButton;

// Fixed frame with system menu and the "?" button, as the property dialogs have.
void setPropertiesWindowFlags(QDialog* dialog);
// OK and Cancel at the lower right.
QHBoxLayout* okCancelRow(QPushButton* ok, QPushButton* cancel);
// Fixes the size at the design size, grown to what the layout needs at the
// desktop's font so no text is clipped.
void fixDialogSize(QDialog* dialog, QSize designSize);
