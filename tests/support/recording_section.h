#pragma once

#include "state/profile_section.h"
#include "tests/support/test_actions.h"

#include <string>

namespace kesto::test {

// A profile section that writes the solve-block notifications it receives
// into the mark log ("created b", "loaded b", "starting b", "started b").
class RecordingSection : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement*) override {}
    void write(XmlWriter&) override {}

    void solveBlockCreated(const std::string& blockName, const XmlElement*, SpriteContainer*) override
    {
        markLog().push_back("created " + blockName);
    }
    void solveBlockLoaded(const std::string& blockName) override { markLog().push_back("loaded " + blockName); }
    void solveBlockStarting(const std::string& blockName) override
    {
        markLog().push_back("starting " + blockName);
    }
    void solveBlockStarted(const std::string& blockName) override { markLog().push_back("started " + blockName); }

    static void registerType()
    {
        registeredIndex =
            registerProfileSection("recording", []() -> ProfileSection* { return new RecordingSection(); });
    }
};

} // namespace kesto::test
