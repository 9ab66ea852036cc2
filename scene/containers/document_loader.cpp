/*
 * Loads a container's document in steps: it requests the file, parses it once read, then walks the
 * tree with a stack of levels. Handlers called during the walk may push further levels; these wait
 * in pendingFrames until advance stacks them, because growing the stack at once could move the
 * level that advance is still working on. The load ends in finish, reached when the root's level
 * is popped or when there is nothing to walk.
 */
#include "scene/containers/document_loader.h"

#include "core/document_faults.h"
#include "core/element_registry.h"
#include "core/file_loader.h"
#include "core/xml_document.h"
#include "scene/containers/sprite_container.h"

#include <cstdint>
#include <string>

namespace kesto {
namespace {

void finishLoader(void* loader)
{
    static_cast<DocumentLoader*>(loader)->finish();
}

} // namespace

DocumentLoader::DocumentLoader(SpriteContainer* owner, ElementRegistry& registry) : owner(owner), registry_(&registry)
{
}

bool DocumentLoader::loadStep()
{
    if (done)
        return false;
    // The owner's own load comes first; the document is requested only once that reports nothing
    // left to do.
    if (owner->runLoad())
        return true;
    if (!started)
        return requestDocument();
    // A null or childless root finishes the load inside receiveDocument, and walk then sees done
    // and returns false.
    if (!tree && !receiveDocument())
        return !done;
    return walk();
}

// Returns true only when the request is pending. Otherwise the load ends here, and a missing
// document is reported only if the owner found no sprite file either.
bool DocumentLoader::requestDocument()
{
    if (owner->hasDocument) {
        LoadOptions options = defaultLoadOptions();
        options.queueMode = 1;
        const std::string path = owner->dataFilePath();
        if (FileLoader::request(options, path.c_str()) == kLoadPending) {
            started = true;
            return true;
        }
        if (!owner->spriteFileFound)
            reportDocumentFault(path, DocumentFault::Missing);
    }
    finish();
    return false;
}

// False while the document is still being read. A document that cannot be
// read or parsed begins an empty walk, which ends the load.
bool DocumentLoader::receiveDocument()
{
    XmlElement* root = nullptr;
    if (!fetchXmlDocument(owner->dataFilePath().c_str(), root))
        return false;
    beginWalk(root);
    return true;
}

void DocumentLoader::beginWalk(XmlElement* root)
{
    // Also set here for a document handed in directly, so that loadStep does not request the file.
    started = true;
    tree = root;
    if (tree)
        owner->readAttributes(tree);
    // Comes after the attributes are read, since a root without children calls finishLoader right
    // away and that frees the tree.
    pushTree(tree, finishLoader, this);
}

void DocumentLoader::pushTree(const XmlElement* element, void (*frameCompletion)(void* arg), void* completionArg)
{
    if (!element || !element->firstChild) {
        if (frameCompletion)
            frameCompletion(completionArg);
        return;
    }
    LoaderFrame frame;
    frame.current = element->firstChild;
    frame.completion = frameCompletion;
    frame.completionArg = completionArg;
    pendingFrames.push_back(std::move(frame));
}

bool DocumentLoader::walk()
{
    advance();
    if (done)
        return false;
    for (const XmlElement* element = nextElement(); element; element = nextElement()) {
        while (element) {
            bool taken = false;
            for (ElementRegistry* registry = registry_; registry && !taken; registry = registry->parent())
                taken = tryRegistry(registry, element);
            // An element that no registry accepts is stepped over.
            if (!taken)
                frames.back().current = element->nextSibling;
            // A newly pushed level does not interrupt this loop: siblings keep being offered until
            // one is deferred or the level runs out, and the next advance then stacks the new
            // level.
            if (deferredBegin || frames.empty() || frames.back().paused)
                break;
            element = frames.back().current;
        }
        advance();
        if (done)
            return false;
    }
    return true;
}

bool DocumentLoader::tryRegistry(ElementRegistry* registry, const XmlElement* element)
{
    bool defer = false;
    if (!registry->accept(element, owner, &defer))
        return false;
    frames.back().current = element->nextSibling;
    // A busy element has its begin called again at each poll with the same userData, so a handler
    // can tell its first call by the null there.
    OpenElement open{registry, element, nullptr};
    if (defer)
        deferredBegin = open;
    else if (registry->begin(element, owner, this, &open.userData))
        frames.back().openElements.push_back(open);
    return true;
}

// The order matters: poll the top level's open elements, begin the deferred one if none is left
// open, stack the pending levels, then pop what is complete. Levels further down are not polled
// until those above them are gone.
void DocumentLoader::advance()
{
    if (!frames.empty()) {
        LoaderFrame& top = frames.back();
        std::vector<OpenElement> stillOpen;
        for (OpenElement& open : top.openElements) {
            if (open.registry->begin(open.element, owner, this, &open.userData))
                stillOpen.push_back(open);
        }
        top.openElements = std::move(stillOpen);
        if (top.openElements.empty())
            top.paused = false;
    }
    if (deferredBegin && !frames.empty() && frames.back().openElements.empty()) {
        OpenElement deferred = *deferredBegin;
        // Cleared whether or not begin reports busy, because nextElement offers nothing while it
        // is set.
        deferredBegin.reset();
        if (deferred.registry->begin(deferred.element, owner, this, &deferred.userData)) {
            frames.back().openElements.push_back(deferred);
            frames.back().paused = true;
        }
    }
    // Stacked in the order they were pushed, so of two levels pushed in one pass the second is
    // walked first.
    for (LoaderFrame& frame : pendingFrames)
        frames.push_back(std::move(frame));
    pendingFrames.clear();
    // Popping a level can uncover a parent that is complete too, so this repeats. The level leaves
    // the stack before its completion runs.
    while (!frames.empty() && !frames.back().current && frames.back().openElements.empty()) {
        LoaderFrame frame = std::move(frames.back());
        frames.pop_back();
        if (frame.completion)
            frame.completion(frame.completionArg);
    }
}

const XmlElement* DocumentLoader::nextElement() const
{
    if (deferredBegin || frames.empty() || frames.back().paused)
        return nullptr;
    return frames.back().current;
}

void DocumentLoader::finish()
{
    // Set before the completion is called, which therefore finds the load over and the tree freed.
    done = true;
    freeTree();
    if (completion)
        completion(owner);
    else
        owner->runStartActions();
}

void DocumentLoader::unload()
{
    if (done)
        return;
    owner->releaseLoadFiles();
    if (!started)
        return;
    if (tree) {
        // The end handlers are given pointers into the tree, so they must run before it is freed.
        endOpenElements();
        freeTree();
    } else {
        FileLoader::cancel(owner->dataFilePath().c_str());
    }
}

// Newest level first, each level's elements from the last opened to the
// first. The lists are emptied, so an element is ended once.
void DocumentLoader::endOpenElements()
{
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        for (auto open = frame->openElements.rbegin(); open != frame->openElements.rend(); ++open)
            open->registry->end(open->element, owner, this, open->userData);
        frame->openElements.clear();
    }
}

void DocumentLoader::freeTree()
{
    if (tree)
        freeXmlDocument(tree);
    tree = nullptr;
}

} // namespace kesto
