/*
 * Turns atlas descriptions in JSON into named frames, frame sequences and time tables, and answers
 * lookups by name. Worker threads parse each shipped file into its own ParsedAtlas without
 * touching the registry; apply() then adds the results one after another on the calling thread, a
 * later file replacing names of an earlier one. The first lookup brings in the shipped atlases,
 * waiting for any parse still under way. Names that no atlas gives get cells of a default grid or
 * a default frame time, which are kept for the next lookup.
 */
#include "game/engine/FrameRegistry.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/FileUtil.h"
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
    // More than six digits count as no number, which keeps std::stoi within the range of an int.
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

// Reads an atlas description as the parser goes, into the atlas itself: the
// shipped descriptions hold some hundred thousand numbers, and a document of
// values in between (an allocation per number) was most of the launch's work on
// the worker pool, its threads queueing on the heap's lock.
class AtlasReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit AtlasReader(FrameRegistry::ParsedAtlas& atlas) : atlas_(atlas) {}

    bool rootIsNoObject = false;
    std::string error;

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t i) override { return number(double(i)); }
    bool number_unsigned(number_unsigned_t u) override { return number(double(u)); }
    bool number_float(number_float_t d, const string_t&) override { return number(d); }
    bool string(string_t& s) override {
        if (ignored_ || depth_ != kInEntry) return scalar();
        // Only a sequence lists strings; one among the numbers of a frame or time table spoils
        // that entry, while reading goes on with the next.
        if (section_ == Section::Sequences) names_.push_back(std::move(s));
        else entryOk_ = false;
        return true;
    }
    bool binary(binary_t&) override { return scalar(); }

    bool start_object(std::size_t) override {
        // Inside an ignored part containers are only counted, so that the matching end events
        // bring the reader back to where it left off.
        if (ignored_) return ++ignored_, true;
        if (depth_ == kInRoot - 1) return ++depth_, true;
        if (depth_ == kInRoot && section_ != Section::None) return ++depth_, true;
        // An object in place of an entry's list is reported as skipped; one inside a list, as
        // below, spoils the list, which is reported when it ends.
        if (depth_ == kInSection) skipEntry();
        if (depth_ == kInEntry) entryOk_ = false;
        ignored_ = 1;  // a section that is not read, or an object where none belongs
        return true;
    }
    bool end_object() override {
        if (ignored_) return --ignored_, true;
        --depth_;
        // Leaving a section clears it, so a later part of the root object is not read until its
        // key names a section again.
        if (depth_ == kInRoot) section_ = Section::None;
        return true;
    }
    bool start_array(std::size_t) override {
        if (ignored_) return ++ignored_, true;
        // Returning false stops the parser at once, so a file whose root is a list is refused
        // without reading the rest.
        if (depth_ == kInRoot - 1) return noObject();
        // A list directly inside a section is an entry, so the state of the previous entry is
        // reset here. record_ is left as it was, because finishEntry() accepts it only after ten
        // new numbers.
        if (depth_ == kInSection) {
            ++depth_;
            entryOk_ = true;
            count_ = 0;
            names_.clear();
            table_.clear();
            return true;
        }
        if (depth_ == kInEntry) entryOk_ = false;
        ignored_ = 1;
        return true;
    }
    bool end_array() override {
        if (ignored_) return --ignored_, true;
        // Only an entry's list gets this far, since every other list raised ignored_ when it
        // opened.
        --depth_;
        finishEntry();
        return true;
    }
    bool key(string_t& k) override {
        if (ignored_) return true;
        if (depth_ == kInRoot)
            section_ = k == "frames" ? Section::Frames : k == "sequences" ? Section::Sequences
                                                       : k == "times"     ? Section::Times
                                                                          : Section::None;
        else if (depth_ == kInSection)
            entry_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

private:
    enum class Section { None, Frames, Sequences, Times };
    // How many containers are open around a value: the root object, a section
    // ("frames"), an entry (one frame's numbers).
    static constexpr int kInRoot = 1, kInSection = 2, kInEntry = 3;

    bool noObject() {
        rootIsNoObject = true;
        return false;
    }
    bool scalar() {
        // What a lone value means depends on its depth: at the root it makes the file unusable,
        // beside the sections it is passed over, in place of an entry it skips that entry, and
        // inside a list it spoils the list.
        if (ignored_) return true;
        if (depth_ == kInRoot - 1) return noObject();
        if (depth_ == kInSection) skipEntry();
        if (depth_ == kInEntry) entryOk_ = false;
        return true;
    }
    bool number(double v) {
        if (ignored_ || depth_ != kInEntry) return scalar();
        if (section_ == Section::Frames) {
            // Numbers past the tenth are counted but not stored, so a list of eleven ends with
            // count_ at 11 and is refused instead of being cut short.
            if (count_ < record_.size()) record_[count_] = float(v);
            ++count_;
        } else if (section_ == Section::Times) {
            table_.push_back(float(v));
        } else {
            entryOk_ = false;
        }
        return true;
    }
    // An entry whose value is no list.
    void skipEntry() {
        entryOk_ = false;
        finishEntry();
    }
    void finishEntry() {
        switch (section_) {
            case Section::Frames:
                if (entryOk_ && count_ == record_.size()) atlas_.frames.emplace_back(entry_, record_);
                else atlas_.skipped.push_back("frame " + entry_ + " is not ten numbers");
                break;
            case Section::Sequences:
                // An empty sequence is refused, whereas an empty time table passes below and
                // timeTable() later fills it with the default time.
                if (entryOk_ && !names_.empty()) atlas_.sequences.emplace_back(entry_, std::move(names_));
                else atlas_.skipped.push_back("sequence " + entry_ + " is not a list of frame names");
                // Clearing also brings the vector back to a known state after it has been moved
                // from.
                names_.clear();
                break;
            case Section::Times:
                if (entryOk_) atlas_.times.emplace_back(entry_, std::move(table_));
                else atlas_.skipped.push_back("time table " + entry_ + " is not a list of seconds");
                table_.clear();
                break;
            case Section::None: break;
        }
    }

    FrameRegistry::ParsedAtlas& atlas_;
    // 0 before the root object opens; a number in a frame's list arrives at depth 3. Ignored
    // containers do not count here.
    int depth_ = 0;
    int ignored_ = 0;  // containers open inside a part that is not read
    Section section_ = Section::None;
    std::string entry_;
    bool entryOk_ = true;
    size_t count_ = 0;
    FrameRecord record_{};
    std::vector<std::string> names_;
    TimeTable table_;
};

std::shared_ptr<FrameRegistry::ParsedAtlas> parseAtlas(const std::filesystem::path& file) {
    auto atlas = std::make_shared<FrameRegistry::ParsedAtlas>();
    atlas->file = file;
    std::string readError;
    auto text = readFile(file, &readError);
    if (!text) {
        atlas->error = readError;
        return atlas;
    }
    AtlasReader reader(*atlas);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text->begin(), text->end(), &reader);
    } catch (const std::exception& e) {
        reader.error = e.what();
    }
    // A file that fails part way gives nothing at all: the entries read before the failure are
    // dropped, so half an atlas never reaches the registry.
    if (!ok) {
        atlas->error = reader.rootIsNoObject ? "not a JSON object" : reader.error.empty() ? "malformed JSON" : reader.error;
        atlas->frames.clear();
        atlas->sequences.clear();
        atlas->times.clear();
        atlas->skipped.clear();
    }
    return atlas;
}

// A parse's result; an atlas whose parse could not finish is an unusable file.
std::shared_ptr<FrameRegistry::ParsedAtlas> take(std::future<std::shared_ptr<FrameRegistry::ParsedAtlas>>& parse,
                                                 const std::filesystem::path& file) {
    try {
        // Waits until a worker has finished the file and rethrows what the worker stored if it
        // failed. A future can be read only once, so each pending parse is taken a single time.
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
    // Atlases are applied after construction, so one that gives this name replaces the default.
    times_["tpf_hurt_aim"] = TimeTable(4, kDefaultFrameTime);
}

// The record holds the four corners as u, v pairs, then the anchor, half a cell in each direction.
FrameRecord FrameRegistry::gridCell(int index) {
    const int cells = kGridSide * kGridSide;
    // The second remainder brings negative indexes into range: -1 becomes the last cell, and an
    // index equal to the number of cells wraps to 0.
    index = ((index % cells) + cells) % cells;
    const float side = 1.0f / kGridSide;
    float u0 = float(index % kGridSide) * side, v0 = float(index / kGridSide) * side;
    float u1 = u0 + side, v1 = v0 + side;
    return {u0, v0, u0, v1, u1, v0, u1, v1, side / 2, side / 2};
}

void FrameRegistry::prefetchShippedAtlases() { queueShippedAtlases(false); }

void FrameRegistry::queueShippedAtlases(bool waitedFor) {
    // Parses already queued are kept, so a load that follows a prefetch waits for those tasks and
    // posts no second set.
    if (shippedLoaded_ || !prefetched_.empty()) return;
    // The order matters: a name found in both folders ends up with the record from the resources
    // folder, which is applied last.
    for (const auto& folder : {Paths::shared().generated() / "atlases", Paths::shared().resources() / "atlases"})
        for (auto& parsed : parseFolder(folder, waitedFor)) prefetched_.push_back(std::move(parsed));
}

void FrameRegistry::loadShippedAtlases() {
    if (shippedLoaded_) return;
    queueShippedAtlases(true);
    // Set before the results are taken, so a file that fails is logged once and not tried again at
    // every lookup.
    shippedLoaded_ = true;
    // Results are applied in queue order, whichever worker finishes first, so the same files give
    // the same registry on every run. They also replace equal names added before the first lookup.
    for (auto& [file, parse] : prefetched_) apply(*take(parse, file), nullptr);
    prefetched_.clear();
}

const FrameRecord& FrameRegistry::frame(const std::string& name) {
    loadShippedAtlases();
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second;
    int number = trailingNumber(name);
    // Frame numbers start at 1 and cells at 0, so a name ending in 03 takes cell 2; a name without
    // a number, or ending in 00, takes cell 0.
    int cell = number > 0 ? number - 1 : 0;
    Log::once("frame:" + name, LogLevel::Info, "frames: %s has no atlas entry; drawing cell %d of the default %dx%d grid",
              name.c_str(), cell, kGridSide, kGridSide);
    // The made-up record is stored, since callers and sequences hold references and pointers to
    // it. frames_ must therefore not move or erase its records.
    return frames_.emplace(name, gridCell(cell)).first->second;
}

const FrameSequence& FrameRegistry::sequence(const std::string& name, int count) {
    loadShippedAtlases();
    auto known = sequenceNames_.find(name);
    FrameSequence& seq = sequences_[name];
    if (known != sequenceNames_.end()) {
        // The cached list is built on first use and again after addSequence() has erased it. The
        // caller's count plays no part for a sequence known by name.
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
        // The list only grows: asked for 4 frames and later for 6, it keeps the first four and
        // adds cells 4 and 5. A caller asking for fewer gets the longer list.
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
        // A table that is too short keeps its own times and gets the default for the rest: 3 times
        // asked for 5 frames gains two. A longer one is returned whole.
        table.resize(size_t(count), kDefaultFrameTime);
    }
    return table;
}

// Assigning over an existing record changes it in place, so sequences that already point to it
// show the new frame.
void FrameRegistry::addFrame(const std::string& name, const FrameRecord& record) { frames_[name] = record; }

void FrameRegistry::addSequence(const std::string& name, const std::vector<std::string>& frameNames) {
    sequenceNames_[name] = frameNames;
    // The cached pointers follow the old names, so they go. A reference that sequence() returned
    // earlier for this name must not be used after this.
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
    // Skipped entries are only logged; the rest of the file is still added and the call returns
    // true.
    for (const auto& why : atlas.skipped) QM_LOG_ERROR("frames: atlas %s: %s", file.c_str(), why.c_str());
    for (const auto& [name, record] : atlas.frames) addFrame(name, record);
    for (const auto& [name, names] : atlas.sequences) addSequence(name, names);
    for (const auto& [name, table] : atlas.times) addTimeTable(name, table);
    return true;
}

// Parses on the calling thread, without the worker pool.
bool FrameRegistry::loadAtlas(const std::filesystem::path& file, std::string* error) {
    return apply(*parseAtlas(file), error);
}

std::vector<FrameRegistry::PendingAtlas> FrameRegistry::parseFolder(const std::filesystem::path& folder,
                                                                     bool waitedFor) {
    std::vector<PendingAtlas> parsed;
    std::error_code ec;
    // A missing folder is no error and simply gives no atlases.
    if (!std::filesystem::is_directory(folder, ec)) return parsed;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory is listed in no fixed order, so sorting by path settles which file wins when two
    // give the same name.
    std::sort(files.begin(), files.end());
    // Waited for: a task a file, side by side. Ahead of time: a couple of tasks
    // over the whole list, which leave the other threads (and the heap's lock) to
    // the rest of the launch meanwhile.
    const size_t slices = waitedFor ? files.size() : std::min<size_t>(kPrefetchTasks, files.size());
    // The tasks can outlive this call, so they share ownership of the paths and promises. Promises
    // cannot be copied, while std::function needs a callable that can.
    auto shared = std::make_shared<std::pair<std::vector<std::filesystem::path>,
                                             std::vector<std::promise<std::shared_ptr<ParsedAtlas>>>>>();
    shared->second.resize(files.size());
    // The futures and paths are handed out before the list is moved into the shared pair and
    // before any task can run.
    for (size_t i = 0; i < files.size(); ++i) parsed.emplace_back(files[i], shared->second[i].get_future());
    shared->first = std::move(files);
    std::vector<std::function<void()>> tasks;
    for (size_t slice = 0; slice < slices; ++slice)
        tasks.emplace_back([shared, slice, slices] {
            auto& [paths, promises] = *shared;
            // Each task steps through the list by the number of slices: with two slices, one takes
            // files 0, 2, 4 and the other 1, 3, 5, so no promise is set by two tasks.
            for (size_t i = slice; i < paths.size(); i += slices) {
                try {
                    promises[i].set_value(parseAtlas(paths[i]));
                } catch (...) {
                    // The exception travels through the promise to take(), which turns it into an
                    // unusable atlas, and the task goes on with its next file.
                    promises[i].set_exception(std::current_exception());
                }
            }
        });
    WorkerPool::shared().post(std::move(tasks), waitedFor ? WorkerPool::Urgency::Now : WorkerPool::Urgency::Soon);
    return parsed;
}

void FrameRegistry::loadAtlasFolder(const std::filesystem::path& folder) {
    // All files parse side by side, but this call returns only after the last one has been
    // applied.
    for (auto& [file, parse] : parseFolder(folder, true)) apply(*take(parse, file), nullptr);
}

}  // namespace qm
