#pragma once
#include <array>
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Six travellers with suitcases walk through a bullet-proof x-ray scanner;
// inside it the thief's suitcase shows the stolen egg. He must be shot once
// out of the scanner, before he leaves the picture.
class Level_EasterXray : public Level {
public:
    Level_EasterXray();

    // Strictly between these x a traveller is inside the scanner.
    static constexpr double kScannerFrom = -0.35, kScannerTo = 0.45;
    static constexpr int32_t kStyleSuitcase = 10, kStyleEgg = 11, kStyleXray = 12;
    static constexpr double kGraceSeconds = 4.0;

    std::shared_ptr<Aim> aimWithRadiusPos(float radius, Point pos) override {
        return StoryMissionForm::lentSilencedScope(radius, pos);
    }
    void modifyAim() override { StoryMissionForm::silenceCurrentScope(); }
    std::vector<std::string> texturesArray() const override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0}; }
    double DT() override { return 4.0; }
    void drawBackGround() override;
    void drawMasks() override;
    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    bool timeHasElapsed() override;
    std::string timeHasElapsedComment() override { return "Wait next Easter..."; }
    void checkAchievement() override;

    static bool insideScanner(float x) { return double(x) > kScannerFrom && double(x) < kScannerTo; }

    // humanA to humanF; humanC is the thief.
    const std::array<std::shared_ptr<Human>, 6>& travellers() const { return travellers_; }
    const std::shared_ptr<Human>& thief() const { return travellers_[2]; }

private:
    StoryMissionForm form_;
    std::array<std::shared_ptr<Human>, 6> travellers_;
};

}  // namespace qm
