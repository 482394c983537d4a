// A POP3 port looked at without signing in: the greeting, then CAPA (STLS, SASL), QUIT.
#pragma once

#include "net/ServerProbe.h"

class Pop3Probe : public ServerProbe {
    Q_OBJECT
public:
    using ServerProbe::ServerProbe;

private:
    void onLine(const std::string& line) override;
    void conclude() override;

    bool greeted_ = false;
    bool capaReply_ = false;
};
