#pragma once
#include <filesystem>

namespace qm {

// The app's folders: XDG data and cache folders under quietmeridian/, or all
// below one --data-dir. Folders are created on first use.
class Paths {
public:
    Paths();
    static Paths& shared();
    static void reset();
    void setDataDir(const std::filesystem::path& dir);  // documents, caches and support below dir

    std::filesystem::path dataFolder() const;  // holds Documents: the folder one game at a time uses
    std::filesystem::path documents() const;
    std::filesystem::path caches() const;
    std::filesystem::path applicationSupport() const;
    std::filesystem::path preferences() const;  // user defaults and the like
    std::filesystem::path temporary() const;
    std::filesystem::path resources() const;    // read-only: resources/ of the build
    std::filesystem::path generated() const;    // read-only: art and sound made at build time
    std::filesystem::path resource(const std::string& relative) const { return resources() / relative; }

private:
    std::filesystem::path ensure(const std::filesystem::path& p) const;
    std::filesystem::path dataRoot_;     // holds Documents
    std::filesystem::path libraryRoot_;  // holds Application Support and Preferences
    std::filesystem::path cacheRoot_;
};

}  // namespace qm
