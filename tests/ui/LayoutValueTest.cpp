#include "ui/LayoutValue.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Json.h"
#include "support/UiTest.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace qm {
namespace {

class LayoutValueTest : public test::UiTest {};

// Labels and text fields take the look of their text from a layout alike: good values
// are applied, a bad one is refused with what the key needs and leaves the look as it was.
template <class TextView>
void readsTextStyle() {
    struct Case {
        const char* key;
        const char* json;
        const char* error;  // empty: applied
    };
    const Case cases[] = {
        {"font", R"({"name": "Arvo-Bold", "size": 14})", ""},
        {"textColor", R"("#203040")", ""},
        {"alignment", R"("center")", ""},
        {"font", R"({"name": "Arvo-Bold"})", "\"font\" needs {\"name\": face, \"size\": points}"},
        {"textColor", R"("#12345")", "\"textColor\" needs a colour"},
        {"alignment", R"("middle")", "\"alignment\" needs \"left\", \"center\" or \"right\""},
        {"alignment", "2", "\"alignment\" needs \"left\", \"center\" or \"right\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.json);
        auto view = std::make_shared<TextView>();
        const Color color = view->textColor();
        std::string error;
        EXPECT_TRUE(view->applyLayoutProperty(c.key, *parseJson(c.json), error));
        EXPECT_EQ(error, c.error);
        const bool applied = error.empty();
        const std::string key = c.key;
        EXPECT_EQ(view->font() == Font::named("Arvo-Bold", 14), applied && key == "font");
        EXPECT_EQ(view->textColor() != color, applied && key == "textColor");
        EXPECT_EQ(view->textAlignment() == TextAlignment::Center, applied && key == "alignment");
    }
}

TEST_F(LayoutValueTest, LabelsReadTheLookOfTheirText) { readsTextStyle<Label>(); }

TEST_F(LayoutValueTest, TextFieldsReadTheLookOfTheirText) { readsTextStyle<TextField>(); }

}  // namespace
}  // namespace qm
