#pragma once
// `velmora --check`: checks accounts from a terminal or a timer, with no display, and
// prints their mails as a table or as JSON. Nothing is deleted.
//
// Exit status: 0 the check worked (new mail or not), 2 a usage error, 3 a check failed
// (the reason on stderr), 4 a password is needed and none is saved.
//
// JSON, version 1:
//   {"version": 1,
//    "accounts": [{"name": "...", "server": "...", "user": "...", "ok": true,
//                  "error": "..." (only when ok is false),
//                  "mails": [{"number": 1, "uid": "..." or null, "size": 1234,
//                             "date": "2026-12-31T10:42:00+01:00" or null,
//                             "from": "...", "subject": "...",
//                             "marked": false, "reason": "..." or null}]}]}
// Texts are the server's bytes as UTF-8 (Latin-1 when they are not UTF-8).
#include <QString>

enum CheckExit { checkOk = 0, checkUsage = 2, checkFailed = 3, checkNoPassword = 4 };

struct CheckCommandOptions {
    // Empty: every account with a saved password.
    QString account;
    bool json = false;
    // Progress on stderr.
    bool verbose = false;
};

// Runs on a QCoreApplication whose settings folder is chosen already.
int runCheckCommand(const CheckCommandOptions& options);
