// The action vocabulary: every registered action name is one of the
// manifest's names and creates its action by that exact name only.

#include "app/startup.h"
#include "core/registration_manifest.h"
#include "core/startup_hooks.h"
#include "script/action.h"
#include "script/action_registry.h"
#include "tests/support/action_names.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cxxabi.h>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace kesto {
namespace {

std::vector<std::string> registeredActionNames()
{
    // The log is filled by this call, so it must come before the loop. Each test below calls it
    // again, and the check for double registration relies on repeated calls adding no second
    // entry.
    registerNames();
    std::vector<std::string> names;
    for (const RegisteredName& entry : registrationLog())
        if (entry.kind == "action")
            names.push_back(entry.name);
    return names;
}

// Turns the name into the tag of an empty element and creates the action from that. The caller
// owns the result, which is null when the text does not parse or no action has that name.
std::unique_ptr<Action> create(const std::string& name)
{
    test::ParsedDocument element("<" + name + "/>");
    EXPECT_NE(element.get(), nullptr) << name;
    return std::unique_ptr<Action>(element.get() ? createAction(element.get()) : nullptr);
}

TEST(ActionRegistration, EveryRegisteredNameIsInTheManifestAndThePendingAreCounted)
{
    std::map<std::string, std::string> owners;
    for (const test::ActionName& entry : test::actionNameManifest())
        EXPECT_TRUE(owners.emplace(entry.name, entry.owner).second) << "listed twice: " << entry.name;
    // The count is fixed here, so adding or removing a manifest entry means changing this number
    // too.
    EXPECT_EQ(owners.size(), 393u);

    std::set<std::string> registered;
    for (const std::string& name : registeredActionNames()) {
        EXPECT_TRUE(owners.count(name)) << "registered, not in the manifest: " << name;
        EXPECT_TRUE(registered.insert(name).second) << "registered twice: " << name;
    }
    // Names still unregistered are counted by owner and only printed. They do not fail the test.
    std::map<std::string, int> pending;
    for (const auto& [name, owner] : owners)
        if (!registered.count(name))
            ++pending[owner];
    std::cout << registered.size() << " action names registered, " << owners.size() - registered.size()
              << " pending:";
    for (const auto& [owner, count] : pending)
        std::cout << " " << owner << " " << count << ";";
    std::cout << "\n";
}

// Gives the class of the object itself, not of the reference, because typeid looks at the dynamic
// type of a polymorphic object. The demangled text is allocated with malloc and must be freed
// here. If demangling fails, the mangled name is returned and the free of a null pointer does
// nothing.
std::string demangledClassName(const Action& action)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(action).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(action).name();
    std::free(demangled);
    return name;
}

// The names of the script engine, of the scene and system actions, of the
// game state, of the plane game and of the particles are all registered, and every registered
// name builds the class its name gives.
TEST(ActionRegistration, EveryNameBuildsItsClassAndTheBuiltOwnersNamesAreAllThere)
{
    // These texts must equal the manifest's owner texts exactly. Names of other owners may be
    // missing without failing the test.
    const std::set<std::string> complete = {"script engine", "scene and system actions", "game state",
                                            "plane game", "particles"};
    std::set<std::string> registered;
    for (const std::string& name : registeredActionNames())
        registered.insert(name);
    for (const test::ActionName& entry : test::actionNameManifest()) {
        bool ours = complete.count(entry.owner) != 0;
        EXPECT_TRUE(!ours || registered.count(entry.name)) << "not registered: " << entry.name;
    }

    for (const std::string& name : registered) {
        std::unique_ptr<Action> action = create(name);
        // Stops the test here, since the next check dereferences the action.
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(demangledClassName(*action), "kesto::actions::" + test::actionClassName(name)) << name;
    }
}

// Names are looked up exactly: a name differing in case creates nothing.
TEST(ActionRegistration, EveryRegisteredNameCreatesItsActionByItsExactNameOnly)
{
    for (const std::string& name : registeredActionNames()) {
        EXPECT_NE(create(name), nullptr) << name;
        std::string capitalised = name;
        // toupper() is undefined for negative values, hence the cast to unsigned char. The checks
        // below need each name to start with a lower-case letter, or the changed name would equal
        // the real one.
        capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(create(capitalised), nullptr) << capitalised;
        EXPECT_EQ(create(upper), nullptr) << upper;
    }
}

} // namespace
} // namespace kesto
