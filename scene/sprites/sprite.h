#pragma once

#include "core/angles.h"
#include "core/rect.h"
#include "core/shared_ptr.h"
#include "platform/render/sprite_draw_data.h"
#include "scene/input/action_set.h"
#include "scene/sprites/sprite_state.h"
#include "script/step_tickets.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

class ActionList;
class Clock;
class FlipbookPlayer;
class Pointer;
class SpriteContainer;
class Sprite;
class SpriteSet;
class ValueModifier;
struct AttachedObject;
struct ContainerView;
struct Context;
struct GesturePattern;
struct SpriteImage;
struct XmlElement;

namespace screenItems {
class RadioGroup;
}

// The transform of a sprite's last draw; all zero when there is none.
struct DrawnTransform {
    float originX = 0.0f;
    float originY = 0.0f;
    float upX = 0.0f;
    float upY = 0.0f;
    float widthFactor = 0.0f;
};

// What a drag may do: the area a moved sprite stays in, the angle a rotated
// sprite turns toward and how fast, and the range of a scaled sprite.
struct DragLimits {
    IntRect dragArea;
    float targetAngle = 0.0f;
    float turnRate = 0.0f;
    float minScale = 0.0f;
    float maxScale = 0.0f;
};

// The answer of a pick: the sprite that was hit.
struct PickResult {
    Sprite* sprite = nullptr;
};

// Drag modes (bits of dragMode).
inline constexpr int kDragMove = 1;
inline constexpr int kDragRotate = 2;
inline constexpr int kDragScale = 4;
inline constexpr int kDragKeepAngleOffset = 8;

// The scene element every kind derives from: drawn and updated by the
// container that owns it, picked, hovered, pressed and dragged by pointers,
// scripted by actions, and extended by the records attached to it. Its
// StepTickets are the queue through which long-running actions on it take
// turns.
class Sprite : public StepTickets {
public:
    using DragCallback = std::function<void(Sprite*)>;

    // The element (may be null) gives the common attributes; the container
    // only serves as the context of the colour reader.
    Sprite(SpriteContainer* container, const XmlElement* element, Clock* clock);
    // The copy behind clone: the source's modes, scales, attributes, bounds
    // and masks; everything else starts afresh.
    Sprite(const Sprite& source, Clock* clock);
    // Announces the destruction, then detaches every record still attached.
    virtual ~Sprite();

    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // True while the kind still waits for its files.
    virtual bool isLoading() = 0;
    // The container cancels its loading.
    virtual void releaseRequests() = 0;
    // The id the kind's registration returned.
    virtual int kindId() const = 0;
    // A new sprite of the same kind on the given clock.
    virtual Sprite* clone(Clock* clock) const = 0;
    virtual void saveState(SpriteState& state) const;
    virtual void restoreState(const SpriteState& state);
    // True when the sprite fully and opaquely covers the view.
    virtual bool covers(const ContainerView& view) const;
    // The test of a point in local pixels in one click mode.
    virtual bool hitTest(const float local[2], int mode) const;
    // Fills the image, source rectangle and size and may set an anchor
    // offset: 0 nothing to draw, 1 transform only, 2 rendered.
    virtual int getDrawData(SpriteDrawData& data, float anchorOffset[2]) = 0;
    virtual bool setSourceRect(const IntRect& rect);
    virtual bool getSourceRect(IntRect& rect) const;
    virtual void gainKeyboardFocus(bool restrictKeys);
    virtual void loseKeyboardFocus();
    // A typed character (UTF-16 unit) for the sprite with keyboard focus.
    virtual void keyTyped(int character);
    // The frame animation of the kinds that have one; null otherwise.
    virtual FlipbookPlayer* flipbookPlayer();
    // `bounds` moved by `location`.
    virtual IntRect& getScreenBounds(IntRect& out) const;
    virtual IntRect& getBounds(IntRect& out) const;
    // Recomputes bounds, mask rectangle and hit masks.
    virtual void updateBounds() = 0;
    // Called on every change of the hover, press, enabled or drag state.
    virtual void stateChanged();
    // The kind's per-tick step.
    virtual void update();

    void setName(std::string newName) { name = std::move(newName); }

    // Hiding also forgets the drawn transform: a hidden sprite is not hit
    // until it is drawn again.
    void setVisible(bool value);
    void setEnabled(bool value);
    void setActionSet(SharedPtr<ActionSet> set);
    // Reading a missing name inserts it with 0.
    float attribute(const std::string& attributeName);
    // Stores the value and posts the attribute-update event to the next tick,
    // where it fires only while the sprite still exists.
    void setAttribute(const std::string& attributeName, float value);
    void modifyAttribute(const std::string& attributeName, const ValueModifier& modifier, bool asInteger);

    // Pointers entering and leaving; counted along the surrogate chain.
    void hoverEnter();
    void hoverLeave();
    void setSurrogate(SpriteContainer* container, Sprite* newSurrogate);
    // A named pointer or gesture event: to the surrogate, else the drag
    // child, else the sprite's action set; true when an entry ran.
    bool handleEvent(std::string_view cursorModeName, const GesturePattern* event, const Context& context,
                     unsigned elapsed, unsigned count);
    // Starts the entry of that name of the sprite's action set in the
    // pointer's tracking of its pressed sprite.
    void activateListener(Pointer* pointer, SpriteContainer* container, std::string_view entryName);
    // Starts the sprite's action set (the surrogate's context when it has
    // one) in the pointer's tracking of its pressed sprite.
    void startActionSet(Pointer* pointer, SpriteContainer* container);

    // A drag mode or a drag child makes a pressed sprite follow the pointer.
    bool isDraggable() const { return dragMode != 0 || hasDragChild(); }
    void pressStart(IntPoint localPoint, SpriteContainer* pointerSpace);
    void dragMove(SpriteContainer* space, IntPoint point, IntPoint grabOffset);
    void pressEnd();
    void stopDragging();
    void setDraggable(int mode, const DragLimits& limits, DragCallback onMove, DragCallback onStart,
                      DragCallback onEnd);
    void applyDragLimits();

    // Draws the sprite on the current render target.
    void draw();
    // Fills a record the way draw would, for drawing elsewhere; the result of
    // getDrawData.
    int buildDrawData(SpriteDrawData& data, float anchorOffset[2]);
    // Without rotation, the scriptable scale or hooks.
    int getBasicDrawData(SpriteDrawData& data, float anchorOffset[2]);

    // Conversions through the drawn transform; false when there is none.
    bool localToWorld(float point[2]) const;
    bool worldToLocal(float point[2]) const;
    bool hitTestWorld(const float world[2], int mode) const;
    // The pick of a pointer: the hit hooks, visibility, click mode, cursor
    // mode filter and the hit test. On a hit of the sprite itself the grab
    // offset is the point relative to the location.
    bool pick(IntPoint& grabOffset, const float world[2], std::string_view cursorModeName, PickResult& result,
              Sprite* excluded);

    // Attached records (the sprite owns each record while it is attached).
    void pushAttached(AttachedObject* record);
    // The first record of exactly that name, in list order; null when none.
    AttachedObject* findAttached(std::string_view recordName) const;
    bool renameAttached(std::string_view oldName, std::string newName);
    // Takes the record out and runs its detached hook; false when absent.
    bool detach(AttachedObject* record);
    bool detachNamed(std::string_view recordName);
    // The first bound, attached or copied sprite record of that sprite.
    bool detachBoundSprite(const Sprite* other);
    void refreshAttached();
    void bindSprite(SpriteContainer* container, Sprite* sprite, std::string recordName);
    // Takes ownership of the sprite; an embedded one is drawn in the host's
    // transform, another one after the host. Answers the record, which the
    // caller may later detach.
    AttachedObject* attachSprite(Sprite* sprite, std::string recordName, bool embedded);
    // Takes ownership of a flipbook sprite that shows the attribute's value
    // between low and high as its page.
    void attachAttributeBar(Sprite* bar, std::string attributeName, float low, float high, std::string recordName);
    // Called on the sprite to copy: its clone goes into the container just
    // below the target, and the target holds the record.
    void attachCopy(Sprite* target, SpriteContainer* container, std::string recordName);
    void bindLayer(SpriteContainer* container, std::string recordName);
    void bindSpriteSet(SpriteSet* set, SpriteContainer* container, std::string recordName);
    void bindActionList(const SharedPtr<ActionList>& list, std::string recordName);

    // The hook passes of the attached records.
    void runPreDrawHooks(bool onScreen);
    void runAdjustDrawDataHooks(SpriteDrawData& data, bool onScreen);
    void runPostDrawHooks(SpriteDrawData& data);
    void runAfterDrawHooks();
    // The pre-hit (or post-hit) hooks from the last record to the first; true
    // at the first hook that claims the pick.
    bool runHitHooks(bool postHit, std::string_view cursorModeName, const float world[2], PickResult& result,
                     Sprite* excluded, IntPoint& grabOffset);

    // Readers the kinds' element constructors share.
    // "x" and "y", 0 when absent.
    static void readPoint(const XmlElement* element, KestoPoint& out);
    // The image "kesto_win\<folder>\<image>" when the element names one.
    static void loadSpriteImage(SharedPtr<Image>& image, const std::string& folder, const XmlElement* element);
    // The image and its source rectangle; documents before version 2 give
    // right and bottom one too far.
    static void loadImageRect(SpriteImage& record, const std::string& folder, const XmlElement* element,
                              const SpriteContainer* container);
    // "left", "right", "top" and "bottom", with right and bottom lowered by
    // one in documents before version 2.
    static void readVersionedRect(const XmlElement* element, const SpriteContainer* container, IntRect& rect);

    int hoverCount = 0;
    int pressCount = 0;
    bool enabled = true;
    // Set by radio groups and item lists.
    bool selected = false;
    // The radio group the sprite is a member of; the group clears it when
    // it goes.
    screenItems::RadioGroup* radioGroup = nullptr;
    // When false the glow is cut away where the sprite is opaque.
    bool glowInside = true;
    std::uint32_t color = 0xFFFFFFFF;
    std::uint32_t glowColor = 0;
    float glowSize = 0.0f;
    float scale = 1.0f;
    float aspect = 1.0f;
    float angle = 0.0f;
    // 1 alpha blending, 2 additive, 3 opaque.
    int blendMode = 1;
    int clickMode = 6;
    int filterClickMask = 1;
    // The sprite whose hit test answers for this one (a marker's shown
    // sprite); a sprite with none is never hit.
    Sprite* hitTarget = this;
    DrawnTransform drawnTransform;
    std::vector<AttachedObject*> attached;
    Clock* clock = nullptr;
    std::string name;
    bool visible = true;
    IntRect maskRect;
    IntRect bounds;
    // The position in the container's space.
    KestoPoint location;
    // One bit buffer per frame, and the one the current frame tests (-1 none).
    std::vector<std::vector<std::uint8_t>> hitMasks;
    int currentMask = 0;
    // The glow bitmap in the temporary texture pages (0 none) and what it was
    // built from: it is rebuilt when any of these changes.
    int glowTexture = 0;
    SharedPtr<Image> glowSourceImage;
    IntRect glowSourceRect;
    bool glowSourceInside = false;
    std::uint32_t glowSourceColor = 0;
    float glowSourceSize = 0.0f;
    SharedPtr<ActionSet> actionSet;
    SpriteContainer* surrogateContainer = nullptr;
    Sprite* surrogate = nullptr;
    // The head sprites of the action group and popup menu the sprite is in.
    Sprite* actionGroupHead = nullptr;
    Sprite* menuHead = nullptr;
    // The element's own "scale" and "aspect", applied after everything else.
    float baseScale = 1.0f;
    float baseAspect = 1.0f;
    int dragMode = 0;
    DragLimits dragLimits;
    float dragAngleOffset = 0.0f;
    DragCallback onDragMove;
    DragCallback onDragStart;
    DragCallback onDragEnd;
    // The sprite pressed and dragged in place of this one.
    SpriteContainer* dragChildContainer = nullptr;
    Sprite* dragChild = nullptr;
    // When not empty, only pointers whose cursor mode matches this wildcard
    // pattern can pick the sprite.
    std::string cursorModeFilter;
    // Points from the container's sprite-point file.
    std::vector<IntPoint> points;
    std::map<std::string, float, std::less<>> attributes;

private:
    // The end of the surrogate or drag-child chain that takes this sprite's
    // events; null when the chain runs in a circle.
    Sprite* eventTarget(Context& context);
    bool hasDragChild() const { return dragChildContainer && dragChild; }
    void pressDragChild(IntPoint localPoint, SpriteContainer* pointerSpace);
    // The drag of the sprite itself, without drag children.
    void dragSelf(IntPoint point, IntPoint grabOffset);
    void transformDrawData(SpriteDrawData& data, bool onScreen);
};

} // namespace kesto
