#pragma once
#include <functional>
#include <memory>

namespace qm {

class ConfigController;
class ViewController;

// The way into the two-player lobby that the title and the map share: the
// lobby opens once chapter 4 is open and the network has answered.
class TwoPlayerEntrance {
public:
    // Chapter 4 open (a record without it counts as locked).
    static bool isChapterOpen();
    // The network and version check: needs the configuration document and the gear
    // tables' server time; a hard update refuses, a soft one only shows its alert.
    // Plays the forward click when the lobby may open.
    static bool checkIfShouldProceed(ConfigController* config);
    // The locked alert, then `proceed`, then the lobby presented over `from`.
    static bool enter(ViewController& from, const std::shared_ptr<ViewController>& lobby,
                      const std::function<bool()>& proceed);
};

}  // namespace qm
