#include "state/plane_set.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/event.h"
#include "core/number_parse.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "script/scene_events.h"

#include <cstring>

namespace kesto {
namespace {

std::u16string wideAttribute(const XmlElement* element, const char* name)
{
    std::u16string text;
    if (const char* value = element->findAttribute(name))
        decodeXmlText(value, text);
    return text;
}

float floatAttribute(const XmlElement* element, const char* name)
{
    float value = 0.0f;
    element->readFloat(name, value, 0.0f);
    return value;
}

// In double, so that 1500 feet give exactly 1.5.
float thousandths(float value)
{
    return static_cast<float>(static_cast<double>(value) * 0.001);
}

// The set stays in the slot, so a second call builds nothing twice.
bool beginPlaneSet(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void** userData)
{
    if (*userData)
        return false;
    *userData = new resourceItems::PlaneSet(container);
    std::vector<PlaneModel>& models = resourceItems::PlaneSet::planes(element->readText("name"));
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        if (std::strcmp(child->name, "plane") == 0)
            planeCallSigns().push_back(wideAttribute(child, "sign"));
        else
            models.emplace_back(child);
    }
    return false;
}

} // namespace

PlaneModel::PlaneModel(const XmlElement* element)
    : model(wideAttribute(element, "model")), modelClass(wideAttribute(element, "class")),
      engine(wideAttribute(element, "engine"))
{
    std::uint32_t feet = 0;
    element->readUnsigned("cat", cat, 0);
    element->readUnsigned("max_alt", feet, 0);
    climb = thousandths(floatAttribute(element, "climb"));
    descend = thousandths(floatAttribute(element, "descend"));
    turn = floatAttribute(element, "turn");
    accel = floatAttribute(element, "accel") * 5.0f;
    decel = floatAttribute(element, "decel") * 5.0f;
    approachSpeed = floatAttribute(element, "approach_speed");
    stallSpeed = floatAttribute(element, "stall_speed");
    // Whole thousands of feet, truncated, and half of that, truncated again.
    maxAlt = feet / 1000u;
    halfAlt = maxAlt / 2u;
    maxVel = floatAttribute(element, "max_vel");
    approachCap = approachSpeed * 0.8f;
    maxClimb = thousandths(floatAttribute(element, "max_climb"));
    maxVelCap = maxVel * 0.8f;
}

std::map<std::string, std::vector<PlaneModel>>& planeSets()
{
    static std::map<std::string, std::vector<PlaneModel>> sets;
    return sets;
}

std::vector<std::u16string>& planeCallSigns()
{
    static std::vector<std::u16string> signs;
    return signs;
}

namespace resourceItems {

PlaneSet::PlaneSet(SpriteContainer* ownerContainer) : owner(ownerContainer)
{
    Event<EventDestroyingLayerArgListType>::connect(this, &PlaneSet::onDestroyingLayer,
                                                     destroyingLayerConnection_);
}

PlaneSet::~PlaneSet()
{
    Event<EventDestroyingLayerArgListType>::disconnect(destroyingLayerConnection_);
}

std::vector<PlaneModel>& PlaneSet::planes(const std::string& setName)
{
    return planeSets()[setName];
}

// The tables do not know which element added what, so the models of every
// set go, those of sets defined elsewhere too; the names stay.
void PlaneSet::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    if (args.container != owner)
        return;
    for (auto& entry : planeSets())
        entry.second.clear();
    planeCallSigns().clear();
    // The dispatch works on a copy of the listeners, so this one may go now.
    delete this;
}

} // namespace resourceItems

void registerPlaneSetItem()
{
    ElementRegistry::registerElement("plane_set", resourceItemRegistry(), beginPlaneSet, nullptr, true);
}

} // namespace kesto
