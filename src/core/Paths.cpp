/*
 * Works out where the app keeps its files and creates most of those folders when they are asked
 * for. The constructor calls setDataDir with an empty path, which takes the three roots from the
 * environment, and a later call with a folder puts all three below it. Getters built on a root go
 * through ensure, so merely asking for a path can touch the disk and log an error. The temporary,
 * resources and generated folders do not depend on the roots.
 */
#include "core/Paths.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>

#include "core/Log.h"

namespace qm {
namespace fs = std::filesystem;
namespace {

constexpr const char* kAppFolder = "quietmeridian";

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

fs::path home() {
    std::string h = environment("HOME");
    if (!h.empty()) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return fs::temp_directory_path();
}

// An XDG base folder: the variable when it names an absolute path, else the default below home.
fs::path xdgFolder(const char* variable, const fs::path& fallbackBelowHome) {
    // A relative value is ignored: XDG_DATA_HOME=data still gives .local/share/quietmeridian below
    // home.
    fs::path p = environment(variable);
    if (p.empty() || !p.is_absolute()) p = home() / fallbackBelowHome;
    return p / kAppFolder;
}

std::mutex temporaryMutex;
fs::path temporaryFolder;

void removeTemporaryFolder() {
    std::error_code ec;
    fs::remove_all(temporaryFolder, ec);
}

}  // namespace

Paths::Paths() { setDataDir({}); }

Paths& Paths::shared() {
    static Paths paths;
    return paths;
}

// Assigns into the one static object, so references from shared() stay valid while the roots are
// read from the environment again.
void Paths::reset() { shared() = Paths(); }

void Paths::setDataDir(const fs::path& dir) {
    if (dir.empty()) {
        dataRoot_ = xdgFolder("XDG_DATA_HOME", ".local/share");
        libraryRoot_ = dataRoot_;
        cacheRoot_ = xdgFolder("XDG_CACHE_HOME", ".cache");
    } else {
        // Made absolute now, so a later change of working directory does not move the folders.
        dataRoot_ = fs::absolute(dir);
        libraryRoot_ = dataRoot_ / "Library";
        cacheRoot_ = libraryRoot_ / "Caches";
    }
}

fs::path Paths::ensure(const fs::path& p) const {
    std::error_code ec;
    if (fs::is_symlink(p, ec) && !fs::exists(p, ec)) {
        // Never made: its target is outside the data folder, wherever the link points.
        QM_LOG_ERROR("the folder %s is a link to a folder that does not exist (%s)", p.c_str(),
                     fs::read_symlink(p, ec).c_str());
        return p;
    }
    fs::create_directories(p, ec);
    if (ec) QM_LOG_ERROR("cannot create the folder %s: %s", p.c_str(), ec.message().c_str());
    // The path comes back even when creation failed, so callers must still handle errors when they
    // open files in it.
    return p;
}

fs::path Paths::dataFolder() const { return ensure(dataRoot_); }
fs::path Paths::documents() const { return ensure(dataRoot_ / "Documents"); }
fs::path Paths::caches() const { return ensure(cacheRoot_); }
fs::path Paths::applicationSupport() const { return ensure(libraryRoot_ / "Application Support"); }
fs::path Paths::preferences() const { return ensure(libraryRoot_ / "Preferences"); }

fs::path Paths::temporary() const {
    // A private folder made with mkdtemp (no guessable name in the shared temp folder),
    // one per process, removed when the process exits.
    std::lock_guard lock(temporaryMutex);
    if (temporaryFolder.empty() || !fs::is_directory(temporaryFolder)) {
        std::string pattern = (fs::temp_directory_path() / "quietmeridian-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
        if (!mkdtemp(pattern.data())) {
            QM_LOG_ERROR("cannot create a temporary folder in %s", fs::temp_directory_path().c_str());
            return fs::temp_directory_path();
        }
        // The static registers the handler once, even if the folder has to be made again.
        // Registration comes after temporaryFolder was constructed, so at exit the handler runs
        // before that path is destroyed.
        static bool registered = (std::atexit(removeTemporaryFolder), true);
        (void)registered;
        temporaryFolder = pattern;
    }
    return temporaryFolder;
}

fs::path Paths::resources() const {
    std::string dir = environment("QM_RESOURCES");
    return dir.empty() ? fs::path(QM_RESOURCE_DIR) : fs::path(dir);
}

fs::path Paths::generated() const {
    std::string dir = environment("QM_GENERATED");
    return dir.empty() ? fs::path(QM_GENERATED_DIR) : fs::path(dir);
}

}  // namespace qm
