// The audio manager's configuration and focus: the volume while the window
// is inactive, the groups' volumes and the mute flag kept in the user's
// configuration.

#include "platform/audio/audio.h"

#include "core/app_events.h"
#include "core/config_events.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"
#include "core/xml_writer.h"
#include "platform/audio/volume_group.h"

#include <cmath>
#include <cstring>

namespace kesto {
namespace {

const XmlElement* childNamed(const XmlElement* root, const char* name)
{
    return root ? root->findChild(name) : nullptr;
}

// A group name is written as an attribute name: one that would not read
// back as such (or would read as the mute flag) is left out, so that the
// rest of the user's configuration stays readable.
bool writableName(const std::string& name)
{
    if (name.empty() || name == "muted" || (name[0] >= '0' && name[0] <= '9') || name[0] == '-' || name[0] == '.')
        return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == '.';
        if (!plain)
            return false;
    }
    return true;
}

} // namespace

void readAudioSection(const XmlElement* sysRoot, const XmlElement* userRoot)
{
    if (const XmlElement* lostFocus = childNamed(sysRoot, "lost_focus"))
        lostFocus->readByteFraction("volume", lostFocusVolume, 0);
    const XmlElement* audio = childNamed(userRoot, "audio");
    if (!audio)
        return;
    for (const XmlAttribute* attribute = audio->firstAttribute; attribute; attribute = attribute->next) {
        if (std::strcmp(attribute->name, "muted") == 0)
            continue;
        ensureVolumeGroup(attribute->name);
        audio->readByteFraction(attribute->name, findVolumeGroup(attribute->name).volume, 0);
    }
    std::int32_t muted = 0;
    audio->readInt("muted", muted, 0);
    audioMuted = muted != 0;
    masterVolume = audioMuted ? 0.0f : 1.0f;
    applyAllVolumes();
}

void writeAudioSection(XmlWriter& writer)
{
    writer.beginElement("audio");
    for (const auto& [bit, group] : volumeGroups()) {
        if (!writableName(group.name))
            continue;
        float scaled = group.volume * 255.0f;
        // Volumes are 0 to 1; anything else is stored at the nearest end.
        std::uint32_t byte = std::isnan(scaled) || scaled <= 0.0f ? 0u
                             : scaled >= 255.0f                   ? 255u
                                                                  : static_cast<std::uint32_t>(scaled);
        writer.writeUIntAttribute(group.name.c_str(), byte);
    }
    writer.writeMutedAttribute(audioMuted ? 1 : 0);
    writer.endElement();
}

void connectAudioHooks()
{
    connectForProcess<EventAppFocusArgListType>([](const EventAppFocusArgListType& args) { onAppFocus(args.focused); });
    connectForProcess<EventLoadConfigArgListType>(
        [](const EventLoadConfigArgListType& args) { readAudioSection(args.sysRoot, args.userRoot); });
    connectForProcess<EventSaveConfigArgListType>(
        [](const EventSaveConfigArgListType& args) { writeAudioSection(*args.writer); });
}

} // namespace kesto
