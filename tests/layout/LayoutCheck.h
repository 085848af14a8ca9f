#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace qm {
class View;
class Window;
}  // namespace qm

namespace qm::test {

// What is wrong on a screen: the kind of fault, the view (its outlet name, or its
// class inside the nearest named view) and where it is, in screen points.
struct LayoutFinding {
    std::string screen;
    // "cut label", "overlapping buttons", "off screen", "missing image", "tap through", "see-through pop-up",
    // "drawn over pop-up", "covered content", "over scroll area", "outside scroll area", "text over text",
    // "overlapping text", "small text", "small picture", "under banner"
    std::string kind;
    std::string view;
    Rect rect;
    std::string detail;
    std::string describe() const;
};

// A finding the check lets pass: screen, kind and view as the finding names them
// ("*" for any; a screen without its form in brackets covers every form), and why
// the screen is meant to look so.
struct LayoutAllowance {
    std::string screen, kind, view, reason;
    bool covers(const LayoutFinding& finding) const;
};

// Looks at what a window shows the way a player would: each label's text fits
// its frame in its font (measured with the font's own metrics), no two tappable
// views a tap reaches overlap, every visible view lies on the screen, every
// picture a view shows is one the asset list names, and a pop-up keeps every tap
// to itself, nothing behind it is drawn over it, its panels are opaque and its texts do not lie
// over texts behind it; no two texts of the screen overlap, no text is too small for its form and no
// button's picture is a speck in it. A tappable view inside a scroll view's content counts against the
// fixed ones only when the screen brings it into view as it opens (`inView`).
// A screen laid over another (the result over the mission) keeps its taps like a
// pop-up but may let the scene show through its panels (`opaquePanels` false).
class LayoutCheck {
public:
    // The image and texture names of resources/assets.json.
    LayoutCheck();

    void look(const std::string& screen, Window& window, const std::vector<const View*>& inView = {},
              const View* popUp = nullptr, bool opaquePanels = true);
    // A scrolled area as it rests: nothing of the screen is drawn over its frame (its content would
    // show under the fixed views, or they over it), and each view of `resting` it shows lies clear of
    // the fixed views and banners.
    void lookAtScrollArea(const std::string& screen, Window& window, const View& scrollArea,
                          const std::vector<const View*>& resting);
    // A picture asked for by name; after the walk, finish() reports those the asset list lacks.
    void noteRequest(const std::string& name) { requested_.insert(name); }
    void finish(const std::string& where);

    bool inManifest(const std::string& name) const;
    const std::vector<LayoutFinding>& findings() const { return findings_; }
    // The findings no allowance covers.
    std::vector<LayoutFinding> unallowed(const std::vector<LayoutAllowance>& allowances) const;

private:
    std::set<std::string> images_, textures_;
    std::set<std::string> requested_;
    std::vector<LayoutFinding> findings_;
};

// Allowances, one a line: SCREEN | KIND | VIEW | REASON ("#" starts a comment; a reason is required).
std::vector<LayoutAllowance> readAllowances(const std::string& file);

}  // namespace qm::test
