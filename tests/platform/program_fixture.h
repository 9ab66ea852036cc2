#pragma once

#include "app/program_resources.h"
#include "core/config_events.h"
#include "core/event.h"
#include "core/event_policy.h"
#include "core/xml_document.h"
#include "platform/compat/testing.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace kesto::test {

// Runs the real program entry on the null host with virtual time, in a
// working folder of its own (the program reads and writes its configuration
// there). Steps are scripted by presented frame: a step runs right after its
// frame is shown, and input it injects arrives before the next one.
class ProgramFixture : public ::testing::Test {
protected:
    ProgramFixture()
    {
        installProgramResources();
        compat::useVirtualTime(1000);
        folder_.enter();
        compat::useUserFolders(folder_.pathOf("user"));
    }
    // The present callback holds this fixture: it must not outlive it.
    ~ProgramFixture() override { compat::onPresent(nullptr); }

    // The system configuration the program reads at start-up.
    void writeSysConfig(std::string_view text) { folder_.write("kesto_win/sysconfig.kgc", scrambledDocument(text)); }
    // The user configuration, as the previous run would have left it.
    void writeUserConfig(std::string_view text) { folder_.write("config.kgc", text); }
    // The working folder the program runs in.
    const TempFolder& folder() const { return folder_; }
    // The user configuration the program wrote at exit.
    std::string writtenUserConfig() const { return folder_.exists("config.kgc") ? folder_.read("config.kgc") : ""; }

    void at(int frame, std::function<void()> step) { steps_[frame] = std::move(step); }

    // Runs the program until it closes its window after `frames` frames (0:
    // until it ends by itself); the answer is what WinMain returned.
    int run(int frames = 0)
    {
        compat::options().quitAfterFrames = frames;
        compat::onPresent([this](int frame) {
            auto step = steps_.find(frame);
            if (step != steps_.end())
                step->second();
        });
        return compat::runProgram(WinMain);
    }

    static std::u16string lastMessage()
    {
        auto& boxes = compat::messageBoxes();
        return boxes.empty() ? std::u16string() : boxes.back().text;
    }

private:
    TempFolder folder_;
    std::map<int, std::function<void()>> steps_;
};

// An event whose listener posts it again fires once per engine tick.
struct TickProbeArgs {
    using Policy = Dispatcher;
    int unused = 0;
};

// Fires the system configuration event with a parsed document, as the
// configuration loader does.
inline void fireSysConfig(const char* text)
{
    XmlElement* root = parseDocumentText(text);
    ASSERT_NE(root, nullptr);
    fireEvent<EventLoadSysConfigArgListType>(root);
    freeXmlDocument(root);
}

// UTF-16 text for readable assertion failures.
inline std::string narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

} // namespace kesto::test
