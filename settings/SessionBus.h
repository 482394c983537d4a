#pragma once
// The desktop's session bus (D-Bus), checked before anything of the program talks to
// it: the keyring lives behind it, and so does Qt's accessibility bridge. A bus that
// accepts connections and never answers would stall both; with no bus at all, a
// D-Bus library may start one of its own ("autolaunch") that outlives the program.
#include <string>

enum class BusState { unknown, usable, absent, silent };

// Once, before the first window: checks the bus with a short wait. When there is none
// or it does not answer, the process's DBUS_SESSION_BUS_ADDRESS is set to an address
// that fails at once (so nothing waits or autolaunches a bus); the original value is
// kept in VELMORA_ORIGINAL_DBUS_ADDRESS ("set:" and the address, or "unset") for the
// programs the user starts (launchProgram gives it back to them).
BusState prepareSessionBus(int timeoutMs = 250);

// What is known without waiting: unknown until checked, absent when no bus address
// and no $XDG_RUNTIME_DIR/bus exist.
BusState knownSessionBusState();

// True when the keyring may be asked; checks the bus (short wait) the first time.
bool sessionBusUsable(int timeoutMs = 300);

// Forgets the result (the test changed the environment).
void resetSessionBusState();

// The check itself: connects to the address and waits for the bus's answer to an
// authentication request. absent when no address can be connected to.
BusState probeSessionBus(const std::string& address, int timeoutMs);
