#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Geometry.h"

namespace qm {

class Aim;
class ImageManager;
class Level;
class RecordsManager;

// The two flags a story mission keeps in the player record under its key word:
// whether its first-play event was sent, and whether its achievement was paid.
struct StoryRecordKey {
    bool (RecordsManager::*alreadyPlayed)() const = nullptr;
    void (RecordsManager::*setAlreadyPlayed)(bool) = nullptr;
    bool (RecordsManager::*achievement)() const = nullptr;
    void (RecordsManager::*setAchievement)(bool) = nullptr;
};
// The record flags of one key word: QM_STORY_RECORD_KEY(ponzi).
#define QM_STORY_RECORD_KEY(word)                                                               \
    ::qm::StoryRecordKey {                                                                      \
        &::qm::RecordsManager::alreadyPlayed_##word, &::qm::RecordsManager::setAlreadyPlayed_##word, \
            &::qm::RecordsManager::achievement_##word, &::qm::RecordsManager::setAchievement_##word  \
    }

// The briefing and result texts of a story mission. An empty optional keeps
// the engine's own answer.
struct StoryTexts {
    std::string missionName;
    std::string targetName;
    std::string intel;
    std::string objective;
    std::optional<std::string> winComment;
    // The tip of the result screen, the same for every result code.
    std::optional<std::string> tip;
    std::string achievement;
    // Comments that replace the engine's for these result codes (the win's
    // among them when it has one); other codes keep the engine's.
    std::vector<std::pair<int32_t, std::string>> resultComments = {};
};

// What a story mission is known by: its record key word, the word of its
// first-play event, its texts and its achievement's reward in the paid and
// the free edition.
struct StoryMissionInfo {
    StoryRecordKey key;
    std::string eventWord;
    StoryTexts texts;
    int32_t rewardPaid = 0;
    int32_t rewardFree = 0;
};

// The part every story mission shares: the first-play event, the achievement
// paid once per player record, the edition's reward, the easier-levels test,
// the lent silenced scope and the scene quads. A mission script holds one and
// answers the engine's operations through it.
class StoryMissionForm {
public:
    // A texture getter of the image registry; kAimTexture stands for the scope's own.
    using TextureGetter = std::string (ImageManager::*)();
    using TextureBinder = void (ImageManager::*)();
    static constexpr TextureGetter kAimTexture = nullptr;

    explicit StoryMissionForm(StoryMissionInfo info) : info_(std::move(info)) {}

    const StoryTexts& texts() const { return info_.texts; }
    const StoryMissionInfo& info() const { return info_; }

    // On a mission's first play in this player record: the event
    // "Jogou 1a vez fase WORD", the played flag saved at once, then the level's
    // own first-time event. Nothing once the flag is set. Called from the
    // level's missionDidStart (QM_STORY_MISSION_FORM does), never while the
    // script is being made.
    void sendFirstPlayEvent(Level& level) const;

    // The comment of the texts' table for a result code; none keeps the engine's.
    std::optional<std::string> commentFor(int32_t code) const;

    bool hasAccomplishedAchievement() const;
    // The reward of the edition that runs.
    int32_t achievementReward() const;
    // Pays the achievement unless it was paid before: the achievement view, its
    // time stamp, the flag, the money, one save and the coin sound.
    void provideAchievementReward(double& timeOfAchievement) const;
    // Dismisses the achievement view once it has been shown `after` seconds.
    static void dismissAchievementViewAfter(double timeOfAchievement, double after = 4.0);

    // Groups 2 and 3 of "kABTest_easierLevels" play the easier variants.
    static bool easierLevels();

    // The silenced scope some missions lend: the rifles that keep their own
    // scope keep it, every other weapon plays with the silenced one.
    static std::shared_ptr<Aim> lentSilencedScope(float radius, Point pos);
    // The scope a mission lends in general: the weapons of `keepTheirs` keep
    // their own scope, every other weapon plays with the scope of weapon `lent`.
    static std::shared_ptr<Aim> lentScope(int32_t lent, std::initializer_list<int32_t> keepTheirs, float radius,
                                          Point pos);
    // Silences the scope (the mission's modifyAim passes the current one) when it can be silenced.
    static void silenceScope(const std::shared_ptr<Aim>& aim);
    static void silenceCurrentScope() { silenceScope(currentScope()); }

    // The mission's textures in order; kAimTexture gives the current scope's.
    static std::vector<std::string> textures(std::initializer_list<TextureGetter> getters);
    // One texture drawn whole as a square quad of side `size` centred on `centre`
    // (the background, a layer over the actors, a prop of the scene).
    static void drawSceneQuad(TextureBinder bind, Point centre, float size);
    // One piece cut from a layer sheet (a frame of the frame registry, "tc_corner_layers_01"),
    // drawn `width` wide with the frame's anchor on `at`: a post or a parapet over the actors.
    static void drawSceneRegion(TextureBinder bind, const std::string& frameName, Point at, float width);

private:
    static std::shared_ptr<Aim> currentScope();

    StoryMissionInfo info_;
};

}  // namespace qm

// The operations every story mission answers through its form `form`: the
// first-play event when play begins, the briefing texts, the win comment and
// the achievement's text, flag, payment and reward. Put in the public part of
// the mission's class.
#define QM_STORY_MISSION_FORM(form)                                                                            \
    void missionDidStart() override { form.sendFirstPlayEvent(*this); }                                       \
    Text missionName() override { return form.texts().missionName; }                                          \
    Text targetName() override { return form.texts().targetName; }                                            \
    Text intel() override { return form.texts().intel; }                                                      \
    Text objective() override { return form.texts().objective; }                                              \
    std::string winComment() override { return form.texts().winComment.value_or(::qm::Level::winComment()); } \
    Text achievementString() override { return form.texts().achievement; }                                    \
    bool hasAccomplishedAchievement() override { return form.hasAccomplishedAchievement(); }                  \
    void provideAchievementReward() override { form.provideAchievementReward(timeOfAchievement_); }            \
    int32_t achievementReward() override { return form.achievementReward(); }

// The scope operations of a mission that lends its silenced scope. Put in the
// public part of the mission's class.
#define QM_STORY_LENT_SILENCED_SCOPE                                              \
    std::shared_ptr<::qm::Aim> aimWithRadiusPos(float radius, Point pos) override { \
        return ::qm::StoryMissionForm::lentSilencedScope(radius, pos);            \
    }                                                                             \
    void modifyAim() override { ::qm::StoryMissionForm::silenceCurrentScope(); }
