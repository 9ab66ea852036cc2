/*
 * Builds the user's configuration in memory and starts a file write that may outlast the call,
 * with its buffer held in one static slot until the next save or a release.
 */
#include "app/config_documents.h"
#include "core/config_events.h"
#include "core/event.h"
#include "core/output_buffer.h"
#include "core/user_folders.h"
#include "core/xml_writer.h"

#include <memory>
#include <string>

namespace kesto {
namespace {

std::unique_ptr<OutputBuffer>& configWrite()
{
    static std::unique_ptr<OutputBuffer> buffer;
    return buffer;
}

} // namespace

bool saveConfig()
{
    releaseConfigWrite();
    auto buffer = std::make_unique<OutputBuffer>();
    {
        XmlWriter writer(buffer.get());
        writer.beginElement("config");
        fireEvent<EventSaveConfigArgListType>(&writer);
        writer.endElement();
    }
    std::string path = configFilePath();
    if (buffer->writeToFile(path.c_str()) != 0)
        return false;
    // Only a started write reaches the slot; when writeToFile refuses, the local buffer is freed
    // on return and the slot stays empty.
    configWrite() = std::move(buffer);
    return true;
}

OutputBuffer* configWriteInProgress()
{
    return configWrite().get();
}

void releaseConfigWrite()
{
    configWrite().reset();
}

} // namespace kesto
