/*
 * Breaks a command line into words and starts the first as a program with the rest as its
 * arguments. The splitter makes one pass over the text, holding an unfinished word, a quote flag
 * and the character before.
 */
#include "util/CommandLine.h"

#include "util/LaunchProgram.h"

#include <cstring>

bool isAlpha(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

void splitCommandLine(const std::string& text, std::vector<std::string>& list) {
    // The quote is in this set so that the blank after a closing quote adds no empty word: a "b c"
    // d gives a, b c and d. A blank after a comma is dropped and the word goes on, so "x, y" gives
    // "x,y".
    static const char joiners[] = "()<>@,;:\\\".[]";
    std::string word;
    bool quoted = false;
    char previous = ' ';
    for (const char c : text) {
        if (c == '\r')
            break;
        if (c == '"') {
            quoted = !quoted;
            if (!quoted) {
                // Pushed even when empty, so "" counts as a word. An opening quote pushes nothing:
                // ab"c d" becomes the one word abc d.
                list.push_back(word);
                word.clear();
            }
        } else if (quoted) {
            word += c;
        } else if (c == ' ' || c == '\t') {
            const bool joins =
                previous == ' ' || previous == '\t' || std::strchr(joiners, previous) != nullptr;
            if (!joins) {
                list.push_back(word);
                word.clear();
            }
        } else {
            word += c;
        }
        previous = c;
    }
    if (!word.empty())
        list.push_back(word);
}

int launchCommandLine(const std::string& target, const std::string& workDir,
                      std::uint16_t showMode) {
    std::vector<std::string> words;
    splitCommandLine(target, words);
    if (words.empty())
        return launchProgramArgs(std::string(), {}, workDir, showMode);
    // Each word stays one argument: joining them with blanks, as a single
    // parameter string, would split a quoted word with a blank in two again.
    const std::vector<std::string> args(words.begin() + 1, words.end());
    return launchProgramArgs(words.front(), args, workDir, showMode);
}
