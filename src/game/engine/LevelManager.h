#pragma once
#include <memory>

namespace qm {

class Level;

// Maps a chapter and mission to its script and holds the current mission.
// For now only the current mission; the mission engine adds the table and the flow.
class LevelManager {
public:
    static LevelManager& sharedLevelManager();
    static void reset();  // tests

    std::shared_ptr<Level> curLevel() const { return curLevel_; }
    void setCurLevel(std::shared_ptr<Level> level) { curLevel_ = std::move(level); }

private:
    std::shared_ptr<Level> curLevel_;
};

}  // namespace qm
