#pragma once
#include <array>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/SharedInstance.h"

namespace qm {

// One frame of a sprite sheet, ten floats: the texture coordinates (u right,
// v down) of the upper-left, lower-left, upper-right and lower-right corners in
// triangle-strip order, then the anchor's distance from the frame's left and
// upper edges, in texture units.
using FrameRecord = std::array<float, 10>;
// The frames of an animation, in order (pointers into the registry).
using FrameSequence = std::vector<const FrameRecord*>;
// Seconds each frame of an animation is shown.
using TimeTable = std::vector<float>;

// The frame records (tc_...) and time tables (tpf_...) of the sprite sheets,
// looked up by name. They come with the art: one atlas description (JSON) per
// sheet beside the images. Until a sheet's art exists, its frames fall back to a
// default grid (frame i at row-major cell i of 8x8, anchored at the cell's centre)
// and its time tables to the common 1.1/24 s per frame, each logged once.
class FrameRegistry {
public:
    static constexpr int kGridSide = 8;
    static constexpr float kDefaultFrameTime = 0.0458333f;

    static FrameRegistry& shared();
    static void reset();

    // A single frame ("tc_hurt_01"). A default frame takes the cell of its
    // trailing number, counted from 1 ("_01" is the first cell).
    const FrameRecord& frame(const std::string& name);
    // An animation's frames ("tc_walking"); count says how many a default one has.
    const FrameSequence& sequence(const std::string& name, int count);
    const TimeTable& timeTable(const std::string& name, int count);

    void addFrame(const std::string& name, const FrameRecord& record);
    void addSequence(const std::string& name, const std::vector<std::string>& frameNames);
    void addTimeTable(const std::string& name, TimeTable times);

    // Reads one atlas description: {"frames": {name: [10 numbers]}, "sequences":
    // {name: [frame names]}, "times": {name: [seconds]}}. Bad entries are logged and skipped.
    bool loadAtlas(const std::filesystem::path& file, std::string* error = nullptr);
    // Every *.json in a folder, in name order (a later file's entry wins); a
    // missing folder is no error. The files are parsed side by side on the worker pool.
    void loadAtlasFolder(const std::filesystem::path& folder);
    // Starts parsing the shipped atlases on the worker pool, so that the first
    // frame that needs them finds them read (the start-up calls this early).
    void prefetchShippedAtlases();

    static FrameRecord gridCell(int index);

    struct ParsedAtlas;
    using PendingAtlas = std::pair<std::filesystem::path, std::future<std::shared_ptr<ParsedAtlas>>>;

private:
    template <class, bool> friend class SharedInstance;
    FrameRegistry();
    void loadShippedAtlases();
    static constexpr size_t kPrefetchTasks = 2;
    static std::vector<PendingAtlas> parseFolder(const std::filesystem::path& folder, bool waitedFor);
    void queueShippedAtlases(bool waitedFor);
    bool apply(const ParsedAtlas& atlas, std::string* error);

    std::unordered_map<std::string, FrameRecord> frames_;
    std::unordered_map<std::string, std::vector<std::string>> sequenceNames_;
    std::unordered_map<std::string, FrameSequence> sequences_;
    std::unordered_map<std::string, TimeTable> times_;
    bool shippedLoaded_ = false;
    std::vector<PendingAtlas> prefetched_;
};

}  // namespace qm
