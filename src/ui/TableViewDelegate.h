#pragma once
#include "ui/IndexPath.h"
#include "ui/ScrollViewDelegate.h"

namespace qm {

class TableView;
class TableViewCell;

// What a screen hears from a table (and its scrolling); every operation is optional.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // Negative: the table's rowHeight.
    virtual float tableViewHeightForRowAtIndexPath(TableView&, IndexPath) { return -1; }
    virtual void tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell&, IndexPath) {}
    virtual void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath) {}
};

}  // namespace qm
