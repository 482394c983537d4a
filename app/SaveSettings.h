#pragma once
// Saves the settings, or tells the user why they could not be saved; false then.
struct TOptions;

bool saveSettingsOrTell(const TOptions& options, bool firstTime, bool sizeOnly);
