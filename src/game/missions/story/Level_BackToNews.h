#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A gunman with a rifle runs in behind a fleeing journalist and his three
// colleagues, shoots him and runs back; shots never make him break off. He
// must die before the journalist does. Letting both of them die earns the
// achievement.
class Level_BackToNews : public Level {
public:
    Level_BackToNews();

    static constexpr float kGrowth = 1.3f;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }
    double DT() override { return 3.0; }

    void willShootAt(Point) override {}

    QM_STORY_MISSION_FORM(form_)
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    // The journalist (0) and his colleagues B to D (1 to 3).
    const std::shared_ptr<Human>& innocent(int i) const { return innocents_.at(size_t(i)); }
    const std::shared_ptr<Human>& executorA() const { return executorA_; }

private:
    StoryMissionForm form_;
    std::array<std::shared_ptr<Human>, 4> innocents_;
    std::shared_ptr<Human> executorA_;
};

}  // namespace qm
