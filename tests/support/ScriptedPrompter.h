#pragma once

#include "util/Prompter.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Answers message boxes and file dialogs from a script for the lifetime of the
// object and records every one shown. A box without a scripted answer does not
// block: a confirmation gets No, a file dialog an empty path (cancel), and the
// box is counted as unanswered.
class ScriptedPrompter {
public:
    struct Shown {
        PromptKind kind;
        std::string text;       // message text of a box
        FileDialogOptions file; // options of a file dialog
        bool answered;          // a scripted answer was used
    };

    ScriptedPrompter();
    ~ScriptedPrompter();
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // Answers, used in order: a bool by the next confirmation, a path by the
    // next file dialog. Error and information boxes take no answer.
    void setNextAnswer(bool yes) { answers_.push_back({false, yes, {}}); }
    void addAnswer(bool yes) { answers_.push_back({false, yes, {}}); }
    void addPath(const std::string& path) { answers_.push_back({true, false, path}); }
    // The next file dialog is confirmed in folder with the name it suggests, as a
    // user who only picks the folder does.
    void addFolder(const std::string& folder) { answers_.push_back({true, false, folder, true}); }

    // Called while a box is "open", e.g. to look at the windows at that moment.
    void onShow(std::function<void(const Shown&)> hook) { hook_ = std::move(hook); }

    const std::vector<Shown>& shown() const { return shown_; }
    int count() const { return static_cast<int>(shown_.size()); }
    int count(PromptKind kind) const;
    std::vector<std::string> texts(PromptKind kind) const;
    // Text of the last box (any kind); empty when none was shown.
    std::string lastText() const;
    int unanswered() const;
    std::size_t remainingAnswers() const { return answers_.size(); }
    void clear();

private:
    PromptReply answer(const PromptRequest& request);

    // A yes/no for the next box, or a path for the next file dialog.
    struct Answer {
        bool isPath;
        bool yes;
        std::string path;
        bool inFolder = false;
    };
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
    std::function<void(const Shown&)> hook_;
    PromptHandler previous_;
};

const char* promptKindName(PromptKind kind);
