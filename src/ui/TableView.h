#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/ScrollView.h"

namespace qm {

class Label;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

enum class TableViewRowAnimation { None, Fade, Right, Left, Top, Bottom, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewSeparatorStyle { None, SingleLine };

// A scrolling list of rows in sections. Row counts, titles and heights come
// from the data source and delegate at each reload; cells only for the rows in
// view, as they come into view, and cells that leave the view wait in a queue
// by reuse identifier for dequeueReusableCellWithIdentifier (a registered
// layout or class makes a new one when the queue is empty). Rows inserted,
// deleted or moved (the data source already changed) slide to their places
// over 0.3 s; changes between beginUpdates and endUpdates go as one. A tap on a
// row selects it and tells the delegate.
class TableView : public ScrollView {
public:
    static constexpr double kRowAnimationDuration = 0.3;
    static constexpr float kDefaultRowHeight = 44;
    using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;

    TableView();
    explicit TableView(const Rect& frame);
    ~TableView() override;
    const char* className() const override { return "TableView"; }

    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }  // not owned
    TableViewDelegate* tableDelegate() const { return tableDelegate_; }
    void setDelegate(TableViewDelegate* delegate);  // not owned; also the scroll view's delegate

    float rowHeight() const { return rowHeight_; }
    void setRowHeight(float height) { rowHeight_ = height > 0 ? height : kDefaultRowHeight; }
    float sectionHeaderHeight() const { return headerHeight_; }
    void setSectionHeaderHeight(float height) { headerHeight_ = height > 0 ? height : 0; }
    TableViewSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewSeparatorStyle style) { separatorStyle_ = style; }
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(Color color) { separatorColor_ = color; }

    // Cells for an identifier from a layout file (its first cell) or made by a factory.
    void registerLayoutForCellReuseIdentifier(const std::string& layoutName, const std::string& identifier);
    void registerClassForCellReuseIdentifier(CellFactory factory, const std::string& identifier);
    // A queued cell (prepared for reuse), else a registered one, else null.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    size_t queuedCellCount(const std::string& identifier) const;

    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void moveRowAtIndexPathToIndexPath(IndexPath from, IndexPath to);

    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;
    Rect rectForRowAtIndexPath(IndexPath path) const;
    Rect rectForHeaderInSection(int section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    TableViewCell* cellForRowAtIndexPath(IndexPath path) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    void scrollToRowAtIndexPath(IndexPath path, TableViewScrollPosition position, bool animated);

    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(IndexPath path, bool animated);
    void deselectRowAtIndexPath(IndexPath path, bool animated);

    void layoutSubviews() override;
    bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error) override;

protected:
    void tappedAt(Point point) override;

private:
    struct Section {
        std::string title;
        float top = 0;
        float headerHeight = 0;
        std::vector<float> rowTops;  // content y of each row
        std::vector<float> rowHeights;
        float bottom() const;
    };
    struct Pending {
        std::vector<std::pair<IndexPath, TableViewRowAnimation>> inserted, deleted;
        std::vector<std::pair<IndexPath, IndexPath>> moved;
        bool empty() const { return inserted.empty() && deleted.empty() && moved.empty(); }
    };

    std::vector<Section> measure() const;
    void useGeometry(std::vector<Section> sections);
    bool validPath(IndexPath path) const;
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    void applyUpdates();
    std::shared_ptr<TableViewCell> makeCell(IndexPath path);
    void placeHeaders(float top, float bottom);
    static Rect offsetFor(TableViewRowAnimation animation, const Rect& rect);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    float rowHeight_ = kDefaultRowHeight;
    float headerHeight_ = 22;
    TableViewSeparatorStyle separatorStyle_ = TableViewSeparatorStyle::SingleLine;
    Color separatorColor_{0.8f, 0.8f, 0.8f, 1};
    bool loaded_ = false;
    std::vector<Section> sections_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::vector<std::shared_ptr<TableViewCell>> leaving_;
    std::map<IndexPath, TableViewRowAnimation> appearing_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> queued_;
    std::map<std::string, std::string> layouts_;
    std::map<std::string, CellFactory> factories_;
    std::map<int, std::shared_ptr<Label>> headers_;
    std::optional<IndexPath> selected_;
    int updateDepth_ = 0;
    Pending pending_;
};

}  // namespace qm
