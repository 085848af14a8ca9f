/*
 * Turns the manifest into a flat list of jobs and hands each job to the generator that can make
 * it. jobs() stores pointers into the manifest, so the manifest must stay alive and unchanged
 * until the last make() has run.
 */
#include "ArtBook.h"

#include "PropArt.h"
#include "SceneArt.h"
#include "ScopeArt.h"
#include "SheetArt.h"
#include "SoundArt.h"
#include "UiArt.h"

namespace qm::assetgen {

std::vector<ArtJob> ArtBook::jobs(const nlohmann::json& manifest) {
    std::vector<ArtJob> out;
    for (const char* section : {"textures", "images", "sounds"}) {
        if (!manifest.contains(section) || !manifest[section].is_object()) continue;
        for (const auto& [name, entry] : manifest[section].items()) {
            ArtJob job;
            job.section = section;
            job.name = name;
            job.entry = &entry;
            job.kind = entry.value("kind", std::string());
            // The weight depends on the kind alone; a kind not listed here, or none at all, counts
            // as 1.
            job.cost = job.kind == "scene" ? 6 : (job.kind == "sheet" ? 4 : (job.kind == "music" ? 5 : 1));
            out.push_back(job);
        }
    }
    return out;
}

bool ArtBook::make(const Output& out, const ArtJob& job, std::string* error) {
    const nlohmann::json& e = *job.entry;
    // Sounds and images are settled by section whatever their kind says, so the kind tests below
    // serve textures.
    if (job.section == "sounds") return SoundArt::make(out, job.name, e, error);
    if (job.section == "images") return UiArt::make(out, job.name, e, error);
    if (job.kind == "sheet") return SheetArt::make(out, job.name, e, error);
    if (job.kind == "scene") return SceneArt::make(out, job.name, e, error);
    if (job.kind == "scope" || job.kind == "frame") return ScopeArt::make(out, job.name, e, error);
    if (job.kind == "prop") return PropArt::make(out, job.name, e, error);
    if (error) *error = "unknown kind \"" + job.kind + "\"";
    return false;
}

}  // namespace qm::assetgen
