#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// The phone booth a hero changes in: the booth with its door ajar or shut, or,
// while it covers the change, only the booth's left half (or nothing at all).
class Phone_Superman : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;

    bool entreaberta() const { return entreaberta_; }
    void setEntreaberta(bool on) { entreaberta_ = on; }
    bool cobrirReacao() const { return cobrirReacao_; }
    void setCobrirReacao(bool on) { cobrirReacao_ = on; }
    bool invisivel() const { return invisivel_; }
    void setInvisivel(bool on) { invisivel_ = on; }

private:
    bool entreaberta_ = false;   // the door stands ajar
    bool cobrirReacao_ = false;  // the booth covers the hero's change
    bool invisivel_ = false;     // while covering, nothing is drawn
};

}  // namespace qm::props
