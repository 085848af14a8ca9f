#pragma once

namespace qm {

// Where the start of a duel stands in this process: both sides must be ready
// (the local screen asked to start; the opponent's zoom level arrived or a bot
// was chosen) before the arena loads. Back to None whenever an attempt ends
// without a duel, or a duel is left, so that a value left by one attempt never
// starts the next duel before that opponent has said its own zoom level.
class MultiplayerRendezvous {
public:
    enum State { None = 0, LocalReady = 1, RemoteReady = 2, Started = 3 };
    static int multiplayerGameProcessingState() { return state(); }
    static void setMultiplayerGameProcessingState(int value) { state() = value; }
    static void reset() { state() = None; }

private:
    static int& state() {
        static int value = None;
        return value;
    }
};

}  // namespace qm
