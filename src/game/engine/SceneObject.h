#pragma once

namespace qm {

// Anything a mission paints between its background and its masks: characters
// and props. The level's draw list holds them back to front.
class SceneObject {
public:
    virtual ~SceneObject() = default;
    virtual void draw() {}
};

}  // namespace qm
