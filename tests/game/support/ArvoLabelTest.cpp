/*
 * Checks that labels swap whatever font they are given for the Arvo face of the same size. The
 * swap is tested by calling adjustFont() directly and by loading a layout, where it happens
 * without a call. ChangeLabel follows the same rule.
 */
#include "game/support/ArvoLabel.h"

#include <gtest/gtest.h>

#include "game/support/ChangeLabel.h"
#include "support/UiTest.h"
#include "ui/LayoutLoader.h"

namespace qm {
namespace {

class ArvoLabelTest : public test::UiTest {};

TEST_F(ArvoLabelTest, AnyFaceBecomesArvoOfTheSameSizeKeepingBoldOrItalic) {
    struct Case {
        const char* face;
        const char* arvo;
    } cases[] = {{"Helvetica-Bold", "Arvo-Bold"},        {"courier-bold", "Arvo-Bold"},
                 {"Georgia-BoldItalic", "Arvo-Bold"},    {"TIMES-ITALIC", "Arvo-Italic"},
                 {"Helvetica", "Arvo"},                  {"", "Arvo"},
                 {"Arvo-Italic", "Arvo-Italic"}};
    // The style is found in the face name regardless of case, and bold wins when both are present:
    // "Georgia-BoldItalic" becomes "Arvo-Bold". A name with neither, even an empty one, gives
    // plain "Arvo".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        ArvoLabel label;
        label.setFont(Font::named(c.face, 23));
        label.adjustFont();
        EXPECT_EQ(label.font(), Font::named(c.arvo, 23));
    }
    EXPECT_EQ(ArvoLabel().font(), Font::named("Arvo", 17));  // the label's own font at creation
    EXPECT_EQ(ChangeLabel(Rect{{0, 0}, {40, 20}}).font().name, "Arvo");
}

TEST_F(ArvoLabelTest, ALayoutsFontIsAdjustedAsItArrives) {
    // Must come before the load, so that the loader knows the two class names used in the layout.
    ArvoLabel::registerLayoutClasses();
    writeLayout("Score", R"({"objects": [{"class": "View", "frame": [0, 0, 568, 320], "subviews": [
        {"class": "ArvoLabel", "tag": 1, "frame": [0, 0, 100, 30], "font": {"name": "Helvetica-BoldOblique", "size": 20}},
        {"class": "ChangeLabel", "tag": 2, "frame": [0, 40, 100, 30], "font": {"name": "Futura-MediumItalic", "size": 14}}
    ]}]})");
    auto result = LayoutLoader::load("Score", nullptr);
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.roots.size(), 1u);
    auto* arvo = dynamic_cast<ArvoLabel*>(result.roots[0]->viewWithTag(1));
    auto* change = dynamic_cast<ChangeLabel*>(result.roots[0]->viewWithTag(2));
    // A view built as another class makes its cast null, so this stops the test before the
    // pointers are used.
    ASSERT_TRUE(arvo && change);
    EXPECT_EQ(arvo->font(), Font::named("Arvo-Bold", 20));
    EXPECT_EQ(change->font(), Font::named("Arvo-Italic", 14));
}

}  // namespace
}  // namespace qm
