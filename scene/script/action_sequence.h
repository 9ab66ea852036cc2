#pragma once

#include "core/shared_ptr.h"
#include "scene/script/action_list_ref.h"
#include "script/context.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kesto {

class ActionList;
class SpriteContainer;
struct EventLayerTransitionArgListType;
struct XmlElement;

// A scripted series of steps that advances one step at a time, by itself or
// when a script says so. Containers keep their sequences by name, and
// sequences are shared through SharedPtr. Scripts start named instances of a
// sequence, each with its own position, loop count and context, advance them
// and stop them.
class ActionSequence {
public:
    struct Step {
        SharedPtr<ActionList> list;
        // The step advances by itself once its list completes.
        bool autoAdvance = false;
    };

    struct Instance {
        // The step that runs next; steps.size() once the steps ran out.
        std::size_t step = 0;
        // The step at `step` is due: set at the start and when an advance
        // was asked for.
        bool pending = true;
        bool autoAdvance = false;
        SharedPtr<ActionList> setupList;
        SharedPtr<ActionList> advanceList;
        SharedPtr<ActionList> stopList;
        Context context;
        bool loop = false;
        std::uint32_t loopCount = 0;
        std::uint32_t loopsDone = 0;
        // An advance was asked for while the instance was advancing; the
        // advance that runs takes it over once the run it started returns.
        bool advancing = false;
        bool advanceRequested = false;
        // Removed from its sequence; whoever still holds it lets it go.
        bool finished = false;
    };

    // The sequence an "action_sequence" element of the container declares,
    // in a new strong owner: every child element is one step, whose list is
    // the list its "actions" names in the container (resolved now), or else
    // a list of its own children.
    static SharedPtr<ActionSequence> create(const XmlElement* element, SpriteContainer* container);

    ActionSequence(const XmlElement* element, SpriteContainer* container);
    // Cancels the runs of every instance (without their callbacks) and drops
    // the instances without running their stop lists.
    ~ActionSequence();

    ActionSequence(const ActionSequence&) = delete;
    ActionSequence& operator=(const ActionSequence&) = delete;

    // Starts an instance under the name in the context, unless one of that
    // name runs. loopCount 0 leaves looping to the loop flag: the given one
    // when loopGiven, else the sequence's.
    void startInstance(const std::string& name, const Context& context, std::uint32_t loopCount, bool loopGiven,
                       bool loop);
    // Ends what the instance runs and moves it on to its next step, through
    // the advance list.
    void advanceByName(const std::string& name);
    // Ends what the instance runs and finishes it: the stop list runs.
    void stopByName(const std::string& name);

    const Instance* findInstance(const std::string& name) const;
    std::size_t instanceCount() const { return instances_.size(); }

    std::vector<Step> steps;
    bool autoAdvance = false;
    bool loop = false;
    ActionListRef setupRef;
    ActionListRef advanceRef;
    ActionListRef stopRef;

private:
    using InstanceHold = std::shared_ptr<Instance>;

    // The instance of the name with what it runs cancelled (callbacks
    // dropped); null when none of that name runs.
    InstanceHold endRunsOf(const std::string& name);
    void advanceInstance(const InstanceHold& instance);
    void advanceSteps(Instance& instance);
    void finishInstance(Instance& instance);
    bool shouldLoop(const Instance& instance) const;
    // A top-level run of the list about the instance, with onStepDone as its
    // callback; true when it completed at once.
    bool startRun(Instance& instance, const SharedPtr<ActionList>& list);
    // After a run of the instance started: false when the instance is to
    // stop advancing (it finished, or the run waits and no advance was asked
    // for meanwhile).
    bool goesOn(Instance& instance, bool completed);
    void onStepDone(const SharedPtr<ActionList>& list, Context context, void* owner);
    void onLayerTransition(const EventLayerTransitionArgListType& args);

    std::map<std::string, InstanceHold, std::less<>> instances_;
    int transitionConnection_ = 0;
};

} // namespace kesto
