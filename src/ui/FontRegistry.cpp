/*
 * Finds, opens and caches the font for a face name. faceNamed looks in the cache by name; on a
 * miss, open has resolve search the table and the folders, then reuses or loads the file. Names
 * that lead to the same file and slant share one FontFace. The registry and the folder override
 * live in one process-wide state, and changing the folders empties both caches.
 */
#include "ui/FontRegistry.h"

#include <memory>

#include "core/Log.h"
#include "core/Paths.h"
#include "ui/FontFace.h"

namespace qm {
namespace {

// A shear of about 12 degrees, as an oblique face has.
constexpr float kSlant = 0.21f;

struct RegistryState {
    std::unique_ptr<FontRegistry> registry;
    // Unset means the default folders; a list that is set but empty means no folders at all.
    std::optional<std::vector<std::filesystem::path>> folders;
};

RegistryState& state() {
    static RegistryState s;
    return s;
}

}  // namespace

const std::vector<FontRegistry::FaceEntry>& FontRegistry::faceTable() {
    static const std::vector<FaceEntry> table = {
        // The game's own faces.
        {"Arvo", {{"Arvo-Regular.ttf"}, {"DejaVuSerif.ttf"}}},
        {"Arvo-Bold", {{"Arvo-Bold.ttf"}, {"DejaVuSerif-Bold.ttf"}}},
        {"Arvo-Italic", {{"Arvo-Italic.ttf"}, {"DejaVuSerif-Italic.ttf"}, {"DejaVuSerif.ttf", kSlant}}},
        {"Arvo-BoldItalic",
         {{"Arvo-BoldItalic.ttf"}, {"DejaVuSerif-BoldItalic.ttf"}, {"DejaVuSerif-Bold.ttf", kSlant}}},
        // The platform's faces, for labels a layout leaves at their default.
        {"Helvetica", {{"DejaVuSans.ttf"}}},
        {"Helvetica-Bold", {{"DejaVuSans-Bold.ttf"}}},
        {"Helvetica-Oblique", {{"DejaVuSans-Oblique.ttf"}, {"DejaVuSans.ttf", kSlant}}},
        {"System", {{"DejaVuSans.ttf"}}},
        {"System-Bold", {{"DejaVuSans-Bold.ttf"}}},
    };
    return table;
}

FontRegistry& FontRegistry::sharedFontRegistry() {
    auto& s = state();
    if (!s.registry) s.registry = std::make_unique<FontRegistry>();
    return *s.registry;
}

// Destroys the shared registry, so references obtained from sharedFontRegistry earlier must not be
// used afterwards.
void FontRegistry::reset() { state() = RegistryState{}; }

std::vector<std::filesystem::path> FontRegistry::fontFolders() {
    if (state().folders) return *state().folders;
    return {Paths::shared().resources() / "fonts", "/usr/share/fonts/truetype/dejavu"};
}

void FontRegistry::setFontFolders(std::vector<std::filesystem::path> folders) {
    auto& s = state();
    s.folders = std::move(folders);
    if (s.registry) {
        // Cached results, including failures and fallbacks, came from the old folders. Faces
        // already handed out live on through their shared pointers.
        s.registry->faces_.clear();
        s.registry->files_.clear();
    }
}

std::optional<FontRegistry::Resolution> FontRegistry::resolve(const std::string& name) const {
    for (const FaceEntry& entry : faceTable()) {
        if (entry.name != name) continue;
        std::error_code ec;
        // File preference outranks folder order: Arvo-Bold.ttf in the last folder beats
        // DejaVuSerif-Bold.ttf in the first. The error code keeps a missing folder from throwing.
        for (const FaceFile& candidate : entry.files)
            for (const auto& folder : fontFolders())
                if (std::filesystem::is_regular_file(folder / candidate.file, ec))
                    return Resolution{folder / candidate.file, candidate.slant};
        return std::nullopt;
    }
    return std::nullopt;
}

std::shared_ptr<FontFace> FontRegistry::open(const std::string& name) {
    std::optional<Resolution> r = resolve(name);
    if (!r) return nullptr;
    // The slant is part of the key because upright and sheared faces can come from one file:
    // DejaVuSerif.ttf ends in "|0.000000" for Arvo and "|0.210000" for Arvo-Italic.
    const std::string key = r->file.string() + "|" + std::to_string(r->slant);
    if (auto it = files_.find(key); it != files_.end()) return it->second;
    std::string error;
    std::shared_ptr<FontFace> face = FontFace::open(r->file, r->slant, &error);
    if (!face) QM_LOG_ERROR("ui: font \"%s\": %s", name.c_str(), error.c_str());
    // A null face is stored too, so a broken file is opened and logged once, not on every request.
    files_[key] = face;
    return face;
}

std::shared_ptr<FontFace> FontRegistry::faceNamed(const std::string& name) {
    if (auto it = faces_.find(name); it != faces_.end()) return it->second;
    std::shared_ptr<FontFace> face = open(name);
    if (!face) {
        Log::once("ui-font:" + name, LogLevel::Error, "ui: no installed font for the face \"%s\"; using %s",
                  name.c_str(), kDefaultFace);
        // When the default face itself failed, opening it again would be pointless, so the result
        // is null.
        face = name == kDefaultFace ? nullptr : open(kDefaultFace);
    }
    // The fallback is kept under the requested name, so the next request skips the search.
    faces_[name] = face;
    return face;
}

}  // namespace qm
