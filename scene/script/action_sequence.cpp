#include "scene/script/action_sequence.h"

#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/scene_events.h"

#include <utility>

namespace kesto {
namespace {

// What an instance does once a run it started has returned.
enum class AfterRun {
    Stop,      // it finished, or the run waits: its completion advances it
    Completed, // the run completed at once
    Advance,   // an advance was asked for meanwhile: the instance moves on
};

ActionSequence::Step readStep(const XmlElement* element, SpriteContainer* container)
{
    ActionSequence::Step step;
    ActionListRef named(element->readText("actions"), false);
    step.list = named.isEmpty() ? makeActionList(element, true) : named.resolve(Context{container});
    step.autoAdvance = getBoolAttribute(element, "auto", false);
    return step;
}

AfterRun afterRun(ActionSequence::Instance& instance, bool completed)
{
    if (instance.finished)
        return AfterRun::Stop;
    if (!instance.advanceRequested)
        return completed ? AfterRun::Completed : AfterRun::Stop;
    // An advance ends what runs and moves on, as it does from outside.
    instance.advanceRequested = false;
    if (!completed)
        cancelOwnerRuns(&instance, false);
    return AfterRun::Advance;
}

} // namespace

SharedPtr<ActionSequence> ActionSequence::create(const XmlElement* element, SpriteContainer* container)
{
    return SharedPtr<ActionSequence>(new ActionSequence(element, container));
}

ActionSequence::ActionSequence(const XmlElement* element, SpriteContainer* container)
    : autoAdvance(getBoolAttribute(element, "auto", false)),
      loop(getBoolAttribute(element, "loop", false)),
      setupRef(element->readText("setup_actions"), false),
      advanceRef(element->readText("advance_actions"), false),
      stopRef(element->readText("stop_actions"), false)
{
    Event<EventLayerTransitionArgListType>::connect(this, &ActionSequence::onLayerTransition,
                                                    transitionConnection_);
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        steps.push_back(readStep(child, container));
}

ActionSequence::~ActionSequence()
{
    Event<EventLayerTransitionArgListType>::disconnect(transitionConnection_);
    for (auto& [name, instance] : instances_) {
        cancelOwnerRuns(instance.get(), false);
        instance->finished = true;
    }
    instances_.clear();
}

void ActionSequence::startInstance(const std::string& name, const Context& context, std::uint32_t loopCount,
                                   bool loopGiven, bool loopFlag)
{
    if (instances_.count(name))
        return;
    auto instance = std::make_shared<Instance>();
    instance->setupList = setupRef.resolveUnlessEmpty(context);
    instance->advanceList = advanceRef.resolveUnlessEmpty(context);
    instance->stopList = stopRef.resolveUnlessEmpty(context);
    instance->context = context;
    instance->autoAdvance = autoAdvance;
    instance->loop = loopGiven ? loopFlag : loop;
    instance->loopCount = loopCount;
    instances_.emplace(name, instance);
    advanceInstance(instance);
}

void ActionSequence::advanceByName(const std::string& name)
{
    if (InstanceHold instance = endRunsOf(name))
        advanceInstance(instance);
}

void ActionSequence::stopByName(const std::string& name)
{
    if (InstanceHold instance = endRunsOf(name))
        finishInstance(*instance);
}

ActionSequence::InstanceHold ActionSequence::endRunsOf(const std::string& name)
{
    auto found = instances_.find(name);
    if (found == instances_.end())
        return nullptr;
    InstanceHold instance = found->second;
    cancelOwnerRuns(instance.get(), false);
    return instance;
}

const ActionSequence::Instance* ActionSequence::findInstance(const std::string& name) const
{
    auto found = instances_.find(name);
    return found == instances_.end() ? nullptr : found->second.get();
}

// The lists an instance starts may advance or stop it, or end the sequence,
// before they return. An advance asked for meanwhile is left to this one, and
// the hold keeps a finished instance until it returns.
void ActionSequence::advanceInstance(const InstanceHold& instance)
{
    if (instance->advancing) {
        instance->advanceRequested = true;
        return;
    }
    InstanceHold hold = instance;
    hold->advancing = true;
    advanceSteps(*hold);
    hold->advancing = false;
}

// Steps that all complete at once would loop without end in an instance that
// advances by itself and loops without a count: one advance passes over the
// steps at most once, and then the instance waits for the next.
void ActionSequence::advanceSteps(Instance& instance)
{
    std::size_t started = 0;
    if (instance.setupList) {
        // It runs only once.
        SharedPtr<ActionList> setup = instance.setupList;
        instance.setupList.reset();
        if (afterRun(instance, startRun(instance, setup)) == AfterRun::Stop)
            return;
    }
    for (;;) {
        if (instance.pending) {
            instance.pending = false;
            if (instance.step >= steps.size()) {
                finishInstance(instance);
                return;
            }
            const Step& step = steps[instance.step];
            ++started;
            instance.autoAdvance = step.autoAdvance;
            SharedPtr<ActionList> list = step.list;
            AfterRun after = afterRun(instance, startRun(instance, list));
            // Past this point a finished instance may have outlived its sequence.
            if (after == AfterRun::Stop && instance.finished)
                return;
            ++instance.step;
            if (shouldLoop(instance) && instance.step >= steps.size()) {
                ++instance.loopsDone;
                instance.step = 0;
            }
            if (after == AfterRun::Stop)
                return;
            if (after == AfterRun::Completed && !autoAdvance && !instance.autoAdvance)
                return;
            continue;
        }
        if (instance.step >= steps.size()) {
            finishInstance(instance);
            return;
        }
        if (started >= steps.size() && instance.loopCount == 0)
            return;
        instance.pending = true;
        if (instance.advanceList && afterRun(instance, startRun(instance, instance.advanceList)) == AfterRun::Stop)
            return;
    }
}

void ActionSequence::finishInstance(Instance& instance)
{
    instance.finished = true;
    InstanceHold hold;
    for (auto entry = instances_.begin(); entry != instances_.end(); ++entry) {
        if (entry->second.get() == &instance) {
            hold = std::move(entry->second);
            instances_.erase(entry);
            break;
        }
    }
    if (instance.stopList)
        runActionList(instance.context, nullptr, nullptr, instance.stopList, nullptr);
}

bool ActionSequence::shouldLoop(const Instance& instance) const
{
    if (instance.loopCount == 0)
        return instance.loop;
    return instance.loopsDone + 1 < instance.loopCount;
}

bool ActionSequence::startRun(Instance& instance, const SharedPtr<ActionList>& list)
{
    if (!list)
        return true;
    return runActionList(instance.context, &instance, nullptr, list,
                         [this](const SharedPtr<ActionList>& done, Context context, void* owner) {
                             onStepDone(done, context, owner);
                         });
}

void ActionSequence::onStepDone(const SharedPtr<ActionList>&, Context, void* owner)
{
    for (auto& [name, instance] : instances_) {
        if (instance.get() != owner)
            continue;
        if (autoAdvance || instance->pending || instance->autoAdvance)
            advanceInstance(instance);
        return;
    }
}

// The runs themselves stop at the same transition.
void ActionSequence::onLayerTransition(const EventLayerTransitionArgListType&)
{
    for (auto& [name, instance] : instances_)
        instance->finished = true;
    instances_.clear();
}

} // namespace kesto
