/*
 * Answers GET requests from files on disk, keeping the last parsable copy of each JSON document in
 * memory. A request goes from the handler set by install() to serve(), which maps the path with
 * fileFor(), loads it with readWhole() and tags it with entityTag(). For JSON, jsonProblem() then
 * decides whether the fresh text or the copy in lastGood_ is sent. Requests may run on several
 * threads, so mutex_ guards lastGood_ and told_.
 */
#include "publisher/DocumentHost.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace qm::server {

namespace {

std::string contentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".plist" || ext == ".xml") return "application/xml";
    return "application/octet-stream";
}

// False for directories, unreadable files and sizes above kMaxFile; a file of exactly kMaxFile is
// read. The size is checked first so that a huge file is never loaded. An empty file gives true
// and an empty text.
bool readWhole(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > DocumentHost::kMaxFile) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

}  // namespace

// Links are resolved here once because fileFor() compares this path, part by part, with resolved
// candidates.
DocumentHost::DocumentHost(std::filesystem::path folder, LogSink log) : log_(std::move(log)) {
    std::error_code ec;
    folder_ = std::filesystem::weakly_canonical(folder, ec);
    if (ec) folder_ = folder;
}

std::string DocumentHost::entityTag(const std::string& text) {
    // FNV-1a, 64 bits: the same text gives the same tag across restarts.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // At most 36 characters with the final zero: two quotes, 16 hash digits, a dash and up to 16
    // size digits. A text of 26 bytes gets a tag ending in -1a.
    char tag[40];
    std::snprintf(tag, sizeof(tag), "\"%016llx-%zx\"", static_cast<unsigned long long>(hash), text.size());
    return tag;
}

std::string DocumentHost::jsonProblem(const std::string& text) {
    try {
        const nlohmann::json parsed = nlohmann::json::parse(text);
        return parsed.is_discarded() ? "not JSON" : std::string();
    } catch (const nlohmann::json::parse_error& e) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        if (size_t at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    }
}

bool DocumentHost::fileFor(const std::string& path, std::filesystem::path& file) const {
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return false;
    std::filesystem::path relative = std::filesystem::path(path.substr(1)).lexically_normal();
    for (const auto& part : relative)
        if (part == ".." || part.string().rfind('.', 0) == 0) return false;  // no way up, no hidden files
    std::error_code ec;
    const std::filesystem::path candidate = std::filesystem::weakly_canonical(folder_ / relative, ec);
    if (ec) return false;
    // Symbolic links may not lead out of the folder either.
    auto [end, rest] = std::mismatch(folder_.begin(), folder_.end(), candidate.begin(), candidate.end());
    // Whole path parts are compared, so with the folder /srv/docs a candidate in /srv/docs-old
    // fails, though its text begins the same.
    if (end != folder_.end()) return false;
    file = candidate;
    return true;
}

void DocumentHost::serve(const httplib::Request& req, httplib::Response& res) {
    std::filesystem::path file;
    std::string text;
    // A missing or oversized file is 404 even when lastGood_ holds a copy; the copy stands in only
    // for text that was read but does not parse.
    if (!fileFor(req.path, file) || !readWhole(file, text)) {
        res.status = 404;
        res.set_content("not found\n", "text/plain");
        return;
    }
    std::string tag = entityTag(text);
    if (file.extension() == ".json") {
        std::lock_guard lock(mutex_);
        const std::string problem = jsonProblem(text);
        if (problem.empty()) {
            lastGood_[req.path] = Served{text, tag};
            told_.erase(req.path);
        } else {
            // Comparing tags logs each broken text once: saving a different broken text logs
            // again, and a good one clears the entry. The sink runs with mutex_ held, so it must
            // not call back into serve().
            if (told_[req.path] != tag) {
                told_[req.path] = tag;
                log_(file.string() + ": " + problem + "; " +
                     (lastGood_.count(req.path) ? "the last good text stays served" : "not served"));
            }
            auto good = lastGood_.find(req.path);
            if (good == lastGood_.end()) {
                res.status = 503;
                res.set_content("document unavailable\n", "text/plain");
                return;
            }
            text = good->second.text;
            tag = good->second.tag;
        }
    }
    res.set_header("ETag", tag);
    res.set_header("Cache-Control", "no-cache");
    const std::string asked = req.get_header_value("If-None-Match");
    // A substring search also finds the tag within a list or behind a W/ prefix.
    if (asked == "*" || asked.find(tag) != std::string::npos) {
        res.status = 304;
        return;
    }
    res.status = 200;
    res.set_content(std::move(text), contentType(file));
}

void DocumentHost::install(httplib::Server& server) {
    // The handler keeps this pointer, so the host must outlive the server's use of it.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); };
    // Everything not under /api/ or /play/.
    server.Get(R"(/(?!api/|play/).*)", handler);
}

}  // namespace qm::server
