/*
 * Checks how documents share the node pool and how they get from disk to a tree. The pool carves
 * records in order, and its position, a block index and an offset, goes back when the newest
 * document is released; the tests compare positions before and after. The pool is shared, so a
 * document left unreleased would hold it up for later tests. The loading tests use simulated reads
 * and time to check waiting, failures and reports.
 */
#include "core/array_allocation.h"
#include "core/file_loader.h"
#include "core/xml_document.h"
#include "core/xml_node_pool.h"
#include "platform/compat/testing.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kesto {
namespace {

using test::parseDocumentText;

TEST(XmlDocument, ReleasingTheNewestDocumentRollsThePoolBack)
{
    XmlPoolPosition before = XmlNodePool::position();
    XmlElement* first = parseDocumentText("<first a=\"1\"><child/></first>");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(XmlNodePool::addressOf(before), first) << "a root is carved where the pool stood";

    XmlPoolPosition afterFirst = XmlNodePool::position();
    XmlElement* second = parseDocumentText("<second/>");
    ASSERT_NE(second, nullptr);
    freeXmlDocument(second);
    // The pool goes back just to where the second document began, so the records of the first one
    // stay valid.
    EXPECT_EQ(XmlNodePool::position().offset, afterFirst.offset);
    EXPECT_EQ(XmlNodePool::position().block, afterFirst.block);

    freeXmlDocument(first);
    EXPECT_EQ(XmlNodePool::position().offset, before.offset);
}

TEST(XmlDocument, ReleasingAnOlderDocumentFirstWaitsForTheNewerOne)
{
    XmlPoolPosition before = XmlNodePool::position();
    XmlElement* older = parseDocumentText("<older/>");
    XmlElement* newer = parseDocumentText("<newer k=\"v\"/>");
    // Taken while both documents are alive, as the mark that releasing the older one must not
    // move.
    XmlPoolPosition afterBoth = XmlNodePool::position();

    freeXmlDocument(older);
    EXPECT_EQ(XmlNodePool::position().offset, afterBoth.offset) << "the pool keeps the older records";
    EXPECT_STREQ(newer->findAttribute("k"), "v");

    freeXmlDocument(newer);
    EXPECT_EQ(XmlNodePool::position().offset, before.offset) << "both documents are given back together";
    XmlElement* next = parseDocumentText("<next/>");
    EXPECT_EQ(next, older) << "the records are carved again from the same place";
    freeXmlDocument(next);
}

TEST(XmlDocument, AFailedParseLeavesNothingBehind)
{
    XmlPoolPosition before = XmlNodePool::position();
    // The end tag of a arrives while c is still open. Records carved up to that point must be
    // given back by the parser, since the caller gets no root to release.
    EXPECT_EQ(parseDocumentText("<a><b x=\"1\"/><c></a>"), nullptr);
    EXPECT_EQ(XmlNodePool::position().offset, before.offset);
    EXPECT_EQ(XmlNodePool::position().block, before.block);
}

TEST(XmlDocument, RecordsSpillIntoFurtherBlocksAndAreReused)
{
    std::string text = "<r>";
    // The root, 2000 elements and 4000 attributes make 6001 records, which reach at least block
    // index 2, the third block.
    for (int i = 0; i < 2000; ++i)
        text += "<e a=\"1\" b=\"2\"/>";
    text += "</r>";
    XmlElement* root = parseDocumentText(text);
    ASSERT_NE(root, nullptr);
    EXPECT_GE(XmlNodePool::position().block, 2u);
    int count = 0;
    // Follows the sibling links across the block borders; an element with a wrong b value or a
    // broken chain would lower the count.
    for (const XmlElement* e = root->firstChild; e; e = e->nextSibling)
        count += std::strcmp(e->findAttribute("b"), "2") == 0;
    EXPECT_EQ(count, 2000);
    freeXmlDocument(root);
    EXPECT_EQ(XmlNodePool::position().block, 0u);

    // This gives up the blocks themselves, so even position {0, 0} has no address afterwards. No
    // document may be alive at this point.
    XmlNodePool::releaseAll();
    EXPECT_EQ(XmlNodePool::addressOf({0, 0}), nullptr);
}

// The parser carves its records from the current block without asking the
// pool each time: the records must still land where carving them one by one
// would put them, block spills included, and the pool must learn where
// carving ended.
TEST(XmlDocument, ParsingCarvesRecordsWhereThePoolWould)
{
    // The padding shifts the document by 0, 1 or 700 attribute records, so that the block borders
    // fall on different records of it.
    for (int pad : {0, 1, 700}) {
        XmlPoolPosition before = XmlNodePool::position();
        // Records carved before the document start it part-way into a block.
        for (int i = 0; i < pad; ++i)
            XmlNodePool::allocate(sizeof(XmlAttribute));
        XmlPoolPosition start = XmlNodePool::position();
        std::string text = "<r>";
        for (int i = 0; i < 1500; ++i)
            text += "<e a=\"" + std::to_string(i) + "\"/>";
        text += "</r>";
        XmlElement* root = parseDocumentText(text);
        ASSERT_NE(root, nullptr);
        XmlPoolPosition parsed = XmlNodePool::position();
        const XmlElement* last = root->firstChild;
        while (last && last->nextSibling)
            last = last->nextSibling;
        ASSERT_NE(last, nullptr);
        EXPECT_STREQ(last->findAttribute("a"), "1499");
        freeXmlDocument(root);

        // Carves the same records by hand from the same start: the root, then each element
        // followed by its attribute, 1 + 2 * 1500 = 3001 in all. The order has to match the
        // parser's, because it decides which record lands at a block border.
        XmlNodePool::rollback(start);
        XmlNodePool::allocate(sizeof(XmlElement));
        void* lastAttribute = nullptr;
        for (int i = 0; i < 1500; ++i) {
            XmlNodePool::allocate(sizeof(XmlElement));
            lastAttribute = XmlNodePool::allocate(sizeof(XmlAttribute));
        }
        EXPECT_EQ(parsed.block, XmlNodePool::position().block) << pad;
        EXPECT_EQ(parsed.offset, XmlNodePool::position().offset) << pad;
        EXPECT_EQ(lastAttribute, static_cast<const void*>(last->firstAttribute)) << pad;
        // The padding records belong to no document, so releasing the root does not return them;
        // this does.
        XmlNodePool::rollback(before);
    }
}

TEST(XmlDocument, ScrambledDocumentsAreUnscrambledWithTheCounterAtTheirSize)
{
    std::string text = "<doc name=\"scrambled\"/>";
    std::string stored = test::scrambledDocument(text);
    EXPECT_NE(stored, text);
    // The buffer passes to the document, so the test releases the root and not the buffer.
    auto* buffer = static_cast<char*>(allocateArray(stored.size()));
    std::memcpy(buffer, stored.data(), stored.size());
    // The size also sets the counter: these 23 bytes are unscrambled starting from counter 23.
    XmlElement* root = parseXmlDocument("doc", buffer, buffer, static_cast<std::uint32_t>(stored.size()), true);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->findAttribute("name"), "scrambled");
    freeXmlDocument(root);
}

TEST(XmlDocument, LoadReadsWaitsAndParsesScrambledFiles)
{
    // The clock starts at 0 and does not follow real time, so the tick count below shows just the
    // waits of the load.
    compat::useVirtualTime(0);
    compat::setFileIoMode(compat::FileIoMode::Deferred, 3);
    test::TempFolder folder;
    folder.enter();
    folder.write("kesto_win/level.kls", test::scrambledDocument("<layer><sprite name=\"s\"/></layer>"));
    folder.write("kesto_win/broken.kls", test::scrambledDocument("<layer>"));
    folder.write("kesto_win/plain.kls", "<layer/>");

    XmlElement* root = loadXmlDocument("kesto_win\\level.kls");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->findChild("sprite")->findAttribute("name"), "s");
    // This has to be read before the loads below, whose own waits would move the clock on.
    EXPECT_EQ(GetTickCount(), 40u) << "four waits of 10 ms for three incomplete polls";
    freeXmlDocument(root);

    // A missing file, an unclosed root and a plain document all end in the same null result, so a
    // caller cannot tell them apart by it.
    EXPECT_EQ(loadXmlDocument("kesto_win\\missing.kls"), nullptr);
    EXPECT_EQ(loadXmlDocument("kesto_win\\broken.kls"), nullptr);
    EXPECT_EQ(loadXmlDocument("kesto_win\\plain.kls"), nullptr) << "a document stored plain does not unscramble";
}

// The author of the data learns of each document the engine passes over, once
// however often it is asked for; sound and missing documents are not told.
TEST(XmlDocument, DocumentsThatCannotBeUsedAreReportedOnceWithTheirPlace)
{
    compat::useVirtualTime(0);
    compat::setFileIoMode(compat::FileIoMode::Deferred, 1);
    test::TempFolder folder;
    folder.enter();
    folder.write("kesto_win/sound.kls", test::scrambledDocument("<layer>\n\t<sprite name=\"s\"/>\n</layer>"));
    folder.write("kesto_win/damaged.kls", test::scrambledDocument("<layer>\n\t<sprite name=\"s\">\n</layer>"));
    folder.write("kesto_win/unread.kls", test::scrambledDocument("<layer/>"));

    ::testing::internal::CaptureStderr();
    // Neither a sound document nor a missing one may write anything to the error stream.
    freeXmlDocument(loadXmlDocument("kesto_win\\sound.kls"));
    EXPECT_EQ(loadXmlDocument("kesto_win\\missing.kls"), nullptr);
    std::string quiet = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(quiet, "");

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadXmlDocument("kesto_win\\damaged.kls"), nullptr);
    // Asks for the damaged document a second time, now by request and polling. It fails again, but
    // must not add a second report.
    ASSERT_EQ(FileLoader::request(defaultLoadOptions(), "kesto_win\\damaged.kls"), kLoadPending);
    XmlElement* root = nullptr;
    bool fetched = false;
    // Ten polls at most, so a request that never completes fails the assertion below instead of
    // hanging the test.
    for (int polls = 0; polls < 10 && !fetched; ++polls)
        fetched = fetchXmlDocument("kesto_win\\damaged.kls", root);
    ASSERT_TRUE(fetched);
    // A finished fetch with a null root means that the document arrived but could not be used.
    EXPECT_EQ(root, nullptr);
    // Armed right before the load so that the failure hits this file, whose contents are well
    // formed.
    compat::failNextFileIo(1, true);
    EXPECT_EQ(loadXmlDocument("kesto_win\\unread.kls"), nullptr);
    std::string reports = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(reports, "kesto_win/damaged.kls:3:3: not a well-formed document; it is skipped\n"
                       "kesto_win/unread.kls: the document could not be read; it is skipped\n");
}

} // namespace
} // namespace kesto
