#pragma once
#include <memory>
#include <string>

#include "ui/IndexPath.h"

namespace qm {

class TableView;
class TableViewCell;

// Where a table's rows come from. The table asks for a cell only for the rows it shows.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath indexPath) = 0;
    // Empty: the section has no header.
    virtual std::string tableViewTitleForHeaderInSection(TableView&, int /*section*/) { return {}; }
};

}  // namespace qm
