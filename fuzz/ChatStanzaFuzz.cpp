// libFuzzer target: whatever a peer or server sends down the chat stream reaches
// the chat client's receive path (messages, custom messages, presences, roster
// pushes, profile events) and must end handled or dropped, never in a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "libs/chat/LarkChatManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qm::LarkChatManager* chat = [] {
        qm::Log::setStderr(false);
        // The store of received rows lives beside the fuzzer's build, fresh each run.
        auto dir = std::filesystem::path(QM_GENERATED_DIR) / "chat-data";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        qm::Paths::shared().setDataDir(dir);
        qm::Settings::shared().set("chat.host", "localhost");
        auto* manager = new qm::LarkChatManager();  // lives as long as the fuzzer
        manager->setAppToken("larkrow_vessel");
        return manager;
    }();
    chat->receiveStanza(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
