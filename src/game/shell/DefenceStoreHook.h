#pragma once

namespace qm {

// Hands the Army missions the shop's continue: its purchase with a listener and
// the weapon offer scheduled after a continue.
void installDefenceStore();
void uninstallDefenceStore();

}  // namespace qm
