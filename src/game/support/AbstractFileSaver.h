#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"

namespace qm {

// Base of the small objects that keep themselves in Documents under their class
// name: NAME.plist at every save and NAME.plist.bak0 at every third save. Each
// file is a keyed archive of {"self": the object}. Loading reads the main file
// and falls back to the backup when the main file is missing or damaged.
// Objects of these classes are always owned by a shared_ptr.
class AbstractFileSaver : public std::enable_shared_from_this<AbstractFileSaver> {
public:
    virtual ~AbstractFileSaver() = default;

    int32_t saveCount() const { return saveCount_; }

    static std::filesystem::path filePath(const std::string& name);
    // The main file, then the backup.
    static std::vector<std::filesystem::path> filePathString(const std::string& name);

    // Writes the main file, and the backup when this is a third save; false
    // (and logged) when a write failed.
    bool saveNowWithBasicFileName(const std::string& name);
    // At once on the main thread; from another thread the save is queued there.
    void saveToDiskByFileName(const std::string& name);
    // Decodes the object from its main file or its backup; false when neither
    // gives it (the caller then resets to defaults). A damaged file is logged and
    // moved aside.
    bool loadFromDisk(const std::string& name);

    virtual void reset() = 0;
    // The base writes and reads "saveCount"; subclasses write their own keys.
    virtual void encodeWithCoder(Value::Dictionary& coder) const;
    virtual void initWithCoder(const Value& coder);

protected:
    AbstractFileSaver() = default;
    // Keys the subclass always writes: when the main file lacks one, the backup's
    // value is used rather than a default.
    virtual std::vector<std::string> keysKeptByBackup() const { return {}; }

private:
    std::optional<Value> readSelf(const std::filesystem::path& path, const std::string& name);

    int32_t saveCount_ = 0;
};

}  // namespace qm
