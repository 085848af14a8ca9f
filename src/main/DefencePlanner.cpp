#include "main/DefencePlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "main/ScriptKeys.h"
#include "core/FileUtil.h"
#include "core/Log.h"
#include "game/engine/Aim.h"
#include "game/engine/GameLogic.h"
#include "game/missions/defence/WaveDefenceMission.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/ScriptedMotion.h"
#include "ui/AlertView.h"

namespace qm {
namespace {

constexpr double kRamp = 0.05;         // seconds each written tilt takes to reach its attitude
constexpr double kTiltStep = 0.006;    // radians: smaller changes are not written
constexpr double kMaxTilt = 0.6;
constexpr float kSettle = 0.12f;       // seconds the scope takes to close its distance to the aim point
constexpr float kOnTarget = 0.012f;    // scene units from the hit centre that count as on it
constexpr long kStartFrame = 2;

// The tilt that moves the scene at speed v: the inverse of the game's quadratic response v = t + c·t·|t|.
double tiltFor(double v, double c) {
    const double a = std::fabs(v);
    const double t = (-1.0 + std::sqrt(1.0 + 4.0 * c * a)) / (2.0 * c);
    return std::clamp(v < 0 ? -t : t, -kMaxTilt, kMaxTilt);
}

double quantised(double t) { return std::round(t / kTiltStep) * kTiltStep; }

}  // namespace

DefencePlanner::DefencePlanner(Options options, std::shared_ptr<TouchInput> touch,
                               std::shared_ptr<ScriptedMotion> motion)
    : options_(options), touch_(std::move(touch)), motion_(std::move(motion)) {}

DefencePlanner::~DefencePlanner() = default;

void DefencePlanner::play(long frame, double seconds, const std::string& entry) {
    char head[32];
    std::snprintf(head, sizeof head, "{\"frame\": %ld, ", frame);
    const std::string text = head + entry + "}";
    std::string error;
    auto script = InputScript::parse("[" + text + "]", &error);
    if (!script) {
        QM_LOG_ERROR("planner: entry %s refused: %s", text.c_str(), error.c_str());
        return;
    }
    script->setTouchInput(touch_);
    script->setMotion(motion_);
    script->setKeyHandler(pressScriptKey);
    script->step(frame, seconds);
    entries_.push_back(text);
}

void DefencePlanner::step(long frame, double seconds) {
    if (frame == kStartFrame) play(frame, seconds, "\"key\": \"start\"");
    auto mission = std::dynamic_pointer_cast<WaveDefenceMission>(GameLogic::getLevel());
    if (!mission) return;
    // The continue alert: "Play On", a little after it shows.
    if (mission->alert() && AlertView::visibleAlert() == mission->alert().get()) {
        level(frame, seconds);
        if (alertFrame_ < 0) alertFrame_ = frame;
        if (frame == alertFrame_ + 30) {
            play(frame, seconds, "\"key\": \"alertCancel\"");
            continued_ = true;
            alertFrame_ = -1;
        }
        return;
    }
    // Each attempt calibrates the tilt when it starts: the device is held level until then.
    if (mission.get() != attempt_) {
        attempt_ = mission.get();
        target_ = nullptr;
        haveLast_ = false;
        level(frame, seconds);
    }
    if (GameLogic::getCurrentState() != 2 || mission->myResult != 0) return level(frame, seconds);
    if (!GameLogic::hasAttitudeReference()) return;
    aim(frame, seconds);
}

void DefencePlanner::aim(long frame, double seconds) {
    auto mission = std::dynamic_pointer_cast<WaveDefenceMission>(GameLogic::getLevel());
    const Point camera = GameLogic::getPosicaoCamera();
    const bool holdFire =
        !continued_ && options_.stopAfterKills >= 0 && mission->killedCount() >= options_.stopAfterKills;

    // The intruder that matters most: low in the valley, near the scope; the one followed keeps a head start.
    std::shared_ptr<Character> best;
    float bestScore = 1e9f;
    for (int32_t i = mission->killedLastTime(); i < mission->n(); ++i) {
        const auto& who = mission->intruder()[size_t(i)];
        if (!who || !who->isAlive() || !who->mainTarget()) continue;
        const Point p = mission->killCirclePosForCharacter(who);
        if (p.y > 1.3f || p.x < mission->minBoundX() - 0.1f || p.x > mission->maxBoundX() + 0.1f) continue;
        const float d = std::hypot(p.x - camera.x, p.y - camera.y);
        float score = p.y + 0.8f * d;
        if (who.get() == target_) score -= 0.25f;
        if (score < bestScore) {
            bestScore = score;
            best = who;
        }
    }
    double pitch = 0, roll = 0;
    if (best && !holdFire) {
        Point p = mission->killCirclePosForCharacter(best);
        // The intruder's own speed, from the last frame, leads the aim.
        float vx = 0, vy = 0;
        if (best.get() == target_ && haveLast_) {
            vx = (p.x - lastX_) * 60.0f;
            vy = (p.y - lastY_) * 60.0f;
        }
        lastX_ = p.x;
        lastY_ = p.y;
        haveLast_ = true;
        target_ = best.get();
        const float lead = float(kRamp) + 2.0f / 60.0f;
        p = {p.x + vx * lead, p.y + vy * lead};
        const float ex = p.x - camera.x, ey = p.y - camera.y;
        float wantX = vx + ex / kSettle, wantY = vy + ey / kSettle;
        if (GameLogic::getZoomedIn()) {
            wantX *= 2.2f;
            wantY *= 2.2f;
        }
        pitch = quantised(tiltFor(wantX, 8.5));
        roll = quantised(tiltFor(wantY, 6.5));
        auto aim = GameLogic::getAim();
        if (std::hypot(ex, ey) < kOnTarget && aim && aim->done()) play(frame, seconds, "\"key\": \"fire\"");
    } else {
        target_ = nullptr;
        haveLast_ = false;
    }
    if (std::fabs(pitch - pitch_) < kTiltStep / 2 && std::fabs(roll - roll_) < kTiltStep / 2) return;
    pitch_ = pitch;
    roll_ = roll;
    char tilt[96];
    std::snprintf(tilt, sizeof tilt, "\"tilt\": {\"pitch\": %.3f, \"roll\": %.3f}, \"ramp\": %.2f", pitch, roll, kRamp);
    play(frame, seconds, tilt);
}

void DefencePlanner::level(long frame, double seconds) {
    if (pitch_ == 0 && roll_ == 0) return;
    pitch_ = roll_ = 0;
    play(frame, seconds, "\"tilt\": {\"pitch\": 0, \"roll\": 0}");
}

std::string DefencePlanner::scriptText() const {
    std::string text = "[\n";
    for (size_t i = 0; i < entries_.size(); ++i) text += "  " + entries_[i] + (i + 1 < entries_.size() ? ",\n" : "\n");
    return text + "]\n";
}

bool DefencePlanner::write(const std::filesystem::path& file, std::string* error) const {
    return atomicWriteFile(file, scriptText(), error);
}

}  // namespace qm
