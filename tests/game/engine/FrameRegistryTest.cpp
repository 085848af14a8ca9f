/*
 * Looks up sprite frames, sequences and time tables by name, first with no description loaded and
 * then from JSON files. A described name returns what its file gave, while an unknown one falls
 * back to a cell of an 8 by 8 grid chosen by the number in the name. The tests work on the shared
 * registry, and the last one resets it between cases so that entries from one description can't
 * answer for the next. Bad input is judged twice: by the fallback value returned and by the name
 * that appears in the error log.
 */
#include "game/engine/FrameRegistry.h"

#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "support/DrawingTest.h"

namespace qm {
namespace {

// The captured error log, read through errors and loggedErrorContaining(), comes from the base
// fixture.
class FrameRegistryTest : public test::DrawingTest {};

TEST_F(FrameRegistryTest, DefaultGridCellsRunRowByRowAnchoredAtTheirCentre) {
    FrameRecord first = FrameRegistry::gridCell(0);
    // A cell is 1/8 = 0.125 of the texture on a side. The first eight numbers are the x, y pairs
    // of the four corners: top left, bottom left, top right, bottom right. The last two are the
    // anchor, half a cell here.
    EXPECT_EQ(first, (FrameRecord{0, 0, 0, 0.125f, 0.125f, 0, 0.125f, 0.125f, 0.0625f, 0.0625f}));
    FrameRecord ninth = FrameRegistry::gridCell(9);  // second row, second column
    EXPECT_FLOAT_EQ(ninth[0], 0.125f);
    EXPECT_FLOAT_EQ(ninth[1], 0.125f);
    // Cell 9 is column 9 % 8 = 1, row 9 / 8 = 1. Its near corner is at 0.125, 0.125, and the
    // eighth number, the y of the far corner, is 2 / 8 = 0.25.
    EXPECT_FLOAT_EQ(ninth[7], 0.25f);
    EXPECT_EQ(FrameRegistry::gridCell(64), first);  // past the grid it wraps
}

TEST_F(FrameRegistryTest, UnknownFramesTakeTheCellOfTheirNumberAndAreLoggedOnce) {
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it has to be removed before that vector
    // goes out of scope.
    int sink = Log::addSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    auto& registry = FrameRegistry::shared();
    EXPECT_EQ(registry.frame("tc_hurt_01"), FrameRegistry::gridCell(0));
    // Frame names count from 1 and cells from 0, so 20 gives cell 19: third row, fourth column.
    EXPECT_EQ(registry.frame("tc_hurt_20"), FrameRegistry::gridCell(19));
    EXPECT_EQ(registry.frame("tc_unlisted_frame"), FrameRegistry::gridCell(0));  // no number: the first cell
    // A repeated lookup of a name already reported; the count below stays at 1 if the registry
    // remembers what it has logged.
    registry.frame("tc_hurt_01");
    Log::removeSink(sink);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("tc_hurt_01") != std::string::npos; }),
              1);
    // The whole-texture record is built in.
    EXPECT_EQ(registry.frame("tc_background"), (FrameRecord{0, 0, 0, 1, 1, 0, 1, 1, 0.5f, 0.5f}));
    // So are the three panels of the survival street, each with a sliver off its left edge.
    EXPECT_EQ(registry.frame("tc_backgroundInfinityLeft"), (FrameRecord{0.001f, 0, 0.001f, 1, 1, 0, 1, 1, 0.5f, 0.5f}));
    EXPECT_EQ(registry.frame("tc_backgroundInfinityRight"), (FrameRecord{0.002f, 0, 0.002f, 1, 1, 0, 1, 1, 0.5f, 0.5f}));
}

TEST_F(FrameRegistryTest, UnknownSequencesAndTimeTablesGrowToTheCountAsked) {
    auto& registry = FrameRegistry::shared();
    // The count passed in matters for an unknown sequence, as it decides how many numbered frames
    // are made up: nine here.
    const FrameSequence& walking = registry.sequence("tc_walking", 9);
    ASSERT_EQ(walking.size(), 9u);
    // A sequence holds pointers to frames, hence the dereference. Entry 8 stands for frame number
    // 9, which is cell 8.
    EXPECT_EQ(*walking[8], FrameRegistry::gridCell(8));
    const TimeTable& times = registry.timeTable("tpf_unlisted_walk", 9);
    EXPECT_EQ(times, TimeTable(9, FrameRegistry::kDefaultFrameTime));
    // No description is loaded in this test, yet this name comes back with a set time per frame,
    // repeated for the four entries asked.
    EXPECT_EQ(registry.timeTable("tpf_hurt_aim", 4), TimeTable(4, 0.0458333f));
}

TEST_F(FrameRegistryTest, AtlasDescriptionsGiveFramesSequencesAndTimesAndSkipBadEntries) {
    test::TempDir dir;
    // One file mixes good and bad entries in all three parts: a frame with three numbers instead
    // of ten, a sequence holding a number and a time table holding a string. The good neighbours
    // must still load.
    ASSERT_TRUE(atomicWriteFile(dir / "hurt.json", R"({
        "frames": {"tc_hurt_01": [0, 0, 0, 0.5, 0.5, 0, 0.5, 0.5, 0.1, 0.2],
                   "tc_hurt_02": [1, 2, 3]},
        "sequences": {"tc_hurt_flash": ["tc_hurt_01", "tc_hurt_01"], "tc_bad": [1]},
        "times": {"tpf_hurt_flash": [0.5, 0.25], "tpf_bad": ["x"]}
    })"));
    ASSERT_TRUE(atomicWriteFile(dir / "broken.json", "{ not json"));
    // Files are taken in name order whatever order their parses end in: the later one wins.
    ASSERT_TRUE(atomicWriteFile(dir / "a_first.json", R"({"frames": {"tc_order": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]}})"));
    ASSERT_TRUE(atomicWriteFile(dir / "z_last.json", R"({"frames": {"tc_order": [2, 2, 2, 2, 2, 2, 2, 2, 2, 2]}})"));
    auto& registry = FrameRegistry::shared();
    // In name order the unparsable broken.json comes before hurt.json and z_last.json, so the
    // checks below also show that one bad file doesn't stop the rest of the folder.
    registry.loadAtlasFolder(dir.path());

    EXPECT_EQ(registry.frame("tc_hurt_01"), (FrameRecord{0, 0, 0, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0.1f, 0.2f}));
    EXPECT_EQ(registry.frame("tc_hurt_02"), FrameRegistry::gridCell(1));  // the bad entry fell back
    EXPECT_EQ(registry.frame("tc_order")[0], 2);
    // One frame is asked for and two come back: the count sizes made-up sequences, not described
    // ones.
    const auto& flash = registry.sequence("tc_hurt_flash", 1);
    ASSERT_EQ(flash.size(), 2u);
    // Compares addresses, not values: a sequence points at the registry's own record, so a frame's
    // record must not move while sequences refer to it.
    EXPECT_EQ(flash[1], &registry.frame("tc_hurt_01"));
    EXPECT_EQ(registry.timeTable("tpf_hurt_flash", 2), (TimeTable{0.5f, 0.25f}));
    EXPECT_TRUE(loggedErrorContaining("tc_hurt_02"));
    EXPECT_TRUE(loggedErrorContaining("tc_bad"));
    EXPECT_TRUE(loggedErrorContaining("tpf_bad"));
    EXPECT_TRUE(loggedErrorContaining("broken.json"));
}

// Descriptions shaped otherwise than expected: a whole file refused, or the odd
// entry skipped with the rest read, never anything from a part not read.
TEST_F(FrameRegistryTest, OddlyShapedDescriptionsAreRefusedOrSkippedPieceByPiece) {
    const std::string ten = "[1, 1, 1, 1, 1, 1, 1, 1, 1, 1]";
    // All ones, which no grid cell can equal, so a frame that was read can't be mistaken for the
    // fallback.
    const FrameRecord good{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    struct Case {
        const char* name;
        std::string json;
        // What loadAtlas() should return. A file with a skipped entry still counts as loaded; a
        // file whose top level isn't an object does not.
        bool loads;
        const char* logged;  // a skipped entry's name, or the file's error
    } cases[] = {
        {"a list at the top", "[" + ten + "]", false, "not a JSON object"},
        {"a number at the top", "3", false, "not a JSON object"},
        {"an object for a frame", R"({"frames": {"tc_bad": {"x": 1}, "tc_ok_01": )" + ten + "}}", true, "tc_bad"},
        {"a number for a frame", R"({"frames": {"tc_bad": 4, "tc_ok_01": )" + ten + "}}", true, "tc_bad"},
        {"eleven numbers", R"({"frames": {"tc_bad": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "tc_ok_01": )" + ten + "}}",
         true, "tc_bad"},
        {"a list among the numbers", R"({"frames": {"tc_bad": [1, [1], 1, 1, 1, 1, 1, 1, 1, 1], "tc_ok_01": )" + ten +
                                         "}}",
         true, "tc_bad"},
        {"a list among the names", R"({"sequences": {"tc_bad": ["tc_ok_01", ["x"]]}, "frames": {"tc_ok_01": )" + ten +
                                       "}}",
         true, "tc_bad"},
        {"frames inside another part", R"({"meta": {"frames": {"tc_ok_01": )" + ten + R"(}}, "frames": [1]})", true,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, tc_ok_01 from an earlier case would still be registered and would
        // hide a failure to read it in this one.
        FrameRegistry::reset();
        // Several cases look for the same tc_bad, so an error left from the case before would
        // satisfy the check.
        errors.clear();
        test::TempDir dir;
        ASSERT_TRUE(atomicWriteFile(dir / "atlas.json", c.json));
        auto& registry = FrameRegistry::shared();
        std::string error;
        EXPECT_EQ(registry.loadAtlas(dir / "atlas.json", &error), c.loads) << error;
        // A null logged marks the case whose frames sit under "meta". That file loads, but its
        // tc_ok_01 must not be picked up from the nested part, so the lookup gives cell 0 from the
        // 01 in the name.
        const bool wantsFrame = c.loads && c.logged;  // the last case reads nothing
        EXPECT_EQ(registry.frame("tc_ok_01"), wantsFrame ? good : FrameRegistry::gridCell(0));
        if (c.logged) {
            EXPECT_TRUE(loggedErrorContaining(c.logged));
        }
    }
}

}  // namespace
}  // namespace qm
