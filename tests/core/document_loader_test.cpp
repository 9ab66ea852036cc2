/*
 * Walks small XML documents through DocumentLoader and compares the order in which elements are
 * begun, stepped and ended. The test elements write to one shared log, and a container steps the
 * loader until loadStep() returns false. Most tests hand over a parsed tree directly; the file
 * tests go through request, read and walk. The last tests feed damaged documents, where reaching
 * the end is all that matters, and check the element registries on their own.
 */
#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/file_loader.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "platform/compat/testing.h"
#include "scene/containers/document_loader.h"
#include "script/action_runs.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_container.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kesto {
namespace {

// Shared by all tests in the process, because the element callbacks are plain functions with
// nowhere else to write. The fixture empties it before each of its tests.
std::vector<std::string>& events()
{
    static std::vector<std::string> log;
    return log;
}

// An element without an id gives an empty string, since a std::string must not be built from a
// null pointer.
std::string idOf(const XmlElement* element)
{
    const char* id = element->findAttribute("id");
    return id ? id : "";
}

// Returning false tells the loader that the element is finished with this one call.
bool beginItem(const XmlElement* element, SpriteContainer*, DocumentLoader*, void**)
{
    events().push_back("item " + idOf(element));
    return false;
}

// Busy for "steps" further calls after the first.
bool beginBusy(const XmlElement* element, SpriteContainer*, DocumentLoader*, void** userData)
{
    // The loader's per-element slot holds the remaining steps as a number disguised as a pointer,
    // and a null slot marks the first call. With steps="2" the calls store 2, 1 and 0 and return
    // true, true and false. The count reaches null only as the element finishes, so a later call
    // cannot be mistaken for the first.
    auto left = reinterpret_cast<std::intptr_t>(*userData);
    if (!*userData) {
        std::int32_t steps = 0;
        element->readInt("steps", steps, 0);
        left = steps;
        events().push_back("begin " + idOf(element));
    } else {
        --left;
        events().push_back("step " + idOf(element));
    }
    *userData = reinterpret_cast<void*>(left);
    return left > 0;
}

// Shows up in the log when an unload cuts a walk short; elements that finish by themselves leave
// no end entry.
void endElement(const XmlElement* element, SpriteContainer*, DocumentLoader*, void*)
{
    events().push_back("end " + idOf(element));
}

bool beginGroup(const XmlElement* element, SpriteContainer*, DocumentLoader* loader, void**)
{
    events().push_back("group " + idOf(element));
    // Queues the children for walking and has the callback log when they are done. The callback
    // takes a plain void pointer, hence the const_cast; it only reads the element.
    loader->pushTree(
        element,
        [](void* group) { events().push_back("done " + idOf(static_cast<const XmlElement*>(group))); },
        const_cast<XmlElement*>(element));
    return false;
}

bool beginBaseSection(const XmlElement* element, SpriteContainer*, DocumentLoader*, void**)
{
    events().push_back("base " + idOf(element));
    return false;
}

bool beginKindSection(const XmlElement* element, SpriteContainer*, DocumentLoader*, void**)
{
    events().push_back("kind " + idOf(element));
    return false;
}

// Lets the kind registry turn down a section, so that the same name can fall through to its
// parent.
bool acceptInside(const XmlElement* element, SpriteContainer*)
{
    const char* inside = element->findAttribute("inside");
    return inside && std::string(inside) == "1";
}

// A document kind whose chain is kind -> base.
struct TestRegistries {
    // Section is registered in both registries, with a condition in kind and none in base; the
    // other names exist in base alone. Only deferred passes true for the flag that holds an
    // element back.
    TestRegistries()
    {
        ElementRegistry::registerElement("item", base, beginItem, endElement);
        ElementRegistry::registerElement("busy", base, beginBusy, endElement);
        ElementRegistry::registerElement("deferred", base, beginBusy, endElement, true);
        ElementRegistry::registerElement("group", base, beginGroup, endElement);
        ElementRegistry::registerElement("section", base, beginBaseSection, endElement, false);
        ElementRegistry::registerElement("section", kind, beginKindSection, acceptInside, endElement, false);
    }

    // Must stay declared before kind, which keeps a pointer to it as its parent.
    ElementRegistry base{"test base", nullptr};
    ElementRegistry kind{"test kind", &base};
};

class DocumentLoaderTest : public ::testing::Test {
protected:
    DocumentLoaderTest()
    {
        // Entries left by an earlier test would otherwise spoil the exact comparisons.
        events().clear();
        container.loader.completion = [](SpriteContainer*) { events().push_back("complete"); };
    }

    // Starts at the walk itself, bypassing the file layer. The parsed tree is handed to the loader
    // and the tests do not free it.
    void walk(const char* text) { container.loader.beginWalk(test::parseDocumentText(text)); }

    // Steps until the walk is over; the number of steps it took.
    int stepsToFinish(int limit = 100)
    {
        // Counts the finishing call too, so a result of 1 means the first loadStep() already
        // completed the walk. A walk that never ends returns limit + 1 instead of hanging the
        // test.
        for (int steps = 1; steps <= limit; ++steps) {
            if (!container.loadStep())
                return steps;
        }
        return limit + 1;
    }

    // Declared before the container, which refers to registries.kind, so that the registries are
    // also destroyed after it.
    TestRegistries registries;
    test::TestContainer container{registries.kind};
};

using Events = std::vector<std::string>;

TEST_F(DocumentLoaderTest, ElementsGoToTheFirstRegistryOfTheChainThatAcceptsThem)
{
    // The kind registry accepts the first section, rejects the second for lack of inside="1", and
    // does not know item at all; the last two go on to base.
    walk(R"(<doc><section id="1" inside="1"/><section id="2"/><item id="3"/></doc>)");
    EXPECT_EQ(stepsToFinish(), 1);
    EXPECT_EQ(events(), (Events{"kind 1", "base 2", "item 3", "complete"}));
}

TEST_F(DocumentLoaderTest, UnknownElementIsSkippedWithItsChildren)
{
    walk(R"(<doc><mystery><item id="hidden"/><group id="g"/></mystery><item id="shown"/></doc>)");
    EXPECT_EQ(stepsToFinish(), 1);
    EXPECT_EQ(events(), (Events{"item shown", "complete"}));
}

TEST_F(DocumentLoaderTest, RootWithoutChildrenFinishesAtOnce)
{
    walk(R"(<doc block_hit_test="1" red="255"/>)");
    // Already done before any loadStep(). The later call returns false without reporting
    // completion a second time.
    EXPECT_TRUE(container.loader.done);
    EXPECT_EQ(container.loader.tree, nullptr);
    EXPECT_TRUE(container.blockHitTest);
    // Red alone is given: alpha comes out as FF and the other two channels as 0.
    EXPECT_EQ(container.backgroundColor, 0xFFFF0000u);
    EXPECT_FALSE(container.loadStep());
    EXPECT_EQ(events(), (Events{"complete"}));
}

TEST_F(DocumentLoaderTest, DocumentThatDidNotParseFinishesAtOnce)
{
    // The attribute value lacks quotes, so parsing fails; the walk still has to complete, or a
    // container would wait for ever.
    walk("<doc><item id=1/></doc>");
    EXPECT_TRUE(container.loader.done);
    EXPECT_EQ(events(), (Events{"complete"}));
}

TEST_F(DocumentLoaderTest, DeferredElementHoldsBackItsLevelUntilTheOpenElementsAreDone)
{
    // The first step begins a and takes it from 2 to 1, while d waits. The second brings a to 0
    // and may begin d. The third finishes d and at last reaches b, which is not deferred itself
    // but stands behind d.
    walk(R"(<doc><busy id="a" steps="2"/><deferred id="d" steps="1"/><item id="b"/></doc>)");
    EXPECT_TRUE(container.loadStep());
    EXPECT_EQ(events(), (Events{"begin a", "step a"}));
    EXPECT_TRUE(container.loadStep());
    EXPECT_EQ(events(), (Events{"begin a", "step a", "step a", "begin d"}));
    EXPECT_FALSE(container.loadStep());
    EXPECT_EQ(events(), (Events{"begin a", "step a", "step a", "begin d", "step d", "item b", "complete"}));
}

TEST_F(DocumentLoaderTest, SiblingDeferredElementsBeginOneAfterTheOther)
{
    walk(R"(<doc><deferred id="1" steps="1"/><deferred id="2" steps="1"/></doc>)");
    EXPECT_EQ(stepsToFinish(), 3);
    // A deferred element also waits for a deferred one before it, so the two never overlap.
    EXPECT_EQ(events(), (Events{"begin 1", "step 1", "begin 2", "step 2", "complete"}));
}

TEST_F(DocumentLoaderTest, BusyElementDoesNotStopTheWalkButKeepsItsLevelOpen)
{
    // Three steps in all: a is begun at 3 and drops to 2 in the first, after b has been handled,
    // then to 1 and 0 in the two counted below.
    walk(R"(<doc><busy id="a" steps="3"/><item id="b"/></doc>)");
    EXPECT_TRUE(container.loadStep());
    EXPECT_EQ(events(), (Events{"begin a", "item b", "step a"}));
    EXPECT_EQ(stepsToFinish(), 2);
    EXPECT_EQ(events().back(), "complete");
}

TEST_F(DocumentLoaderTest, PushedChildrenAreWalkedAfterTheRestOfTheirParentsLevel)
{
    walk(R"(<doc><group id="g"><item id="c1"/><item id="c2"/></group><item id="s"/></doc>)");
    EXPECT_EQ(stepsToFinish(), 1);
    // Sibling s comes before the children of g although it stands after them in the text, and done
    // g follows the last child.
    EXPECT_EQ(events(), (Events{"group g", "item s", "item c1", "item c2", "done g", "complete"}));
}

TEST_F(DocumentLoaderTest, UnloadEndsEachOpenElementOnceAndRunsNoStartActions)
{
    int starts = 0;
    container.loader.completion = nullptr;
    container.startActions = test::countingList(&starts);
    // Five steps keep both busy elements open when the unload comes.
    walk(R"(<doc><busy id="a" steps="5"/><group id="g"><busy id="b" steps="5"/></group></doc>)");
    EXPECT_TRUE(container.loadStep());

    container.unload();
    container.unload();
    // Open elements end innermost first. The group gets no end entry because its begin call had
    // already finished it, and the second unload adds nothing.
    EXPECT_EQ(events(), (Events{"begin a", "group g", "step a", "begin b", "step b", "end b", "end a"}));
    EXPECT_EQ(container.loader.tree, nullptr);
    EXPECT_FALSE(container.loader.done);
    EXPECT_EQ(starts, 0);
}

TEST_F(DocumentLoaderTest, FinishedWalkRunsTheStartActionsThenTheAfterStartActions)
{
    int starts = 0;
    int afterStarts = 0;
    container.loader.completion = nullptr;
    // The waiting action holds the list back, which shows that the walk merely launches the start
    // actions. The container's list is empty at once, but the counters move only with
    // updateActionRuns(), and the after-start list follows in that same update.
    container.startActions = test::listOf({new test::WaitingAction(1), new test::CountingAction(&starts)});
    container.afterStartActions = test::countingList(&afterStarts);
    walk("<doc/>");
    EXPECT_FALSE(container.startActions);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(afterStarts, 0);

    updateActionRuns();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(afterStarts, 1);
    EXPECT_FALSE(container.afterStartActions);
}

TEST_F(DocumentLoaderTest, LargeDocumentWalksToCompletionInFewSteps)
{
    std::string text = "<doc>";
    for (int group = 0; group < 100; ++group) {
        text += "<group id=\"g\">";
        for (int item = 0; item < 25; ++item)
            text += "<item id=\"i\"/>";
        text += "<busy id=\"b\" steps=\"1\"/><deferred id=\"d\"/><item id=\"after\"/></group>";
    }
    text += "</doc>";
    walk(text.c_str());
    EXPECT_LE(stepsToFinish(), 2);
    // Per group: 1 begin, 25 items, 2 for busy, 1 for deferred, which has no steps, 1 for the item
    // after it and 1 done entry. That is 31 * 100, plus the final complete.
    EXPECT_EQ(events().size(), 100u * (1 + 25 + 2 + 1 + 1 + 1) + 1);
    EXPECT_EQ(events().back(), "complete");
}

// Documents read through the file layer, as loose files.
class DocumentFileTest : public DocumentLoaderTest {
protected:
    DocumentFileTest() { folder.enter(); }

    void writeDocument(const char* text) { folder.write("kesto_win/test/test.kls", test::scrambledDocument(text)); }

    test::TempFolder folder;
};

TEST_F(DocumentFileTest, DocumentIsRequestedReadAndWalked)
{
    // The read is held back, so the request and two waiting steps log nothing. The fourth step
    // receives the document and walks it to the end.
    compat::setFileIoMode(compat::FileIoMode::Deferred, 2);
    writeDocument(R"(<doc block_mouse="1"><item id="1"/><busy id="2" steps="1"/></doc>)");

    EXPECT_TRUE(container.loadStep());
    EXPECT_TRUE(container.loader.started);
    EXPECT_TRUE(container.loadStep());
    EXPECT_TRUE(container.loadStep());
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(stepsToFinish(), 1);
    EXPECT_TRUE(container.blockHitTest);
    EXPECT_EQ(events(), (Events{"item 1", "begin 2", "step 2", "complete"}));
    EXPECT_EQ(container.loader.tree, nullptr);
}

TEST_F(DocumentFileTest, RootWithoutChildrenFinishesAtTheStepThatReadsIt)
{
    writeDocument("<doc/>");
    EXPECT_TRUE(container.loadStep());
    // The first step requests the file and the second reads it; with no children there is nothing
    // left to walk.
    EXPECT_FALSE(container.loadStep());
    EXPECT_EQ(events(), (Events{"complete"}));
}

TEST_F(DocumentFileTest, MissingOrUnreadableDocumentFinishesAtOnce)
{
    // No file has been written yet, so the request fails and the walk completes in its first step.
    EXPECT_FALSE(container.loadStep());
    EXPECT_EQ(events(), (Events{"complete"}));

    // This container is told that it has no document: the file written below is not waited for,
    // and the start actions run straight away.
    test::TestContainer withoutDocument(registries.kind, "test", false);
    int starts = 0;
    withoutDocument.startActions = test::countingList(&starts);
    writeDocument("<doc/>");
    EXPECT_FALSE(withoutDocument.loadStep());
    EXPECT_EQ(starts, 1);

    test::TestContainer broken(registries.kind, "broken");
    broken.loader.completion = container.loader.completion;
    // The root is never closed. The file itself is found, so the failure surfaces one step later,
    // when the text is parsed.
    folder.write("kesto_win/broken/broken.kls", test::scrambledDocument("<doc><item/>"));
    EXPECT_TRUE(broken.loadStep());
    EXPECT_FALSE(broken.loadStep());
    // One entry comes from the fixture's container and one from broken; the container in between
    // has no completion callback set.
    EXPECT_EQ(events(), (Events{"complete", "complete"}));
}

TEST_F(DocumentFileTest, UnloadBeforeTheDocumentArrivesCancelsItsRequest)
{
    compat::setFileIoMode(compat::FileIoMode::Deferred, 5);
    writeDocument("<doc/>");
    EXPECT_TRUE(container.loadStep());

    container.unload();
    // Asking for the same path afterwards fails, which shows that the loader no longer holds a
    // request for it. The walk was abandoned, so it is not marked done either.
    EXPECT_EQ(FileLoader::fetch("kesto_win\\test\\test.kls", nullptr, nullptr, nullptr), kLoadFailed);
    EXPECT_FALSE(container.loader.done);
    EXPECT_TRUE(events().empty());
}

// Every truncation, a run of random mutations and the structural damage of a
// document: whatever parses walks to its end in a bounded number of steps.
TEST(DocumentWalkCorpus, DamagedDocumentsWalkToTheirEnd)
{
    const std::string original = R"(<doc a="1"><group id="g"><busy id="b" steps="2"/><deferred id="d" steps="1"/>)"
                                 R"(<section id="s" inside="1"/><mystery><item/></mystery></group><item id="i"/></doc>)";
    std::vector<std::string> corpus;
    // The bound is inclusive: the corpus runs from the empty text up to the whole document.
    for (std::size_t length = 0; length <= original.size(); ++length)
        corpus.push_back(original.substr(0, length));
    // A fixed seed gives the same mutations on every run, so a failure can be repeated.
    std::mt19937 random(5);
    const char bytes[] = "<>/=\" a_x\x80";
    for (int i = 0; i < 400; ++i) {
        std::string mutated = original;
        // Replaces one to three bytes, mostly with characters that carry meaning in markup; the -
        // 1 keeps the literal's closing zero out of the choice.
        for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits)
            mutated[random() % mutated.size()] = bytes[random() % (sizeof(bytes) - 1)];
        corpus.push_back(mutated);
    }
    // Kept parallel to corpus by index: the truncations and mutations get empty descriptions, and
    // the loop below appends to both vectors together.
    std::vector<std::string> what(corpus.size());
    for (const test::StructuralDamage& damage : test::structuralDamage(original, 5)) {
        // The test elements stay busy for as many steps as they are asked.
        if (damage.shape == test::DamageShape::ExtremeNumber && damage.attribute == "steps")
            continue;
        corpus.push_back(damage.text);
        what.push_back(test::describeDamage(damage));
    }

    TestRegistries registries;
    for (std::size_t index = 0; index < corpus.size(); ++index) {
        const std::string& text = corpus[index];
        test::TestContainer container(registries.kind);
        container.loader.completion = [](SpriteContainer*) {};
        container.loader.beginWalk(test::parseDocumentText(text));
        int steps = 0;
        // The cap stops a walk that would never end; the check on done after the loop then reports
        // it.
        while (container.loadStep() && steps < 20)
            ++steps;
        EXPECT_TRUE(container.loader.done) << what[index] << " " << text.substr(0, 300);
    }
}

TEST(ElementRegistries, NameRegisteredTwiceKeepsOneEntryTheLaterOne)
{
    ElementRegistry registry("test", nullptr);
    EXPECT_EQ(ElementRegistry::registerElement("item", registry, beginItem, endElement), 1);
    EXPECT_EQ(ElementRegistry::registerElement("other", registry, beginItem, endElement), 2);
    // The returned number is the count of entries, so it stays at 2 when item is registered again.
    EXPECT_EQ(ElementRegistry::registerElement("item", registry, beginBusy, acceptInside, endElement, true), 2);

    XmlElement* root = test::parseDocumentText(R"(<doc><item id="a" inside="1" steps="1"/><item id="b"/></doc>)");
    bool defer = false;
    EXPECT_TRUE(registry.accept(root->firstChild, nullptr, &defer));
    EXPECT_TRUE(defer);
    // Only the later registration has a condition, so this refusal proves that the earlier entry
    // is gone.
    EXPECT_FALSE(registry.accept(root->firstChild->nextSibling, nullptr, &defer));
    void* userData = nullptr;
    // beginBusy with one step returns true, where the replaced beginItem would return false. The
    // null container and loader are fine because neither callback uses them.
    EXPECT_TRUE(registry.begin(root->firstChild, nullptr, nullptr, &userData));
    freeXmlDocument(root);
}

TEST(ElementRegistries, DocumentKindsChainToTheBaseRegistry)
{
    EXPECT_EQ(baseElementRegistry().parent(), nullptr);
    EXPECT_EQ(layerElementRegistry().parent(), &baseElementRegistry());
    EXPECT_EQ(characterRegistry().parent(), &baseElementRegistry());
    EXPECT_EQ(resourceItemRegistry().parent(), &baseElementRegistry());
    // The longest chain here: game data sections fall back to resource items, and those to the
    // base registry.
    EXPECT_EQ(gameDataSectionRegistry().parent(), &resourceItemRegistry());
}

} // namespace
} // namespace kesto
