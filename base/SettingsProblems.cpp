/*
 * Holds a process-wide queue of problem texts in which a waiting text is not queued twice; taking
 * the texts empties the queue.
 */
#include "base/SettingsProblems.h"

#include <algorithm>

namespace {

std::vector<std::string>& problems() {
    static std::vector<std::string> list;
    return list;
}

} // namespace

std::vector<std::string> takeSettingsProblems() {
    std::vector<std::string> out;
    out.swap(problems());
    return out;
}

void reportSettingsProblem(const std::string& text) {
    auto& list = problems();
    if (std::find(list.begin(), list.end(), text) == list.end())
        list.push_back(text);
}
