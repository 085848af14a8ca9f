#pragma once

namespace qm {

struct Platform;

// The questions the services ask the player, put to the player as alerts in
// the key window: the sandbox store's purchase confirmation, the local social
// network's login question and its dialogs (message, recipients, Send and
// Cancel), and the weekly challenge's collect messages. Without a window to show
// them in, the store and the social network go on as before (they approve and
// log it) and the message is only logged.
class AlertPrompts {
public:
    static void install(const Platform& platform);
    static void uninstall(const Platform& platform);
};

}  // namespace qm
