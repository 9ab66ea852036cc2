#pragma once

#include "core/shared_ptr.h"

#include <cstdint>
#include <string>

namespace kesto {

struct Emitter;

// The game-data resource "emitter_template": binds a template name to a
// ".kem" file. Template names of one file share one emitter, which lives
// while a name or an instance holds it. Each name belongs to the container
// whose document declared it (its serial is the owner key).

// The emitter of the template name; empty when none was declared.
SharedPtr<Emitter> findEmitterTemplate(const std::string& templateName);
// Forgets every name the owner declared; emitters no longer held go.
void removeEmitterTemplatesOf(std::uint64_t ownerKey);
// Forgets every name (at shutdown).
void clearEmitterTemplates();
// An emitter going away leaves the file table; only its own entry goes.
void forgetEmitterFile(const std::string& fileName, const Emitter* emitter);

// Registers the resource into the base registry.
void registerEmitterTemplateResource();
// Connects the owners' teardown and the shutdown clean-up.
void connectEmitterTemplateHooks();

} // namespace kesto
