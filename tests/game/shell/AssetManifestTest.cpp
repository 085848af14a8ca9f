// The placeholder art and sound made at build time: what the code names is in
// the manifest and was generated, the files decode, the frame records the
// behaviours rely on are there, and generating again gives the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <set>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Paths.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/ImageManager.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "platform/ImageCodec.h"
#include "platform/SoundFile.h"
#include "support/AssetManifest.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// The def file is included with QM_TEXTURE defined to keep just the stem, so a texture added to
// the registry is checked here without touching this test. The list is built on the first call and
// shared afterwards.
const std::vector<std::string>& registryStems() {
    static const std::vector<std::string> stems = {
#define QM_TEXTURE(getter, stem, background) stem,
#include "game/engine/ImageManagerTextures.def"
#undef QM_TEXTURE
    };
    return stems;
}

struct TrackFile {
    const char* stem;
    const char* extension;
};

// The tracks come from the QM_SOUND_TRACKS macro and follow it by themselves, with the looping and
// volume arguments dropped. The footstep and the effects are listed by hand, so a new effect
// played by name is covered once its stem is added here.
const std::vector<TrackFile>& soundManagerFiles() {
    static const std::vector<TrackFile> files = [] {
        std::vector<TrackFile> f;
#define QM_TRACK_FILE(track, stem, ext, looped, volume) f.push_back({stem, ext});
        QM_SOUND_TRACKS(QM_TRACK_FILE)
#undef QM_TRACK_FILE
        f.push_back({"passo_concreto_5", "wav"});  // the duel's footsteps
        // Effects the game plays by name.
        for (const char* effect : {"tiro_9_menor", "silenced_sniper", "tiro_rocket", "loading_10_2", "loading_5", "loading_8",
                                   "alerta", "bell", "lampada_4", "mission_accom_alto", "mission_fail_alto", "yes_alto",
                                   "roger_alto", "visao_noturna_on", "revolver", "dinheiro"})
            f.push_back({effect, "wav"});
        return f;
    }();
    return files;
}

const Value& manifest() { return test::assetManifest(); }

std::filesystem::path generated() { return Paths::shared().generated(); }

// Width and height from a PNG's header, without decoding it.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file) {
    // A PNG starts with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type,
    // which puts the width at offset 16 and the height at 20. Hence 24 bytes are the least that
    // will do. A file that is absent, shorter or not a PNG gives nullopt, so callers can probe
    // names without checking that they exist.
    auto bytes = readFile(file);
    if (!bytes || bytes->size() < 24 || bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
    // PNG stores integers with the high byte first: 00 00 04 00 becomes 4 << 8 = 1024. Each char
    // goes through uint8_t because a signed char of 0x80 or more would otherwise turn negative and
    // spoil the other bytes.
    auto be32 = [&](size_t at) {
        return int((uint8_t((*bytes)[at]) << 24) | (uint8_t((*bytes)[at + 1]) << 16) | (uint8_t((*bytes)[at + 2]) << 8) |
                   uint8_t((*bytes)[at + 3]));
    };
    return std::make_pair(be32(16), be32(20));
}

class AssetManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can index the
        // manifest without checking again that it was read.
        ASSERT_TRUE(manifest().isDictionary()) << "cannot read " << QM_ASSET_MANIFEST;
        ImageManager::reset();
        Utils::reset();
        FrameRegistry::reset();
        SoundManager::reset();
    }
    void TearDown() override {
        FrameRegistry::reset();
        Utils::reset();
        ImageManager::reset();
    }
};

TEST_F(AssetManifestTest, EveryTextureOfTheRegistryIsInTheManifestAndFoundAtASizeItProbes) {
    const Value& textures = manifest()["textures"];
    for (const std::string& stem : registryStems()) {
        SCOPED_TRACE(stem);
        EXPECT_TRUE(textures.contains(stem)) << "the manifest has no entry for the texture";
        // The medium lookup tries _1024, _512 and _2048 PNGs: one of them must be generated.
        bool found = false;
        for (const char* size : {"_1024.png", "_512.png", "_2048.png"}) {
            auto dims = pngSize(generated() / "images" / (stem + size));
            if (!dims) continue;
            found = true;
            EXPECT_EQ(dims->first, dims->second) << "textures are square";
            // The number in the name must be the real width. Removing the leading underscore and
            // the four characters of .png leaves it: _1024.png has 9 characters, and substr(1, 4)
            // is 1024.
            EXPECT_EQ(std::to_string(dims->first), std::string(size).substr(1, std::string(size).size() - 5));
        }
        EXPECT_TRUE(found) << "no generated picture";
    }
}

TEST_F(AssetManifestTest, PicturesTheScreensNameByFileAreGeneratedWithTheirDoubleSizeCopies) {
    for (const char* name : {"zoom_ON", "zoom_OFF", "nightvision_ON", "nightvision_OFF", "star_state1", "continue_state3"}) {
        SCOPED_TRACE(name);
        auto one = pngSize(generated() / "images" / (std::string(name) + ".png"));
        ASSERT_TRUE(one);
        // The plain picture is required, while a double-size copy is compared where there is one;
        // its width must then be exactly twice, such as 64 and 128.
        if (auto two = pngSize(generated() / "images" / (std::string(name) + "@2x.png"))) { EXPECT_EQ(two->first, 2 * one->first); }
    }
}

TEST_F(AssetManifestTest, TheRegistryLookupFindsAndDecodesGeneratedTexturesOfEveryKind) {
    // One texture of each kind through the real lookup (decoding all of them is the contact sheet's job).
    for (const char* stem : {"walking", "hotel", "park_layers", "aim_07", "windowFrame", "egg_01", "hurt", "bank_verde"}) {
        SCOPED_TRACE(stem);
        std::string file = ImageManager::sharedImageManager().mediumAsPossibleNameWithoutOptimization(stem);
        EXPECT_NE(file, std::string(stem) + ".png") << "the lookup fell back to the bare name";
        auto image = Utils::getImageFromName(file);
        ASSERT_TRUE(image);
        EXPECT_GE(image->width, 512);
        // Something is drawn: not a fully transparent picture.
        bool drawn = false;
        for (size_t i = 3; i < image->rgba.size() && !drawn; i += 4) drawn = image->rgba[i] > 0;
        EXPECT_TRUE(drawn);
    }
}

TEST_F(AssetManifestTest, EveryTrackAndEffectTheGamePlaysIsGenerated) {
    const Value& sounds = manifest()["sounds"];
    for (const auto& [stem, ext] : soundManagerFiles()) {
        SCOPED_TRACE(stem);
        EXPECT_TRUE(sounds.contains(stem));
        auto path = SoundManager::resourcePath(stem, ext);
        ASSERT_TRUE(path) << "no file for the sound";
        // Finding a file is not enough: the directory is compared so that a sound of the same name
        // from some other resource folder does not pass for the generated one.
        EXPECT_EQ(path->parent_path(), generated() / "sounds");
    }
}

TEST_F(AssetManifestTest, EveryGeneratedSoundDecodesAndIsHeard) {
    for (const auto& [stem, entry] : manifest()["sounds"].asDictionary()) {
        SCOPED_TRACE(stem);
        std::string error;
        auto pcm = SoundFile::decode(generated() / "sounds" / (stem + ".wav"), &error);
        ASSERT_TRUE(pcm) << error;
        EXPECT_EQ(pcm->info.channels, 1);
        double minimum = entry["kind"].asString() == "music" ? 4.0 : 0.03;
        EXPECT_GE(pcm->info.duration(), minimum);
        int peak = 0;
        // Samples are widened to int before abs, since 32768, the magnitude of the lowest 16-bit
        // sample, does not fit an int16_t. The two checks are strict, so peaks from 3001 to 32766
        // pass and a single full-scale sample counts as clipping.
        for (int16_t s : pcm->samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 3000) << "too quiet to hear";
        EXPECT_LT(peak, 32767) << "clipped";
    }
}

// The frame tables behaviours ask for by name, with the frames and times the game's design fixes.
TEST_F(AssetManifestTest, FrameTablesComeFromTheGeneratedAtlasesWithTheirTimes) {
    auto& frames = FrameRegistry::shared();
    struct Case {
        const char* table;
        const char* times;
        size_t count;
        float total;
    };
    const Case cases[] = {
        {"tc_walking", "tpf_walking", 9, 0.7333333f},
        {"tc_talking", "tpf_talking", 29, 6.875f},
        {"tc_standing", "tpf_standing", 40, 1.8333333f},
        {"tc_standing_cellphone", "tpf_standing_cellphone", 20, 3.575f},
        {"tc_blood_ground", "tpf_blood_ground", 34, 1.0908333f},
        {"tc_dying_fallback", "tpf_dying_fallback", 24, 1.1f},
        {"tc_dancingA_kaldo", "tpf_dancingA_kaldo", 45, 1.65f},
        {"tc_talking_irritated_B", "tpf_talking_irritated_B", 32, 2.3466667f},
        {"tc_jogging", "tpf_jogging", 24, 0.7272f},
        {"tc_hurt_shooting_light_ak47", "tpf_hurt_shooting_light_ak47", 2, 0.0916667f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Asking for one frame more than there are: an atlas answers its own count, the default grid would grow.
        EXPECT_EQ(frames.sequence(c.table, int(c.count) + 1).size(), c.count);
        const TimeTable& t = frames.timeTable(c.times, int(c.count));
        ASSERT_EQ(t.size(), c.count);
        // The sum starts from 0.0, so it is accumulated in double; starting from an integer 0
        // would cut each partial sum down to a whole number.
        EXPECT_NEAR(std::accumulate(t.begin(), t.end(), 0.0), c.total, 1e-4);
    }
    EXPECT_NEAR(frames.timeTable("tpf_walking2", 9)[0], 0.0229167f, 1e-6);
    EXPECT_NEAR(frames.timeTable("tpf_talkSingleNod", 2)[0], 6.875f, 1e-6);
}

TEST_F(AssetManifestTest, FramesNamedByOtherPartsLieWhereTheirSheetDrawsThem) {
    auto& frames = FrameRegistry::shared();
    // The blood on the wall is frames 14 and 15 of the hurt sheet; the shooting light a frame of its own.
    const FrameSequence& wall = frames.sequence("tc_hurt_blood_wall", 2);
    ASSERT_EQ(wall.size(), 2u);
    EXPECT_EQ(*wall[0], frames.frame("tc_hurt_14"));
    EXPECT_EQ(*wall[1], frames.frame("tc_hurt_15"));
    EXPECT_EQ(frames.frame("tc_hurt_shooting_light"), frames.frame("tc_hurt_05"));
    // The sand puffs' second animation repeats frames 28 to 52 of the first.
    EXPECT_EQ(*frames.sequence("tc_fx_sand_shots2", 25)[0], *frames.sequence("tc_fx_sand_shots", 52)[27]);
    // A mask region the mission gives in texture units.
    const FrameRecord& corner = frames.frame("tc_corner_layers_01");
    // Both values are whole pixels of a 1024 texture: 194 / 1024 = 0.189453125 and 118 / 1024 =
    // 0.115234375.
    EXPECT_FLOAT_EQ(corner[4], 0.189453125f);
    EXPECT_FLOAT_EQ(corner[7], 0.115234375f);
    // Single frames other behaviours cut from shared tables.
    EXPECT_EQ(frames.frame("tc_jumping_ground_35"), *frames.sequence("tc_jumping_ground", 35)[34]);
    // Names count frames from 01 and sequences index from 0, so _01 is element 0 here just as _35
    // is element 34 above.
    EXPECT_EQ(frames.frame("tc_car_01"), *frames.sequence("tc_car", 18)[0]);
}

TEST_F(AssetManifestTest, EverySheetHasItsAtlasAndSomethingDrawnInEachFrameOfItsTables) {
    const Value& tables = manifest()["tables"];
    int sheets = 0;
    for (const auto& [stem, entry] : manifest()["textures"].asDictionary()) {
        if (entry["kind"].asString() != "sheet") continue;
        SCOPED_TRACE(stem);
        ++sheets;
        auto atlasText = readFile(generated() / "atlases" / (stem + ".json"));
        // parseJson runs just when the file was read, so an absent atlas and a malformed one end
        // in the same assertion. As an ASSERT it ends the whole test at the first bad sheet, and
        // the trace names the stem.
        auto atlas = atlasText ? parseJson(*atlasText) : std::nullopt;
        ASSERT_TRUE(atlas && atlas->isDictionary()) << "no atlas description";
        auto decoded = ImageCodec::decodeFile(generated() / "images" / (stem + "_1024.png"));
        ASSERT_TRUE(decoded.image) << decoded.error;
        const Image& img = *decoded.image;
        for (const auto& anim : entry["anims"].asArray()) {
            std::string table = anim["table"].asString();
            int count = int(tables[table]["frames"].asInt());
            if (anim["art"].asString() == "blank") continue;  // a second name for frames drawn by another animation
            // The atlas itself is asked first, because the registry's answer alone proves little:
            // for a table without an atlas it falls back to a default grid that grows to the
            // requested size.
            EXPECT_EQ(int((*atlas)["sequences"][table].size()), count) << table << " is not in the sheet's atlas";
            const FrameSequence& seq = FrameRegistry::shared().sequence(table, count);
            ASSERT_EQ(int(seq.size()), count) << table;
            // Zero-based indices of the frames that must show something. An only list names them
            // outright; otherwise it is the first frames of the table, as many as the animation's
            // own frames value, or the whole table without one. The minimum keeps the indices
            // inside seq: a 9-frame table with frames 3 gives 0, 1, 2.
            std::vector<int> drawn;
            if (anim.contains("only"))
                for (const auto& i : anim["only"].asArray()) drawn.push_back(int(i.asInt()));
            else
                for (int i = 0; i < std::min<int>(count, int(anim["frames"].asInt(count))); ++i) drawn.push_back(i);
            // Fires and dust that burn out leave their last frame empty on purpose.
            if (anim["fadesOut"].asBool() && !drawn.empty()) drawn.pop_back();
            for (int i : drawn) {
                const FrameRecord& r = *seq[size_t(i)];
                // Elements 0 and 1 are the top left corner of the frame and 6 and 7 the opposite
                // one, as fractions of the texture, so they are scaled by the picture's size. At
                // width 1024 a corner at 0.25 lands on pixel 256. The far edges are excluded by
                // the loops below.
                int x0 = int(r[0] * float(img.width)), y0 = int(r[1] * float(img.height));
                int x1 = int(r[6] * float(img.width)), y1 = int(r[7] * float(img.height));
                bool any = false;
                // One pixel with alpha above 16 is enough, and both loops stop there; fainter
                // traces count as empty.
                for (int y = y0; y < y1 && !any; ++y)
                    for (int x = x0; x < x1 && !any; ++x) any = img.rgba[(size_t(y) * img.width + x) * 4 + 3] > 16;
                EXPECT_TRUE(any) << table << " frame " << i + 1 << " is empty";
            }
        }
    }
    // Guards against a manifest whose sheets were not recognised, which would otherwise pass with
    // the checks above never run.
    EXPECT_GT(sheets, 150);
}

TEST_F(AssetManifestTest, GeneratingAgainGivesTheSameBytes) {
    test::TempDir first, second;
    const char* names = "walking,talking_irritated_B,hurt,cafe,bank_verde,aim_nightVision,windowFrame,egg_03,revolver,"
                        "musica_6,star_state2.png";
    // Pointers, because a braced list would hold copies of the directories themselves, and each
    // run must write into the one that is compared later.
    for (const auto* dir : {&first, &second}) {
        std::string command = std::string("\"") + QM_ASSETGEN + "\" --quiet --manifest \"" + QM_ASSET_MANIFEST + "\" --out \"" +
                              dir->path().string() + "\" --only " + names;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(first.path())) {
        if (!entry.is_regular_file()) continue;
        auto relative = std::filesystem::relative(entry.path(), first.path());
        SCOPED_TRACE(relative.string());
        // A file has to exist in all three places under the same relative path; a missing one
        // leaves its optional empty and fails the assertion before anything is dereferenced.
        auto a = readFile(entry.path()), b = readFile(second.path() / relative), built = readFile(generated() / relative);
        ASSERT_TRUE(a && b && built);
        EXPECT_TRUE(*a == *b) << "two runs differ";
        EXPECT_TRUE(*a == *built) << "differs from the build's copy";
        ++files;
    }
    // The 11 is the number of names after --only, at one picture or sound each; a name added there
    // has to be counted here as well.
    EXPECT_EQ(files, 11 + 3);  // and the atlases of the three sheets
}

TEST_F(AssetManifestTest, TheDuelArenasHaveEveryFrameTheirSceneryDraws) {
    struct Sheet {
        const char* stem;
        std::vector<std::string> frames;
    };
    const std::vector<Sheet> sheets = {
        {"Multiplayer_Texture", {"tc_Multiplayer_Sky_01", "tc_Multiplayer_predios_de_fundo", "tc_Multiplayer_predio_lateral",
                                 "tc_Multiplayer_predio_oponente", "tc_Multiplayer_predio_escudo"}},
        {"Multiplayer100_Texture", {"tc_Multiplayer100_Sky_01", "tc_Multiplayer100_Sky_02", "tc_Multiplayer100_background",
                                    "tc_Multiplayer100_laterais", "tc_Multiplayer100_segundo_plano",
                                    "tc_Multiplayer100_primeiro_plano"}},
        {"Multiplayer101_Texture", {"tc_Multiplayer101_Sky_01", "tc_Multiplayer101_background", "tc_Multiplayer101_terceiro_plano",
                                    "tc_Multiplayer101_segundo_plano", "tc_Multiplayer101_primeiro_plano"}},
        {"Multiplayer102_Texture", {"tc_Multiplayer102_Sky_01", "tc_Multiplayer102_background", "tc_Multiplayer102_terceiro_plano",
                                    "tc_Multiplayer102_segundo_plano", "tc_Multiplayer102_primeiro_plano"}},
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.stem);
        auto atlasText = readFile(generated() / "atlases" / (std::string(sheet.stem) + ".json"));
        auto atlas = atlasText ? parseJson(*atlasText) : std::nullopt;
        ASSERT_TRUE(atlas && atlas->isDictionary());
        auto decoded = ImageCodec::decodeFile(generated() / "images" / (std::string(sheet.stem) + "_1024.png"));
        ASSERT_TRUE(decoded.image) << decoded.error;
        const Image& img = *decoded.image;
        for (const std::string& name : sheet.frames) {
            ASSERT_TRUE((*atlas)["frames"].contains(name)) << name;
            const FrameRecord& r = FrameRegistry::shared().frame(name);
            int x0 = int(r[0] * float(img.width)), y0 = int(r[1] * float(img.height));
            int x1 = int(r[6] * float(img.width)), y1 = int(r[7] * float(img.height));
            int opaque = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) opaque += img.rgba[(size_t(y) * img.width + x) * 4 + 3] > 200;
            // More than a twentieth of the frame must be nearly opaque, above alpha 200. A frame
            // of 200 by 100 pixels has 20000, so it needs at least 1001.
            EXPECT_GT(opaque, (x1 - x0) * (y1 - y0) / 20) << name << " is nearly empty";
        }
    }
    // The hit flash is a red veil over the view at its peak, not a wall of red.
    auto red = ImageCodec::decodeFile(generated() / "images" / "redTexture_512.png");
    ASSERT_TRUE(red.image) << red.error;
    // The first pixel stands for the whole picture. Its alpha has to be from 101 to 199 of 255,
    // roughly 40 to 78 percent, so the view still shows through.
    const uint8_t* p = &red.image->rgba[0];
    EXPECT_GT(p[0], p[1]);
    EXPECT_GT(p[3], 100);
    EXPECT_LT(p[3], 200);
}

}  // namespace
}  // namespace qm
