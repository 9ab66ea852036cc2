// The whole program on damaged data: the demo's archive, packed with the
// data tool, with one of its documents damaged (each document in turn, a few
// kinds of damage each, from a fixed seed). The real program plays the
// scripted session headless through the screens and is closed: it never
// crashes, ends by the close at the latest, and ends as a close ends it. What
// it prints about the damaged document is its own affair.

#include "platform/compat/testing.h"
#include "platform/compat/win32.h"
#include "tests/demo/demo_session.h"
#include "tests/demo/headless_player.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::test {
namespace {

constexpr std::uint32_t kSeed = 20260529;

// The demo's window, as its default configuration gives it, and a quarter of it.
constexpr const char* kDemoWindow = "width=\"800\" height=\"600\"";
constexpr const char* kQuarterWindow = "width=\"200\" height=\"150\"";

// A cut at a random length, and one to four random bytes replaced, besides
// the structural shapes.
enum class Damage { Truncated, BytesReplaced, ExtremeNumber, DuplicatedElement, DeepNesting, DroppedAttribute };

constexpr const char* kDamageNames[] = {"Truncated",         "BytesReplaced", "ExtremeNumber",
                                        "DuplicatedElement", "DeepNesting",   "DroppedAttribute"};

struct DamageCase {
    // Below the data tree's "kesto_win", with '/'.
    std::string document;
    Damage damage = Damage::Truncated;
};

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::filesystem::path demoSource()
{
    return std::filesystem::path(KESTO_DEMO_SOURCE) / "kesto_win";
}

DamageShape shapeOf(Damage damage)
{
    return static_cast<DamageShape>(static_cast<int>(damage) - static_cast<int>(Damage::ExtremeNumber));
}

// The damaged text of the document: one case of its kind, chosen by the seed.
std::string damagedText(const std::string& text, Damage damage, StructuralDamage& chosen)
{
    std::mt19937 random(kSeed);
    std::string damaged = text;
    switch (damage) {
    case Damage::Truncated:
        damaged.resize(random() % text.size());
        return damaged;
    case Damage::BytesReplaced:
        for (int change = 1 + static_cast<int>(random() % 4); change > 0; --change)
            damaged[random() % damaged.size()] = static_cast<char>(random() & 0xFF);
        return damaged;
    default: {
        std::vector<StructuralDamage> shapes = structuralDamageOfShape(text, kSeed, shapeOf(damage));
        chosen = shapes[random() % shapes.size()];
        return chosen.text;
    }
    }
}

// Every document the demo's source holds, each with every kind of damage it
// can take: every document has elements to cut, change, repeat and nest,
// not every one has numbers or attributes. A credits file is plain text,
// which only the cut and the replaced bytes apply to.
std::vector<DamageCase> damageCases()
{
    std::vector<std::string> documents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(demoSource()))
        if (entry.is_regular_file())
            documents.push_back(entry.path().lexically_relative(demoSource()).generic_string());
    std::sort(documents.begin(), documents.end());
    std::vector<DamageCase> cases;
    for (const std::string& document : documents) {
        std::string text = readFile(demoSource() / document);
        for (int kind = 0; kind <= static_cast<int>(Damage::DroppedAttribute); ++kind) {
            auto damage = static_cast<Damage>(kind);
            bool mayLack = damage == Damage::ExtremeNumber || damage == Damage::DroppedAttribute;
            bool structural = damage >= Damage::ExtremeNumber;
            if (structural && document.ends_with(".txt"))
                continue;
            if (!mayLack || !structuralDamageOfShape(text, kSeed, shapeOf(damage)).empty())
                cases.push_back({document, damage});
        }
    }
    return cases;
}

void PrintTo(const DamageCase& damageCase, std::ostream* out)
{
    *out << damageCase.document << ", " << kDamageNames[static_cast<int>(damageCase.damage)];
}

std::string caseName(const ::testing::TestParamInfo<DamageCase>& info)
{
    std::string name = info.param.document;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    name += '_';
    name += kDamageNames[static_cast<int>(info.param.damage)];
    return name;
}

// The session that opens the screen whose folder holds the document; the
// click-through for the documents every run reads and for the title and the
// second screen.
DemoSession sessionOpening(const std::string& document)
{
    struct ScreenSession {
        std::string_view folder;
        DemoSession (*session)();
    };
    static const ScreenSession screens[] = {
        {"airfield/", [] { return airfieldSession(); }}, {"cards/", [] { return cardTableSession(); }},
        {"credits/", [] { return creditsSession(); }},   {"options/", [] { return optionsSession(); }},
        {"pegs/", [] { return pegBoardSession(); }},     {"pipes/", [] { return pipeSession(); }},
    };
    for (const ScreenSession& screen : screens)
        if (document.starts_with(screen.folder))
            return screen.session();
    return clickThroughSession();
}

class DemoDamageTest : public ::testing::TestWithParam<DamageCase> {
protected:
    DemoDamageTest()
    {
        compat::useVirtualTime(1000);
        folder_.enter();
        compat::useUserFolders(folder_.pathOf("user"));
    }

    TempFolder folder_;
};

TEST_P(DemoDamageTest, TheProgramRunsTheScreensAndEndsByTheClose)
{
    const DamageCase& damageCase = GetParam();
    // The window is a quarter of the demo's size, the same 4:3 view with a
    // sixteenth of the pixels to draw: the player's configuration asks for
    // it, or, where the default configuration is the damaged document, that
    // document does before it is damaged.
    std::string text = readFile(demoSource() / damageCase.document);
    if (damageCase.document == "default.kgc") {
        std::size_t size = text.find(kDemoWindow);
        ASSERT_NE(size, std::string::npos);
        text.replace(size, std::string_view(kDemoWindow).size(), kQuarterWindow);
    } else {
        std::string config = "<config><video ";
        config += kQuarterWindow;
        config += "/></config>";
        folder_.write("config.kgc", config);
    }

    // The demo's data tree as the build made it, pictures and all, with the
    // one document damaged, packed as the build packs it.
    std::filesystem::copy(KESTO_DEMO_TREE, folder_.pathOf("tree"), std::filesystem::copy_options::recursive);
    StructuralDamage chosen;
    std::string damaged = damagedText(text, damageCase.damage, chosen);
    SCOPED_TRACE(chosen.text.empty() ? std::string("the damage of the seed") : describeDamage(chosen));
    folder_.write("tree/kesto_win/" + damageCase.document, damaged);
    ToolRun pack = runKestoPack({"build", folder_.pathOf("kesto_win/1.aeg"), folder_.pathOf("tree")});
    ASSERT_EQ(pack.status, 0) << pack.err;

    // Through the screen that reads the document, by the buttons and the key,
    // as far as the damaged data lets the player; then the window is closed,
    // if the program is still running.
    DemoSession session = sessionOpening(damageCase.document);
    session.looks.clear();
    for (SessionInput& input : session.inputs) {
        input.x /= 4;
        input.y /= 4;
    }
    session.inputs.push_back({lastInputTick(session) + 30, SessionInput::Close});
    HeadlessPlayer player;
    std::vector<SessionLook> looks;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    SessionEnd end = playDemoSession(session, player, looks);
    std::string output = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(end.exitCode, 0) << output;
    EXPECT_LE(end.ticks, lastInputTick(session) + 1) << "the close ends the program";
}

INSTANTIATE_TEST_SUITE_P(EveryDocument, DemoDamageTest, ::testing::ValuesIn(damageCases()), caseName);

} // namespace
} // namespace kesto::test
