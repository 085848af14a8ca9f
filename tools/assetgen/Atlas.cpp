/*
 * Reads frame tables from the manifest and writes them out as the JSON description of a sheet.
 * FrameTable::fromManifest() settles regions, names and times for one table, Atlas::addTable()
 * files them under three maps, and toJson() joins these. Entries are keyed by name, so adding a
 * name again replaces the earlier one.
 */
#include "Atlas.h"

#include <cmath>
#include <cstdio>

namespace qm::assetgen {
namespace {

constexpr float kDefaultFrameTime = 0.0458333f;

// Six significant decimals keep the files small and the numbers exact enough.
double tidy(double v) { return std::round(v * 1e7) / 1e7; }

}  // namespace

std::vector<float> timesFromJson(const nlohmann::json& value) {
    std::vector<float> out;
    if (!value.is_array()) return out;
    for (const auto& item : value) {
        if (item.is_number()) {
            out.push_back(item.get<float>());
        } else if (item.is_array() && item.size() == 2 && item[0].is_number() && item[1].is_number_integer()) {
            // A pair is a time and a repeat count: [0.05, 3] adds 0.05 three times. Items of
            // another shape are skipped.
            for (int i = 0; i < item[1].get<int>(); ++i) out.push_back(item[0].get<float>());
        }
    }
    return out;
}

Region gridRegion(int cell, int side) {
    float s = 1.0f / float(side);
    // On a grid of side 8, cell 10 is column 2 of row 1, which gives u 0.25 to 0.375 and v 0.125
    // to 0.25.
    return {float(cell % side) * s, float(cell / side) * s, float(cell % side + 1) * s, float(cell / side + 1) * s};
}

FrameTable FrameTable::fromManifest(const nlohmann::json& manifest, const std::string& name, int side) {
    FrameTable t;
    t.name = name;
    t.timesName = "tpf_" + (name.rfind("tc_", 0) == 0 ? name.substr(3) : name);
    const auto& tables = manifest.value("tables", nlohmann::json::object());
    auto it = tables.find(name);
    if (it == tables.end()) return t;
    const auto& e = *it;
    t.frames = e.value("frames", 0);
    std::vector<std::string> names;
    if (e.contains("of")) {
        // Frames of another table, listed again under this name.
        FrameTable parent = fromManifest(manifest, e["of"].get<std::string>(), side);
        for (const auto& i : e.value("indices", nlohmann::json::array())) {
            int k = i.get<int>();
            // Indices the parent does not have are dropped, so the frame count is taken from the
            // regions actually kept.
            if (k < 0 || k >= parent.frames) continue;
            t.regions.push_back(parent.regions[size_t(k)]);
            // The frames keep the parent's names, so both tables' sequences point at the same
            // atlas frames.
            names.push_back(parent.frameName(k));
        }
        t.frames = int(t.regions.size());
    } else if (e.contains("regions")) {
        for (const auto& r : e["regions"])
            if (r.is_array() && r.size() == 4)
                t.regions.push_back({r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()});
        t.frames = int(t.regions.size());
    } else if (e.contains("cells")) {
        for (const auto& c : e["cells"]) t.regions.push_back(gridRegion(c.get<int>(), side));
        t.frames = int(t.regions.size());
    } else {
        int start = e.value("cell", 0);
        for (int i = 0; i < t.frames; ++i) t.regions.push_back(gridRegion(start + i, side));
    }
    if (e.contains("frameNames"))
        for (const auto& n : e["frameNames"]) names.push_back(n.get<std::string>());
    // Names are used only when there is one for each frame; otherwise frameName() numbers them
    // from the table's name.
    if (names.size() == size_t(t.frames)) t.names = names;
    if (e.contains("times")) t.times = timesFromJson(e["times"]);
    float each = e.value("frameTime", kDefaultFrameTime);
    // A short list is padded with the common frame time and a long one is cut, so there is one
    // time per frame.
    t.times.resize(size_t(t.frames), each);
    if (e.contains("timesName")) t.timesName = e["timesName"].get<std::string>();
    // An empty timesName in the manifest means this table brings no times of its own, and
    // addTable() then writes none.
    if (t.timesName.empty()) t.times.clear();
    return t;
}

std::string FrameTable::frameName(int index) const {
    if (size_t(index) < names.size()) return names[size_t(index)];
    char buf[16];
    std::snprintf(buf, sizeof buf, "_%02d", index + 1);
    return name + buf;
}

void Atlas::addFrame(const std::string& name, const Region& r, float ax, float ay) {
    // Four corners in the order top left, bottom left, top right, bottom right, then the anchor's
    // offset from the top left, in texture units.
    frames_[name] = {tidy(r.u0), tidy(r.v0), tidy(r.u0), tidy(r.v1), tidy(r.u1),
                     tidy(r.v0), tidy(r.u1), tidy(r.v1), tidy((r.u1 - r.u0) * ax), tidy((r.v1 - r.v0) * ay)};
}

void Atlas::addTable(const FrameTable& t) {
    nlohmann::json names = nlohmann::json::array();
    for (int i = 0; i < t.frames; ++i) {
        addFrame(t.frameName(i), t.regions[size_t(i)]);
        names.push_back(t.frameName(i));
    }
    // A table of one frame is also named by itself ("tc_hurt_shooting_light").
    if (t.frames == 1) addFrame(t.name, t.regions[0]);
    if (t.frames > 0) sequences_[t.name] = names;
    if (!t.times.empty()) addTimes(t.timesName, t.times);
}

void Atlas::addTimes(const std::string& name, const std::vector<float>& times) {
    nlohmann::json list = nlohmann::json::array();
    for (float v : times) list.push_back(tidy(v));
    times_[name] = list;
}

nlohmann::json Atlas::toJson() const {
    nlohmann::json out = nlohmann::json::object();
    out["frames"] = frames_;
    if (!sequences_.empty()) out["sequences"] = sequences_;
    if (!times_.empty()) out["times"] = times_;
    return out;
}

}  // namespace qm::assetgen
