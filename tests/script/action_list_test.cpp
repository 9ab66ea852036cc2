/*
 * Builds action lists from small XML texts and checks both what the list holds (actions, labels,
 * limit) and what happens when it runs. The run tests go through runActionList and read the order
 * of execution from a mark log shared by the tests, so they clear it before they start.
 * Conditional elements run a branch inside the enclosing list, and the tests follow how a jump or
 * a wait in the branch acts on that list.
 */
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "script/action_list.h"
#include "script/action_registry.h"
#include "script/action_runs.h"
#include "tests/support/test_actions.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

class ActionListTest : public ::testing::Test {
protected:
    ActionListTest() { test::registerTestActions(); }
    ~ActionListTest() override
    {
        // Runs are stopped before the documents are freed, so that no waiting run is left over
        // from a list whose elements are gone.
        stopAllActionRuns();
        for (auto root = roots_.rbegin(); root != roots_.rend(); ++root)
            freeXmlDocument(*root);
    }

    // The fixture owns the parsed document and frees it at teardown, so the returned root stays
    // valid for the whole test body and must not be freed there.
    const XmlElement* parse(std::string_view text)
    {
        XmlElement* root = test::parseDocumentText(text);
        EXPECT_NE(root, nullptr);
        roots_.push_back(root);
        return root;
    }

private:
    std::vector<XmlElement*> roots_;
};

TEST_F(ActionListTest, LabelsNameTheNextActionAndUnknownElementsAreSkipped)
{
    const XmlElement* root = parse(R"(<list limit="2">
        <label name="x"/><label name="y"/><test_mark tag="a"/>
        <unknown_action/>
        <label name="z"/><label name="w"/><unknown_action/><test_mark tag="b"/>
        <label name="x2"/><label/><test_mark tag="c"/>
        <label name="tail"/>
    </list>)");

    ActionList list(root, false);
    EXPECT_EQ(list.actions.size(), 3u);
    EXPECT_EQ(list.limit, 2u);
    // A label takes the index of the next known action, and the last label before that action
    // wins: "y" replaces "x", and "w" keeps its place across the unknown element. The label
    // without a name displaces "x2" and adds nothing itself, and "tail" has no action after it, so
    // neither appears.
    EXPECT_EQ(list.labels, (std::map<std::string, std::size_t, std::less<>>{{"y", 0}, {"w", 1}}));
}

TEST_F(ActionListTest, StartAndEndLabelsReplaceTheDocumentsOwn)
{
    const XmlElement* root =
        parse(R"(<list><test_mark/><label name="start"/><test_mark/><label name="end"/><test_mark/></list>)");

    EXPECT_EQ(ActionList(root, false).labels, (std::map<std::string, std::size_t, std::less<>>{{"start", 1}, {"end", 2}}));
    // With true, "start" becomes 0 and "end" becomes 3, one past the last of the three actions,
    // whatever the document says.
    EXPECT_EQ(ActionList(root, true).labels, (std::map<std::string, std::size_t, std::less<>>{{"start", 0}, {"end", 3}}));
}

TEST_F(ActionListTest, LaterRegistrationOfANameWinsAndNamesAreCaseSensitive)
{
    const XmlElement* root = parse(R"(<list><test_mark tag="m"/><Test_Mark tag="m"/></list>)");
    EXPECT_EQ(ActionList(root, false).actions.size(), 1u);

    registerAction("test_mark", [](const XmlElement*) -> Action* { return nullptr; });
    // A factory that returns null adds no action, so the list that had one entry above is now
    // empty.
    EXPECT_EQ(ActionList(root, false).actions.size(), 0u);
}

// One conditional element and the marks its chosen branch leaves, without the "next" that the test
// appends.
struct BranchCase {
    const char* conditional;
    Marks marks;
};

class ConditionalBranchTest : public ActionListTest, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(ConditionalBranchTest, ChoosesItsBranch)
{
    // The mark after the conditional shows that the enclosing list carries on even when the branch
    // is empty or not taken.
    std::string text = std::string("<list>") + GetParam().conditional + R"(<test_mark tag="next"/></list>)";
    test::markLog().clear();

    EXPECT_TRUE(runActionList({}, nullptr, nullptr, makeActionList(parse(text), true), nullptr));
    Marks expected = GetParam().marks;
    expected.push_back("next");
    EXPECT_EQ(test::markLog(), expected);
}

// Bare children act as the true branch only while there is neither a true nor a false element. One
// such element is enough to have them ignored: with a false branch and a bare "p", a condition
// that holds runs nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionalBranchTest,
    ::testing::Values(
        BranchCase{R"(<test_if holds="1"><true><test_mark tag="t"/></true><false><test_mark tag="f"/></false></test_if>)",
                   {"t"}},
        BranchCase{R"(<test_if holds="0"><true><test_mark tag="t"/></true><false><test_mark tag="f"/></false></test_if>)",
                   {"f"}},
        BranchCase{R"(<test_if holds="1"><test_mark tag="p"/><test_mark tag="q"/></test_if>)", {"p", "q"}},
        BranchCase{R"(<test_if holds="0"><test_mark tag="p"/></test_if>)", {}},
        BranchCase{R"(<test_if holds="1"><false><test_mark tag="f"/></false><test_mark tag="p"/></test_if>)", {}},
        BranchCase{R"(<test_if holds="1"><true><test_mark tag="t"/></true><test_mark tag="p"/></test_if>)", {"t"}},
        BranchCase{R"(<test_if holds="1"/>)", {}}));

TEST_F(ActionListTest, JumpToEndInsideABranchEndsTheEnclosingList)
{
    test::markLog().clear();
    const XmlElement* root = parse(R"(<list>
        <test_mark tag="1"/>
        <test_if holds="1"><test_jump label="end"/><test_mark tag="x"/></test_if>
        <test_mark tag="2"/>
    </list>)");

    EXPECT_TRUE(runActionList({}, nullptr, nullptr, makeActionList(root, true), nullptr));
    // The jump skips "x" in the branch and "2" in the outer list. If "end" were resolved within
    // the branch, "2" would still be marked.
    EXPECT_EQ(test::markLog(), Marks{"1"});
}

TEST_F(ActionListTest, BranchThatWaitsSuspendsTheEnclosingList)
{
    test::markLog().clear();
    const XmlElement* root = parse(R"(<list>
        <test_if holds="1"><test_wait runs="1"/><test_mark tag="w"/></test_if>
        <test_mark tag="after"/>
    </list>)");

    // False means the list is still waiting. The single update then ends the wait and runs the
    // rest of the branch and of the outer list in the same step.
    EXPECT_FALSE(runActionList({}, nullptr, nullptr, makeActionList(root, true), nullptr));
    EXPECT_TRUE(test::markLog().empty());
    updateActionRuns();
    EXPECT_EQ(test::markLog(), (Marks{"w", "after"}));
}

} // namespace
} // namespace kesto
