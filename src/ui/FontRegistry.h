#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm {

class FontFace;

// The one table from the face names the screens use to font files. The game's
// faces are the "Arvo" family, which Debian does not ship; they map to DejaVu
// Serif. Each name lists its files in order of preference, a slant standing in
// for an italic file that is not installed. Files are looked for in the font
// folders (resources/fonts first, so a real face can be dropped in there, then
// the system's DejaVu folder).
class FontRegistry {
public:
    struct FaceFile {
        std::string file;  // file name inside a font folder
        float slant = 0;   // shear applied to an upright file used for an italic
    };
    struct FaceEntry {
        std::string name;
        std::vector<FaceFile> files;
    };
    struct Resolution {
        std::filesystem::path file;
        float slant = 0;
    };

    // The face used for names the table does not hold.
    static constexpr const char* kDefaultFace = "Helvetica";

    static const std::vector<FaceEntry>& faceTable();
    static FontRegistry& sharedFontRegistry();
    static void reset();  // tests: opened faces and folder override gone

    static std::vector<std::filesystem::path> fontFolders();
    static void setFontFolders(std::vector<std::filesystem::path> folders);

    // The installed file a face name maps to; nothing when no file of its entry
    // is installed or the name is not in the table.
    std::optional<Resolution> resolve(const std::string& name) const;
    // The opened face for a name; an unknown or unavailable name falls back to
    // the default face (logged once). Null only when no font can be opened at all.
    std::shared_ptr<FontFace> faceNamed(const std::string& name);

private:
    std::shared_ptr<FontFace> open(const std::string& name);

    std::map<std::string, std::shared_ptr<FontFace>> faces_;  // by face name
    std::map<std::string, std::shared_ptr<FontFace>> files_;  // by file and slant
};

}  // namespace qm
