/*
 * Wraps text in a request for prompt() and waits for the reply; only the confirm box uses the
 * answer, the others drop it.
 */
#include "util/MessageBoxes.h"

#include "util/Prompter.h"

namespace {

PromptReply ask(PromptKind kind, const std::string& text) {
    PromptRequest r;
    r.kind = kind;
    r.text = text;
    return prompt(r);
}

} // namespace

bool confirmBox(const std::string& text) {
    return ask(PromptKind::Confirm, text).yes;
}

void errorBox(const std::string& text) {
    ask(PromptKind::Error, text);
}

void infoBox(const std::string& text) {
    ask(PromptKind::Info, text);
}
