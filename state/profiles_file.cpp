/*
 * Reads and writes the profiles file without blocking the caller until the end. A load is
 * requested by beginLoad and continued by pollLoad, which parses the finished data and fills
 * ProfileManager from it. A save builds the whole document in memory, scrambles it, starts the
 * write and keeps the writer until pollSave sees the end. The pending path and the pending writer
 * are the only state kept between calls, and abandon drops both.
 */
#include "state/profiles_file.h"

#include "core/file_loader.h"
#include "core/output_buffer.h"
#include "core/number_parse.h"
#include "core/scramble.h"
#include "core/user_folders.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"
#include "state/profile.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kesto {
namespace {

// The unsigned form of id -1, which writeDocument stores when the default profile is active or
// selected.
constexpr std::uint32_t kNoProfile = 0xFFFFFFFFu;

// The path of the read in flight; empty when none is.
std::string& pendingLoadPath()
{
    static std::string path;
    return path;
}

// The document being written, from the start of a save until its write ends.
std::unique_ptr<XmlWriter>& pendingSave()
{
    static std::unique_ptr<XmlWriter> writer;
    return writer;
}

std::uint32_t readId(const XmlElement* element, const char* attributeName, std::uint32_t missing)
{
    const char* text = element->findAttribute(attributeName);
    return text ? parseUnsigned32(text) : missing;
}

void readProfile(const XmlElement* element)
{
    // In the file "slot" is the id itself, not the id plus 1 that the actions use. A missing
    // attribute gives id 0.
    auto id = static_cast<int>(readId(element, "slot", 0));
    std::u16string name;
    if (const char* text = element->findAttribute("name"))
        decodeXmlText(text, name);
    // The unguarded createProfile is needed: ProfileManager::loading is still set while the
    // document is applied, and addProfile would refuse.
    ProfileManager::createProfile(id, std::move(name));
    // A second element of one id reads into the first profile of that id.
    if (Profile* profile = ProfileManager::findProfile(id))
        profile->readSections(element);
}

} // namespace

namespace ProfilesFile {

bool beginLoad()
{
    LoadOptions options = defaultLoadOptions();
    options.looseFirst = true;
    std::string path = profilesFilePath();
    if (FileLoader::request(options, path.c_str()) != kLoadPending)
        return false;
    // The path is recorded only once the request is pending, so a path that is not empty marks a
    // read that abandon has to cancel.
    pendingLoadPath() = std::move(path);
    return true;
}

bool pollLoad()
{
    std::string& path = pendingLoadPath();
    void* raw = nullptr;
    void* data = nullptr;
    std::uint32_t size = 0;
    int fetched = FileLoader::fetch(path.c_str(), &raw, &data, &size);
    if (fetched == kLoadPending)
        return true;
    // path refers to the stored pending path, so it is cleared only after fetch has used it to
    // find the request.
    path.clear();
    if (fetched != kLoadDone)
        return false;
    // Failures stay silent: the player sees the default profile alone.
    XmlElement* root = parseXmlDocument("profiles.kvs", raw, static_cast<char*>(data), size, true);
    if (root) {
        applyDocument(root);
        freeXmlDocument(root);
    }
    return false;
}

void applyDocument(const XmlElement* root)
{
    // Profiles come before the choice, because setActiveProfile ignores an id that no profile has
    // yet.
    for (const XmlElement* child = root->firstChild; child; child = child->nextSibling)
        readProfile(child);
    std::uint32_t active = readId(root, "active", 0);
    // For the stored -1 nothing needs doing: the reload has already made the default profile
    // active and selected.
    if (active != kNoProfile)
        ProfileManager::setActiveProfile(static_cast<int>(active));
    // Without a "selected" attribute the selection follows the active id just read.
    std::uint32_t selected = readId(root, "selected", active);
    if (selected != kNoProfile)
        ProfileManager::setSelectedProfile(static_cast<int>(selected));
}

void writeDocument(XmlWriter& writer)
{
    writer.beginElement("profiles");
    writer.writeUIntAttribute("active", static_cast<std::uint32_t>(ProfileManager::activeId));
    writer.writeUIntAttribute("selected", static_cast<std::uint32_t>(ProfileManager::selectedId));
    for (auto& profile : ProfileManager::profiles()) {
        // The default profile is not written, since a reload creates it anew before reading.
        if (profile->id == -1)
            continue;
        writeProfile(writer, *profile);
        profile->writeSections(writer);
        writer.endElement();
    }
    writer.endElement();
}

bool save()
{
    auto writer = std::make_unique<XmlWriter>();
    writeDocument(*writer);
    // Scrambling works on the finished buffer and must come before the write starts.
    scrambleOutput(writer->buffer());
    std::string path = profilesFilePath();
    if (writer->buffer().writeToFile(path.c_str()) != 0)
        return false;
    // The write goes on after this returns, so its buffer has to stay alive. Moving the pointer
    // leaves the writer at its address.
    pendingSave() = std::move(writer);
    return true;
}

bool pollSave()
{
    std::unique_ptr<XmlWriter>& writer = pendingSave();
    // A result of 0 means the write is still running; any other ends the wait and frees the
    // writer.
    if (writer && writer->buffer().pollWrite() == 0)
        return true;
    writer.reset();
    return false;
}

// Leaves the element open so that writeSections can add its children; writeDocument closes it.
void writeProfile(XmlWriter& writer, const Profile& profile)
{
    writer.beginElement("profile");
    writer.writeWideStringAttribute("name", profile.name);
    writer.writeUIntAttribute("slot", static_cast<std::uint32_t>(profile.id));
}

void scrambleOutput(OutputBuffer& buffer)
{
    // The counter starts from the buffer's size, so the document must be complete by now; the
    // blocks are then handled in order.
    auto counter = static_cast<std::uint32_t>(buffer.size());
    for (std::size_t index = 0; index < buffer.blockCount(); ++index)
        scrambleBytes(counter, buffer.block(index), buffer.blockBytes(index));
}

void abandon()
{
    if (!pendingLoadPath().empty())
        FileLoader::cancel(pendingLoadPath().c_str());
    pendingLoadPath().clear();
    pendingSave().reset();
}

} // namespace ProfilesFile
} // namespace kesto
