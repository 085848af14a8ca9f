#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "support/DrawingTest.h"
#include "ui/Window.h"

namespace qm::test {

// Every toolkit cache and registry fresh: glyphs, pictures, layout classes and
// folder, the transition animator, alerts and the soft keyboard.
void resetToolkit();

// The view toolkit on the recording backend: a DrawingTest platform, a window
// the size of the phone's screen (568 x 320 points, scale 2), layouts read from
// a temporary folder, and every toolkit cache fresh.
class UiTest : public DrawingTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes resources/layouts-style NAME.json into the layout folder.
    void writeLayout(const std::string& name, const std::string& json);
    // One finger down and up at a window point.
    void tap(Point at, int64_t finger = 1);
    void touch(TouchPhase phase, Point at, int64_t finger = 1);
    // One frame of the window's views onto the recording graphics (calls cleared first).
    void drawWindow();

    std::shared_ptr<Window> window;
    std::unique_ptr<TempDir> layouts;
};

}  // namespace qm::test
