/*
 * Translates paths between the engine's form and the host's. toHostPath turns the separators,
 * strips the drive and returns a path that exists as written straight away; only a missing one
 * goes to matchCase, which tests its components one after another and scans a directory where a
 * name is not found. toEnginePath works on the text alone and never looks at the file system.
 */
#include "platform/compat/paths.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace compat {
namespace {

bool exists(const std::string& path)
{
    struct stat info {};
    // lstat does not follow a final symbolic link, so a dangling link counts as existing and keeps
    // its name.
    return lstat(path.c_str(), &info) == 0;
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

std::optional<std::string> findIgnoringCase(const std::string& directory, std::string_view name)
{
    // A directory that cannot be opened gives no match, the same as one without the name.
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = readdir(dir)) {
        std::string_view candidate = entry->d_name;
        // readdir promises no order, so keeping the smallest name makes the choice repeatable. The
        // name is copied because the entry may be overwritten by the next readdir.
        if (equalIgnoringAsciiCase(candidate, name) && (!best || candidate < *best))
            best = std::string(candidate);
    }
    closedir(dir);
    return best;
}

// Empty parts are dropped, so "/a//b/" gives "a" and "b". The views point into the caller's text,
// which must outlive them.
std::vector<std::string_view> components(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Walks the path component by component, replacing each missing name by an
// existing one that differs only in case, until a name exists in no case.
std::string matchCase(const std::string& path)
{
    // The path must not be empty, which toHostPath sees to before calling.
    std::string resolved = path[0] == '/' ? "/" : "";
    bool searching = true;
    for (std::string_view part : components(path)) {
        std::string candidate = resolved + std::string(part);
        // For "Data/Level.kls" beside an existing "data/level.kls", "Data" is missing, the scan of
        // "." finds "data", and the next step looks for "Level.kls" in "data/". Once a name has no
        // match, nothing below it can exist, so the remaining parts are appended without looking.
        if (searching && part != "." && part != ".." && !exists(candidate)) {
            if (auto found = findIgnoringCase(resolved.empty() ? "." : resolved, part))
                candidate = resolved + *found;
            else
                searching = false;
        }
        resolved = candidate + "/";
    }
    // The loop ends each part with a slash; the last one goes unless the path was written with it,
    // and a lone "/" stays.
    if (resolved.size() > 1 && path.back() != '/')
        resolved.pop_back();
    return resolved;
}

} // namespace

std::optional<std::string> toHostPath(std::string_view enginePath)
{
    std::string path(enginePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    bool hasDrive = path.size() >= 2 && path[1] == ':' &&
                    ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (hasDrive) {
        if (path[0] != 'Z' && path[0] != 'z')
            return std::nullopt;
        // A drive with no separator after it also means the root: "Z:docs" becomes "/docs" and
        // "Z:" becomes "/".
        path.erase(0, 2);
        if (path.empty() || path[0] != '/')
            path.insert(0, "/");
    }
    if (path.empty() || exists(path))
        return path;
    return matchCase(path);
}

std::string toEnginePath(std::string_view hostPath)
{
    std::string path(hostPath);
    std::replace(path.begin(), path.end(), '/', '\\');
    if (!path.empty() && path[0] == '\\')
        path.insert(0, "Z:");
    return path;
}

} // namespace compat
