#pragma once
#include <string>
#include <vector>

namespace qm {

class TouchInput;
class ViewController;
class Window;

// What the keys of an input script press in the game: the briefing's start
// button, the game screen's buttons and "back". False for a key that is not one.
bool pressScriptKey(const std::string& key);
const std::vector<std::string>& scriptKeyNames();

// The screen in front: the top-most presented screen, or the front-most overlay
// laid over it (the options over the title, the credits over the options).
ViewController* frontScreen(Window& window);
// Its class name for the result line ("none" without one).
std::string frontScreenName(Window& window);

// Escape in the game: an alert answers it first; a mission keeps its own use
// (pause and resume); anywhere else it presses the front screen's back action.
void pressBack(Window& window);

// The outlet names the game's layouts give; a script may tap only these.
bool isLayoutOutlet(const std::string& name);
// A finger down and up, through the touch input, at the centre of the
// front-most visible view of that outlet; false (with why) when there is none
// or another view covers its centre.
bool tapOutlet(Window& window, TouchInput& touch, const std::string& outlet, std::string* why);

}  // namespace qm
