/*
 * Rolls credits by cloning template sprites, one file line for each line event. The constructor
 * requests the file and loadStep collects it; until then there are no lines and line events do
 * nothing. Each text becomes a clone that runs an action list, and finish removes the clone when
 * its list ends. When the newest clone finishes, the roll is back at its first line, so it repeats
 * as long as line events come.
 */
#include "screen_items/credits_roll.h"

#include "core/array_allocation.h"
#include "core/event.h"
#include "core/file_loader.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/string_sprite.h"
#include "screen_items/credits_roll_events.h"
#include "screen_items/sprite_clones.h"
#include "script/action_runs.h"
#include "script/scene_events.h"

namespace kesto::screenItems {
namespace {

// The template itself is never filled with a credit; it is hidden here and serves as the source
// for the clones in spawn.
Sprite* hiddenTemplate(const XmlElement* element, const char* key, const Context& inLayer)
{
    Sprite* sprite = dynamic_cast<StringSprite*>(
        ObjectRef(element->readText(key), StringSprite::registeredKindId()).resolveTyped(inLayer));
    if (sprite)
        sprite->setVisible(false);
    return sprite;
}

} // namespace

CreditsRoll::CreditsRoll(SpriteContainer* owner, const XmlElement* element)
    : path("kesto_win\\" + element->readText("path")), layer(owner)
{
    Context inLayer{layer, nullptr, nullptr};
    centerSection = hiddenTemplate(element, "center_section", inLayer);
    centerName = hiddenTemplate(element, "center_name", inLayer);
    sideSection = hiddenTemplate(element, "side_section", inLayer);
    sideName = hiddenTemplate(element, "side_name", inLayer);
    auto list = [element, &inLayer](const char* key) {
        return ActionListRef(element->readText(key), true).resolveUnlessEmpty(inLayer);
    };
    leftActions = list("left_actions");
    centerActions = list("center_actions");
    rightActions = list("right_actions");
    Event<EventRollCreditsStartArgListType>::connect(this, &CreditsRoll::onStart, startConnection_);
    Event<EventRollCreditsLineArgListType>::connect(this, &CreditsRoll::onLine, lineConnection_);
    Event<EventRollCreditsStopArgListType>::connect(this, &CreditsRoll::onStop, stopConnection_);
    Event<EventDestroyingLayerArgListType>::connect(this, &CreditsRoll::onDestroyingLayer, layerConnection_);
    // The path is also the key by which fetch and cancel name this request, so it must not change
    // while loading.
    FileLoader::request(defaultLoadOptions(), path.c_str());
}

CreditsRoll::~CreditsRoll()
{
    Event<EventRollCreditsStartArgListType>::disconnect(startConnection_);
    Event<EventRollCreditsLineArgListType>::disconnect(lineConnection_);
    Event<EventRollCreditsStopArgListType>::disconnect(stopConnection_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
    // The callbacks refer to this roll; its clones go with the layer.
    cancelOwnerRuns(this, false);
    // Parsing gives at least one line even for an empty file, so having no lines means the load
    // was not collected yet.
    if (lines.empty())
        FileLoader::cancel(path.c_str());
}

// Returns true while the file is still loading and false once there are lines, whether read or put
// in for a failure.
bool CreditsRoll::loadStep()
{
    if (!lines.empty())
        return false;
    void* raw = nullptr;
    void* data = nullptr;
    std::uint32_t size = 0;
    int answer = FileLoader::fetch(path.c_str(), &raw, &data, &size);
    if (answer == kLoadPending)
        return true;
    if (answer == kLoadDone && data) {
        lines = parseCredits(static_cast<const char*>(data), size);
        // The buffer can go now, because the parsed lines hold their own strings.
        freeArray(raw);
    } else {
        // A failed load leaves one line with a message, which also keeps later calls from fetching
        // again.
        lines.emplace_back().text = kCreditsNotLoaded;
    }
    next = 0;
    return false;
}

void CreditsRoll::onStart(const EventRollCreditsStartArgListType&)
{
    // Only the position is reset; clones already on their way keep running.
    next = 0;
}

void CreditsRoll::onLine(const EventRollCreditsLineArgListType&)
{
    if (next >= lines.size())
        return;
    // Spawning may run lists at once; the line is copied so that nothing
    // they do to the roll moves it.
    CreditLine line = lines[next++];
    // A line without text still moves the position on, so it uses up one line event and shows
    // nothing.
    if (!line.twoColumns) {
        if (!line.text.empty())
            spawn(line.text, line.textIsSection, true, centerActions);
        return;
    }
    if (!line.text.empty())
        spawn(line.text, line.textIsSection, false, leftActions);
    if (!line.sideText.empty())
        spawn(line.sideText, line.sideTextIsSection, false, rightActions);
}

void CreditsRoll::spawn(const std::u16string& text, bool isSection, bool centred,
                        const SharedPtr<ActionList>& actions)
{
    // Both columns share the side templates and differ only in their action list: a heading in
    // either one is cloned from sideSection.
    Sprite* source = centred ? (isSection ? centerSection : centerName) : (isSection ? sideSection : sideName);
    if (!source)
        return;
    auto* clone = static_cast<StringSprite*>(addCloneAfter(layer, source));
    if (!clone)
        return;
    clone->suffix = text;
    clone->suffixKey.clear();
    clone->showEntryText = false;
    clone->dirty = true;
    // Set before the list runs, because the list may end at once and finish compares against it.
    lastSprite = clone;
    // Without a list the clone stays where its template is, and the roll
    // goes on.
    if (!actions)
        return;
    bool ended = runActionList(Context{layer, clone, nullptr}, this, nullptr, actions,
                               [this, clone](const SharedPtr<ActionList>&, Context, void*) { finish(clone); });
    // A run that ended at once calls nothing back.
    if (ended)
        finish(clone);
}

void CreditsRoll::finish(Sprite* clone)
{
    // Compared before the clone is deleted. An older clone that finishes leaves the position
    // alone, so the roll starts over only after the last one spawned.
    if (clone == lastSprite.get())
        next = 0;
    // The clone is deleted only if the layer gave it up.
    if (layer->removeSprite(clone))
        delete clone;
}

void CreditsRoll::onStop(const EventRollCreditsStopArgListType&)
{
    // Runs are found by their owner, the roll that spawn passed in, and both the new and the
    // active ones are cancelled.
    cancelActionRuns(newRuns(), this, true);
    cancelActionRuns(activeRuns(), this, true);
}

void CreditsRoll::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    if (args.container == layer)
        delete this;
}

bool createCreditsRoll(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    if (!*userData)
        *userData = new CreditsRoll(document, element);
    // The slot keeps the roll between calls, so a repeated call continues the same load instead of
    // starting another.
    return static_cast<CreditsRoll*>(*userData)->loadStep();
}

// The layer went while the file was still loading.
void endCreditsRoll(const XmlElement*, SpriteContainer*, DocumentLoader*, void* userData)
{
    if (auto* roll = static_cast<CreditsRoll*>(userData); roll && roll->lines.empty())
        FileLoader::cancel(roll->path.c_str());
}

} // namespace kesto::screenItems
