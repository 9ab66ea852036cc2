#pragma once

#include <optional>
#include <vector>

namespace kesto {

class ElementRegistry;
class SpriteContainer;
struct XmlElement;

// An element whose handler reported busy, or a deferred element waiting to begin.
struct OpenElement {
    ElementRegistry* registry = nullptr;
    const XmlElement* element = nullptr;
    void* userData = nullptr;
};

// One level of the walk: the children of one element.
struct LoaderFrame {
    // The next element of this level to offer; null once all were offered.
    const XmlElement* current = nullptr;
    std::vector<OpenElement> openElements;
    // Set while a deferred element of this level is busy: the level waits.
    bool paused = false;
    // Called when the level is done: all offered and none open.
    void (*completion)(void* arg) = nullptr;
    void* completionArg = nullptr;
};

// Walks a container's document element by element over the ticks, offering
// each element to the registry of the document's kind and then to its
// parents. A handler may finish at once, stay busy over several steps, or
// push its own element's children as a new level; a deferred element waits
// for the busy elements before it and holds back the rest of its level while
// it is busy itself. When the walk is over the document is freed and the
// completion (by default the owner's start actions) is called.
class DocumentLoader {
public:
    DocumentLoader(SpriteContainer* owner, ElementRegistry& registry);

    DocumentLoader(const DocumentLoader&) = delete;
    DocumentLoader& operator=(const DocumentLoader&) = delete;

    // One step; true while still busy.
    bool loadStep();
    // Takes over a parsed document and starts its walk: reads the root's
    // attributes into the owner and pushes the root's children. A null root
    // (a document that did not parse) finishes the load at once.
    void beginWalk(XmlElement* root);
    // Walks the element's children as a new level; the completion is called
    // with its argument when the level is done, or at once when the element
    // has no children.
    void pushTree(const XmlElement* element, void (*completion)(void* arg), void* completionArg);
    // Ends the load: frees the document and calls the completion.
    void finish();
    // Stops a load that is not done: ends the open elements and frees the
    // document, or cancels its file request. No completion is called.
    void unload();

    SpriteContainer* owner;
    std::vector<LoaderFrame> frames;
    // Levels pushed during a step; they join the walk at the next advance.
    std::vector<LoaderFrame> pendingFrames;
    std::optional<OpenElement> deferredBegin;
    // The file request of the document has been made.
    bool started = false;
    // The parsed document; null until parsed and after it is freed.
    XmlElement* tree = nullptr;
    bool done = false;
    // Called with the owner when the walk is over; null runs its start actions.
    void (*completion)(SpriteContainer* owner) = nullptr;

private:
    bool requestDocument();
    bool receiveDocument();
    bool walk();
    void advance();
    const XmlElement* nextElement() const;
    bool tryRegistry(ElementRegistry* registry, const XmlElement* element);
    void endOpenElements();
    void freeTree();

    ElementRegistry* registry_;
};

} // namespace kesto
