#include "game/engine/FrameRegistry.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/SharedInstance.h"
#include "core/WorkerPool.h"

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

// One atlas description read and checked, ready to be added to the registry.
struct FrameRegistry::ParsedAtlas {
    std::filesystem::path file;
    std::string error;  // the whole file is unusable
    std::vector<std::string> skipped;  // entries left out, each with why
    std::vector<std::pair<std::string, FrameRecord>> frames;
    std::vector<std::pair<std::string, std::vector<std::string>>> sequences;
    std::vector<std::pair<std::string, TimeTable>> times;
};

namespace {

std::shared_ptr<FrameRegistry::ParsedAtlas> parseAtlas(const std::filesystem::path& file) {
    auto atlas = std::make_shared<FrameRegistry::ParsedAtlas>();
    atlas->file = file;
    std::string readError;
    auto text = readFile(file, &readError);
    if (!text) {
        atlas->error = readError;
        return atlas;
    }
    std::string parseError;
    auto doc = parseJson(*text, &parseError);
    if (!doc || !doc->isDictionary()) {
        atlas->error = doc ? "not a JSON object" : parseError;
        return atlas;
    }
    const Value& frames = (*doc)["frames"];
    if (frames.isDictionary()) {
        atlas->frames.reserve(frames.size());
        for (const auto& [name, value] : frames.asDictionary()) {
            const auto& numbers = value.asArray();
            bool ok = value.isArray() && numbers.size() == 10 &&
                      std::all_of(numbers.begin(), numbers.end(), [](const Value& v) { return v.isNumber(); });
            if (!ok) {
                atlas->skipped.push_back("frame " + name + " is not ten numbers");
                continue;
            }
            FrameRecord record;
            for (size_t i = 0; i < 10; ++i) record[i] = float(numbers[i].asDouble());
            atlas->frames.emplace_back(name, record);
        }
    }
    const Value& sequences = (*doc)["sequences"];
    if (sequences.isDictionary()) {
        for (const auto& [name, value] : sequences.asDictionary()) {
            std::vector<std::string> names;
            for (const auto& v : value.asArray())
                if (v.isString()) names.push_back(v.asString());
            if (!value.isArray() || names.size() != value.size() || names.empty()) {
                atlas->skipped.push_back("sequence " + name + " is not a list of frame names");
                continue;
            }
            atlas->sequences.emplace_back(name, std::move(names));
        }
    }
    const Value& times = (*doc)["times"];
    if (times.isDictionary()) {
        for (const auto& [name, value] : times.asDictionary()) {
            TimeTable table;
            for (const auto& v : value.asArray())
                if (v.isNumber()) table.push_back(float(v.asDouble()));
            if (!value.isArray() || table.size() != value.size()) {
                atlas->skipped.push_back("time table " + name + " is not a list of seconds");
                continue;
            }
            atlas->times.emplace_back(name, std::move(table));
        }
    }
    return atlas;
}

// A parse's result; an atlas whose parse could not finish is an unusable file.
std::shared_ptr<FrameRegistry::ParsedAtlas> take(std::future<std::shared_ptr<FrameRegistry::ParsedAtlas>>& parse,
                                                 const std::filesystem::path& file) {
    try {
        return parse.get();
    } catch (const std::exception& e) {
        auto atlas = std::make_shared<FrameRegistry::ParsedAtlas>();
        atlas->file = file;
        atlas->error = e.what();
        return atlas;
    }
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

void FrameRegistry::prefetchShippedAtlases() { queueShippedAtlases(false); }

void FrameRegistry::queueShippedAtlases(bool waitedFor) {
    if (shippedLoaded_ || !prefetched_.empty()) return;
    for (const auto& folder : {Paths::shared().generated() / "atlases", Paths::shared().resources() / "atlases"})
        for (auto& parsed : parseFolder(folder, waitedFor)) prefetched_.push_back(std::move(parsed));
}

void FrameRegistry::loadShippedAtlases() {
    if (shippedLoaded_) return;
    queueShippedAtlases(true);
    shippedLoaded_ = true;
    for (auto& [file, parse] : prefetched_) apply(*take(parse, file), nullptr);
    prefetched_.clear();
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

bool FrameRegistry::apply(const ParsedAtlas& atlas, std::string* error) {
    const std::string file = atlas.file.string();
    if (!atlas.error.empty()) {
        QM_LOG_ERROR("frames: atlas %s: %s", file.c_str(), atlas.error.c_str());
        if (error) *error = atlas.error;
        return false;
    }
    for (const auto& why : atlas.skipped) QM_LOG_ERROR("frames: atlas %s: %s", file.c_str(), why.c_str());
    for (const auto& [name, record] : atlas.frames) addFrame(name, record);
    for (const auto& [name, names] : atlas.sequences) addSequence(name, names);
    for (const auto& [name, table] : atlas.times) addTimeTable(name, table);
    return true;
}

bool FrameRegistry::loadAtlas(const std::filesystem::path& file, std::string* error) {
    return apply(*parseAtlas(file), error);
}

std::vector<FrameRegistry::PendingAtlas> FrameRegistry::parseFolder(const std::filesystem::path& folder,
                                                                     bool waitedFor) {
    std::vector<PendingAtlas> parsed;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return parsed;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const auto urgency = waitedFor ? WorkerPool::Urgency::Now : WorkerPool::Urgency::Soon;
    for (auto& f : files) parsed.emplace_back(f, WorkerPool::shared().run([f] { return parseAtlas(f); }, urgency));
    return parsed;
}

void FrameRegistry::loadAtlasFolder(const std::filesystem::path& folder) {
    for (auto& [file, parse] : parseFolder(folder, true)) apply(*take(parse, file), nullptr);
}

}  // namespace qm
