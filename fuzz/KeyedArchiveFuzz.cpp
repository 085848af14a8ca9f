// libFuzzer target: the keyed-archive, property-list and JSON readers must
// refuse hostile bytes without crashing or growing without bound.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Json.h"
#include "core/KeyedArchive.h"
#include "core/Log.h"
#include "core/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        qm::Log::setStderr(false);
        return true;
    }();
    (void)quiet;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto root = qm::KeyedArchive::unarchive(bytes)) {
        // Whatever reads must also write and read back.
        auto again = qm::KeyedArchive::unarchive(qm::KeyedArchive::archive(*root));
        (void)again;
    }
    (void)qm::parsePropertyList(bytes);
    (void)qm::parseJson(bytes);
    return 0;
}
