#pragma once

#include "core/shared_ptr.h"
#include "scene/sprites/flipbook.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kesto {

// A named, shared description of a simple moving actor, read from
// "kesto_win\actors\<file>.kls": physics flags, a speed and named animations.
// Templates that name the same file share one object; they live until the
// program shuts down.
class ActorTemplate {
public:
    // The empty template: no file, nothing to load.
    ActorTemplate() = default;
    // Requests the file at once.
    ActorTemplate(std::string fileStem, std::string templateName);
    // Cancels the request when the file has not arrived.
    ~ActorTemplate();

    ActorTemplate(const ActorTemplate&) = delete;
    ActorTemplate& operator=(const ActorTemplate&) = delete;

    // Reads the file once it has arrived; true while it is still pending. A
    // file that is missing or does not parse leaves the template empty.
    bool loadStep();

    std::string name;
    std::string file;
    bool gravity = false;
    bool collision = false;
    float speed = 0.0f;
    std::map<std::string, SharedPtr<Flipbook>, std::less<>> anims;

private:
    std::string dataFilePath() const;
    void read(const XmlElement* root);

    bool pending_ = false;
};

// Links the handle to the template of that name, or to the one shared empty
// template when no "actor_template" resource declared the name.
void findActorTemplate(std::string_view name, SharedPtr<ActorTemplate>& handle);
// Registers the resource "actor_template" of every container's document.
void registerActorTemplateResource();
// The templates are released when the program shuts down.
void connectActorTemplateHooks();

} // namespace kesto
