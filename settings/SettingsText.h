#pragma once
// The settings' texts that a user reads (why the settings or the saved passwords cannot be
// read) are made in the user's language where they are made, in the context "SettingsText".
#include <QCoreApplication>
#include <QString>

#include "base/FillText.h"

struct SettingsText {
    Q_DECLARE_TR_FUNCTIONS(SettingsText)
};
