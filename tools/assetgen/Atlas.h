#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qm::assetgen {

// A rectangle of a texture in texture units (u right, v down, 0..1).
struct Region {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// One frame table of the manifest: how many frames, where they lie on a
// sheet and how long each is shown.
struct FrameTable {
    std::string name;  // "tc_walking"
    int frames = 0;
    std::vector<Region> regions;  // one per frame
    std::vector<float> times;     // one per frame, seconds; none when the table shares another's times
    std::string timesName;        // "tpf_walking"
    std::vector<std::string> names;  // the frames' own names where they are not TABLE_NN

    // The frame table of the manifest, or an empty one (frames 0) when it has none.
    static FrameTable fromManifest(const nlohmann::json& manifest, const std::string& name, int gridSide = 8);
    std::string frameName(int index) const;  // "tc_walking_03" for index 2
};

// Seconds from the manifest's run-length form [[0.0458333, 1], [0.0916667, 7]] or a list of numbers.
std::vector<float> timesFromJson(const nlohmann::json& value);
// The cell of an 8 x 8 (or side x side) grid, row by row.
Region gridRegion(int cell, int side = 8);

// The atlas description of one sheet, in the form the game's frame registry reads:
// {"frames": {name: [10 numbers]}, "sequences": {name: [frame names]}, "times": {name: [seconds]}}.
class Atlas {
public:
    // A frame anchored at a point given as fractions of its region (0.5, 0.5: its centre).
    void addFrame(const std::string& name, const Region& r, float anchorX = 0.5f, float anchorY = 0.5f);
    // Every frame of a table, its sequence and its time table.
    void addTable(const FrameTable& table);
    void addTimes(const std::string& name, const std::vector<float>& times);
    nlohmann::json toJson() const;
    bool empty() const { return frames_.empty() && times_.empty(); }

private:
    nlohmann::json frames_ = nlohmann::json::object();
    nlohmann::json sequences_ = nlohmann::json::object();
    nlohmann::json times_ = nlohmann::json::object();
};

}  // namespace qm::assetgen
