/*
 * Runs a puzzle in which the player completes combinations of sprites shown on a HUD. Construction
 * reads the match sets and the queue of combinations, deals pieces onto markers and may show the
 * first combination. The combination at the back of the queue is the current one: advance writes
 * its element names onto the HUD sprites, matchElement marks a HUD sprite of the same name as
 * solved, and evaluate retires the combination once all are marked. Sprite names thus carry the
 * whole matching state.
 */
#include "games/combo_match_puzzle.h"

#include "core/event.h"
#include "core/random_stream.h"
#include "core/shuffle_vector.h"
#include "core/xml_element.h"
#include "games/puzzle_events.h"
#include "scene/containers/layer.h"
#include "scene/sprites/marker_sprite.h"
#include "scene/sprites/sprite_set.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "state/game_clock_actions.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

namespace kesto::solveItems {
namespace {

// Read by position into the list references, so the order must agree with the constants that index
// `lists`.
constexpr const char* kComboListAttributes[] = {"single_element_matched", "combo_completed", "add_element_to_hud",
                                           "new_combo_added"};
constexpr std::string_view kSolvedMark = "_solved";

// A set the layer has under a name that is not empty: the unnamed set must
// not stand in for a missing attribute.
SpriteSet* comboSpriteSet(Layer* layer, const std::string& name)
{
    return name.empty() ? nullptr : layer->findSpriteSet(name);
}

void runComboList(const SharedPtr<ActionList>& list, Context context)
{
    if (list)
        runActionList(context, nullptr, nullptr, list, nullptr);
}

// Limits the unsigned time before the cast: 3000000000 becomes 2147483647 instead of turning
// negative.
int comboMilliseconds(const XmlElement* element, const char* attributeName)
{
    std::uint32_t value = 0;
    element->readMilliseconds(attributeName, value, 0);
    return static_cast<int>(std::min<std::uint32_t>(value, INT_MAX));
}

} // namespace

ComboMatchPuzzle::ComboMatchPuzzle(const XmlElement* element, Layer* layer)
{
    for (std::size_t index = 0; index < listRefs.size(); ++index)
        listRefs[index].parse(element->readText(kComboListAttributes[index]), false);
    Event<EventAddComboMatchArgListType>::connect(this, &ComboMatchPuzzle::onAddComboMatch, addConnection_);
    Event<EventAdvanceComboMatchPuzzleArgListType>::connect(this, &ComboMatchPuzzle::onAdvance, advanceConnection_);
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        std::string_view childName = child->name;
        if (childName == "setup_match_pieces")
            readMatchSet(child, element, layer);
        else if (childName == "combo_solutions") {
            // The count covers every listed combination, also those kept out of the queue: four
            // listed with one unknown give a count of 4 and a queue of 3.
            combinationCount = 0;
            for (const XmlElement* combination = child->firstChild; combination;
                 combination = combination->nextSibling, ++combinationCount)
                // A combination the layer does not know cannot be shown or
                // completed; it stays out of the queue.
                if (SpriteSet* set = comboSpriteSet(layer, combination->readText("name")))
                    comboQueue.push_back(set);
        }
    }
    // The lists must be resolved before the advance below, which runs two of them. The deal uses
    // the match sets' own lists, resolved while the children were read.
    const Context inLayer{layer};
    for (std::size_t index = 0; index < listRefs.size(); ++index)
        lists[index] = listRefs[index].resolveUnlessEmpty(inLayer);
    deal(layer);
    std::int32_t advanceNow = 0;
    element->readInt("advance_puzzle", advanceNow, 0);
    if (advanceNow != 0)
        advance(layer);
    replaceGameClock(comboMilliseconds(element, "total_time"), comboMilliseconds(element, "fast_time"), nullptr,
                     advanceNow != 0);
}

ComboMatchPuzzle::~ComboMatchPuzzle()
{
    // The events hold handlers bound to this object, so both must be released before it goes.
    Event<EventAdvanceComboMatchPuzzleArgListType>::disconnect(advanceConnection_);
    Event<EventAddComboMatchArgListType>::disconnect(addConnection_);
}

void ComboMatchPuzzle::readMatchSet(const XmlElement* element, const XmlElement* puzzle, Layer* layer)
{
    MatchSet& set = matchSets.emplace_back();
    set.pieces = comboSpriteSet(layer, element->readText("sprite_set"));
    set.markers = comboSpriteSet(layer, element->readText("marker_set"));
    if (set.markers)
        for (const SpriteSet::Entry& entry : set.markers->entries)
            set.freeMarkers.push_back(entry.sprite);
    // Markers are taken from the back, so this shuffle decides where the dealt pieces land.
    shuffleVector(set.freeMarkers, *RandomStream::get(""));
    std::string dealList = element->readText("action_list");
    if (!dealList.empty())
        set.dealActions = ActionListRef(dealList, true).resolve(Context{layer});
    // The HUD is named on the puzzle element but looked up here, so it is set when the puzzle has
    // at least one "setup_match_pieces" child.
    hudSet = comboSpriteSet(layer, puzzle->readText("hud_sprites"));
}

// Shows the piece on the last free marker and gives the marker the piece's name, which is what
// matchElement compares. The marker stays in the free list; the caller has to pop it.
bool ComboMatchPuzzle::place(MatchSet& set, Sprite* piece, Layer* layer)
{
    Sprite* marker = set.freeMarkers.empty() ? nullptr : set.freeMarkers.back();
    if (!marker)
        return false;
    if (auto* showing = dynamic_cast<MarkerSprite*>(marker))
        showing->setMarked(piece);
    marker->setName(piece ? piece->name : std::string());
    runComboList(set.dealActions, Context{layer, marker});
    return true;
}

void ComboMatchPuzzle::deal(Layer* layer)
{
    // Members of the combinations are placed first, so that random filler cannot use up the
    // markers they need. Each goes to the first match set that owns it and has a marker left. When
    // markers run short, combinations listed earlier are served first.
    for (SpriteSet* combination : comboQueue)
        for (const SpriteSet::Entry& member : combination->entries)
            for (MatchSet& set : matchSets) {
                if (!set.pieces || set.freeMarkers.empty() || !set.pieces->contains(member.sprite))
                    continue;
                if (place(set, member.sprite, layer)) {
                    set.freeMarkers.pop_back();
                    break;
                }
            }
    RandomStream& stream = *RandomStream::get("");
    for (MatchSet& set : matchSets) {
        // Without pieces to draw from the markers stay as they are.
        if (!set.pieces || set.pieces->entries.empty())
            continue;
        while (!set.freeMarkers.empty()) {
            stream.step();
            // The remainder picks the entry: a state of 17 with 5 pieces gives index 2. Pieces may
            // repeat.
            Sprite* piece = set.pieces->entries[stream.state() % set.pieces->entries.size()].sprite;
            place(set, piece, layer);
            // Popped whether or not the piece was placed, so a null marker cannot keep the loop
            // going.
            set.freeMarkers.pop_back();
        }
    }
    // Shuffled after the deal, which walks the queue in document order; from here on the order
    // decides which combination is shown next.
    shuffleVector(comboQueue, stream);
}

// Leaves the queue as it is, since evaluate does the removing; calling this again shows the same
// combination with its HUD names restored.
void ComboMatchPuzzle::advance(SpriteContainer* layer)
{
    if (comboQueue.empty())
        return;
    const SpriteSet* combination = comboQueue.back();
    runComboList(lists[kNewComboAdded], Context{layer});
    if (!hudSet)
        return;
    for (std::size_t index = 0; index < hudSet->entries.size(); ++index) {
        Sprite* hud = hudSet->entries[index].sprite;
        // HUD sprites and combination elements pair up by index. Where either is missing, the name
        // stays and no list runs.
        Sprite* element = combination->entry(index);
        if (!hud || !element)
            continue;
        hud->setName(element->name);
        runComboList(lists[kAddElementToHud], Context{layer, hud});
    }
}

bool ComboMatchPuzzle::matchElement(const Sprite* sprite)
{
    if (!sprite || !hudSet)
        return false;
    // One call solves at most one HUD sprite. With two named "gem", the first match renames one to
    // "gem_solved", which no longer equals "gem", so the next match reaches the second.
    for (const SpriteSet::Entry& entry : hudSet->entries) {
        if (!entry.sprite || entry.sprite->name != sprite->name)
            continue;
        runComboList(lists[kSingleElementMatched], Context{entry.container, entry.sprite});
        entry.sprite->setName(entry.sprite->name + std::string(kSolvedMark));
        return true;
    }
    return false;
}

bool ComboMatchPuzzle::evaluate(Layer* layer, int& total, int& solved)
{
    solved = 0;
    total = hudSet ? static_cast<int>(hudSet->entries.size()) : 0;
    // With nothing left to solve, the HUD is reported as fully solved whatever its names say.
    if (comboQueue.empty()) {
        solved = total;
        return true;
    }
    if (hudSet)
        for (const SpriteSet::Entry& entry : hudSet->entries)
            if (entry.sprite && entry.sprite->name.find(kSolvedMark) != std::string::npos)
                ++solved;
    // The combination leaves the queue before its list runs, so that a list
    // that advances the puzzle shows the next combination, not this one.
    if (solved == total) {
        // With three HUD sprites and two marked, the counts are 3 and 2 and the combination stays.
        // At 3 and 3 it is removed, and the puzzle is finished if it was the last one.
        comboQueue.pop_back();
        runComboList(lists[kComboCompleted], Context{layer});
    }
    return comboQueue.empty();
}

void ComboMatchPuzzle::onAddComboMatch(const EventAddComboMatchArgListType& args)
{
    bool matched = matchElement(args.context.sprite);
    // The result pointer is optional; an event without a sprite reports 0.
    if (args.result)
        *args.result = matched ? 1 : 0;
}

void ComboMatchPuzzle::onAdvance(const EventAdvanceComboMatchPuzzleArgListType& args)
{
    advance(args.layer);
}

} // namespace kesto::solveItems
