#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/Value.h"
#include "support/AssetManifest.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TextLayout.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace qm::test {
namespace {

constexpr float kSlack = 1;  // points a frame may pass an edge by (rounding of the layouts)
constexpr float kLeastPhoneText = 7, kLeastTabletText = 14;  // the least font size a player reads, in points

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return {{x0, y0}, {0, 0}};
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

bool empty(const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

bool inside(const Rect& r, const Rect& room) {
    return r.minX() >= room.minX() - kSlack && r.minY() >= room.minY() - kSlack && r.maxX() <= room.maxX() + kSlack &&
           r.maxY() <= room.maxY() + kSlack;
}

std::string nameOf(const View& view) {
    if (!view.outletName().empty()) return view.outletName();
    for (const View* up = view.superview(); up; up = up->superview())
        if (!up->outletName().empty()) return std::string(view.className()) + " in " + up->outletName();
    return view.className();
}

std::string rectText(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.minX() << "," << r.minY() << " " << r.size.width << "x" << r.size.height << ")";
    return out.str();
}

const ScrollView* scrollAbove(const View& view) {
    for (const View* up = view.superview(); up; up = up->superview())
        if (auto scroll = dynamic_cast<const ScrollView*>(up)) return scroll;
    return nullptr;
}

// A view that puts nothing on the screen: no colour, text or picture of its own or below it.
bool drawsNothing(const View& view) {
    if (view.isHidden() || view.alpha() < 0.01f) return true;
    if (view.backgroundColor().a > 0.01f) return false;
    if (auto l = dynamic_cast<const Label*>(&view); l && !l->text().empty()) return false;
    if (auto i = dynamic_cast<const ImageView*>(&view); i && i->currentImage()) return false;
    if (auto b = dynamic_cast<const Button*>(&view); b && (b->currentImage() || b->currentBackgroundImage())) return false;
    for (const auto& sub : view.subviews())
        if (!drawsNothing(*sub)) return false;
    return true;
}

// Colour, text or a picture of the view's own (not of its subviews).
bool drawsItself(const View& view) {
    if (view.backgroundColor().a > 0.01f) return true;
    if (auto l = dynamic_cast<const Label*>(&view); l && !l->text().empty()) return true;
    if (auto i = dynamic_cast<const ImageView*>(&view); i && i->currentImage()) return true;
    if (auto b = dynamic_cast<const Button*>(&view); b && (b->currentImage() || b->currentBackgroundImage())) return true;
    return false;
}

// The views from the window down to `view`.
std::vector<const View*> pathTo(const View& view) {
    std::vector<const View*> path;
    for (const View* v = &view; v; v = v->superview()) path.insert(path.begin(), v);
    return path;
}

// Whether `view` is drawn after `other` (later in its superview's list, or below a view that is);
// false when one holds the other.
bool drawnAfter(const View& view, const View& other) {
    const auto a = pathTo(view), b = pathTo(other);
    for (size_t i = 1; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (a[i - 1] != b[i - 1]) return false;  // not in one window
        const auto& list = a[i - 1]->subviews();
        size_t ia = 0, ib = 0;
        for (size_t k = 0; k < list.size(); ++k) {
            if (list[k].get() == a[i]) ia = k;
            if (list[k].get() == b[i]) ib = k;
        }
        return ia > ib;
    }
    return false;
}

bool takesTaps(const View& view) {
    for (const View* v = &view; v; v = v->superview())
        if (!v->isUserInteractionEnabled()) return false;
    return true;
}

struct Tappable {
    const View* view;
    Rect shown;
    const ScrollView* scroll;
};

struct Walk {
    const std::string& screen;
    const LayoutCheck& check;
    Rect screenRect;
    std::vector<LayoutFinding>& findings;
    std::vector<Tappable> tappables;
    const View* front = nullptr;  // the pop-up, when the screen shows one

    void add(const std::string& kind, const View& view, const Rect& rect, const std::string& detail) {
        findings.push_back({screen, kind, nameOf(view), rect, detail});
    }

    void picture(const View& view, const std::shared_ptr<ImageAsset>& image, const Rect& shown) {
        if (image && image->isPlaceholder()) add("missing image", view, shown, "\"" + image->name() + "\"");
    }

    // An image view the player sees that shows no picture and no colour either: a blank where
    // its picture belongs (one that was never given, or whose file could not be read).
    void blankPicture(const ImageView& view, const Rect& shown) {
        if (!view.currentImage() && view.backgroundColor().a <= 0.01f && view.subviews().empty())
            add("missing image", view, shown, "shows no picture");
    }

    // A button's own picture keeps its size: one far smaller than its button (a phone's switch in a
    // tablet's row) is drawn as a speck in it.
    void smallPicture(const Button& button, const Rect& frame) {
        const auto image = button.currentImage();
        if (!image || image->isPlaceholder() || !button.titleLabel()->text().empty()) return;
        const Size size = image->size();
        if (size.width < frame.size.width * 0.6f && size.height < frame.size.height * 0.6f)
            add("small picture", button, frame,
                "\"" + image->name() + "\" is " + std::to_string(int(size.width)) + "x" +
                    std::to_string(int(size.height)));
    }

    void label(const Label& label, const Rect& shown) {
        const Size room = label.bounds().size;
        if (label.text().empty() || room.width <= 0) return;
        const Font font = label.font().withSize(label.effectiveFontSize());
        const bool oneLine = label.numberOfLines() == 1;
        TextLayout::Result r = TextLayout::layout(label.text(), font, oneLine ? 0 : room.width, label.numberOfLines(),
                                                  LineBreakMode::Clip, oneLine ? 0 : room.height + kSlack);
        float widest = 0;
        for (const auto& line : r.lines) widest = std::max(widest, line.width);
        // A single line may be a little lower than its font; one much lower spills onto its neighbours.
        const bool tooLow = oneLine && font.size > room.height * 1.25f + kSlack;
        // A tablet is read from further away than a phone: its texts need a larger least size.
        const float least = screenRect.size.width >= 1000 ? kLeastTabletText : kLeastPhoneText;
        const bool read = !front || &label == front || label.isDescendantOfView(front);  // not the screen behind
        if (read && font.size < least - 0.01f)
            add("small text", label, shown,
                "\"" + label.text() + "\" in " + label.font().name + " " + std::to_string(font.size).substr(0, 4) +
                    ", the least is " + std::to_string(int(least)));
        const bool cut = r.truncated || widest > room.width + kSlack || tooLow;
        if (cut)
            add("cut label", label, shown,
                "\"" + label.text() + "\" needs " + std::to_string(int(std::ceil(widest))) + " points in " +
                    label.font().name + " " + std::to_string(int(font.size)) + (tooLow ? ", higher than its frame" : ""));
    }

    // A scroll view that does not clip draws its content wherever it is scrolled to.
    void scrolledOut(const View& scroll, const Rect& area) {
        std::function<void(const View&)> content = [&](const View& v) {
            if (v.isHidden() || v.alpha() < 0.01f) return;
            const Rect frame = v.convertRectToView(v.bounds(), nullptr);
            if (&v != &scroll && drawsItself(v) && !inside(frame, area) && !empty(intersection(frame, screenRect))) {
                add("outside scroll area", v, frame,
                    "drawn outside its scroll view " + nameOf(scroll) + " " + rectText(area));
                return;
            }
            for (const auto& sub : v.subviews()) content(*sub);
        };
        content(scroll);
    }

    void visit(const View& view, Rect clip) {
        if (view.isHidden() || view.alpha() < 0.01f) return;
        const Rect frame = view.convertRectToView(view.bounds(), nullptr);
        const Rect shown = intersection(frame, clip);
        if (!empty(shown)) {
            const bool drawsSomething = dynamic_cast<const Label*>(&view) || dynamic_cast<const Control*>(&view) ||
                                        dynamic_cast<const ImageView*>(&view);
            if (drawsSomething && !inside(shown, screenRect))
                add("off screen", view, frame, "shown at " + rectText(shown) + ", the screen is " + rectText(screenRect));
            if (auto l = dynamic_cast<const Label*>(&view)) label(*l, shown);
            if (auto i = dynamic_cast<const ImageView*>(&view)) {
                picture(view, i->currentImage(), shown);
                blankPicture(*i, shown);
            }
            if (auto b = dynamic_cast<const Button*>(&view)) {
                picture(view, b->currentImage(), shown);
                picture(view, b->currentBackgroundImage(), shown);
                smallPicture(*b, frame);
            }
            const Rect onScreen = intersection(shown, screenRect);
            if (auto c = dynamic_cast<const Control*>(&view); c && c->isEnabled() && takesTaps(view) && !empty(onScreen))
                tappables.push_back({&view, onScreen, scrollAbove(view)});
        }
        if (dynamic_cast<const ScrollView*>(&view) && !view.clipsToBounds()) scrolledOut(view, frame);
        if (view.clipsToBounds()) {
            clip = intersection(frame, clip);
            if (empty(clip)) return;
        }
        for (const auto& sub : view.subviews()) visit(*sub, clip);
    }
};

// A tap at one of nine points of the tappable reaches it (no other view lies over all of it).
bool reachable(Window& window, const Tappable& t) {
    for (float fx : {0.2f, 0.5f, 0.8f})
        for (float fy : {0.2f, 0.5f, 0.8f}) {
            const View* hit = window.hitTestPoint({t.shown.minX() + t.shown.size.width * fx,
                                                   t.shown.minY() + t.shown.size.height * fy});
            if (hit && hit->isDescendantOfView(t.view)) return true;
        }
    return false;
}

void textOverText(Walk& walk, Window& window, const View& popUp) {
    // Text of a pop-up laid over text of the screen behind it, with no opaque panel of the
    // pop-up between the two (a dimmed screen between them still lets the text behind show).
    const Rect screenRect = window.bounds();
    std::vector<const Label*> front;
    std::vector<const View*> behind;
    std::vector<const View*> covers;
    std::function<void(const View&)> collect = [&](const View& v) {
        if (v.isHidden() || v.alpha() < 0.01f) return;
        const bool mine = &v == &popUp || v.isDescendantOfView(&popUp);
        const auto label = dynamic_cast<const Label*>(&v);
        if (mine && label && !label->text().empty()) front.push_back(label);
        // Behind: a text, or a panel of its own colour (a hint's box).
        const bool shows = (label && !label->text().empty()) || v.backgroundColor().a > 0.3f;
        if (!mine && shows && !popUp.isDescendantOfView(&v) && !drawnAfter(v, popUp)) behind.push_back(&v);
        const bool opaque = v.backgroundColor().a > 0.99f || (dynamic_cast<const ImageView*>(&v) && drawsItself(v)) ||
                            (dynamic_cast<const Button*>(&v) && drawsItself(v));
        if (mine && opaque) covers.push_back(&v);
        for (const auto& sub : v.subviews()) collect(*sub);
    };
    collect(window);
    auto frameOf = [](const View& v) { return v.convertRectToView(v.bounds(), nullptr); };
    // What of a view is drawn: its frame within the views above it that clip.
    auto shownOf = [&](const View& v) {
        Rect r = frameOf(v);
        for (const View* up = v.superview(); up; up = up->superview())
            if (up->clipsToBounds()) r = intersection(r, frameOf(*up));
        return r;
    };
    for (const Label* text : front) {
        // One finding a text, naming the first thing behind it and how many there are.
        int count = 0;
        Rect first;
        std::string what;
        for (const View* under : behind) {
            const Rect both = intersection(intersection(shownOf(*text), shownOf(*under)), screenRect);
            if (both.size.width * both.size.height <= 4) continue;
            const bool hidden = std::any_of(covers.begin(), covers.end(), [&](const View* c) {
                return (text->isDescendantOfView(c) || drawnAfter(*text, *c)) && inside(both, frameOf(*c));
            });
            if (hidden) continue;
            if (count++ == 0) {
                const auto words = dynamic_cast<const Label*>(under);
                first = both;
                what = (words ? "\"" + words->text() + "\" of " : std::string("the panel ")) + nameOf(*under);
            }
        }
        if (count > 0)
            walk.add("text over text", *text, first,
                     "over " + what + (count > 1 ? " and " + std::to_string(count - 1) + " more behind" : ""));
    }
}

// Where a label's text is drawn: its lines' extent, placed by its alignment and centred in its height.
Rect textRect(const Label& label) {
    const Size room = label.bounds().size;
    const Font font = label.font().withSize(label.effectiveFontSize());
    const bool oneLine = label.numberOfLines() == 1;
    const TextLayout::Result r = TextLayout::layout(label.text(), font, oneLine ? 0 : room.width, label.numberOfLines(),
                                                    LineBreakMode::Clip, oneLine ? 0 : room.height + kSlack);
    float widest = 0;
    for (const auto& line : r.lines) widest = std::max(widest, line.width);
    widest = std::min(widest, room.width);
    const float high = std::min(room.height, r.lineHeight * float(std::max<size_t>(1, r.lines.size())));
    const float x = label.textAlignment() == TextAlignment::Left    ? 0
                    : label.textAlignment() == TextAlignment::Right ? room.width - widest
                                                                    : (room.width - widest) / 2;
    const Rect local{{label.bounds().minX() + x, label.bounds().minY() + (room.height - high) / 2}, {widest, high}};
    return label.convertRectToView(local, nullptr);
}

// What of a view is drawn: its frame within the views above it that clip.
Rect shownPart(const View& v, Rect r) {
    for (const View* up = v.superview(); up; up = up->superview())
        if (up->clipsToBounds()) r = intersection(r, up->convertRectToView(up->bounds(), nullptr));
    return r;
}

// A view that hides what is drawn before it where it lies: an opaque colour or a picture.
bool opaque(const View& v) {
    const bool picture = dynamic_cast<const ImageView*>(&v) || dynamic_cast<const Button*>(&v);
    return v.backgroundColor().a > 0.99f || (picture && drawsItself(v));
}

// Two texts of one screen drawn over each other (a status line across a column of statistics),
// with nothing opaque drawn between them.
void overlappingText(Walk& walk, const View& layer) {
    std::vector<std::pair<const Label*, Rect>> texts;
    std::vector<const View*> covers;
    std::function<void(const View&)> collect = [&](const View& v) {
        if (v.isHidden() || v.alpha() < 0.01f) return;
        if (auto l = dynamic_cast<const Label*>(&v); l && !l->text().empty())
            texts.push_back({l, shownPart(*l, textRect(*l))});
        if (opaque(v)) covers.push_back(&v);
        for (const auto& sub : v.subviews()) collect(*sub);
    };
    collect(layer);
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const Rect both = intersection(texts[i].second, texts[j].second);
            if (both.size.width <= 2 || both.size.height <= 2) continue;
            // The one drawn later is in front; a cover between the two hides the one behind.
            const Label *front = texts[j].first, *back = texts[i].first;
            if (drawnAfter(*back, *front)) std::swap(front, back);
            const bool between = std::any_of(covers.begin(), covers.end(), [&](const View* c) {
                return !back->isDescendantOfView(c) && drawnAfter(*c, *back) &&
                       (front->isDescendantOfView(c) || drawnAfter(*front, *c)) &&
                       inside(both, shownPart(*c, c->convertRectToView(c->bounds(), nullptr)));
            });
            if (between) continue;
            walk.add("overlapping text", *front, both,
                     "\"" + front->text() + "\" over \"" + back->text() + "\" of " + nameOf(*back));
        }
}

// A banner's place is fixed and its picture comes later (from the ad service, the house's campaigns):
// a banner slot shown on the screen, even while still empty, keeps the screen's buttons out of its band.
void bannerBands(Walk& walk, Window& window, const std::vector<Tappable>& tappables, const View* popUp) {
    std::function<void(const View&)> find = [&](const View& v) {
        if (v.isHidden() || v.alpha() < 0.01f) return;
        if (std::string(v.className()).find("Banner") != std::string::npos) {
            if (popUp && !v.isDescendantOfView(popUp) && !drawnAfter(v, *popUp)) return;  // behind the pop-up
            const Rect band = v.convertRectToView(v.bounds(), nullptr);
            auto inABanner = [](const View& tap) {
                for (const View* up = &tap; up; up = up->superview())
                    if (std::string(up->className()).find("Banner") != std::string::npos) return true;
                return false;
            };
            for (const Tappable& t : tappables) {
                if (inABanner(*t.view)) continue;  // a banner's own tap area, or another banner's in the band
                const Rect both = intersection(t.shown, band);
                if (both.size.width * both.size.height <= 4) continue;
                walk.add("under banner", *t.view, both,
                         "in the band of the banner " + nameOf(v) + " " + rectText(band));
            }
            return;
        }
        for (const auto& sub : v.subviews()) find(*sub);
    };
    find(window);
}

std::string extensionless(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string LayoutFinding::describe() const {
    return screen + ": " + kind + ": " + view + " " + rectText(rect) + (detail.empty() ? "" : " " + detail);
}

bool LayoutAllowance::covers(const LayoutFinding& f) const {
    // A screen named without its form ("map") covers it on every form ("map (phone)").
    const bool onScreen = screen == "*" || screen == f.screen || f.screen.starts_with(screen + " (");
    return onScreen && (kind == "*" || kind == f.kind) && (view == "*" || view == f.view);
}

LayoutCheck::LayoutCheck() {
    const Value& manifest = assetManifest();
    if (manifest["images"].isDictionary())
        for (const auto& [name, entry] : manifest["images"].asDictionary()) images_.insert(name);
    if (manifest["textures"].isDictionary())
        for (const auto& [name, entry] : manifest["textures"].asDictionary()) textures_.insert(name);
}

bool LayoutCheck::inManifest(const std::string& name) const {
    std::string stem = extensionless(name);
    if (stem.size() > 3 && stem.ends_with("@2x")) stem.resize(stem.size() - 3);
    if (images_.count(stem + ".png") || images_.count(stem + "@2x.png") || images_.count(stem + ".jpg")) return true;
    if (textures_.count(stem)) return true;
    // A texture asked for at a size: "walking_1024.png".
    for (const char* size : {"_512", "_1024", "_2048"})
        if (stem.ends_with(size) && textures_.count(stem.substr(0, stem.size() - std::string(size).size()))) return true;
    return false;
}

void LayoutCheck::look(const std::string& screen, Window& window, const std::vector<const View*>& inView,
                       const View* popUp, bool opaquePanels) {
    window.layoutIfNeeded();
    const Rect screenRect = window.bounds();
    Walk walk{screen, *this, screenRect, findings_, {}, popUp};
    walk.visit(window, {{-1e6f, -1e6f}, {2e6f, 2e6f}});  // only the views' own clipping, not the screen's

    overlappingText(walk, popUp ? *popUp : static_cast<const View&>(window));

    std::vector<Tappable> reached;
    for (const Tappable& t : walk.tappables)
        if (reachable(window, t)) reached.push_back(t);
    for (size_t i = 0; i < reached.size(); ++i)
        for (size_t j = i + 1; j < reached.size(); ++j) {
            const Tappable &a = reached[i], &b = reached[j];
            if (a.view->isDescendantOfView(b.view) || b.view->isDescendantOfView(a.view)) continue;
            // Scrolled content against the fixed buttons: only what the screen opens onto (below).
            if (a.scroll != b.scroll) continue;
            const Rect both = intersection(a.shown, b.shown);
            if (both.size.width * both.size.height <= 4) continue;
            // An unseen tap area behind a button (a backdrop that closes the screen, a card's
            // own area under its button) gives up the button's taps and hides nothing.
            const View* front = window.hitTestPoint({both.midX(), both.midY()});
            const View* behind = !front                           ? nullptr
                                 : front->isDescendantOfView(a.view) ? b.view
                                 : front->isDescendantOfView(b.view) ? a.view
                                                                     : nullptr;
            if (behind && drawsNothing(*behind)) continue;
            walk.add("overlapping buttons", *a.view, both, "with " + nameOf(*b.view) + " " + rectText(b.shown));
        }

    bannerBands(walk, window, walk.tappables, popUp);

    // What the screen brings into view as it opens (a cell with its label) lies clear of the fixed buttons.
    for (const View* v : inView) {
        if (!v || v->isHidden()) continue;
        const ScrollView* scroll = scrollAbove(*v);
        Rect shown = intersection(v->convertRectToView(v->bounds(), nullptr), screenRect);
        if (scroll) shown = intersection(shown, scroll->convertRectToView(scroll->bounds(), nullptr));
        if (empty(shown)) {
            walk.add("off screen", *v, v->convertRectToView(v->bounds(), nullptr), "not in view as the screen opens");
            continue;
        }
        for (const Tappable& t : reached) {
            if (t.scroll == scroll || t.view->isDescendantOfView(v)) continue;
            const Rect both = intersection(shown, t.shown);
            if (both.size.width * both.size.height <= 4) continue;
            walk.add("overlapping buttons", *t.view, both, "over " + nameOf(*v) + " " + rectText(shown));
        }
    }

    if (popUp) {
        // A pop-up's panels are opaque: the screen behind does not show through their text.
        std::function<void(const View&)> panels = [&](const View& v) {
            if (v.isHidden() || v.alpha() < 0.01f || dynamic_cast<const ScrollView*>(&v)) return;  // rows, not panels
            const Rect frame = v.convertRectToView(v.bounds(), nullptr);
            const float a = v.backgroundColor().a;
            const bool panel = frame.size.width * frame.size.height < 0.9f * screenRect.size.width * screenRect.size.height;
            if (panel && a > 0.01f && a < 0.99f)
                walk.add("see-through pop-up", v, frame, "background alpha " + std::to_string(a));
            for (const auto& sub : v.subviews()) panels(*sub);
        };
        if (opaquePanels) panels(*popUp);
        // Taps anywhere on the screen land in the pop-up (or nowhere), never on what lies behind it.
        std::set<const View*> reported;
        for (int gx = 0; gx < 32; ++gx)
            for (int gy = 0; gy < 20; ++gy) {
                const Point p{screenRect.size.width * (float(gx) + 0.5f) / 32,
                              screenRect.size.height * (float(gy) + 0.5f) / 20};
                View* hit = window.hitTestPoint(p);
                if (!hit || hit == &window || hit->isDescendantOfView(popUp)) continue;
                const View* taker = nullptr;
                for (const View* v = hit; v && !taker; v = v->superview())
                    if (dynamic_cast<const Control*>(v) || dynamic_cast<const ScrollView*>(v) ||
                        !v->gestureRecognizers().empty())
                        taker = v;
                if (!taker || !reported.insert(taker).second) continue;
                walk.add("tap through", *taker, {{p.x - 1, p.y - 1}, {2, 2}}, "reached past the pop-up " + nameOf(*popUp));
            }
        // Nothing of the screens behind is drawn over the pop-up (a heads-up button left bright
        // above the pause screen's dimming), whether or not taps reach it.
        const Rect popUpRect = intersection(popUp->convertRectToView(popUp->bounds(), nullptr), screenRect);
        std::function<void(const View&)> over = [&](const View& v) {
            if (v.isHidden() || v.alpha() < 0.01f || v.isDescendantOfView(popUp)) return;
            for (const View* up = &v; up; up = up->superview())
                if (reported.count(up)) return;  // already a tap through
            const bool holdsPopUp = popUp->isDescendantOfView(&v);
            const Rect frame = v.convertRectToView(v.bounds(), nullptr);
            const Rect both = intersection(frame, popUpRect);
            if (!holdsPopUp && drawsItself(v) && !empty(both) && drawnAfter(v, *popUp)) {
                walk.add("drawn over pop-up", v, both, "drawn over the pop-up " + nameOf(*popUp));
                return;
            }
            for (const auto& sub : v.subviews()) over(*sub);
        };
        over(window);
        textOverText(walk, window, *popUp);
    }
}


void LayoutCheck::lookAtScrollArea(const std::string& screen, Window& window, const View& scrollArea,
                                   const std::vector<const View*>& resting) {
    window.layoutIfNeeded();
    const Rect screenRect = window.bounds();
    const Rect area = intersection(scrollArea.convertRectToView(scrollArea.bounds(), nullptr), screenRect);
    auto add = [&](const std::string& kind, const View& v, const Rect& r, const std::string& detail) {
        findings_.push_back({screen, kind, nameOf(v), r, detail});
    };
    // The fixed views in front of the scroll area that draw something there (the scroll view's own
    // bars aside), each with what of it lies over the area.
    std::vector<std::pair<const View*, Rect>> fixed;
    std::function<void(const View&)> front = [&](const View& v) {
        if (v.isHidden() || v.alpha() < 0.01f || v.isDescendantOfView(&scrollArea)) return;
        const bool holdsArea = scrollArea.isDescendantOfView(&v);
        const Rect both = intersection(v.convertRectToView(v.bounds(), nullptr), area);
        if (!holdsArea && drawsItself(v) && !empty(both) && drawnAfter(v, scrollArea)) {
            fixed.push_back({&v, both});  // its subviews lie over the area with it
            return;
        }
        for (const auto& sub : v.subviews()) front(*sub);
    };
    front(window);
    for (const auto& [v, both] : fixed)
        add("over scroll area", *v, both, "drawn over the scrolled area " + nameOf(scrollArea) + " " + rectText(area));
    // What the area shows as it rests lies clear of the fixed views (buttons, banners, labels).
    for (const View* v : resting) {
        if (!v || v->isHidden()) continue;
        const Rect shown = intersection(v->convertRectToView(v->bounds(), nullptr), area);
        if (empty(shown)) continue;
        for (const auto& [f, over] : fixed) {
            if (f->isDescendantOfView(v)) continue;
            const Rect both = intersection(shown, over);
            if (both.size.width * both.size.height <= 4) continue;
            add("covered content", *f, both, "over " + nameOf(*v) + " " + rectText(shown));
        }
    }
}

void LayoutCheck::finish(const std::string& where) {
    for (const std::string& name : requested_)
        if (!inManifest(name)) findings_.push_back({where, "missing image", "(asked for by name)", {}, "\"" + name + "\""});
    requested_.clear();
}

std::vector<LayoutFinding> LayoutCheck::unallowed(const std::vector<LayoutAllowance>& allowances) const {
    std::vector<LayoutFinding> out;
    for (const LayoutFinding& f : findings_)
        if (std::none_of(allowances.begin(), allowances.end(), [&](const LayoutAllowance& a) { return a.covers(f); }))
            out.push_back(f);
    return out;
}

std::vector<LayoutAllowance> readAllowances(const std::string& file) {
    std::vector<LayoutAllowance> out;
    std::ifstream in(file);
    std::string line;
    auto trim = [](std::string t) {
        const size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
        return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
    };
    while (std::getline(in, line)) {
        if (trim(line).empty() || trim(line)[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');) fields.push_back(trim(field));
        if (fields.size() == 4 && !fields[3].empty()) out.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return out;
}

}  // namespace qm::test
