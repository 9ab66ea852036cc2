#include "app/config_documents.h"
#include "core/config_events.h"
#include "core/document_faults.h"
#include "core/event.h"
#include "core/file_loader.h"
#include "core/scramble.h"
#include "core/user_folders.h"
#include "core/xml_document.h"

#include <string>

namespace kesto {
namespace {

struct ConfigLoad {
    bool sysConfigRead = false;
    XmlElement* sysRoot = nullptr;
    // The path of the user's file or of the default standing in for it, with
    // the name its document is parsed under; empty when neither was requested.
    std::string userPath;
    const char* userName = nullptr;
};

ConfigLoad& configLoad()
{
    static ConfigLoad load;
    return load;
}

void requestUserConfig(ConfigLoad& load)
{
    LoadOptions options = defaultLoadOptions();
    options.looseFirst = true;
    std::string path = configFilePath();
    if (FileLoader::request(options, path.c_str()) == kLoadPending) {
        load.userPath = path;
        load.userName = "config.kgc";
    } else if (FileLoader::request(options, kDefaultConfigPath) == kLoadPending) {
        load.userPath = kDefaultConfigPath;
        load.userName = "default.kgc";
    }
}

// Fetches the document; 3 while it is being read. On 4 the root is the parsed
// document, or null when it does not parse, which is reported under its path;
// a read that failed answers 1 with a null root. A failed read is not
// reported: the system configuration is fetched whether or not its request
// was accepted, so 1 may only mean that there is no such file.
int fetchDocument(const std::string& path, const char* name, XmlElement*& root)
{
    void* raw = nullptr;
    void* data = nullptr;
    std::uint32_t size = 0;
    int result = FileLoader::fetch(path.c_str(), &raw, &data, &size);
    root = nullptr;
    if (result != kLoadDone)
        return result;
    TextPlace failure;
    root = parseXmlDocument(name, raw, static_cast<char*>(data), size, isStoredScrambled(path), &failure);
    if (!root)
        reportDocumentFault(path, DocumentFault::Malformed, failure);
    return result;
}

} // namespace

bool loadConfig()
{
    ConfigLoad& load = configLoad();
    if (!load.sysConfigRead) {
        if (fetchDocument(kSysConfigPath, "sysconfig", load.sysRoot) == kLoadPending)
            return true;
        load.sysConfigRead = true;
        fireEvent<EventLoadSysConfigArgListType>(load.sysRoot);
        requestUserConfig(load);
    }

    XmlElement* userRoot = nullptr;
    if (!load.userPath.empty() && fetchDocument(load.userPath, load.userName, userRoot) == kLoadPending)
        return true;

    fireEvent<EventLoadConfigArgListType>(load.sysRoot, userRoot);
    if (userRoot)
        freeXmlDocument(userRoot);
    if (load.sysRoot)
        freeXmlDocument(load.sysRoot);
    load = ConfigLoad{};
    return false;
}

} // namespace kesto
