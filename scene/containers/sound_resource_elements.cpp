/*
 * Loads sound elements and ties the sounds to the container that declared them. A begin handler
 * hands the element and the container's serial to a reader; for waves and streams a true answer
 * means the sound is still loading, and the next call finds its name slot through the same user
 * data. The destroying-layer hook later removes audio resources by that same serial.
 */
#include "scene/containers/sound_resource_elements.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/startup_hooks.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_resources.h"
#include "scene/containers/sprite_container.h"
#include "script/scene_events.h"

#include <optional>
#include <string>

namespace kesto {
namespace {

using NameSlot = std::optional<std::string>;
using SoundReader = bool (*)(const XmlElement*, std::uint64_t, NameSlot&);

// Container serials start at 1, so 0 stands for a sound without a container, and the destroy hook
// does not remove it.
std::uint64_t soundOwnerOf(const SpriteContainer* container)
{
    return container ? container->serial : 0;
}

// The resource name stays in the loader's slot from the first call to the
// last, so that every later call polls the sound the first one registered.
bool readBusySound(SoundReader reader, const XmlElement* element, SpriteContainer* container, void** userData)
{
    auto* slot = static_cast<NameSlot*>(*userData);
    // An empty user pointer marks the first call for an element; later calls reuse the slot made
    // here.
    if (!slot) {
        slot = new NameSlot;
        *userData = slot;
    }
    if (reader(element, soundOwnerOf(container), *slot))
        return true;
    // Loading has ended, so the slot goes now. The pointer is cleared with it, or endBusySound
    // could delete the slot a second time.
    delete slot;
    *userData = nullptr;
    return false;
}

bool beginWave(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void** userData)
{
    return readBusySound(readWaveResource, element, container, userData);
}

bool beginStream(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void** userData)
{
    return readBusySound(readStreamResource, element, container, userData);
}

bool beginWaveSet(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void**)
{
    return readWaveSetResource(element, soundOwnerOf(container));
}

// Only a document unloaded while the sound still loads gets here.
void endBusySound(const XmlElement*, SpriteContainer*, DocumentLoader*, void* userData)
{
    delete static_cast<NameSlot*>(userData);
}

} // namespace

void registerSoundResources()
{
    // A wave set needs no end handler because its begin handler leaves no user data behind.
    ElementRegistry::registerElement("wave_set", baseElementRegistry(), beginWaveSet, nullptr, false);
    ElementRegistry::registerElement("wave", baseElementRegistry(), beginWave, endBusySound, false);
    ElementRegistry::registerElement("stream", baseElementRegistry(), beginStream, endBusySound, false);
}

void connectSoundResourceHooks()
{
    connectForProcess<EventDestroyingLayerArgListType>([](const EventDestroyingLayerArgListType& args) {
        if (args.container)
            removeAudioResources(args.container->serial);
    });
    connectForProcess<EventLayerTransitionArgListType>(
        [](const EventLayerTransitionArgListType&) { stopAudioOnLayerTransition(); });
}

} // namespace kesto
