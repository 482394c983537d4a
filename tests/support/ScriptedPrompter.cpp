/*
 * Stands in for the program's prompt handler from construction to destruction and then puts the
 * former one back, so nested objects must end in reverse order. Confirmations and file dialogs
 * share one answer queue, of which answer() looks at the front alone; it then logs the box and
 * calls the hook.
 */
#include "tests/support/ScriptedPrompter.h"

ScriptedPrompter::ScriptedPrompter() {
    previous_ = setPromptHandler([this](const PromptRequest& r) { return answer(r); });
}

ScriptedPrompter::~ScriptedPrompter() {
    setPromptHandler(std::move(previous_));
}

PromptReply ScriptedPrompter::answer(const PromptRequest& request) {
    PromptReply reply;
    bool answered = false;
    switch (request.kind) {
    case PromptKind::Confirm:
        // An answer of the other sort stays in front: with a path queued, a confirmation gets the
        // default reply, counts as unanswered and leaves the path for the next file dialog.
        if (!answers_.empty() && !answers_.front().isPath) {
            reply.yes = answers_.front().yes;
            answers_.pop_front();
            answered = true;
        }
        break;
    case PromptKind::OpenFile:
    case PromptKind::SaveFile:
        if (!answers_.empty() && answers_.front().isPath) {
            reply.path = answers_.front().path;
            // Folder "/tmp" with the suggested name "a.txt" gives "/tmp/a.txt".
            if (answers_.front().inFolder)
                reply.path += "/" + request.file.fileName;
            answers_.pop_front();
            answered = true;
        }
        break;
    case PromptKind::Error:
    case PromptKind::Info:
        answered = true;
        break;
    }
    // Logged before the hook runs, so the hook already finds this box in shown().
    shown_.push_back({request.kind, request.text, request.file, answered});
    if (hook_)
        hook_(shown_.back());
    return reply;
}

int ScriptedPrompter::count(PromptKind kind) const {
    int n = 0;
    for (const Shown& s : shown_)
        n += s.kind == kind ? 1 : 0;
    return n;
}

std::vector<std::string> ScriptedPrompter::texts(PromptKind kind) const {
    std::vector<std::string> out;
    for (const Shown& s : shown_)
        if (s.kind == kind)
            out.push_back(s.text);
    return out;
}

std::string ScriptedPrompter::lastText() const {
    return shown_.empty() ? std::string() : shown_.back().text;
}

int ScriptedPrompter::unanswered() const {
    int n = 0;
    for (const Shown& s : shown_)
        n += s.answered ? 0 : 1;
    return n;
}

void ScriptedPrompter::clear() {
    shown_.clear();
    answers_.clear();
}

const char* promptKindName(PromptKind kind) {
    switch (kind) {
    case PromptKind::Confirm:
        return "Confirm";
    case PromptKind::Error:
        return "Error";
    case PromptKind::Info:
        return "Info";
    case PromptKind::OpenFile:
        return "OpenFile";
    case PromptKind::SaveFile:
        return "SaveFile";
    }
    return "?";
}
