// An IMAP port looked at without signing in: the greeting and CAPABILITY; on a clear
// connection that offers STARTTLS the TLS is started and CAPABILITY asked again (the
// sign-in methods are often offered only then), then LOGOUT.
#pragma once

#include "net/ServerProbe.h"

class ImapProbe : public ServerProbe {
    Q_OBJECT
public:
    using ServerProbe::ServerProbe;

private:
    enum class Step { greeting, capability, startTls, secured, logout };

    void onLine(const std::string& line) override;
    void onEncrypted() override;
    void conclude() override;
    // A "[CAPABILITY ...]" code or a "* CAPABILITY ..." line's atoms.
    void takeCapabilities(const std::string& text);
    void askCapabilities();
    void end();

    Step step_ = Step::greeting;
    bool offeredStartTls_ = false;
};
