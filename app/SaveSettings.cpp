/*
 * Turns an Exception thrown while saving into an error box and false; exceptions of other types
 * pass through.
 */
#include "app/SaveSettings.h"

#include "base/Exception.h"
#include "settings/SettingsStore.h"
#include "util/MessageBoxes.h"

bool saveSettingsOrTell(const TOptions& options, bool firstTime, bool sizeOnly) {
    try {
        saveSettings(options, firstTime, sizeOnly);
    } catch (const Exception& e) {
        errorBox(e.message());
        return false;
    }
    return true;
}
