/*
 * Turns an image stem into the file name that suits the device and the current mission, and binds
 * the textures by those names. A getter made by the macro at the end passes its stem to
 * nameIsBackground, which asks sizeClass for a class and goes to the matching lookup. That lookup
 * answers from a process-wide cache or, on a miss, probes a list of size suffixes in order of
 * preference. The size class is worked out anew on every call, as it depends on the current level.
 */
#include "game/engine/ImageManager.h"

#include <map>
#include <memory>
#include <optional>

#include "core/SharedInstance.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/support/Utils.h"
#include "platform/Device.h"
#include "platform/Platform.h"

namespace qm {
namespace {

using NameCache = std::map<std::string, std::string>;

// The lighter cache lives as long as the process; the shared one (medium and
// heavier lookups) is dropped on a memory warning and made anew on next use.
std::optional<NameCache>& lighterCache() {
    static std::optional<NameCache> cache;
    return cache;
}

std::optional<NameCache>& sharedCache() {
    static std::optional<NameCache> cache;
    return cache;
}

NameCache& cacheOf(std::optional<NameCache>& cache) {
    if (!cache) cache.emplace();
    return *cache;
}

// Candidates in probe order; PNG sizes before any JPEG.
constexpr const char* kLighterOrder[] = {"_512.png", "_1024.png", "_512.jpg", "_1024.jpg"};
// Falls back to the smaller 512 before the larger 2048 within each format.
constexpr const char* kMediumOrder[] = {"_1024.png", "_512.png", "_2048.png", "_1024.jpg", "_512.jpg", "_2048.jpg"};
constexpr const char* kHeavierOrder[] = {"_2048.png", "_1024.png", "_512.png", "_2048.jpg", "_1024.jpg", "_512.jpg"};

// A candidate is judged by its header; decoding waits until a mission loads it.
template <size_t N>
std::string probe(const std::string& stem, const char* const (&order)[N]) {
    for (const char* suffix : order) {
        std::string candidate = stem + suffix;
        if (Utils::canMakeImageFromName(candidate)) return candidate;
    }
    // Returned unchecked when no suffix fits. A stem "tree" with only tree_2048.png gives
    // "tree.png" from kLighterOrder, which doesn't list 2048.
    return stem + ".png";
}

// The key is the stem alone, so the first answer for a stem stands until its cache is dropped. The
// unchecked fallback name is kept in the same way.
template <typename Probe>
std::string cachedLookup(std::optional<NameCache>& cache, const std::string& stem, Probe probeStem) {
    NameCache& names = cacheOf(cache);
    auto it = names.find(stem);
    if (it != names.end()) return it->second;
    std::string file = probeStem(stem);
    names[stem] = file;
    return file;
}

// With no current level this is false, so sizeClass treats menus and the like as an ordinary
// mission.
bool inEndlessMission() {
    auto level = LevelManager::sharedLevelManager().curLevel();
    return level && level->isInfinityLevel();
}

bool padIdiom() {
    Device* device = Platform::shared().device.get();
    return device && device->idiom() == Idiom::Tablet;
}

// Searching backwards from position 0 can match only at the start: "iPod" is found in "iPod5,1"
// but not in "my iPod".
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

ImageManager& ImageManager::sharedImageManager() {
    return SharedInstance<ImageManager>::get();
}

void ImageManager::reset() {
    lighterCache().reset();
    sharedCache().reset();
}

// The four-inch test comes first, and only there does the mission count: an endless one lowers the
// class by one step, Medium to Lighter on an iPod and Heavier to Medium otherwise.
ImageManager::SizeClass ImageManager::sizeClass() {
    const std::string model = Utils::deviceType();
    const bool isPod = startsWith(model, "iPod");
    if (Utils::isFourInchDisplay()) {
        if (isPod) return inEndlessMission() ? SizeClass::Lighter : SizeClass::Medium;
        return inEndlessMission() ? SizeClass::Medium : SizeClass::Heavier;
    }
    if (padIdiom()) return Utils::isIpad3() || Utils::isIpad4() ? SizeClass::Heavier : SizeClass::Medium;
    if (isPod) return SizeClass::Lighter;
    std::optional<float> scale = Utils::screenScale();
    // An unknown scale counts as Medium; only a known scale of exactly 1 gives Lighter.
    return scale && *scale == 1.0f ? SizeClass::Lighter : SizeClass::Medium;
}

std::string ImageManager::name(const std::string& stem) { return nameIsBackground(stem, false); }

std::string ImageManager::nameIsBackground(const std::string& stem, bool /*background*/) {
    switch (sizeClass()) {
        case SizeClass::Lighter: return lighterAsPossibleName(stem);
        case SizeClass::Medium: return mediumAsPossibleName(stem);
        case SizeClass::Heavier: return heavierAsPossibleName(stem);
    }
    return mediumAsPossibleName(stem);
}

std::string ImageManager::lighterAsPossibleName(const std::string& stem) {
    return cachedLookup(lighterCache(), stem, [this](const std::string& s) { return lighterAsPossibleNameWithoutOptimization(s); });
}

std::string ImageManager::mediumAsPossibleName(const std::string& stem) {
    return cachedLookup(sharedCache(), stem, [this](const std::string& s) { return mediumAsPossibleNameWithoutOptimization(s); });
}

std::string ImageManager::heavierAsPossibleName(const std::string& stem) {
    return cachedLookup(sharedCache(), stem, [this](const std::string& s) { return heavierAsPossibleNameWithoutOptimization(s); });
}

std::string ImageManager::lighterAsPossibleNameWithoutOptimization(const std::string& stem) {
    return probe(stem, kLighterOrder);
}

std::string ImageManager::mediumAsPossibleNameWithoutOptimization(const std::string& stem) {
    return probe(stem, kMediumOrder);
}

std::string ImageManager::heavierAsPossibleNameWithoutOptimization(const std::string& stem) {
    return probe(stem, kHeavierOrder);
}

// Lighter names survive this; reset drops both caches.
void ImageManager::clearCaches() { sharedCache().reset(); }

// Each entry of the .def file yields a getter and its bind_ twin. The bind calls the getter each
// time, so it follows a change of size class.
#define QM_TEXTURE(getter, stem, background)                                          \
    std::string ImageManager::getter() { return nameIsBackground(stem, background); } \
    void ImageManager::bind_##getter() { GameLogic::bindTexture(getter()); }
#include "game/engine/ImageManagerTextures.def"
#undef QM_TEXTURE

}  // namespace qm
