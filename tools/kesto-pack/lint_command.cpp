#include "core/array_allocation.h"
#include "core/xml_document.h"
#include "tools/kesto-pack/commands.h"
#include "tools/kesto-pack/host_files.h"

#include <cstdio>
#include <cstring>

namespace kesto::pack {
namespace {

// Answers the problems of one plain document, one line each.
std::vector<std::string> lintDocument(const std::string& path, const std::string& bytes)
{
    auto* buffer = static_cast<char*>(allocateArray(bytes.size()));
    if (!buffer)
        return {path + ": out of memory"};
    std::memcpy(buffer, bytes.data(), bytes.size());
    XmlElement* root = parseXmlDocument(path.c_str(), buffer, buffer, static_cast<std::uint32_t>(bytes.size()), false);
    if (!root)
        return {path + ": not a well-formed document"};
    // Element names are checked here against the element registries of the
    // document's kind, once the registries exist; until then parsing is the
    // whole check.
    freeXmlDocument(root);
    return {};
}

} // namespace

bool lintCommand(const std::vector<std::string>& args, std::string& error)
{
    std::size_t failing = 0;
    for (const std::string& path : args) {
        std::string bytes;
        std::string readError;
        std::vector<std::string> problems =
            readHostFile(path, bytes, readError) ? lintDocument(path, bytes) : std::vector<std::string>{readError};
        for (const std::string& problem : problems)
            std::printf("%s\n", problem.c_str());
        failing += problems.empty() ? 0 : 1;
    }
    if (failing == 0)
        return true;
    error = std::to_string(failing) + " of " + std::to_string(args.size()) + " documents have problems";
    return false;
}

} // namespace kesto::pack
