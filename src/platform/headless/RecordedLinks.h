#pragma once
#include <string>
#include <vector>

#include "platform/LinkOpener.h"

namespace qm {

// Without a desktop the links the game opens are kept, in order, for tests to read.
class RecordedLinks : public LinkOpener {
public:
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    bool open(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

private:
    std::vector<std::string> opened_;
};

}  // namespace qm
