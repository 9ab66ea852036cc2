/*
 * Loads XML files and owns the parsed documents until they are freed. A request to the file layer
 * is polled to its end, by loadXmlDocument in a blocking wait or by fetchXmlDocument once per
 * call, and the bytes then go through parseXmlDocument. Each document is entered on a shared stack
 * that mirrors the node pool, and freeXmlDocument uses it to give pool memory back strictly from
 * the top.
 */
#include "core/xml_document.h"

#include "core/array_allocation.h"
#include "core/document_faults.h"
#include "core/file_loader.h"
#include "core/scramble.h"
#include "core/wait_until.h"
#include "core/xml_node_pool.h"
#include "core/xml_parser.h"

#include <new>
#include <string>
#include <vector>

namespace kesto {
namespace {

// One parsed document, in parse order.
struct ParsedDocument {
    std::string name;
    void* rawBuffer = nullptr;
    char* data = nullptr;
    // The pool position of the root element: it identifies the document and is where the pool
    // rolls back to.
    XmlPoolPosition start;
    bool released = false;
};

std::vector<ParsedDocument>& documents()
{
    static std::vector<ParsedDocument> stack;
    return stack;
}

// Parses the document of a request once its fetch is over; one that could not
// be read or does not parse is reported.
XmlElement* parseFetchedDocument(const char* path, int fetched, void* raw, void* data, std::uint32_t size,
                                 bool scrambled)
{
    if (fetched != kLoadDone) {
        reportDocumentFault(path, DocumentFault::Unreadable);
        return nullptr;
    }
    TextPlace failure;
    XmlElement* root = parseXmlDocument(path, raw, static_cast<char*>(data), size, scrambled, &failure);
    if (!root)
        reportDocumentFault(path, DocumentFault::Malformed, failure);
    return root;
}

} // namespace

XmlElement* parseXmlDocument(const char* name, void* rawBuffer, char* data, std::uint32_t size, bool scrambled,
                             TextPlace* failure)
{
    if (scrambled) {
        std::uint32_t counter = size;
        scrambleBytes(counter, data, size);
    }
    ParsedDocument document{name ? name : "", rawBuffer, data, {}, false};
    auto* root = new (XmlNodePool::allocate(sizeof(XmlElement), &document.start)) XmlElement{};
    // Entered before parsing, so that a failed parse can be undone by freeXmlDocument like any
    // other document, including the nodes made so far.
    documents().push_back(std::move(document));
    char* at = data;
    TextPlace place;
    if (!data || !parseXmlText(*root, at, data + size, place)) {
        freeXmlDocument(root);
        if (failure)
            *failure = place;
        return nullptr;
    }
    return root;
}

void freeXmlDocument(XmlElement* root)
{
    std::vector<ParsedDocument>& stack = documents();
    if (stack.empty())
        return;
    std::size_t index = 0;
    for (std::size_t i = stack.size() - 1; i >= 1; --i) {
        if (XmlNodePool::addressOf(stack[i].start) == root) {
            index = i;
            break;
        }
    }
    // The text buffer goes at once, even when the records have to wait, so nothing in the tree may
    // be used from here on.
    freeArray(stack[index].rawBuffer);
    stack[index].rawBuffer = nullptr;
    stack[index].released = true;
    // With A, B and C parsed in that order, freeing A only marks it, freeing C rolls back C and
    // stops at B, and freeing B then rolls back B and A.
    while (!stack.empty() && stack.back().released) {
        XmlNodePool::rollback(stack.back().start);
        stack.pop_back();
    }
}

XmlElement* loadXmlDocument(const char* path)
{
    if (FileLoader::request(LoadOptions{}, path) != kLoadPending)
        return nullptr;
    void* raw = nullptr;
    void* data = nullptr;
    std::uint32_t size = 0;
    int result = kLoadPending;
    waitUntil(
        [&] {
            // Repeated before each fetch, as this thread is blocked until the read is over.
            FileLoader::setForceStart();
            result = FileLoader::fetch(path, &raw, &data, &size);
            return result != kLoadPending;
        },
        10);
    return parseFetchedDocument(path, result, raw, data, size, isStoredScrambled(path));
}

bool fetchXmlDocument(const char* path, XmlElement*& root)
{
    void* raw = nullptr;
    void* data = nullptr;
    std::uint32_t size = 0;
    int fetched = FileLoader::fetch(path, &raw, &data, &size);
    if (fetched == kLoadPending)
        return false;
    root = parseFetchedDocument(path, fetched, raw, data, size, true);
    return true;
}

} // namespace kesto
