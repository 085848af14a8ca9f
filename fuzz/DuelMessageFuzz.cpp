// libFuzzer target: whatever the opponent's device sends as a duel packet reaches
// the duel messages' reader and must end decoded or refused, never read past the
// packet, and what it decodes must encode back to a packet that decodes the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/Log.h"
#include "game/multiplayer/MultiplayerMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        qm::Log::setStderr(false);
        return true;
    }();
    (void)quiet;
    qm::MultiplayerMessageDecoder decoder;
    auto message = decoder.decode({data, size});
    if (!message) return 0;
    auto again = decoder.decode(qm::encodeMultiplayerMessage(*message));
    if (!again || !(*again == *message)) std::abort();
    return 0;
}
