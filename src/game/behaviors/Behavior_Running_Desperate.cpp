#include "game/behaviors/Behavior_Running_Desperate.h"

#include "game/behaviors/Behavior_Running_Desperate_Back.h"
#include "game/behaviors/Behavior_Running_Desperate_Forth.h"
#include "game/engine/Character.h"

namespace qm {

std::shared_ptr<Behavior_Running_Desperate> Behavior_Running_Desperate::atDirSizeSpeedDestination(int32_t dir,
                                                                                                  float size,
                                                                                                  float speed,
                                                                                                  Point destination) {
    auto made = std::make_shared<Behavior_Running_Desperate>();
    made->initWithDirSizeSpeedDestination(dir, size, speed, destination);
    return made;
}

void Behavior_Running_Desperate::initWithDirSizeSpeedDestination(int32_t dir, float size, float speed,
                                                                 Point destination) {
    initWithDirSize(dir, size);
    speed_ = speed;
    origin_ = {0, 0};
    destination_ = destination;
}

void Behavior_Running_Desperate::didStart(Character& character) {
    // Runs on when it already faced this way, otherwise turns about (also with nothing before).
    const auto& previous = character.prevBehavior();
    if (previous && previous->dir() == dir_)
        behavior_ = Behavior_Running_Desperate_Forth::atDirSizeSpeedDestination(dir_, character.size(), speed_,
                                                                                destination_);
    else
        behavior_ = Behavior_Running_Desperate_Back::atDirSizeSpeedDestination(dir_, character.size(), speed_,
                                                                               destination_);
    behavior_->didStart(character);
    dTargetPos_ = behavior_->dTargetPos();
    Behavior::didStart(character);
    started_ = true;
}

void Behavior_Running_Desperate::didFinish(Character& character) {
    if (behavior_) behavior_->didFinish(character);
}

bool Behavior_Running_Desperate::applyToCharacterDtCurTime(Character& character, double dt, double curTime) {
    // Made current without a start (first of a list). Told apart by a flag rather than by a start
    // time of 0, so a run that starts at game time 0 is not made afresh, and its target grown
    // again, on every step.
    if (!started_ || !behavior_) didStart(character);
    return behavior_->applyToCharacterDtCurTime(character, dt, curTime);
}

void Behavior_Running_Desperate::drawEast(Character& character) {
    if (behavior_) behavior_->drawEast(character);
}

void Behavior_Running_Desperate::drawWest(Character& character) {
    if (behavior_) behavior_->drawWest(character);
}

}  // namespace qm
