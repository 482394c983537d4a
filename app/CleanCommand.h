#pragma once
// velmora --clean [--account NAME] [--dry-run]: the rules' clean-up without a
// window. Only the mails the rules mark are deleted, and only with a kept copy
// of each; what goes (or would go) is printed.
#include <QString>

// Exit codes, shared with the program's other commands.
enum CleanExit { cleanDone = 0, cleanUsage = 2, cleanFailed = 3, cleanNoPassword = 4 };

// accountName empty: the default account. Needs a QCoreApplication; the
// settings location must be set before.
int runCleanCommand(const QString& accountName, bool dryRun);
