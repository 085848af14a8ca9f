#pragma once
#include "game/multiplayer/Level_Multiplayer.h"

namespace qm {

// The five arenas of the duel: each its own sheet among the same textures. Their
// scenery comes with the duel's drawing.
class Level_Multiplayer99 : public Level_Multiplayer {
public:
    Level_Multiplayer99() : Level_Multiplayer(99) {}
    std::vector<std::string> texturesArray() const override;
};
class Level_Multiplayer100 : public Level_Multiplayer {
public:
    Level_Multiplayer100() : Level_Multiplayer(100) {}
    std::vector<std::string> texturesArray() const override;
};
class Level_Multiplayer101 : public Level_Multiplayer {
public:
    Level_Multiplayer101() : Level_Multiplayer(101) {}
    std::vector<std::string> texturesArray() const override;
};
class Level_Multiplayer102 : public Level_Multiplayer {
public:
    Level_Multiplayer102() : Level_Multiplayer(102) {}
    std::vector<std::string> texturesArray() const override;
};
// Arena 100's sheet with its other sky.
class Level_Multiplayer103 : public Level_Multiplayer {
public:
    Level_Multiplayer103() : Level_Multiplayer(103) {}
    std::vector<std::string> texturesArray() const override;
};

}  // namespace qm
