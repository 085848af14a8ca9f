#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// The doors of the hero's phone booth, drawn over the people inside: the left
// one unless hidden, the right one unless open.
class PhoneDoor_Superman : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;

    bool aberta() const { return aberta_; }
    void setAberta(bool on) { aberta_ = on; }
    bool esconderEsquerda() const { return esconderEsquerda_; }
    void setEsconderEsquerda(bool on) { esconderEsquerda_ = on; }

private:
    bool aberta_ = false;            // the door is open
    bool esconderEsquerda_ = false;  // the left door is hidden
};

}  // namespace qm::props
