#pragma once
#include <memory>
#include <string>
#include <utility>

#include "game/missions/story/StoryMissionForm.h"
#include "platform/Geometry.h"

namespace qm {

class Character;
struct Color;
class Level;

// What every light puzzle shares: a night scene partly in light, a HUD switch
// between the night view and a green night-vision view, shootable lamps, a
// silenced scope and people who see only whoever stands in light (their vision
// lists). The switch changes only the picture, never who sees whom.
//
// The scene is drawn in layers of background-sized quads: the green picture
// first, the night picture over it faded by `fadeout_value` (1 the night view,
// 0 night vision), the night light masks under the same fade, the people (in
// their colours when lit, as black silhouettes when not), then in night vision
// each green light mask three times, and the night-vision window frame.
// A light script holds one form and answers the engine through it
// (QM_LIGHT_PUZZLE_FORM).
class LightPuzzleForm {
public:
    using TextureBinder = StoryMissionForm::TextureBinder;
    // How far the fade moves per drawn frame, towards 0 in night vision, 1 out of it.
    static constexpr float kFadeStep = 0.03f;
    static constexpr int32_t kRewardPaid = 2700;
    static constexpr int32_t kRewardFree = 5400;

    // The window frame's quads, in background sizes: the black outer one and
    // the untinted inner one.
    struct FrameSizes {
        double outerWidth = 1.562;
        double outerHeight = 1.45;
        double innerWidth = 1.42;
        double innerHeight = 1.45;
    };

    // `clearsChapterTag`: the chapter's tutorial, whose start also takes down
    // the map's "new" tag of the chapter.
    explicit LightPuzzleForm(StoryMissionInfo info, bool clearsChapterTag = false)
        : story_(std::move(info)), clearsChapterTag_(clearsChapterTag) {}

    const StoryMissionForm& story() const { return story_; }
    // When play begins: the tutorial's tag, then the first-play event.
    void start(Level& level) const;

    // The light puzzles' start values: no wind, no distance, the night view.
    static void setUpLevel(Level& level);
    static float zoom0();

    // The fade one step on from `value` towards the view that is on.
    static float nextFade(float value, bool nightVisionOn);
    // Advances the level's fade one step and draws the night picture over the
    // green one under (k, k, k, fade); `sizeFactor` widens the quad.
    static void drawNightVisionTransition(Level& level, TextureBinder night, float k, float sizeFactor = 1.0f);
    // The background quad of the level, untinted.
    static void drawBackgroundQuad(Level& level, TextureBinder texture, float sizeFactor = 1.0f);
    // A night light mask under the fade, on the background quad or on one of its own.
    static void drawNightMask(Level& level, TextureBinder texture);
    static void drawNightMaskAt(Level& level, TextureBinder texture, Point centre, float size);
    // A green light mask three times, untinted, when night vision is on.
    static void drawGreenMask(Level& level, TextureBinder texture);
    static void drawGreenMaskAt(Level& level, TextureBinder texture, Point centre, float size);
    // A layer blended by its own alpha (a flicker, a glow, a light over the
    // people); the default blending and white are back afterwards.
    static void drawAlphaBlended(TextureBinder texture, Point centre, float size, float alpha);
    // A person in his colours when lit, as a silhouette when not; white afterwards.
    static void drawPerson(const std::shared_ptr<Character>& person, bool lit);
    // Lamps show nothing, but are drawn like every character, under white.
    static void drawLamp(const std::shared_ptr<Character>& lamp);
    static void drawWindowFrame(Level& level);
    static void drawWindowFrame(Level& level, const FrameSizes& sizes);
    // The scope, the player's death and the helpers, after the frame.
    static void drawScopeAndAfter(Level& level);

    static void setColor(const Color& color);

private:
    StoryMissionForm story_;
    bool clearsChapterTag_;
};

}  // namespace qm

// The engine operations every light script answers through its form `form`:
// the first-play work when play begins, the briefing texts, the achievement,
// the night-vision button, the silenced scope, the zoom and the drawing order
// (drawBackGround, the script's own drawCast, drawMasks, drawWindowFrame, the
// scope). The script writes drawCast, drawWindowFrame and its tip.
#define QM_LIGHT_PUZZLE_FORM(form)                                                                          \
    void missionDidStart() override { form.start(*this); }                                                \
    Text missionName() override { return form.story().texts().missionName; }                              \
    Text targetName() override { return form.story().texts().targetName; }                                \
    Text intel() override { return form.story().texts().intel; }                                          \
    Text objective() override { return form.story().texts().objective; }                                  \
    std::string winComment() override {                                                                   \
        return form.story().texts().winComment.value_or(::qm::Level::winComment());                       \
    }                                                                                                     \
    Text achievementString() override { return form.story().texts().achievement; }                        \
    bool hasAccomplishedAchievement() override { return form.story().hasAccomplishedAchievement(); }      \
    void provideAchievementReward() override { form.story().provideAchievementReward(timeOfAchievement_); } \
    int32_t achievementReward() override { return form.story().achievementReward(); }                     \
    bool shouldShowNightVisionButton() override { return true; }                                          \
    void modifyAim() override { ::qm::StoryMissionForm::silenceCurrentScope(); }                          \
    float zoom0() override { return ::qm::LightPuzzleForm::zoom0(); }                                     \
    void draw() override {                                                                                \
        drawBackGround();                                                                                 \
        drawCast();                                                                                       \
        drawMasks();                                                                                      \
        drawWindowFrame();                                                                                \
        ::qm::LightPuzzleForm::drawScopeAndAfter(*this);                                                  \
    }
