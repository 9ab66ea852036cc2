#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kesto {

struct AttachedObject;
class SpriteContainer;

// The scene element that the sprite kinds derive from: a named object that
// other sprites, containers and subsystems hang records on.
class Sprite {
public:
    Sprite() = default;
    // Detaches every record that is still attached, running its detached hook.
    virtual ~Sprite();

    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // The id the kind's registration returned; the base is no registered kind.
    virtual int kindId() const;
    // A typed character (UTF-16 unit) for the sprite with keyboard focus;
    // the base does nothing.
    virtual void keyTyped(int character);

    // Appends a record without running any hook; the sprite owns it from now on.
    void pushAttached(AttachedObject* record);
    // The first record of exactly that name, in list order; null when none.
    AttachedObject* findAttached(std::string_view recordName) const;
    // Binds another sprite of a container under the name. The bound sprite
    // is not owned; an older record of the same name is found first.
    void bindSprite(SpriteContainer* container, Sprite* sprite, std::string recordName);
    // Binds a container under the name.
    void bindLayer(SpriteContainer* container, std::string recordName);

    // The sprite whose hit test answers for this one: itself, except for a
    // marker, which points it at the sprite it shows (null when it shows none).
    Sprite* hitTarget = this;
    std::vector<AttachedObject*> attached;
    std::string name;
};

} // namespace kesto
