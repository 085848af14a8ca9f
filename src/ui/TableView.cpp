/*
 * Lays out a sectioned list of rows and keeps cell views only for the rows that meet the visible
 * bounds. measure asks the data source and delegate for a complete new geometry, useGeometry
 * installs it and requests a layout, and layoutSubviews then keeps, queues or makes cells to
 * match. visible_ is keyed by row path, so a change of rows has to empty it, as reloadData does,
 * or re-key it, as applyUpdates does, before the next layout. Row edits gather in pending_ and run
 * once the update depth is zero; edits that do not fit the newly measured counts end in a reload.
 */
#include "ui/TableView.h"

#include <algorithm>
#include <set>

#include "core/Log.h"
#include "core/Value.h"
#include "ui/Label.h"
#include "ui/LayoutLoader.h"
#include "ui/LayoutValue.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewAnimation.h"

namespace qm {
namespace {

// A cap per section, not for the whole table; measure clamps the data source's count to it.
constexpr int kMaxRows = 1000000;
constexpr Color kHeaderBackground{0.9f, 0.9f, 0.92f, 0.95f};

}  // namespace

// A section without rows ends where its header ends: top 100 with a 22 point header gives 122.
float TableView::Section::bottom() const {
    return rowTops.empty() ? top + headerHeight : rowTops.back() + rowHeights.back();
}

TableView::TableView() = default;

TableView::TableView(const Rect& frame) : ScrollView(frame) {}

TableView::~TableView() = default;

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

// ---- cells

void TableView::registerLayoutForCellReuseIdentifier(const std::string& layoutName, const std::string& identifier) {
    layouts_[identifier] = layoutName;
    // The last registration for an identifier wins. Dequeuing looks at factories first, so a
    // factory left here would hide the new layout.
    factories_.erase(identifier);
}

void TableView::registerClassForCellReuseIdentifier(CellFactory factory, const std::string& identifier) {
    factories_[identifier] = std::move(factory);
    layouts_.erase(identifier);
}

size_t TableView::queuedCellCount(const std::string& identifier) const {
    auto it = queued_.find(identifier);
    return it == queued_.end() ? 0 : it->second.size();
}

// Takes the cell queued last and hands it over: it is no longer in the queue, and returns there
// only through enqueue. With an empty queue a new cell is made, and prepareForReuse does not run
// on it.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    if (auto it = queued_.find(identifier); it != queued_.end() && !it->second.empty()) {
        std::shared_ptr<TableViewCell> cell = std::move(it->second.back());
        it->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    std::shared_ptr<TableViewCell> cell;
    if (auto f = factories_.find(identifier); f != factories_.end()) {
        cell = f->second();
    } else if (auto l = layouts_.find(identifier); l != layouts_.end()) {
        LayoutLoader::Result loaded = LayoutLoader::load(l->second, nullptr);
        // The first root that is a cell is taken; other roots of the layout are passed over.
        for (const auto& root : loaded.roots)
            if ((cell = std::dynamic_pointer_cast<TableViewCell>(root))) break;
        if (!cell) {
            QM_LOG_ERROR("ui: no table cell from layout \"%s\" for \"%s\"%s%s", l->second.c_str(),
                         identifier.c_str(), loaded.ok() ? "" : ": ", loaded.error.c_str());
            // A registered layout that gives no cell still yields a plain one, so a null from a
            // layout identifier means that nothing was registered for it.
            cell = std::make_shared<TableViewCell>();
        }
    } else {
        return nullptr;
    }
    // enqueue files cells by their identifier and drops those without one, so a new cell has to
    // carry it to be reused at all.
    if (cell && cell->reuseIdentifier().empty()) cell->setReuseIdentifier(identifier);
    return cell;
}

// Resets what the table's own animations change: a running slide is stopped, and alpha goes back
// to 1 because a departing cell has been faded to 0. The caller removes the cell from visible_ or
// leaving_ itself.
void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeAllAnimations();
    cell->removeFromSuperview();
    cell->setAlpha(1);
    if (!cell->reuseIdentifier().empty()) queued_[cell->reuseIdentifier()].push_back(cell);
}

// The result is not null unless allocation throws, which layoutSubviews relies on when it uses the
// cell straight away.
std::shared_ptr<TableViewCell> TableView::makeCell(IndexPath path) {
    std::shared_ptr<TableViewCell> cell = dataSource_ ? dataSource_->tableViewCellForRowAtIndexPath(*this, path) : nullptr;
    if (!cell) {
        Log::once("ui-table-nil-cell", LogLevel::Error, "ui: a table's data source gave no cell; an empty row stands in");
        cell = std::make_shared<TableViewCell>();
    }
    return cell;
}

// ---- geometry

std::vector<TableView::Section> TableView::measure() const {
    std::vector<Section> sections;
    if (!dataSource_) return sections;
    // The callbacks take a non-const table, though measuring itself changes no member.
    TableView& self = const_cast<TableView&>(*this);
    const int count = std::clamp(dataSource_->numberOfSectionsInTableView(self), 0, 10000);
    // y runs through all sections. With a 22 point header and two 44 point rows, the rows start at
    // 22 and 66 and the next section at 110.
    float y = 0;
    for (int s = 0; s < count; ++s) {
        Section section;
        section.title = dataSource_->tableViewTitleForHeaderInSection(self, s);
        section.top = y;
        section.headerHeight = section.title.empty() ? 0 : headerHeight_;
        y += section.headerHeight;
        const int rows = std::clamp(dataSource_->tableViewNumberOfRowsInSection(self, s), 0, kMaxRows);
        for (int r = 0; r < rows; ++r) {
            float h = tableDelegate_ ? tableDelegate_->tableViewHeightForRowAtIndexPath(self, {s, r}) : -1;
            // Written as a negated test so that NaN also falls back to the table's row height, as
            // does the -1 used without a delegate. A height of 0 is kept: such a row has a path
            // but gets no cell.
            if (!(h >= 0) || h > 100000) h = rowHeight_;
            section.rowTops.push_back(y);
            section.rowHeights.push_back(h);
            y += h;
        }
        sections.push_back(std::move(section));
    }
    return sections;
}

// Installs a measured geometry without touching visible_, so callers settle the cells that no
// longer belong to their paths. The layout is requested even if the total height is unchanged,
// since rows may have moved within it.
void TableView::useGeometry(std::vector<Section> sections) {
    sections_ = std::move(sections);
    loaded_ = true;
    setContentSize({bounds().size.width, sections_.empty() ? 0 : sections_.back().bottom()});
    setNeedsLayout();
}

int TableView::numberOfSections() const { return int(sections_.size()); }

// Answers from the last measurement, not from the data source. An unknown section counts 0 rows,
// which is what makes validPath reject it before sections_ is indexed.
int TableView::numberOfRowsInSection(int section) const {
    return section >= 0 && section < numberOfSections() ? int(sections_[size_t(section)].rowTops.size()) : 0;
}

bool TableView::validPath(IndexPath path) const {
    return path.row >= 0 && path.row < numberOfRowsInSection(path.section);
}

// The rect is in content coordinates and as wide as the current bounds; an invalid path gives an
// empty rect.
Rect TableView::rectForRowAtIndexPath(IndexPath path) const {
    if (!validPath(path)) return {};
    const Section& s = sections_[size_t(path.section)];
    return {{0, s.rowTops[size_t(path.row)]}, {bounds().size.width, s.rowHeights[size_t(path.row)]}};
}

Rect TableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const Section& s = sections_[size_t(section)];
    return {{0, s.top}, {bounds().size.width, s.headerHeight}};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
    for (size_t s = 0; s < sections_.size(); ++s) {
        const Section& sec = sections_[s];
        if (point.y < sec.top || point.y >= sec.bottom()) continue;
        // Finds the first row starting below the point and steps back one. With rows at 22 and 66,
        // y = 30 gives row 0 and y = 66 gives row 1, so a shared edge belongs to the lower row.
        // Where zero-height rows share a top with the row after them, the step back lands on that
        // last one.
        auto it = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), point.y);
        if (it == sec.rowTops.begin()) return std::nullopt;  // on the header
        const size_t row = size_t(it - sec.rowTops.begin()) - 1;
        if (point.y < sec.rowTops[row] + sec.rowHeights[row]) return IndexPath{int(s), int(row)};
    }
    return std::nullopt;
}

// Compares pointers over the cells in visible_, so a cell that is sliding out after a deletion has
// no path any more.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (const auto& [path, c] : visible_)
        if (c.get() == cell) return path;
    return std::nullopt;
}

TableViewCell* TableView::cellForRowAtIndexPath(IndexPath path) const {
    auto it = visible_.find(path);
    return it == visible_.end() ? nullptr : it->second.get();
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, cell] : visible_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_) paths.push_back(path);
    return paths;
}

// ---- reloading and the layout pass

void TableView::reloadData() {
    // Cells in view and cells still sliding out all go back to the queue, ready for the layout
    // that follows. The selection and the waiting entry animations are dropped because their paths
    // may now mean other rows.
    for (auto& [path, cell] : visible_) enqueue(cell);
    visible_.clear();
    for (auto& cell : leaving_) enqueue(cell);
    leaving_.clear();
    appearing_.clear();
    selected_.reset();
    useGeometry(measure());
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    if (!loaded_) return reloadData();
    for (const IndexPath& p : paths) {
        if (auto it = visible_.find(p); it != visible_.end()) {
            // Taking the cell out of visible_ is what makes the next layout ask the data source
            // for the row again.
            enqueue(it->second);
            visible_.erase(it);
        }
        // Any kind but None becomes a fade, so the new cell appears where the row stands instead
        // of sliding in.
        if (animation != TableViewRowAnimation::None) appearing_[p] = TableViewRowAnimation::Fade;
    }
    std::vector<Section> measured = measure();
    if (measured.size() != sections_.size()) return reloadData();
    useGeometry(std::move(measured));
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A table that was never reloaded measures itself at its first layout.
    if (!loaded_) useGeometry(measure());
    const Rect b = bounds();
    if (contentSize().width != b.size.width) setContentSize({b.size.width, contentSize().height});
    const float top = b.minY(), bottom = b.maxY();

    std::set<IndexPath> wanted;
    for (size_t s = 0; s < sections_.size(); ++s) {
        const Section& sec = sections_[s];
        if (sec.bottom() <= top || sec.top >= bottom) continue;
        // Finds the row that crosses the top edge without walking all rows above it. With rows at
        // 0, 44 and 88 and top at 50, the search stops at 88 and r becomes 1, the row from 44 to
        // 88. If the edge is on or above the header, r starts at 0.
        auto first = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), top);
        size_t r = first == sec.rowTops.begin() ? 0 : size_t(first - sec.rowTops.begin()) - 1;
        for (; r < sec.rowTops.size() && sec.rowTops[r] < bottom; ++r)
            if (sec.rowTops[r] + sec.rowHeights[r] > top && sec.rowHeights[r] > 0) wanted.insert({int(s), int(r)});
    }
    // Rows that left the view are queued before new cells are asked for, so the data source can
    // dequeue them for the rows coming in during this same pass.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!wanted.count(it->first)) {
            enqueue(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    // Keeps a table owned by a shared_ptr alive to the end of the pass, even if a data source or
    // delegate call drops the last other reference.
    std::shared_ptr<View> keep = weak_from_this().lock();
    for (const IndexPath& path : wanted) {
        const Rect rect = rectForRowAtIndexPath(path);
        auto it = visible_.find(path);
        if (it != visible_.end()) {
            // A cell still sliding keeps its animation; setting the frame here would interfere
            // with it.
            if (!it->second->hasAnimations()) it->second->setFrame(rect);
            continue;
        }
        std::shared_ptr<TableViewCell> cell = makeCell(path);
        if (!validPath(path)) return;  // the data source changed the table while giving the cell
        cell->setSeparatorColor(separatorStyle_ == TableViewSeparatorStyle::None ? Color{0, 0, 0, 0} : separatorColor_);
        // The selection is kept by path, so a row selected while out of view shows it once its
        // cell is made.
        cell->setSelected(selected_ == path);
        visible_[path] = cell;
        // Index 0 puts the cell behind the other subviews, so header labels stay in front of the
        // rows.
        insertSubviewAtIndex(cell, 0);
        // Called before the frame is set, so a frame set by the delegate is replaced below.
        if (tableDelegate_) tableDelegate_->tableViewWillDisplayCellForRowAtIndexPath(*this, *cell, path);
        auto appear = appearing_.find(path);
        if (appear == appearing_.end() || appear->second == TableViewRowAnimation::None) {
            cell->setFrame(rect);
            continue;
        }
        // The starting place and alpha are set outside the block, so the animation has a state to
        // leave from. The block captures locals by reference and therefore has to run before
        // animate returns.
        cell->setFrame(offsetFor(appear->second, rect));
        cell->setAlpha(0);
        ViewAnimation::animate(kRowAnimationDuration, [&] {
            cell->setFrame(rect);
            cell->setAlpha(1);
        });
    }
    // Entries for rows out of view go too; otherwise such a row would play its entry when scrolled
    // to much later.
    appearing_.clear();
    placeHeaders(top, bottom);
}

void TableView::placeHeaders(float top, float bottom) {
    for (size_t s = 0; s < sections_.size(); ++s) {
        const Rect r = rectForHeaderInSection(int(s));
        // An untitled section has a header height of 0 and so gets no label.
        const bool shown = r.size.height > 0 && r.maxY() > top && r.minY() < bottom;
        auto it = headers_.find(int(s));
        if (!shown) {
            if (it != headers_.end()) {
                it->second->removeFromSuperview();
                headers_.erase(it);
            }
            continue;
        }
        if (it == headers_.end()) {
            auto label = std::make_shared<Label>();
            label->setFont(Font::named("Helvetica-Bold", 15));
            label->setBackgroundColor(kHeaderBackground);
            it = headers_.emplace(int(s), label).first;
            addSubview(label);
        }
        // Set on each pass for a shown header, since after a reload the same index can have
        // another title or place.
        it->second->setText("  " + sections_[s].title);
        it->second->setFrame(r);
    }
}

// Gives the place a row enters from or leaves to, one full row size away: for Top, a 44 point row
// at y 88 gives y 44. The kinds without a case, Fade among them, return the rect unchanged, so
// only alpha changes.
Rect TableView::offsetFor(TableViewRowAnimation animation, const Rect& rect) {
    Rect r = rect;
    switch (animation) {
    case TableViewRowAnimation::Top: r.origin.y -= rect.size.height; break;
    case TableViewRowAnimation::Bottom: r.origin.y += rect.size.height; break;
    case TableViewRowAnimation::Left: r.origin.x -= rect.size.width; break;
    case TableViewRowAnimation::Right: r.origin.x += rect.size.width; break;
    default: break;
    }
    return r;
}

// ---- updates

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
    if (updateDepth_ > 0) --updateDepth_;
    // Only the outermost call of a nested group applies the edits. It does so even with nothing
    // pending, so an empty begin and end pair measures again and slides the visible rows to
    // changed heights.
    if (updateDepth_ == 0) applyUpdates();
}

// Insert paths count in the table after the change. Outside a begin and end pair they are applied
// at once, so the data source has to hold the new rows before this call.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    for (const IndexPath& p : paths) pending_.inserted.emplace_back(p, animation);
    if (updateDepth_ == 0) applyUpdates();
}

// Delete paths count in the table before the change, even when inserts are part of the same group.
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    for (const IndexPath& p : paths) pending_.deleted.emplace_back(p, animation);
    if (updateDepth_ == 0) applyUpdates();
}

// from counts in the old table and to in the new one.
void TableView::moveRowAtIndexPathToIndexPath(IndexPath from, IndexPath to) {
    pending_.moved.emplace_back(from, to);
    if (updateDepth_ == 0) applyUpdates();
}

void TableView::applyUpdates() {
    // Taken out first, so edits made by callbacks during this update gather in an empty pending_
    // and do not mix with these.
    Pending update = std::move(pending_);
    pending_ = {};
    if (!loaded_) return reloadData();
    std::vector<Section> next = measure();
    if (next.size() != sections_.size()) return reloadData();

    // Where each old row goes: inserted rows and move destinations take their
    // places in the new table; the remaining old rows fill the rest in order.
    std::map<IndexPath, IndexPath> moves;  // old -> new
    std::set<IndexPath> deleted;
    for (const auto& [p, a] : update.deleted) deleted.insert(p);
    std::vector<std::vector<int>> taken(next.size());  // per new row: 1 when fixed by an insert or a move
    for (size_t s = 0; s < next.size(); ++s) taken[s].assign(next[s].rowTops.size(), 0);
    bool consistent = true;
    // Claims a place in the new table. A path outside it, or a place claimed twice such as by two
    // inserts at one path, marks the whole update as inconsistent.
    auto fix = [&](IndexPath p) {
        if (p.section < 0 || size_t(p.section) >= next.size() || p.row < 0 ||
            size_t(p.row) >= taken[size_t(p.section)].size() || taken[size_t(p.section)][size_t(p.row)]) {
            consistent = false;
            return;
        }
        taken[size_t(p.section)][size_t(p.row)] = 1;
    };
    for (const auto& [p, a] : update.inserted) fix(p);
    for (const auto& [from, to] : update.moved) {
        fix(to);
        moves[from] = to;
    }
    // Gives each remaining old row the next free place in its section. With four old rows, row 1
    // deleted and a row inserted at 0, place 0 is taken, so old row 0 goes to 1, old row 2 to 2
    // and old row 3 to 3.
    for (size_t s = 0; s < sections_.size() && consistent; ++s) {
        size_t slot = 0;
        for (int r = 0; r < int(sections_[s].rowTops.size()); ++r) {
            const IndexPath old{int(s), r};
            if (deleted.count(old) || moves.count(old)) continue;
            while (slot < taken[s].size() && taken[s][slot]) ++slot;
            // More old rows remain than the new table has places for.
            if (slot >= taken[s].size()) {
                consistent = false;
                break;
            }
            taken[s][slot] = 1;
            moves[old] = {int(s), int(slot)};
        }
        // A place left at 0 is a new row that no insert, move or old row accounts for.
        if (consistent && std::count(taken[s].begin(), taken[s].end(), 0) != 0) consistent = false;
    }
    if (!consistent) {
        QM_LOG_ERROR("ui: a table's rows were inserted, deleted or moved without the data source agreeing; reloaded");
        return reloadData();
    }

    std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
    std::vector<std::pair<std::shared_ptr<TableViewCell>, Rect>> going;
    for (auto& [path, cell] : visible_) {
        if (auto m = moves.find(path); m != moves.end()) {
            // The cell moves to its row's new path, so a row that stays in view keeps its cell and
            // the data source is not asked again.
            kept[m->second] = cell;
            continue;
        }
        TableViewRowAnimation how = TableViewRowAnimation::Fade;
        for (const auto& [p, a] : update.deleted)
            if (p == path) how = a;
        if (how == TableViewRowAnimation::None) {
            enqueue(cell);
            continue;
        }
        // Uses the frame the cell has now, as the row's old path has no place in the new geometry.
        going.emplace_back(cell, offsetFor(how, cell->frame()));
    }
    // The selection follows its row to the new path, and is dropped if the row was deleted.
    if (selected_) {
        auto m = moves.find(*selected_);
        selected_ = m == moves.end() ? std::nullopt : std::optional<IndexPath>(m->second);
    }
    visible_ = std::move(kept);
    for (const auto& [p, a] : update.inserted) appearing_[p] = a;
    useGeometry(std::move(next));

    // leaving_ holds the cells until the animation ends and lets a reload reclaim them earlier.
    // The completion has its own list, since going is gone by then, and a weak reference, so the
    // animation does not keep the table alive.
    for (auto& [cell, to] : going) leaving_.push_back(cell);
    std::weak_ptr<View> weak = weak_from_this();
    std::vector<std::shared_ptr<TableViewCell>> leaving;
    for (auto& [cell, to] : going) leaving.push_back(cell);
    ViewAnimation::animate(
        kRowAnimationDuration,
        [&] {
            // Slides the kept cells to the rects of the new geometry, which is why useGeometry has
            // to come first.
            for (auto& [path, cell] : visible_) cell->setFrame(rectForRowAtIndexPath(path));
            for (auto& [cell, to] : going) {
                cell->setFrame(to);
                cell->setAlpha(0);
            }
        },
        [weak, leaving](bool) {
            auto self = std::static_pointer_cast<TableView>(weak.lock());
            if (!self) return;
            for (const auto& cell : leaving) {
                auto it = std::find(self->leaving_.begin(), self->leaving_.end(), cell);
                if (it == self->leaving_.end()) continue;  // a reload took it already
                self->leaving_.erase(it);
                self->enqueue(cell);
            }
        });
    // Lays out now instead of on a later pass, so inserted rows get their cells and start their
    // entry along with the slide of the others.
    layoutIfNeeded();
}

// ---- scrolling and selection

void TableView::scrollToRowAtIndexPath(IndexPath path, TableViewScrollPosition position, bool animated) {
    // Rects are needed here, possibly before the first layout pass has measured.
    if (!loaded_) useGeometry(measure());
    if (!validPath(path)) {
        QM_LOG_ERROR("ui: scroll to row %d of section %d, which the table does not have", path.row, path.section);
        return;
    }
    const Rect row = rectForRowAtIndexPath(path);
    const EdgeInsets inset = contentInset();
    // The height between the insets. For a row from 440 to 484 with 400 visible points and no
    // insets, Top gives an offset of 440, Middle 262 and Bottom 84. A top inset of 64 lowers each
    // by 64 for the same visible height, so the row clears the inset.
    const float visible = bounds().size.height - inset.top - inset.bottom;
    Point offset = contentOffset();
    switch (position) {
    case TableViewScrollPosition::None: scrollRectToVisible(row, animated); return;
    case TableViewScrollPosition::Top: offset.y = row.minY() - inset.top; break;
    case TableViewScrollPosition::Middle: offset.y = row.midY() - inset.top - visible / 2; break;
    case TableViewScrollPosition::Bottom: offset.y = row.maxY() - inset.top - visible; break;
    }
    setContentOffset(clampedOffset(offset), animated);
}

// Does not tell the delegate; only a tap does. The path is stored even when the row has no cell,
// and layoutSubviews shows it later. One row at most is selected, so the former one is cleared
// first.
void TableView::selectRowAtIndexPath(IndexPath path, bool animated) {
    if (!validPath(path)) return;
    if (selected_ && *selected_ != path)
        if (TableViewCell* old = cellForRowAtIndexPath(*selected_)) old->setSelectedAnimated(false, animated);
    selected_ = path;
    if (TableViewCell* cell = cellForRowAtIndexPath(path)) cell->setSelectedAnimated(true, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath path, bool animated) {
    // Asking for a row other than the selected one changes nothing.
    if (selected_ != path) return;
    selected_.reset();
    if (TableViewCell* cell = cellForRowAtIndexPath(path)) cell->setSelectedAnimated(false, animated);
}

void TableView::tappedAt(Point point) {
    std::optional<IndexPath> path = indexPathForRowAtPoint(point);
    if (!path) return;
    // The delegate may drop the last reference to the table in its callback. The row is selected
    // before that call, so the delegate can deselect it there. A tap on a row already selected
    // reports it again.
    std::shared_ptr<View> keep = weak_from_this().lock();
    selectRowAtIndexPath(*path, false);
    if (tableDelegate_) tableDelegate_->tableViewDidSelectRowAtIndexPath(*this, *path);
}

bool TableView::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    auto bad = [&](const std::string& expected) { return LayoutValue::invalid(error, key, expected); };
    if (key == "rowHeight" || key == "sectionHeaderHeight") {
        auto n = LayoutValue::number(value);
        // Zero passes: for rowHeight the setter turns it into the default of 44, for
        // sectionHeaderHeight it leaves titled sections without a visible header.
        if (!n || *n < 0) return bad("a height in points");
        key == "rowHeight" ? setRowHeight(*n) : setSectionHeaderHeight(*n);
    } else if (key == "separatorStyle") {
        static const std::map<std::string, TableViewSeparatorStyle> names = {
            {"none", TableViewSeparatorStyle::None}, {"singleLine", TableViewSeparatorStyle::SingleLine}};
        auto chosen = LayoutValue::oneOf(value, names);
        if (!chosen) return bad("\"none\" or \"singleLine\"");
        // Separator settings are read when a cell is brought in, so cells already in view keep
        // theirs.
        setSeparatorStyle(*chosen);
    } else if (key == "separatorColor") {
        auto c = LayoutValue::color(value);
        if (!c) return bad("a colour");
        setSeparatorColor(*c);
    } else {
        return ScrollView::applyLayoutProperty(key, value, error);
    }
    return true;
}

}  // namespace qm
