/*
 * Turns a JSON layout into a tree of views and connects it to its owner. load() picks the file,
 * loadFile() reads it, loadText() parses it and a Builder does the rest. The Builder creates all
 * views while only noting outlets and actions, then sorts these by owner and checks them, and
 * binds last, so a rejected layout leaves the owners' outlets untouched. Failures come back as
 * text in the Result, without roots. The layout folder and the registered view classes are shared
 * by all loads.
 */
#include "ui/LayoutLoader.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Value.h"
#include "platform/Platform.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/RemoteImageView.h"
#include "ui/LayoutBindings.h"
#include "ui/LayoutOwner.h"
#include "ui/View.h"

namespace qm {
namespace {

// Limits the recursion of build(). Roots have depth 0, so depth 64 is still accepted and 65 is
// refused.
constexpr size_t kMaxDepth = 64;
// Counts the views of the whole document, not those of one parent.
constexpr size_t kMaxObjects = 20000;

struct LoaderState {
    std::filesystem::path folder;
    std::map<std::string, LayoutLoader::ViewFactory> classes;
};

// Created at the first call, so a class can be registered even while other static objects are
// being initialised.
LoaderState& state() {
    static LoaderState s;
    return s;
}

std::shared_ptr<View> make(const std::string& className) {
    static const std::map<std::string, LayoutLoader::ViewFactory> builtIn = {
        {"View", [] { return std::make_shared<View>(); }},
        {"Label", [] { return std::make_shared<Label>(); }},
        {"ImageView", [] { return std::make_shared<ImageView>(); }},
        {"Button", [] { return std::make_shared<Button>(); }},
        {"ActivityIndicatorView", [] { return std::make_shared<ActivityIndicatorView>(); }},
        {"ScrollView", [] { return std::make_shared<ScrollView>(); }},
        {"TableView", [] { return std::make_shared<TableView>(); }},
        {"TableViewCell", [] { return std::make_shared<TableViewCell>(); }},
        {"TextField", [] { return std::make_shared<TextField>(); }},
        {"NavigationBar", [] { return std::make_shared<NavigationBar>(); }},
        {"TextView", [] { return std::make_shared<TextView>(); }},
        {"RemoteImageView", [] { return std::make_shared<RemoteImageView>(); }},
    };
    // Registered classes are looked up first, so registering a built-in name replaces that class
    // in layouts.
    if (auto it = state().classes.find(className); it != state().classes.end()) return it->second();
    if (auto it = builtIn.find(className); it != builtIn.end()) return it->second();
    return nullptr;
}

// Gives 0 for an unknown name, which build() reports as an error.
uint32_t eventNamed(const std::string& name) {
    static const std::map<std::string, uint32_t> events = {
        {"touchDown", ControlEventTouchDown},
        {"touchDownRepeat", ControlEventTouchDownRepeat},
        {"touchDragInside", ControlEventTouchDragInside},
        {"touchDragOutside", ControlEventTouchDragOutside},
        {"touchDragEnter", ControlEventTouchDragEnter},
        {"touchDragExit", ControlEventTouchDragExit},
        {"touchUpInside", ControlEventTouchUpInside},
        {"touchUpOutside", ControlEventTouchUpOutside},
        {"touchCancel", ControlEventTouchCancel},
        {"valueChanged", ControlEventValueChanged},
        {"editingDidBegin", ControlEventEditingDidBegin},
        {"editingChanged", ControlEventEditingChanged},
        {"editingDidEnd", ControlEventEditingDidEnd},
        {"editingDidEndOnExit", ControlEventEditingDidEndOnExit},
    };
    auto it = events.find(name);
    return it == events.end() ? 0 : it->second;
}

// Builds the tree first and only binds once the whole file is sound.
class Builder {
public:
    // owner may be null. Then the file can only use outlets and actions that objects inside it
    // declare, as any other name fails in checkNames().
    Builder(LayoutOwner* owner, std::string source) : owner_(owner), source_(std::move(source)) {}

    LayoutLoader::Result run(const Value& document) {
        LayoutLoader::Result result;
        if (!document.isDictionary() || !document["objects"].isArray()) {
            result.error = where() + "needs an \"objects\" list at the top";
            return result;
        }
        // Unknown keys are errors so that a misspelt one does not pass unnoticed; "comment" is
        // there for notes.
        for (const auto& [key, v] : document.asDictionary())
            if (key != "objects" && key != "comment") return fail(result, "unknown top-level key \"" + key + "\"");
        size_t index = 0;
        for (const Value& object : document["objects"].asArray()) {
            std::shared_ptr<View> view = build(object, "objects[" + std::to_string(index++) + "]", 0);
            if (!view) return fail(result, error_);
            result.roots.push_back(view);
        }
        // The order counts: claimForInnerOwners() takes the inner objects' names out of the lists
        // and fills outletNames_, and checkNames() relies on both. Nothing has been bound yet at
        // this point.
        if (!claimForInnerOwners() || !checkNames()) return fail(result, error_);
        bindInnerOwners();
        bind(result);
        // Runs after all binding, so a view can already use its outlets here. Parents come before
        // their subviews, as built_ is filled on the way down.
        for (const auto& view : built_) view->awakeFromNib();
        return result;
    }

private:
    // An action waits here until the whole file has been checked; path serves the error message.
    struct PendingAction {
        std::shared_ptr<Control> control;
        std::string name;
        uint32_t events;
        std::string path;
    };
    // An object of the file that owns outlets and actions of its own subtree (a table cell).
    struct InnerClaim {
        LayoutOwner* owner;
        std::string name;
        std::shared_ptr<View> view;
    };

    std::string where() const { return "layout " + source_ + ": "; }

    LayoutLoader::Result fail(LayoutLoader::Result& result, const std::string& message) {
        result.roots.clear();
        // Messages from build() and the checks already start with the "layout ...: " prefix, so it
        // is added only where it is absent.
        result.error = message.rfind(where(), 0) == 0 ? message : where() + message;
        return result;
    }

    // Returns null so that build() can record the error and give up in one statement.
    std::shared_ptr<View> error(const std::string& path, const std::string& message) {
        error_ = where() + path + ": " + message;
        return nullptr;
    }

    // Builds one view and, through recursion, its subtree. Null means failure with error_ set, and
    // each level passes it straight up, so the first error is the one reported.
    std::shared_ptr<View> build(const Value& object, const std::string& path, size_t depth) {
        if (depth > kMaxDepth) return error(path, "views nested too deeply");
        if (++count_ > kMaxObjects) return error(path, "too many views");
        if (!object.isDictionary()) return error(path, "each view is an object");
        const std::string className = object["class"].asString();
        if (!object["class"].isString() || className.empty()) return error(path, "needs a \"class\"");
        std::shared_ptr<View> view = make(className);
        if (!view) return error(path, "unknown class \"" + className + "\"");
        const std::string here = path + " (" + className + ")";
        // Entered before the subviews are built, which gives built_ its parent-first order.
        built_.push_back(view);

        for (const auto& [key, value] : object.asDictionary()) {
            if (key == "class" || key == "subviews" || key == "comment") continue;
            if (key == "outlet") {
                if (!value.isString() || value.asString().empty()) return error(here, "\"outlet\" needs a name");
                const std::string name = value.asString();
                view->setOutletName(name);
                outlets_.emplace_back(name, view);
                // A copy of the owners around this view, as inner_ changes while the walk goes on.
                // The view itself is not among them, even if it is an owner: its own outlet
                // belongs to something further out.
                outletScopes_.push_back(inner_);
                continue;
            }
            if (key == "action" || key == "actions") {
                auto control = std::dynamic_pointer_cast<Control>(view);
                if (!control) return error(here, "only controls have actions");
                if (key == "action") {
                    if (!value.isString() || value.asString().empty()) return error(here, "\"action\" needs a name");
                    // The short form "action" stands for a touch released inside the control;
                    // other events need the "actions" list.
                    actions_.push_back({control, value.asString(), ControlEventTouchUpInside, here});
                    actionScopes_.push_back(inner_);
                    continue;
                }
                if (!value.isArray()) return error(here, "\"actions\" needs a list of {event, action}");
                for (const Value& a : value.asArray()) {
                    const uint32_t event = eventNamed(a["event"].asString());
                    // The size must be exactly 2, so an entry with an extra key is refused as
                    // well.
                    if (!a.isDictionary() || a.size() != 2 || !event || !a["action"].isString() ||
                        a["action"].asString().empty())
                        return error(here, "each of \"actions\" needs a known \"event\" and an \"action\" name");
                    actions_.push_back({control, a["action"].asString(), event, here});
                    actionScopes_.push_back(inner_);
                }
                continue;
            }
            std::string problem;
            // Two kinds of failure: false means the class does not know the key, while true with a
            // text in problem means the key is known but its value is bad.
            if (!view->applyLayoutProperty(key, value, problem))
                return error(here, "unknown property \"" + key + "\" for " + className);
            if (!problem.empty()) return error(here, problem);
        }

        // Handled after the loop, so the view has all its own properties before its subviews are
        // added, wherever "subviews" stands among the keys.
        const Value& subviews = object["subviews"];
        if (!subviews.isNull()) {
            if (!subviews.isArray()) return error(here, "\"subviews\" needs a list");
            auto* innerOwner = dynamic_cast<LayoutOwner*>(view.get());
            // While the subviews are built, this view is the innermost owner that can claim their
            // names.
            if (innerOwner) inner_.push_back(innerOwner);
            size_t i = 0;
            for (const Value& child : subviews.asArray()) {
                std::shared_ptr<View> sub = build(child, path + ".subviews[" + std::to_string(i++) + "]", depth + 1);
                if (!sub) return nullptr;
                // Subviews are added in file order.
                view->addSubview(sub);
            }
            if (innerOwner) inner_.pop_back();
        }
        // Also entered without any subviews, so that its missing required outlets are still
        // noticed.
        if (auto* innerOwner = dynamic_cast<LayoutOwner*>(view.get())) innerOwners_.push_back(innerOwner);
        return view;
    }

    // Outlets and actions that an enclosing object of the file declares (innermost
    // first) are that object's; the rest are the file owner's.
    bool claimForInnerOwners() {
        std::vector<std::pair<std::string, std::shared_ptr<View>>> ownersOutlets;
        // Searches from the innermost owner outwards. If a cell and a panel around it both declare
        // "title", a "title" inside the cell goes to the cell; a name that neither declares is
        // left for the file's owner.
        for (size_t i = 0; i < outlets_.size(); ++i) {
            LayoutOwner* claimer = nullptr;
            for (auto it = outletScopes_[i].rbegin(); it != outletScopes_[i].rend() && !claimer; ++it)
                if ((*it)->layoutBindings().findOutlet(outlets_[i].first)) claimer = *it;
            if (claimer) claims_.push_back({claimer, outlets_[i].first, outlets_[i].second});
            else ownersOutlets.push_back(outlets_[i]);
        }
        // From here on outlets_ holds just the file owner's names, and its indexes no longer match
        // outletScopes_.
        outlets_ = std::move(ownersOutlets);
        std::vector<PendingAction> ownersActions;
        for (size_t i = 0; i < actions_.size(); ++i) {
            LayoutOwner* claimer = nullptr;
            for (auto it = actionScopes_[i].rbegin(); it != actionScopes_[i].rend() && !claimer; ++it)
                if ((*it)->layoutBindings().findAction(actions_[i].name)) claimer = *it;
            if (claimer) innerActions_.emplace_back(claimer, actions_[i]);
            else ownersActions.push_back(actions_[i]);
        }
        actions_ = std::move(ownersActions);
        for (const auto& [name, view] : outlets_)
            if (!outletNames_.insert(name).second) return fail("outlet \"" + name + "\" appears twice");
        for (LayoutOwner* inner : innerOwners_) {
            // Names are unique per owner, so two cells in one file may each have a "title", while
            // one cell may not have two.
            std::set<std::string> names;
            for (const InnerClaim& c : claims_) {
                if (c.owner != inner) continue;
                if (!names.insert(c.name).second) return fail("outlet \"" + c.name + "\" appears twice");
                const LayoutBindings::Outlet* outlet = inner->layoutBindings().findOutlet(c.name);
                // outlet cannot be null here: a claim is made only after findOutlet() has found
                // the name in this owner's table.
                if (!outlet->accepts(c.view))
                    return fail("outlet \"" + c.name + "\" of " + inner->layoutOwnerName() + " needs a " +
                                outlet->expectedClass + ", the layout has a " + c.view->className());
            }
            for (const auto& [name, outlet] : inner->layoutBindings().outlets())
                if (outlet.required && !names.count(name))
                    return fail("outlet \"" + name + "\" of " + inner->layoutOwnerName() + " is not in the layout");
        }
        return true;
    }

    // Records the message and returns false, for the checks to return directly.
    bool fail(const std::string& message) {
        error_ = where() + message;
        return false;
    }

    // Needs no checks of its own, as claimForInnerOwners() found each name and tested each view's
    // class.
    void bindInnerOwners() {
        for (const InnerClaim& c : claims_) c.owner->layoutBindings().findOutlet(c.name)->bind(*c.owner, c.view);
        for (const auto& [owner, a] : innerActions_) connect(owner, a);
    }

    void connect(LayoutOwner* owner, const PendingAction& a) {
        // The handler is copied into the closure below, so a tap needs no lookup. The owner is
        // held as a plain pointer and is not kept alive by it.
        LayoutBindings::ActionHandler h = *owner->layoutBindings().findAction(a.name);
        a.control->addTarget(owner, [owner, h](View* sender) { h(*owner, sender); }, a.events);
        if (owner->layoutBindings().isClosing(a.name)) a.control->setClosesOverlay(true);
        owner->rememberBoundControl(a.control);
    }

    bool checkNames() {
        const std::string ownerName = owner_ ? owner_->layoutOwnerName() : "no owner";
        // An empty table stands in when there is no owner, so the same checks run and refuse the
        // names.
        static const LayoutBindings none;
        const LayoutBindings& bindings = owner_ ? owner_->layoutBindings() : none;
        for (const auto& [name, view] : outlets_) {
            // Left to bind(), which hands this view over in the result.
            if (isOwnerView(name, bindings)) continue;
            const LayoutBindings::Outlet* outlet = bindings.findOutlet(name);
            if (!outlet) {
                error_ = where() + "no outlet \"" + name + "\" on " + ownerName;
                return false;
            }
            if (!outlet->accepts(view)) {
                error_ = where() + "outlet \"" + name + "\" of " + ownerName + " needs a " + outlet->expectedClass +
                         ", the layout has a " + view->className();
                return false;
            }
        }
        for (const auto& a : actions_) {
            if (!bindings.findAction(a.name)) {
                error_ = where() + a.path + ": no action \"" + a.name + "\" on " + ownerName;
                return false;
            }
        }
        // The opposite direction: each required outlet of the owner must occur in the file. Names
        // claimed by inner objects do not count, as they are not in outletNames_.
        for (const auto& [name, outlet] : bindings.outlets()) {
            if (outlet.required && !outletNames_.count(name)) {
                error_ = where() + "outlet \"" + name + "\" of " + ownerName + " is not in the layout";
                return false;
            }
        }
        return true;
    }

    // "view" names the owner's own view unless the owner declares an outlet of that name.
    bool isOwnerView(const std::string& name, const LayoutBindings& bindings) const {
        return name == "view" && owner_ && !bindings.findOutlet(name);
    }

    // Comes after checkNames(), so the table has an entry for each name looked up here.
    void bind(LayoutLoader::Result& result) {
        if (!owner_) return;
        const LayoutBindings& bindings = owner_->layoutBindings();
        for (const auto& [name, view] : outlets_) {
            if (isOwnerView(name, bindings)) {
                result.ownerView = view;
                continue;
            }
            // The view's class was checked before, so a false here means the owner is not of the
            // class the outlet was declared for. This is logged and the load still succeeds.
            if (!bindings.findOutlet(name)->bind(*owner_, view))
                QM_LOG_ERROR("%soutlet \"%s\" could not be set on %s", where().c_str(), name.c_str(),
                             owner_->layoutOwnerName().c_str());
        }
        for (const auto& a : actions_) connect(owner_, a);
    }

    LayoutOwner* owner_;
    std::string source_;
    std::string error_;
    size_t count_ = 0;
    std::vector<std::pair<std::string, std::shared_ptr<View>>> outlets_;
    // The file owner's names only; filled while looking for duplicates and read again for the
    // required outlets.
    std::set<std::string> outletNames_;
    std::vector<PendingAction> actions_;
    std::vector<LayoutOwner*> inner_;  // the objects of the file that own names, around the one being built
    // Entry i belongs to outlets_[i], so the two must grow together; actionScopes_ goes with
    // actions_ in the same way.
    std::vector<std::vector<LayoutOwner*>> outletScopes_;
    std::vector<std::vector<LayoutOwner*>> actionScopes_;
    std::vector<LayoutOwner*> innerOwners_;
    std::vector<InnerClaim> claims_;
    std::vector<std::pair<LayoutOwner*, PendingAction>> innerActions_;
    // Keeps each view alive until the end of the load and sets the order of the awakeFromNib()
    // calls.
    std::vector<std::shared_ptr<View>> built_;
};

}  // namespace

std::filesystem::path LayoutLoader::layoutFolder() {
    if (!state().folder.empty()) return state().folder;
    return Paths::shared().resources() / "layouts";
}

// An empty path brings back the default folder.
void LayoutLoader::setLayoutFolder(std::filesystem::path folder) { state().folder = std::move(folder); }

void LayoutLoader::registerViewClass(const std::string& className, ViewFactory factory) {
    state().classes[className] = std::move(factory);
}

void LayoutLoader::reset() { state() = LoaderState{}; }

// On a tablet "Menu" gives MenuiPad.json if that file exists and Menu.json otherwise. The plain
// file is not tested here; loadFile() reports it when it cannot be opened.
std::filesystem::path LayoutLoader::fileFor(const std::string& name, Idiom idiom) {
    const std::filesystem::path folder = layoutFolder();
    // With an error code, is_regular_file() reports trouble as false instead of throwing, and the
    // plain file is used.
    std::error_code ec;
    if (idiom == Idiom::Tablet) {
        std::filesystem::path tablet = folder / (name + "iPad.json");
        if (std::filesystem::is_regular_file(tablet, ec)) return tablet;
    }
    return folder / (name + ".json");
}

LayoutLoader::Result LayoutLoader::load(const std::string& name, LayoutOwner* owner) {
    // The name becomes part of a path, and a slash or ".." could lead out of the layout folder.
    // Names such as "a..b" are refused too.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        Result r;
        r.error = "layout name \"" + name + "\" refused";
        return r;
    }
    Device* device = Platform::shared().device.get();
    // Without a device the phone layout is used.
    return loadFile(fileFor(name, device ? device->idiom() : Idiom::Phone), owner);
}

LayoutLoader::Result LayoutLoader::loadFile(const std::filesystem::path& file, LayoutOwner* owner) {
    // Binary mode passes the bytes to the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Result r;
        r.error = "layout " + file.filename().string() + ": cannot read " + file.string();
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return loadText(text.str(), owner, file.filename().string());
}

// source is used only in messages, so text that never was a file can be loaded under any label.
LayoutLoader::Result LayoutLoader::loadText(std::string_view json, LayoutOwner* owner, const std::string& source) {
    std::string parseError;
    std::optional<Value> document = parseJson(json, &parseError);
    if (!document) {
        Result r;
        r.error = "layout " + source + ": not valid JSON (" + parseError + ")";
        return r;
    }
    // Each load gets a new Builder, because its lists and counters are not cleared between runs.
    return Builder(owner, source).run(*document);
}

}  // namespace qm
