#pragma once
#include <string>

#include "core/SharedInstance.h"

namespace qm {

// The registry of every texture the game draws. Each texture has a stem ("hurt",
// "bank_noite"); its getter answers the file best suited to the device (a size
// class picked from the device and, on four-inch phones, the endless mission),
// and its bind_ method makes that file the current texture of the mission.
// Getters and binders are generated from ImageManagerTextures.def.
class ImageManager {
public:
    enum class SizeClass { Lighter, Medium, Heavier };

    static ImageManager& sharedImageManager();
    static void reset();  // tests: both name caches emptied

    std::string name(const std::string& stem);
    // The background flag does not change the answer; background textures pass YES.
    std::string nameIsBackground(const std::string& stem, bool background);

    std::string lighterAsPossibleName(const std::string& stem);
    std::string mediumAsPossibleName(const std::string& stem);
    std::string heavierAsPossibleName(const std::string& stem);
    std::string lighterAsPossibleNameWithoutOptimization(const std::string& stem);
    std::string mediumAsPossibleNameWithoutOptimization(const std::string& stem);
    std::string heavierAsPossibleNameWithoutOptimization(const std::string& stem);

    // Empties the cache shared by the medium and heavier lookups (low memory).
    static void clearCaches();
    // The class the device rules pick right now.
    static SizeClass sizeClass();

#define QM_TEXTURE(getter, stem, background) \
    std::string getter();                    \
    void bind_##getter();
#include "game/engine/ImageManagerTextures.def"
#undef QM_TEXTURE

private:
    template <class, bool> friend class SharedInstance;
    ImageManager() = default;
};

}  // namespace qm
