#pragma once

#include "core/shared_ptr.h"
#include "screen_items/credits_file.h"
#include "script/action_list.h"
#include "script/watched.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kesto {

class DocumentLoader;
class Sprite;
class SpriteContainer;
struct EventDestroyingLayerArgListType;
struct EventRollCreditsLineArgListType;
struct EventRollCreditsStartArgListType;
struct EventRollCreditsStopArgListType;
struct XmlElement;

namespace screenItems {

// The layer item "credits_roll": rolls a credits file, one line at a time.
// Each line spawns clones of the layer's hidden string templates (a heading
// or a name, centred or in a side column) showing its texts, and runs the
// left, centre or right list on each; a clone goes when its run ends, and
// when the run of the clone spawned last ends the roll starts over. The
// file loads while the layer does; the roll lives until its layer goes.
class CreditsRoll {
public:
    CreditsRoll(SpriteContainer* layer, const XmlElement* element);
    ~CreditsRoll();

    CreditsRoll(const CreditsRoll&) = delete;
    CreditsRoll& operator=(const CreditsRoll&) = delete;

    // Fetches and reads the file; true while it is still on its way.
    bool loadStep();

    std::vector<CreditLine> lines;
    std::string path;
    SpriteContainer* layer;
    Sprite* centerSection = nullptr;
    Sprite* centerName = nullptr;
    Sprite* sideSection = nullptr;
    Sprite* sideName = nullptr;
    SharedPtr<ActionList> leftActions;
    SharedPtr<ActionList> centerActions;
    SharedPtr<ActionList> rightActions;
    // The position in lines of the line the next next_credit spawns.
    std::size_t next = 0;
    Watched<Sprite> lastSprite;

private:
    void onStart(const EventRollCreditsStartArgListType& args);
    void onLine(const EventRollCreditsLineArgListType& args);
    void onStop(const EventRollCreditsStopArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);
    void spawn(const std::u16string& text, bool isSection, bool centred, const SharedPtr<ActionList>& actions);
    // The run of the clone ended or was cancelled: the clone goes.
    void finish(Sprite* clone);

    int startConnection_ = 0;
    int lineConnection_ = 0;
    int stopConnection_ = 0;
    int layerConnection_ = 0;
};

// The text of the single line a roll shows when its file cannot be read.
inline constexpr char16_t kCreditsNotLoaded[] = u"Credits could not be loaded";

bool createCreditsRoll(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                       void** userData);
void endCreditsRoll(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                    void* userData);

} // namespace screenItems
} // namespace kesto
