#pragma once

#include "core/shared_ptr.h"
#include "scene/script/action_list_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

#include <cstdint>

namespace kesto {

class ActionList;
struct XmlElement;

namespace actions {

// "play_stream": starts a music stream on a clock and a track with a fade.
// When the stream has ended, the list of "action_list" runs, or the
// element's own children when that reference is empty or finds nothing.
// With "wait" the calling list waits for the end; without it the action
// watches the stream on its own while the list goes on, unless there is no
// list to run.
class PlayStream : public Action {
public:
    explicit PlayStream(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;

private:
    NameExpression stream_;
    NameExpression clock_;
    NameExpression track_;
    ActionListRef actionList_;
    std::uint32_t fadeMs_ = 0;
    bool wait_;
    SharedPtr<ActionList> childList_;
};

} // namespace actions

// Registers "play_stream".
void registerStreamPlaybackActions();

} // namespace kesto
