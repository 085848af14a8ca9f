#pragma once

namespace qm {

struct Platform;

// The questions the services ask the player, put to the player as alerts in
// the key window: the sandbox store's purchase confirmation and the weekly
// challenge's collect messages. Without a window to show them in, the store
// goes on as before (it approves and logs it) and the message is only logged.
class AlertPrompts {
public:
    static void install(const Platform& platform);
    static void uninstall(const Platform& platform);
};

}  // namespace qm
