/*
 * Checks how font names become font faces: by the table of known names, by slanting an upright
 * file when the italic one is missing, and by falling back to a default for unknown names. The
 * tests use the real DejaVu Serif fonts, which have to be installed on the machine.
 */
#include "ui/FontRegistry.h"

#include <gtest/gtest.h>

#include "support/UiTest.h"
#include "ui/FontFace.h"

namespace qm {
namespace {

class FontRegistryTest : public test::UiTest {
protected:
    void TearDown() override {
        // One test points the registry at its own temporary folder, so the registry is reset for
        // the tests that follow.
        FontRegistry::reset();
        UiTest::TearDown();
    }
};

TEST_F(FontRegistryTest, EveryArvoFaceResolvesToAnInstalledSerifFace) {
    struct Case {
        const char* face;
        bool bold, italic;
    };
    const Case cases[] = {
        {"Arvo", false, false},
        {"Arvo-Bold", true, false},
        {"Arvo-Italic", false, true},
        {"Arvo-BoldItalic", true, true},
    };
    FontRegistry& registry = FontRegistry::sharedFontRegistry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        auto resolved = registry.resolve(c.face);
        ASSERT_TRUE(resolved);
        std::shared_ptr<FontFace> face = registry.faceNamed(c.face);
        ASSERT_TRUE(face);
        // The description from resolve and the opened face have to name the same file.
        EXPECT_EQ(face->file(), resolved->file);
        EXPECT_EQ(face->familyName(), "DejaVu Serif");
        const std::string style = face->styleName();
        // The style name is searched for each word separately, so a bold italic face satisfies
        // both checks.
        EXPECT_EQ(style.find("Bold") != std::string::npos, c.bold) << style;
        // An italic is the italic file or, where it is not installed, the upright one slanted.
        const bool italic = style.find("Italic") != std::string::npos || face->slant() != 0;
        EXPECT_EQ(italic, c.italic) << style;
        EXPECT_GT(face->advance(U'A', 18), 5);
        // U+2026 is the ellipsis, a character outside Latin-1.
        EXPECT_TRUE(face->hasGlyph(U'\u2026'));
    }
    // Comparing the shared pointers checks for the same object, not just an equal face.
    EXPECT_EQ(registry.faceNamed("Arvo-Bold"), registry.faceNamed("Arvo-Bold")) << "opened once";
}

TEST_F(FontRegistryTest, ItalicWithoutItsFileIsTheUprightFaceSlanted) {
    test::TempDir fonts;
    // Only the upright file is copied, so neither an italic nor a bold one can be found in this
    // folder.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", fonts / "DejaVuSerif.ttf");
    FontRegistry::setFontFolders({fonts.path()});
    auto italic = FontRegistry::sharedFontRegistry().resolve("Arvo-Italic");
    ASSERT_TRUE(italic);
    EXPECT_EQ(italic->file.filename(), "DejaVuSerif.ttf");
    EXPECT_GT(italic->slant, 0);
    // Boldness is not imitated the way a slant is: without a bold file the name does not resolve.
    EXPECT_FALSE(FontRegistry::sharedFontRegistry().resolve("Arvo-Bold"));
}

TEST_F(FontRegistryTest, UnknownFaceFallsBackToTheDefaultOnce) {
    FontRegistry& registry = FontRegistry::sharedFontRegistry();
    std::shared_ptr<FontFace> face = registry.faceNamed("Papyrus");
    ASSERT_TRUE(face);
    // The very same object as the default face, not a second copy opened under another name.
    EXPECT_EQ(face, registry.faceNamed(FontRegistry::kDefaultFace));
    // A second lookup of the unknown name must add no further log line, so the count below stays
    // at 1.
    registry.faceNamed("Papyrus");
    int logged = 0;
    for (const auto& e : errors) logged += e.find("Papyrus") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

TEST_F(FontRegistryTest, FaceTableListsEachNameOnce) {
    std::set<std::string> names;
    // insert reports false for a name already in the set, which is how a duplicate shows up.
    for (const auto& entry : FontRegistry::faceTable()) EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    for (const char* arvo : {"Arvo", "Arvo-Bold", "Arvo-Italic", "Arvo-BoldItalic"}) EXPECT_TRUE(names.count(arvo));
}

}  // namespace
}  // namespace qm
