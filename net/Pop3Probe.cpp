/*
 * Follows a POP3 session line by line, with two flags marking the greeting and CAPA's status line
 * as passed, then judges STLS and OAuth2 from the capability lines gathered.
 */
#include "net/Pop3Probe.h"

#include <algorithm>

#include "net/Pop3Auth.h"

void Pop3Probe::onLine(const std::string& line) {
    if (!greeted_) {
        if (line.rfind("+OK", 0) != 0) {
            finish("not a POP3 greeting");
            return;
        }
        greeted_ = true;
        // Set before CAPA goes out, so a server that refuses CAPA still counts as answered, with
        // no capabilities.
        result_.answered = true;
        send("CAPA");
        return;
    }
    if (!capaReply_) {
        if (line.rfind("+OK", 0) != 0) {
            finish(); // CAPA refused: nothing more to learn
            return;
        }
        capaReply_ = true;
        return;
    }
    if (line == ".") {
        send("QUIT");
        finish();
        return;
    }
    result_.capabilities.push_back(line);
}

void Pop3Probe::conclude() {
    result_.startTls = result_.offers("STLS");
    // SASL lists mechanisms, all of them OAuth2, and no USER.
    const std::vector<std::string> mechanisms = saslMechanisms(result_.capabilities);
    // The emptiness test matters because all_of is true for an empty list; "SASL PLAIN XOAUTH2"
    // gives false, "SASL XOAUTH2" without USER true.
    result_.oauth2Only =
        !mechanisms.empty() && !result_.offers("USER") &&
        std::all_of(mechanisms.begin(), mechanisms.end(),
                    [](const std::string& m) { return m == "XOAUTH2" || m == "OAUTHBEARER"; });
}
