#pragma once

#include "util/Prompter.h"

#include <string>

// Both return the chosen path as local file-name bytes, or an empty string
// when the user cancels.
std::string openFileDialog(const FileDialogOptions& options);
// The save dialog does not ask before replacing a file unless
// options.confirmOverwrite is set; callers that want their own question ask it.
std::string saveFileDialog(const FileDialogOptions& options);

#include <QStringList>

// "Text (*.txt)|*.txt|All Files (*.*)|*.*" as Qt name filters. "*.*" becomes
// "*" so that files without an extension (most programs here) stay choosable.
QStringList toQtNameFilters(const std::string& filter);
