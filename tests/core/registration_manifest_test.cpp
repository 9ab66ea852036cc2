#include "core/element_registries.h"
#include "core/registration_manifest.h"
#include "core/startup_hooks.h"
#include "script/action_registry.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesto {
namespace {

// Every name the engine registers, with its kind, in registration order.
// A unit that registers names adds them here; the test fails on any
// difference, and on any name registered twice.
const std::vector<RegisteredName> kManifest = {
    {"sprite kind", "background"},
    {"sprite kind", "button"},
    {"sprite kind", "flipbook"},
    {"sprite kind", "marker"},
    {"sprite kind", "region"},
    {"sprite kind", "static"},
    {"sprite kind", "string"},
};

TEST(RegistrationManifest, EngineRegistersExactlyTheManifestOnce)
{
    registerNames();
    EXPECT_EQ(registrationLog(), kManifest);
    EXPECT_TRUE(repeatedRegistrations().empty());
}

TEST(RegistrationManifest, NameRegisteredTwiceIsReportedOnce)
{
    auto create = [](const XmlElement*, SpriteContainer*, DocumentLoader*, void**) { return false; };
    ElementRegistry::registerElement("sprite", baseElementRegistry(), create, nullptr, true);
    ElementRegistry::registerElement("sprite", layerElementRegistry(), create, nullptr, true);
    registerAction("no_op", [](const XmlElement*) -> Action* { return nullptr; });
    EXPECT_TRUE(repeatedRegistrations().empty());

    ElementRegistry::registerElement("sprite", baseElementRegistry(), create, nullptr, true);
    ElementRegistry::registerElement("sprite", baseElementRegistry(), create, nullptr, true);
    registerAction("no_op", [](const XmlElement*) -> Action* { return nullptr; });
    EXPECT_EQ(repeatedRegistrations(),
              (std::vector<RegisteredName>{{"base element", "sprite"}, {"action", "no_op"}}));
}

} // namespace
} // namespace kesto
