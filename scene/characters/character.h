#pragma once

#include "core/angles.h"
#include "core/shared_ptr.h"
#include "scene/containers/document_loader.h"
#include "scene/containers/sprite_container.h"
#include "scene/script/layer_ref.h"
#include "scene/sprites/flipbook.h"
#include "script/action_list.h"
#include "script/watched.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

class FlipbookSprite;
struct AttachedObject;

// A sprite that a character's body can be dropped on, and its container.
struct CharacterDropTarget {
    Watched<SpriteContainer> container;
    Watched<Sprite> sprite;
};

// The lists a character runs while its body is dragged and dropped.
struct CharacterDragLists {
    SharedPtr<ActionList> drag;
    SharedPtr<ActionList> dropped;
    SharedPtr<ActionList> canceled;
    SharedPtr<ActionList> dragOver;
    SharedPtr<ActionList> dragOut;
};

// A container for one animated figure that lives on a layer; its document
// "kesto_win\characters\<name>.kls" holds its properties and animations.
// Once loaded it has one body, a flipbook sprite that it moves, animates and
// draws. The figure stands in a space container and is anchored to a sprite
// of it (a node of its navigation network), whose drawing draws the body.
// Commands (show, hide, teleport, walk, chase, play an animation) queue up
// and run strictly in the order they were issued: each takes a ticket of the
// body's lock-step queue, the same queue the latent actions on the body take
// their tickets from.
class Character : public SpriteContainer {
public:
    // Each command takes the body's next ticket and keeps it.
    struct ShowHideCommand {
        std::uint32_t ticket = 0;
        bool show = true;
        bool started = false;
    };
    // Stages: 0 place at the body's own location, 1 hide (or show at once
    // when hidden), 2 wait for the hide to end, 3 wait for the show to end,
    // 4 finished.
    struct PlaceCommand {
        std::uint32_t ticket = 0;
        KestoPoint target;
        Watched<SpriteContainer> container;
        int stage = 0;
    };
    // Stages: 0 start, 1 the start animation plays, 2 moving, 3 finished.
    // Without a target sprite the command walks to a point.
    struct WalkCommand {
        std::uint32_t ticket = 0;
        KestoPoint target;
        Watched<Sprite> targetSprite;
        SharedPtr<ActionList> arrived;
        SharedPtr<ActionList> interrupted;
        bool needsPath = false;
        int stage = 0;
    };
    struct AnimCommand {
        std::uint32_t ticket = 0;
        std::string name;
        Watched<Sprite> faceSprite;
        Watched<SpriteContainer> faceContainer;
        bool started = false;
    };
    struct Bounds {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };

    Character(std::string name, SpriteContainer* standsIn, Sprite* anchoredTo);
    // Unbinds the body from its anchor and takes the anchor's hook off it;
    // leaves the character map when the map still names this character.
    ~Character() override;

    bool isLoading() override;
    bool loadStep() override;
    void unload() override;
    std::string dataFilePath() const override;
    // "width" and "height" of the root become the container's size.
    void readAttributes(const XmlElement* root) override;
    // The character moves at its own speed: distance x 1000 / speed
    // milliseconds whatever the duration asked for; a duration of 0, or no
    // speed above 0, moves at once.
    int moveDuration(Sprite* sprite, KestoPoint target, SpriteContainer* targetSpace, int duration,
                     KestoPoint* delta) override;
    // Draws the body only while it is dragged or has no anchor (else the
    // anchor's drawing draws it), and nothing while it is hidden.
    bool draw(SpriteContainer* cover) override;
    // Loading, then the commands, the field, the animation state, the
    // movement and the animation for the heading.
    void update() override;

    // The body's location; (0, 0) without a body.
    KestoPoint getLocation() const;
    // Nothing without a body.
    void setLocation(KestoPoint point);
    void setAngle(float value);

    // The command queueing operations; nothing before the body exists.
    void setShown(bool show);
    void teleportTo(Sprite* sprite, SpriteContainer* container);
    void chase(KestoPoint point);
    void walkTo(Sprite* target, SharedPtr<ActionList> arrivedList, SharedPtr<ActionList> interruptedList);
    void playAnim(std::string animationName, Sprite* faceSprite, SpriteContainer* faceContainer);
    // Every queued walk and place command goes to its finished stage.
    void interruptMoves();
    // Stores the targets and lists, the name the body is bound to its anchor
    // under, and takes over the body's drag start, move and end; the body
    // becomes draggable. Without targets the body's dragging is switched off.
    void setDropTargets(std::vector<CharacterDropTarget> targets, CharacterDragLists lists, std::string bodyBindName);

    // The direction sector of a vector, y growing downwards: 0 north, then
    // clockwise to 7 north-west.
    static int directionSector(float x, float y);
    // "_n", "_ne", "_e", "_se", "_s", "_sw", "_w", "_nw".
    static const char* headingSuffix(int sector);

    DocumentLoader loader;
    // Null until the document has loaded.
    FlipbookSprite* body = nullptr;
    std::map<std::string, SharedPtr<Flipbook>, std::less<>> anims;
    // The animation shown: this name with the heading's suffix, else alone.
    std::string animName;
    bool animLoop = false;
    bool bodyHidden = false;
    bool animLooping = false;
    bool followField = false;
    float fieldScale = 1.0f;
    LayerRef fieldLayer;
    Watched<SpriteContainer> fieldContainer;
    bool boundsEnabled = false;
    Bounds bounds;
    Watched<SpriteContainer> space;
    Watched<Sprite> anchor;
    // Hung on the anchor: draws the body as part of the anchor's drawing, and
    // forgets the anchor and the space when it is taken off.
    AttachedObject* anchorHook;
    int bodyClickMode = 7;
    std::vector<CharacterDropTarget> dropTargets;
    CharacterDragLists dragLists;
    std::string bindName;
    CharacterDropTarget currentDropTarget;
    float speed = 0.0f;
    // 1 / speed; 0 while the speed is 0.
    float speedReciprocal = 0.0f;
    float inertia = 0.0f;
    bool stopped = false;
    bool idleSet = true;
    KestoPoint velocity;
    // While set, the particles of a coupled particle system move the body
    // and its queued walks and moves are interrupted; clear, the body drives
    // the particles.
    bool particleDriven = false;
    // The velocity the commands ask for this tick.
    KestoPoint drive;
    int heading = 4;
    std::deque<ShowHideCommand> showHideQueue;
    std::deque<PlaceCommand> placeQueue;
    std::deque<WalkCommand> walkQueue;
    std::deque<AnimCommand> animQueue;

private:
    void createBody();
    // The hook's drawing of the body during the anchor's.
    void drawBodyOnAnchor();
    // Takes the hook (and the body's binding) off the anchor and puts them
    // on another anchor, in another space.
    void moveAnchor(Sprite* newAnchor, SpriteContainer* newSpace);
    bool isDragged() const;

    // The last command of the queue when it holds the last ticket given out
    // (it is the most recent command of all); null otherwise.
    template <class Command>
    Command* lastIfMostRecent(std::deque<Command>& queue);
    // A new command at the back of the queue with the body's next ticket;
    // null (no command) before the body exists.
    template <class Command>
    Command* queueCommand(std::deque<Command>& queue);
    // Lets the next ticket's command or action run.
    void passTurn();
    // Removes the front command, which has finished, and passes the turn.
    template <class Command>
    void finishFront(std::deque<Command>& queue);
    enum class FrontTurn { Waiting, Dropped, Runs };
    // Whether the front command of a queue runs now. One whose turn has
    // passed is dropped, and so is the one whose turn it is while the body is
    // dragged, passing the turn on; a dropped walk runs its interrupted list.
    template <class Command>
    FrontTurn frontTurn(std::deque<Command>& queue);
    // Each steps its queue's front command when its turn has come, drops it
    // when its turn has passed or the body is dragged, and answers whether it
    // did either. `moving` is set while a command moves or animates the body.
    bool stepShowHide(bool& moving);
    bool stepPlace(bool& moving);
    bool stepWalk(bool& moving);
    bool stepAnim(bool& moving);
    // Removes the front walk command, passes the turn, and runs the list
    // about the character and its body.
    void finishWalk(const SharedPtr<ActionList>& list);
    void runList(const SharedPtr<ActionList>& list);

    // Speed over the display's refresh rate: the way made per tick.
    float stepLength() const;
    // The particle field's displacement at the body, or (0, 0).
    KestoPoint fieldSample() const;
    void resetPhysics();
    void updateAnimationState(bool moving);
    void updatePhysics();
    void playOnce(std::string name);
    void loopAnimation(std::string name);
    // The body's animation has played to its end (or has nothing to play).
    bool animationFinished() const;
    void applyAnimation();

    // The first drop target whose sprite's bounds hold the body's position;
    // none (both null) when no target does.
    CharacterDropTarget dropTargetUnderBody() const;
    void onBodyDragStart();
    void onBodyDragMove();
    void onBodyDragEnd();
};

// The characters by name.
std::map<std::string, Character*, std::less<>>& characterMap();
// Null when no character has that name.
Character* findCharacter(std::string_view name);
bool isCharacter(const SpriteContainer* container);
// Creates the character, enters it in the map under its name and puts it on
// top of the layer stack, where it loads.
Character* addCharacter(const std::string& name, SpriteContainer* space, Sprite* anchor);
// Registers the properties of character documents.
void registerCharacterProperties();
// Connects the listener that adds the characters the "add_character" action
// asks for.
void connectCharacterHooks();

} // namespace kesto
