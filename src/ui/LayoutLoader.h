#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Device.h"

namespace qm {

class LayoutOwner;
class Value;
class View;

// Builds views from a layout file, resources/layouts/NAME.json (NAMEiPad.json
// on a tablet when there is one):
//
//     {"objects": [{"class": "View", "outlet": "view", "frame": [0, 0, 568, 320],
//                   "subviews": [{"class": "Button", "frame": [10, 10, 120, 44],
//                                 "title": "Back", "action": "goBack"}]}]}
//
// Each object has a class (View, Label, ImageView, Button, ActivityIndicatorView
// or one registered by the game), a frame, the class's properties, an optional
// outlet and, for controls, "action" (touch up inside) or "actions"
// ([{"event": "touchDown", "action": "moveLeft"}, ...]). Outlets and actions
// bind by name through the owner's LayoutBindings; an unknown outlet or action,
// a required outlet the file lacks, an unknown class or property, or a file that
// is not valid JSON is a load error naming it, and then nothing is bound.
class LayoutLoader {
public:
    using ViewFactory = std::function<std::shared_ptr<View>()>;

    struct Result {
        std::vector<std::shared_ptr<View>> roots;  // the top-level objects, in file order
        std::shared_ptr<View> ownerView;           // the object whose outlet is "view"
        std::string error;                         // empty on success
        bool ok() const { return error.empty(); }
    };

    // The layout called name for the device's idiom, bound to owner (which may be null).
    static Result load(const std::string& name, LayoutOwner* owner);
    static Result loadFile(const std::filesystem::path& file, LayoutOwner* owner);
    static Result loadText(std::string_view json, LayoutOwner* owner, const std::string& source);

    // The file load() reads: NAMEiPad.json for the tablet idiom when it exists, else NAME.json.
    static std::filesystem::path fileFor(const std::string& name, Idiom idiom);
    static std::filesystem::path layoutFolder();
    static void setLayoutFolder(std::filesystem::path folder);  // tests; empty: resources/layouts

    // A view class of the game's own that layouts may name.
    static void registerViewClass(const std::string& className, ViewFactory factory);
    static void reset();  // tests: folder override and registered classes gone
};

}  // namespace qm
