/*
 * Turns sound elements of the game data into entries of the wave, stream and wave set maps, each
 * tagged with its owner. Waves and streams load over several calls: the first one fills the name
 * slot and registers the sound, and later ones only push the loading on and report whether it is
 * still busy. A wave set is complete after one call. Teardown goes through the same maps and picks
 * entries by owner.
 */
#include "platform/audio/sound_resources.h"

#include "core/xml_element.h"
#include "platform/audio/audio.h"
#include "platform/audio/stream.h"
#include "platform/audio/stream_update.h"
#include "platform/audio/volume_group.h"
#include "platform/audio/wave.h"
#include "platform/audio/wave_data.h"
#include "platform/audio/wave_set.h"

#include <iterator>

namespace kesto {
namespace {

// The attributes a wave and a stream share.
struct SoundAttributes {
    std::string file;
    bool loop = false;
    float baseVolume = 1.0f;
};

SoundAttributes readSoundAttributes(const XmlElement* element)
{
    SoundAttributes sound;
    sound.file = element->readText("file");
    std::int32_t loop = 0;
    element->readInt("loop", loop, 0);
    // Any number other than 0 makes the sound loop.
    sound.loop = loop != 0;
    element->readByteFraction("volume", sound.baseVolume, 255);
    return sound;
}

// The bit of the group the element names; an unknown name resolves to the
// dummy group, whose volume nothing plays at.
int groupBitOf(const XmlElement* element, const char* defaultGroup)
{
    const char* named = element->findAttribute("volume_group");
    return findVolumeGroup(named ? named : defaultGroup).bit;
}

// A name without an entry or without data reports the load over, so a wave that could not be
// created does not keep its caller waiting.
bool waveLoading(const std::string& waveName)
{
    auto entry = waveMap().find(waveName);
    if (entry == waveMap().end() || !entry->second.wave || !entry->second.wave->data)
        return false;
    return entry->second.wave->data->loadStep();
}

// Once the headers are in, openStreamStep() also makes the voices, so these calls must go on until
// they return false.
bool streamOpening(const std::string& streamName)
{
    auto entry = streamMap().find(streamName);
    if (entry == streamMap().end() || !entry->second.stream)
        return false;
    return openStreamStep(*entry->second.stream);
}

template <class Map>
void eraseOwnedBy(Map& map, std::uint64_t ownerId)
{
    std::erase_if(map, [ownerId](const auto& entry) { return entry.second.ownerId == ownerId; });
}

} // namespace

bool readWaveResource(const XmlElement* element, std::uint64_t ownerId, std::optional<std::string>& nameSlot)
{
    if (!audioReady)
        return false;
    if (!nameSlot) {
        nameSlot = element->readText("name");
        // The first registration of a name stands, with its owner; this element's file is not even
        // requested.
        if (waveExists(*nameSlot))
            return false;
        SoundAttributes sound = readSoundAttributes(element);
        SharedPtr<Wave> wave = createWave(sound.file, sound.loop, sound.baseVolume, groupBitOf(element, "wave"));
        if (wave)
            waveMap()[*nameSlot] = RegisteredWave{ownerId, std::move(wave)};
    }
    return waveLoading(*nameSlot);
}

bool readWaveSetResource(const XmlElement* element, std::uint64_t ownerId)
{
    if (!audioReady)
        return false;
    WaveSet set;
    std::size_t children = 0;
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        ++children;
    set.entries.reserve(children);
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        std::uint32_t weight = 1;
        child->readUnsigned("weight", weight, 1);
        set.add(weight, child->readText("name"));
    }
    // The owner is replaced along with the set, so the teardown of the earlier owner no longer
    // removes it.
    waveSetMap()[element->readText("name")] = RegisteredWaveSet{ownerId, std::move(set)};
    return false;
}

bool readStreamResource(const XmlElement* element, std::uint64_t ownerId, std::optional<std::string>& nameSlot)
{
    if (!audioReady)
        return false;
    if (!nameSlot) {
        nameSlot = element->readText("name");
        if (streamExists(*nameSlot))
            return false;
        SoundAttributes sound = readSoundAttributes(element);
        int group = groupBitOf(element, sound.loop ? "loop" : "stream");
        const char* namedTrack = element->findAttribute("track");
        // A named track wins even when it is empty. Without one, a looping stream goes to "loop"
        // and a one-shot stream to no track.
        std::string track = namedTrack ? namedTrack : (sound.loop ? "loop" : "");
        SharedPtr<Stream> stream = createStream(sound.file, sound.loop, sound.baseVolume, group, track);
        if (stream)
            streamMap()[*nameSlot] = RegisteredStream{ownerId, std::move(stream)};
    }
    return streamOpening(*nameSlot);
}

void removeAudioResources(std::uint64_t ownerId)
{
    eraseOwnedBy(waveMap(), ownerId);
    // This drops the registration only: a stream that a track still holds lives on until its
    // crossfade lets go.
    eraseOwnedBy(streamMap(), ownerId);
    eraseOwnedBy(waveSetMap(), ownerId);
}

} // namespace kesto
