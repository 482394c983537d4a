#pragma once
// Text for the terminal of the command-line modes (--check, --clean).
#include <cstdio>

#include <QString>

// Writes the text (UTF-8, as Qt speaks to a Unix terminal) and flushes.
void print(std::FILE* to, const QString& text);
