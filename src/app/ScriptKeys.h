#pragma once
#include <string>
#include <vector>

namespace qm {

// What the keys of an input script press in the game: the briefing's start
// button and the game screen's buttons. False for a key that is not one.
bool pressScriptKey(const std::string& key);
const std::vector<std::string>& scriptKeyNames();

}  // namespace qm
