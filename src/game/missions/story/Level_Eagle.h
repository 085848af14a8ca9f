#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Three terrorists float down on parachutes over a hangar, each towards a
// civilian who goes about his business whatever is shot; landed, each shoots
// his civilian and runs off. The achievement waits until they have landed:
// all three shot on the ground, where they came down.
class Level_Eagle : public Level {
public:
    Level_Eagle();

    // How near his landing point a landed terrorist must lie.
    static constexpr float kLandingReach = 0.1f;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;
    // Shot after touching down (his parachute death replaced by a fall) and lying near his landing point.
    static bool shotWhereHeLanded(const std::shared_ptr<Human>& terrorist, Point landing);

    const std::shared_ptr<Human>& terroristBalthazar() const { return balthazar_; }
    const std::shared_ptr<Human>& terroristCaspar() const { return caspar_; }
    const std::shared_ptr<Human>& terroristMelchior() const { return melchior_; }
    // Civilians 1 to 4.
    const std::shared_ptr<Human>& civilian(int number) const { return civilians_.at(size_t(number - 1)); }
    Point terroristBalthazarLandingPos() const { return balthazarLanding_; }
    Point terroristCasparLandingPos() const { return casparLanding_; }
    Point terroristMelchiorLandingPos() const { return melchiorLanding_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> balthazar_, caspar_, melchior_;
    std::array<std::shared_ptr<Human>, 4> civilians_;
    Point balthazarLanding_{0.9f, -0.75f}, casparLanding_{0.2f, -1.0f}, melchiorLanding_{-1.1f, -0.72f};
};

}  // namespace qm
