/*
 * Lets action lists drive advertisements in regions and report metrics. The constructors keep the
 * attributes as unevaluated references and names, and each run resolves them against its own
 * context, so one action can serve many contexts. The metric actions hand the same text to each
 * sink in turn and finish at once. ShowNextAd supplies only the test and leaves the choice and
 * running of a list to ConditionalAction.
 */
#include "actions/advertisement_actions.h"

#include "actions/metrics.h"
#include "core/xml_element.h"
#include "scene/sprites/advertisement.h"
#include "scene/sprites/region_sprite.h"
#include "script/action_registry.h"

namespace kesto::actions {

ShowNextAd::ShowNextAd(const XmlElement* element, bool show)
    : ConditionalAction(element), show(show), region(element->readText("region"), RegionSprite::registeredKindId())
{
}

int ShowNextAd::run(Context* context, void** state)
{
    // The region is checked only while the slot is empty. Once the base class has stored something
    // there, a region that has since gone must not cut short what was begun.
    if (!*state && !region.resolveTyped(*context))
        return kActionDone;
    return ConditionalAction::run(context, state);
}

bool ShowNextAd::test(Context* context)
{
    Sprite* target = region.resolveTyped(*context);
    if (!target)
        return false;
    return show ? showAd(target) : refreshOrShowAd(target);
}

RemoveAd::RemoveAd(const XmlElement* element)
    : region(element->readText("region"), RegionSprite::registeredKindId())
{
}

int RemoveAd::run(Context* context, void**)
{
    // Emptiness is judged by the reference, not by what it resolves to: a region that is named but
    // not found removes nothing, instead of falling into the branch that removes every
    // advertisement.
    if (region.isEmpty())
        removeAllAds();
    else if (Sprite* target = region.resolveTyped(*context))
        removeAd(target);
    return kActionDone;
}

SetMetricEnum::SetMetricEnum(const XmlElement* element)
    : name(element->readText("name")), value(element->readText("value"))
{
}

int SetMetricEnum::run(Context* context, void**)
{
    // Evaluated once ahead of the loop, so that every sink gets the same text.
    std::string metric = name.evaluate(*context);
    std::string text = value.evaluate(*context);
    for (const auto& sink : metricSinks())
        sink->setEnum(metric, text);
    return kActionDone;
}

RecordMetricEvent::RecordMetricEvent(const XmlElement* element) : name(element->readText("name")) {}

int RecordMetricEvent::run(Context* context, void**)
{
    std::string metric = name.evaluate(*context);
    for (const auto& sink : metricSinks())
        sink->recordEvent(metric);
    return kActionDone;
}

IncrementMetricValue::IncrementMetricValue(const XmlElement* element) : name(element->readText("name")) {}

int IncrementMetricValue::run(Context* context, void**)
{
    std::string metric = name.evaluate(*context);
    for (const auto& sink : metricSinks())
        sink->incrementValue(metric);
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerAdvertisementActions()
{
    using namespace actions;
    // Two action names share one class, and the flag that tells them apart is bound here because
    // the element does not carry it.
    registerAction("show_ad", [](const XmlElement* element) -> Action* { return new ShowNextAd(element, true); });
    registerAction("next_ad", [](const XmlElement* element) -> Action* { return new ShowNextAd(element, false); });
    registerAction("remove_ad", createFromElement<RemoveAd>);
    registerAction("set_metric_enum", createFromElement<SetMetricEnum>);
    registerAction("record_metric_event", createFromElement<RecordMetricEvent>);
    registerAction("increment_metric_value", createFromElement<IncrementMetricValue>);
}

} // namespace kesto
