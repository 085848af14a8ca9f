#pragma once
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace qm::server {

// Serves the files below one folder as the publisher's static host: "/a/b.json" is
// FOLDER/a/b.json. Every answer carries an entity tag; a request whose If-None-Match
// names it gets 304. Files are read at each request, so an edit is served at once; a
// JSON file that no longer parses is refused (its file and line logged once) and its
// last good text stays served. Nothing outside the folder is reached, and nothing is written.
class DocumentHost {
public:
    using LogSink = std::function<void(const std::string&)>;
    DocumentHost(std::filesystem::path folder, LogSink log);

    // Takes every GET and HEAD not under /api/ (the ranking) or /play/ (what LAN players fetch).
    void install(httplib::Server& server);

    // The entity tag of a text (quoted).
    static std::string entityTag(const std::string& text);
    // Where a JSON text stops parsing ("line 3: ..."); empty when it parses.
    static std::string jsonProblem(const std::string& text);

    static constexpr size_t kMaxFile = 16 * 1024 * 1024;

private:
    struct Served {
        std::string text;
        std::string tag;
    };
    void serve(const httplib::Request& req, httplib::Response& res);
    bool fileFor(const std::string& path, std::filesystem::path& file) const;

    std::filesystem::path folder_;
    LogSink log_;
    std::mutex mutex_;
    std::map<std::string, Served> lastGood_;    // JSON files by path
    std::map<std::string, std::string> told_;  // the refused text's tag by path, logged once
};

}  // namespace qm::server
