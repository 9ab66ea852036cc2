// The attachments a host owns: clones of sprites, copies in its layer,
// flipbooks, attribute bars and filters.

#include "actions/binding_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/filters/filter.h"
#include "scene/sprites/flipbook_cache.h"
#include "scene/sprites/flipbook_player.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite.h"
#include "script/context.h"
#include "script/watched.h"

#include <string>

namespace kesto {
namespace actions {
namespace {

// A new flipbook sprite on the host's clock showing "object" of "path", when
// an object is named.
FlipbookSprite* newAttachedFlipbook(const Sprite* host, const std::string& path, const std::string& object)
{
    auto* flipbookSprite = new FlipbookSprite(host->clock);
    // Without an object name the sprite comes back with no flipbook set, and the callers attach it
    // all the same.
    if (!object.empty())
        flipbookSprite->setFlipbook(getFlipbook(path, object), 0, 0);
    return flipbookSprite;
}

std::string readPath(const XmlElement* element)
{
    // Only an absent attribute gives "objects"; one that is present but empty stays empty.
    const char* path = element->findAttribute("path");
    return path ? path : "objects";
}

} // namespace

CopySprite::CopySprite(const XmlElement* element)
    : sprite(element->readText("sprite")), bindTo(element->readText("bind_to")), name(element->readText("name"))
{
}

int CopySprite::run(Context* context, void**)
{
    Sprite* source = sprite.resolve(*context);
    SpriteContainer* hostContainer = nullptr;
    // The resolve that finds the host also fills hostContainer, so the copy is made with the
    // container the host was found through. When the source does not resolve the host is not
    // looked up at all, and nothing is copied.
    Sprite* host = source ? bindTo.resolve(*context, &hostContainer) : nullptr;
    if (host)
        source->attachCopy(host, hostContainer, name.evaluate(*context));
    return kActionDone;
}

AttachSprite::AttachSprite(const XmlElement* element)
    : sprite(element->readText("sprite")), attachTo(element->readText("attach_to")),
      name(element->readText("name")), embed(getBoolAttribute(element, "embed", false))
{
}

int AttachSprite::run(Context* context, void**)
{
    Sprite* source = sprite.resolve(*context);
    Sprite* host = source ? attachTo.resolve(*context) : nullptr;
    if (!host)
        return kActionDone;
    // The record's name is what the attachment can later be found by. Without a "name" the clone
    // is recorded under the source sprite's own name.
    std::string recordName = name.evaluate(*context);
    if (recordName.empty())
        recordName = source->name;
    // The clone runs on the host's clock, not the source's, and is handed over to the host, so it
    // is not freed here. A sprite that yields no clone attaches nothing.
    if (Sprite* clone = source->clone(host->clock))
        host->attachSprite(clone, std::move(recordName), embed);
    return kActionDone;
}

int AttachInLayerFilter::run(Context*, void**)
{
    return kActionDone;
}

AttachFlipbook::AttachFlipbook(const XmlElement* element)
    : attachTo(element->readText("attach_to")), path(readPath(element)), object(element->readText("object")),
      mode(element->findAttribute("mode") ? modeBits(element->findAttribute("mode")) : kPlayModeLoop),
      easing(easeLinear), name(element->readText("name")), embed(getBoolAttribute(element, "embed", false))
{
    element->readEasing(easing, easeLinear);
}

// Accepts only the modes below kPlayModePage; a keyword whose bits reach that value or more counts
// as 0. An absent "mode" never comes here, as the constructor then takes kPlayModeLoop.
std::uint32_t AttachFlipbook::modeBits(const char* keyword)
{
    std::uint32_t bits = parsePlayMode(keyword);
    return bits < kPlayModePage ? bits : 0;
}

// Returns null only when the host does not resolve. Otherwise the host has taken the new sprite
// over, and the pointer returned is for watching it, not for deleting it.
Sprite* AttachFlipbook::attach(const Context& context) const
{
    Sprite* host = attachTo.resolve(context);
    if (!host)
        return nullptr;
    std::string objectName = object.evaluate(context);
    FlipbookSprite* flipbookSprite = newAttachedFlipbook(host, path.evaluate(context), objectName);
    flipbookSprite->setMode(false, easing, mode);
    std::string recordName = name.evaluate(context);
    // The record is named after the flipbook object unless "name" evaluates to some text.
    host->attachSprite(flipbookSprite, recordName.empty() ? objectName : recordName, embed);
    return flipbookSprite;
}

// The slot watches the attached sprite: the host may go, and the sprite with
// it, while the pages load.
int AttachFlipbook::run(Context* context, void** state)
{
    // An empty slot marks the first run, which attaches the sprite. Later runs find the watcher
    // there and only look whether loading is over, so the sprite is attached once however often
    // the action is resumed.
    auto* attached = static_cast<Watched<Sprite>*>(*state);
    if (!attached) {
        Sprite* made = attach(*context);
        if (!made)
            return kActionDone;
        attached = new Watched<Sprite>(made);
        *state = attached;
    }
    // A sprite that has gone ends the wait just as a loaded one does; otherwise the list would be
    // held for pages nobody will show.
    if (attached->get() && attached->get()->isLoading())
        return kActionSuspend;
    // Only the watcher is deleted and the sprite stays with its host. Clearing the slot lets the
    // next start of this action attach a new one.
    delete attached;
    *state = nullptr;
    return kActionDone;
}

void AttachFlipbook::cancel(Context*, void** state)
{
    // Cancelling gives up the wait but leaves the sprite attached. An empty slot is fine here,
    // since deleting null does nothing.
    delete static_cast<Watched<Sprite>*>(*state);
    *state = nullptr;
}

// Each run passes the element on to attachFilter, so the action keeps a clone of its own instead
// of pointing at the element it was built from.
AttachFilter::AttachFilter(const XmlElement* source)
    : sprite(source->readText("sprite")), filter(source->readText("filter")), name(source->readText("name")),
      element(source->clone())
{
}

AttachFilter::~AttachFilter()
{
    // freeClone() works on the element, so it has to come before the delete.
    element->freeClone();
    delete element;
}

int AttachFilter::run(Context* context, void**)
{
    if (Sprite* host = sprite.resolve(*context))
        attachFilter(host, filter.evaluate(*context), element, *context, name.evaluate(*context));
    return kActionDone;
}

AttachAttributeBar::AttachAttributeBar(const XmlElement* element)
    : attachTo(element->readText("attach_to")), path(readPath(element)), object(element->readText("object")),
      name(element->readText("name")), attribute(element->readText("attribute")),
      embed(getBoolAttribute(element, "embed", false)), min(0.0f), max(100.0f)
{
    // Without either attribute the bar's range is 0 to 100.
    element->readFloat("min", min, 0.0f);
    element->readFloat("max", max, 100.0f);
}

int AttachAttributeBar::run(Context* context, void**)
{
    std::string attributeName = attribute.evaluate(*context);
    Sprite* host = attachTo.resolve(*context);
    if (!host)
        return kActionDone;
    std::string objectName = object.evaluate(*context);
    // The bar is a flipbook sprite on the host's clock, handed to the host below together with the
    // attribute name and the range. It takes the object's name when "name" evaluates to nothing,
    // as an attached flipbook does.
    FlipbookSprite* bar = newAttachedFlipbook(host, path.evaluate(*context), objectName);
    bar->setMode(false, easeLinear, kPlayModeFirst);
    std::string recordName = name.evaluate(*context);
    // A bar is always drawn after its host: "embed" does not apply to it.
    host->attachAttributeBar(bar, std::move(attributeName), min, max, recordName.empty() ? objectName : recordName);
    return kActionDone;
}

} // namespace actions
} // namespace kesto
