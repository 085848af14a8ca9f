/*
 * Builds service errors and tells registered listeners, in ascending order of their ids, that
 * sign-in changed.
 */
#include "platform/GameCenter.h"

#include <utility>

namespace qm {

GameCenterError makeGameCenterError(GameCenterErrorCode code, std::string text) {
    return GameCenterError{std::move(text), int(code)};
}

int GameCenter::addAuthenticationChangeListener(ChangeListener listener) {
    int id = nextListener_++;
    changeListeners_[id] = std::move(listener);
    return id;
}

void GameCenter::removeAuthenticationChangeListener(int id) { changeListeners_.erase(id); }

void GameCenter::notifyAuthenticationChanged() {
    // A listener may remove itself (or another) while it is told.
    std::vector<int> ids;
    // A listener added during the round is not in this list and waits for the next change.
    for (const auto& [id, listener] : changeListeners_) ids.push_back(id);
    for (int id : ids) {
        auto it = changeListeners_.find(id);
        if (it == changeListeners_.end()) continue;
        // The copy keeps the function alive if the listener erases its own entry while running.
        ChangeListener listener = it->second;
        listener();
    }
}

}  // namespace qm
