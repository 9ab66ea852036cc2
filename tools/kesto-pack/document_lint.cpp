#include "tools/kesto-pack/document_lint.h"

#include "core/array_allocation.h"
#include "core/element_registries.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "script/action_list.h"
#include "script/action_registry.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kesto::pack {
namespace {

// Elements of a container's document whose children form one action list.
constexpr std::array<std::string_view, 9> kActionListSections = {
    "action_list",  "all_found_actions", "bypass_actions", "hidden_actions", "load_actions",
    "shown_actions", "solve_actions",    "start_actions",  "unsolve_actions",
};
// Elements whose children each hold lists: the entries of an action set, the
// steps of a sequence.
constexpr std::array<std::string_view, 3> kListGroupSections = {"action_sequence", "action_set", "sprite"};
// Elements whose children are walked as the document's own elements.
constexpr std::array<std::string_view, 3> kNestedSections = {"secondary_solve_state", "solve_block", "solve_state"};
// Children of an action or of an action-set entry that hold an action list
// of their own: the branches of conditions and entries, and the lists of the
// long-running actions.
constexpr std::array<std::string_view, 6> kListChildren = {"complete", "false",   "interrupted",
                                                           "not_started", "starting", "true"};
// Actions whose children are choices, each holding an action list.
constexpr std::array<std::string_view, 1> kChoiceActions = {"random_actions"};
// Actions whose children are data the action keeps for what it makes (a
// modifier's thresholds), whatever their names, and hold no actions.
constexpr std::array<std::string_view, 1> kDataActions = {"attach_modifier"};

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool hasListChild(const XmlElement* element)
{
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        if (isOneOf(kListChildren, child->name))
            return true;
    return false;
}

class DocumentLint {
public:
    // `parsed` is the buffer the parser worked in; `text` the document as
    // written, whose line breaks the parser may have overwritten.
    DocumentLint(const std::string& path, const char* parsed, const std::string& text)
        : path_(path), parsed_(parsed), text_(text)
    {
    }

    // The engine walks nested sections level by level without recursion, so
    // they may nest to any depth; so does this walk, with a work list of the
    // elements still to check, the next one last.
    void checkContainer(const XmlElement* root, ElementRegistry& registry)
    {
        std::vector<const XmlElement*> pending;
        pushInOrder(pending, containerElementsOf(root));
        while (!pending.empty()) {
            const XmlElement* element = pending.back();
            pending.pop_back();
            pushInOrder(pending, checkContainerElement(element, registry));
        }
    }

    void checkSprite(const XmlElement* element)
    {
        if (spriteKindRegistry().find(std::string_view(element->name)) == spriteKindRegistry().end())
            reportUnknown(element, "sprite kind");
    }

    std::vector<std::string> problems;

private:
    static std::vector<const XmlElement*> containerElementsOf(const XmlElement* parent)
    {
        std::vector<const XmlElement*> elements;
        for (const XmlElement* child = parent->firstChild; child; child = child->nextSibling)
            elements.push_back(child);
        return elements;
    }

    static void pushInOrder(std::vector<const XmlElement*>& pending, const std::vector<const XmlElement*>& elements)
    {
        pending.insert(pending.end(), elements.rbegin(), elements.rend());
    }

    // Checks the element and its action lists; answers the elements nested in
    // it that are the document's own, in document order.
    std::vector<const XmlElement*> checkContainerElement(const XmlElement* element, ElementRegistry& registry)
    {
        std::string_view name = element->name;
        bool known = false;
        std::string chain;
        for (const ElementRegistry* link = &registry; link && !known; link = link->parent()) {
            known = link->hasEntry(name);
            chain += (chain.empty() ? "" : ", ") + link->kind();
        }
        if (!known)
            reportUnknown(element, "element", " (" + chain + ")");

        if (isOneOf(kActionListSections, name)) {
            checkActionList(element, 1);
        } else if (isOneOf(kListGroupSections, name)) {
            for (const XmlElement* entry = element->firstChild; entry; entry = entry->nextSibling)
                checkChildLists(entry, 1);
        } else if (isOneOf(kNestedSections, name)) {
            return containerElementsOf(element);
        } else if (name == "if") {
            // The branches hold the document's own elements.
            std::vector<const XmlElement*> nested;
            for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
                std::string_view childName = child->name;
                if (childName == "true" || childName == "false")
                    for (const XmlElement* inner = child->firstChild; inner; inner = inner->nextSibling)
                        nested.push_back(inner);
                else
                    nested.push_back(child);
            }
            return nested;
        }
        return {};
    }

    // `depth` counts the lists around the list's actions, the list included,
    // as the engine counts them while building.
    void checkActionList(const XmlElement* list, int depth)
    {
        const XmlElement* first = list->firstChild;
        while (first && std::string_view(first->name) == "label")
            first = first->nextSibling;
        if (first && depth > kMaxListNesting) {
            reportTooDeep(first);
            return;
        }
        for (const XmlElement* child = first; child; child = child->nextSibling)
            if (std::string_view(child->name) != "label")
                checkAction(child, depth);
    }

    void checkAction(const XmlElement* action, int depth)
    {
        if (actionRegistry().find(std::string_view(action->name)) == actionRegistry().end())
            reportUnknown(action, "action");
        if (isOneOf(kDataActions, action->name))
            return;
        if (isOneOf(kChoiceActions, action->name)) {
            for (const XmlElement* choice = action->firstChild; choice; choice = choice->nextSibling)
                checkActionList(choice, depth + 1);
        } else {
            checkChildLists(action, depth + 1);
        }
    }

    // The named list children when there are any, else every child as one list.
    void checkChildLists(const XmlElement* element, int depth)
    {
        if (!hasListChild(element)) {
            checkActionList(element, depth);
            return;
        }
        for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
            if (isOneOf(kListChildren, child->name))
                checkActionList(child, depth);
    }

    void reportUnknown(const XmlElement* element, const std::string& what, const std::string& where = "")
    {
        problems.push_back(placeOf(element) + ": unknown " + what + " \"" + element->name + "\"" + where);
    }

    void reportTooDeep(const XmlElement* element)
    {
        problems.push_back(placeOf(element) + ": action \"" + element->name + "\" nested in more than " +
                           std::to_string(kMaxListNesting) + " action lists");
    }

    // "PATH:LINE" of the element.
    std::string placeOf(const XmlElement* element) const
    {
        // Names point into the parsed buffer, at their offset in the text.
        auto offset = static_cast<std::size_t>(element->name - parsed_);
        long line = 1 + std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
        return path_ + ":" + std::to_string(line);
    }

    const std::string& path_;
    const char* parsed_;
    const std::string& text_;
};

} // namespace

DocumentKind documentKindOf(std::string_view path)
{
    std::filesystem::path file(path);
    std::string extension = file.extension().string();
    if (extension == ".kel")
        return DocumentKind::Sprites;
    if (extension == ".kcu")
        return DocumentKind::Cursor;
    if (extension != ".kls")
        return DocumentKind::Plain;
    if (file.filename() == "gamedata.kls")
        return DocumentKind::GameData;
    if (file.parent_path().filename() == "characters")
        return DocumentKind::Character;
    return DocumentKind::Layer;
}

std::vector<std::string> lintDocument(const std::string& path, const std::string& bytes)
{
    auto* buffer = static_cast<char*>(allocateArray(bytes.size()));
    if (!buffer)
        return {path + ": out of memory"};
    std::memcpy(buffer, bytes.data(), bytes.size());
    XmlElement* root = parseXmlDocument(path.c_str(), buffer, buffer, static_cast<std::uint32_t>(bytes.size()), false);
    if (!root)
        return {path + ": not a well-formed document"};

    DocumentLint lint(path, buffer, bytes);
    switch (documentKindOf(path)) {
    case DocumentKind::Layer:
        lint.checkContainer(root, layerElementRegistry());
        break;
    case DocumentKind::GameData:
        lint.checkContainer(root, gameDataSectionRegistry());
        break;
    case DocumentKind::Character:
        lint.checkContainer(root, characterRegistry());
        break;
    case DocumentKind::Sprites:
        for (const XmlElement* child = root->firstChild; child; child = child->nextSibling)
            lint.checkSprite(child);
        break;
    case DocumentKind::Cursor:
        if (root->firstChild)
            lint.checkSprite(root->firstChild);
        break;
    case DocumentKind::Plain:
        break;
    }
    freeXmlDocument(root);
    return std::move(lint.problems);
}

} // namespace kesto::pack
