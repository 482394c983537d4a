#pragma once

#include <functional>
#include <string>

// Every message box and file dialog of the program goes through one replaceable
// handler, so tests can answer them from a script and read back what was shown.

enum class PromptKind { Confirm, Error, Info, OpenFile, SaveFile };

// Options of a file dialog. Texts are raw bytes; the filter is written
// "Description|pattern;pattern|Description|pattern" as callers have it.
struct FileDialogOptions {
    std::string title;
    std::string filter;
    std::string initialDir;
    std::string fileName;
    std::string defaultExt;
    bool confirmOverwrite = false; // save dialog: let the dialog itself ask
    // The first filter shows only files the user may run (programs have no
    // extension to filter by); the others show what their patterns say.
    bool executablesFirst = false;
};

struct PromptRequest {
    PromptKind kind = PromptKind::Info;
    std::string text; // message text of a box; empty for file dialogs
    FileDialogOptions file;
};

struct PromptReply {
    bool yes = false; // confirmation: true only for Yes
    std::string path; // file dialogs: chosen path, empty when cancelled
};

using PromptHandler = std::function<PromptReply(const PromptRequest&)>;

// Installs a handler and returns the one it replaces. An empty handler
// reinstalls the default one, which shows the real dialogs.
PromptHandler setPromptHandler(PromptHandler handler);

// Shows a request through the current handler.
PromptReply prompt(const PromptRequest& request);

// The real dialogs on QMessageBox and QFileDialog.
PromptReply showRealPrompt(const PromptRequest& request);
