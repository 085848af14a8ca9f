#include "game/engine/FrameRegistry.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/SharedInstance.h"

namespace qm {
namespace {

// The trailing number of a frame name ("tc_hurt_01" -> 1); -1 without one.
int trailingNumber(const std::string& name) {
    size_t end = name.size(), start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
    if (start == end || end - start > 6) return -1;
    return std::stoi(name.substr(start));
}

}  // namespace

FrameRegistry& FrameRegistry::shared() { return SharedInstance<FrameRegistry>::get(); }

void FrameRegistry::reset() { SharedInstance<FrameRegistry>::reset(); }

FrameRegistry::FrameRegistry() {
    // The whole texture, anchored at its centre: backgrounds and full-texture quads.
    frames_["tc_background"] = {0, 0, 0, 1, 1, 0, 1, 1, 0.5f, 0.5f};
    // The three panels of a scene three backgrounds wide: the whole texture with a
    // sliver cut off its left edge, so that the seams between panels do not show.
    frames_["tc_backgroundInfinityLeft"] = {0.001f, 0, 0.001f, 1, 1, 0, 1, 1, 0.5f, 0.5f};
    frames_["tc_backgroundInfinityMiddle"] = {0.0015f, 0, 0.0015f, 1, 1, 0, 1, 1, 0.5f, 0.5f};
    frames_["tc_backgroundInfinityRight"] = {0.002f, 0, 0.002f, 1, 1, 0, 1, 1, 0.5f, 0.5f};
    // The player's hurt flash plays four frames of the hurt sheet.
    sequenceNames_["tc_hurt_aim"] = {"tc_hurt_01", "tc_hurt_02", "tc_hurt_03", "tc_hurt_04"};
    times_["tpf_hurt_aim"] = TimeTable(4, kDefaultFrameTime);
}

FrameRecord FrameRegistry::gridCell(int index) {
    const int cells = kGridSide * kGridSide;
    index = ((index % cells) + cells) % cells;
    const float side = 1.0f / kGridSide;
    float u0 = float(index % kGridSide) * side, v0 = float(index / kGridSide) * side;
    float u1 = u0 + side, v1 = v0 + side;
    return {u0, v0, u0, v1, u1, v0, u1, v1, side / 2, side / 2};
}

void FrameRegistry::loadShippedAtlases() {
    if (shippedLoaded_) return;
    shippedLoaded_ = true;
    loadAtlasFolder(Paths::shared().generated() / "atlases");
    loadAtlasFolder(Paths::shared().resources() / "atlases");
}

const FrameRecord& FrameRegistry::frame(const std::string& name) {
    loadShippedAtlases();
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second;
    int number = trailingNumber(name);
    int cell = number > 0 ? number - 1 : 0;
    Log::once("frame:" + name, LogLevel::Info, "frames: %s has no atlas entry; drawing cell %d of the default %dx%d grid",
              name.c_str(), cell, kGridSide, kGridSide);
    return frames_.emplace(name, gridCell(cell)).first->second;
}

const FrameSequence& FrameRegistry::sequence(const std::string& name, int count) {
    loadShippedAtlases();
    auto known = sequenceNames_.find(name);
    FrameSequence& seq = sequences_[name];
    if (known != sequenceNames_.end()) {
        if (seq.size() != known->second.size()) {
            seq.clear();
            for (const auto& frameName : known->second) seq.push_back(&frame(frameName));
        }
        return seq;
    }
    if (int(seq.size()) < count) {
        Log::once("sequence:" + name, LogLevel::Info,
                  "frames: %s has no atlas entry; its frames are cells of the default %dx%d grid", name.c_str(),
                  kGridSide, kGridSide);
        for (int i = int(seq.size()); i < count; ++i) {
            std::string cellName = name + "#" + std::to_string(i);
            seq.push_back(&frames_.emplace(cellName, gridCell(i)).first->second);
        }
    }
    return seq;
}

const TimeTable& FrameRegistry::timeTable(const std::string& name, int count) {
    loadShippedAtlases();
    TimeTable& table = times_[name];
    if (int(table.size()) < count) {
        Log::once("times:" + name, LogLevel::Info, "frames: %s has no atlas entry; showing each frame %.7f s",
                  name.c_str(), double(kDefaultFrameTime));
        table.resize(size_t(count), kDefaultFrameTime);
    }
    return table;
}

void FrameRegistry::addFrame(const std::string& name, const FrameRecord& record) { frames_[name] = record; }

void FrameRegistry::addSequence(const std::string& name, const std::vector<std::string>& frameNames) {
    sequenceNames_[name] = frameNames;
    sequences_.erase(name);
}

void FrameRegistry::addTimeTable(const std::string& name, TimeTable times) { times_[name] = std::move(times); }

bool FrameRegistry::loadAtlas(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& message) {
        QM_LOG_ERROR("frames: atlas %s: %s", file.string().c_str(), message.c_str());
        if (error) *error = message;
        return false;
    };
    std::string readError;
    auto text = readFile(file, &readError);
    if (!text) return fail(readError);
    std::string parseError;
    auto doc = parseJson(*text, &parseError);
    if (!doc || !doc->isDictionary()) return fail(doc ? "not a JSON object" : parseError);

    const Value& frames = (*doc)["frames"];
    if (frames.isDictionary()) {
        for (const auto& [name, value] : frames.asDictionary()) {
            const auto& numbers = value.asArray();
            bool ok = value.isArray() && numbers.size() == 10 &&
                      std::all_of(numbers.begin(), numbers.end(), [](const Value& v) { return v.isNumber(); });
            if (!ok) {
                QM_LOG_ERROR("frames: atlas %s: frame %s is not ten numbers", file.string().c_str(), name.c_str());
                continue;
            }
            FrameRecord record;
            for (size_t i = 0; i < 10; ++i) record[i] = float(numbers[i].asDouble());
            addFrame(name, record);
        }
    }
    const Value& sequences = (*doc)["sequences"];
    if (sequences.isDictionary()) {
        for (const auto& [name, value] : sequences.asDictionary()) {
            std::vector<std::string> names;
            for (const auto& v : value.asArray())
                if (v.isString()) names.push_back(v.asString());
            if (!value.isArray() || names.size() != value.size() || names.empty()) {
                QM_LOG_ERROR("frames: atlas %s: sequence %s is not a list of frame names", file.string().c_str(),
                             name.c_str());
                continue;
            }
            addSequence(name, names);
        }
    }
    const Value& times = (*doc)["times"];
    if (times.isDictionary()) {
        for (const auto& [name, value] : times.asDictionary()) {
            TimeTable table;
            for (const auto& v : value.asArray())
                if (v.isNumber()) table.push_back(float(v.asDouble()));
            if (!value.isArray() || table.size() != value.size()) {
                QM_LOG_ERROR("frames: atlas %s: time table %s is not a list of seconds", file.string().c_str(),
                             name.c_str());
                continue;
            }
            addTimeTable(name, std::move(table));
        }
    }
    return true;
}

void FrameRegistry::loadAtlasFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) loadAtlas(f);
}

}  // namespace qm
