#pragma once
// File moves that never replace an existing file.
#include <QString>

// Moves from to to unless to exists. Returns 0, or the errno of the failure (EEXIST
// when to is there).
int renameNoReplace(const QString& from, const QString& to);
