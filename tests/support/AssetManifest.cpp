/*
 * Parses the asset manifest on first use and keeps the result, and reduces texture file names to
 * their stems.
 */
#include "support/AssetManifest.h"

#include "core/FileUtil.h"
#include "core/Json.h"

namespace qm::test {

const Value& assetManifest() {
    static const Value manifest = [] {
        auto text = readFile(QM_ASSET_MANIFEST);
        auto parsed = text ? parseJson(*text) : std::nullopt;
        return parsed ? *parsed : Value();
    }();
    return manifest;
}

std::string textureStem(const std::string& file) {
    std::string s = file.substr(0, file.rfind('.'));
    // A name that is nothing but a tag keeps it: "_512.png" gives "_512".
    for (const std::string tag : {"_512", "_1024", "_2048"})
        if (s.size() > tag.size() && s.ends_with(tag)) return s.substr(0, s.size() - tag.size());
    return s;
}

}  // namespace qm::test
