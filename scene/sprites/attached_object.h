#pragma once

#include "core/rect.h"

#include <functional>
#include <string>
#include <string_view>

namespace kesto {

class Sprite;
struct PickResult;
struct SpriteDrawData;

// A named record hung on a sprite. Its kind is told apart by the type id and
// decides what the data points to. Through its hooks the record's owner takes
// part in the host's refresh, drawing, picking and detachment; an empty hook
// is skipped. The detached hook releases the data and gives the record back
// to its pool when the record leaves the sprite.
struct AttachedObject {
    using RefreshHook = std::function<void(Sprite* host, const AttachedObject* record)>;
    using PreDrawHook = std::function<void(Sprite* host, const AttachedObject* record, bool onScreen)>;
    using AdjustDrawDataHook =
        std::function<void(Sprite* host, const AttachedObject* record, SpriteDrawData& data, bool onScreen)>;
    using PostDrawHook = std::function<void(Sprite* host, const AttachedObject* record, SpriteDrawData& data)>;
    using AfterDrawHook = std::function<void(Sprite* host, const AttachedObject* record)>;
    // True claims the pick (the hook then fills the result).
    using HitHook = std::function<bool(Sprite* host, const AttachedObject* record, std::string_view cursorModeName,
                                       const float world[2], PickResult& result, Sprite* excluded,
                                       IntPoint& grabOffset)>;
    using DetachedHook = std::function<void(Sprite* host, const AttachedObject* record)>;

    AttachedObject(int typeId, std::string name, void* data);

    void setRefreshHook(RefreshHook hook) { refresh = std::move(hook); }
    void setPreDrawHook(PreDrawHook hook) { preDraw = std::move(hook); }
    void setAdjustDrawDataHook(AdjustDrawDataHook hook) { adjustDrawData = std::move(hook); }
    void setPostDrawHook(PostDrawHook hook) { postDraw = std::move(hook); }
    void setAfterDrawHook(AfterDrawHook hook) { afterDraw = std::move(hook); }
    void setDetachedHook(DetachedHook hook) { detached = std::move(hook); }

    int typeId;
    std::string name;
    void* data;
    RefreshHook refresh;
    PreDrawHook preDraw;
    AdjustDrawDataHook adjustDrawData;
    PostDrawHook postDraw;
    AfterDrawHook afterDraw;
    HitHook preHit;
    HitHook postHit;
    DetachedHook detached;
};

// A record from the pool, with no hook; freeAttachedObject gives it back.
AttachedObject* newAttachedObject(int typeId, std::string name, void* data);
void freeAttachedObject(const AttachedObject* record);

// Every attachment kind takes its own id from this one counter; the first is 1.
int newAttachmentTypeId();

} // namespace kesto
