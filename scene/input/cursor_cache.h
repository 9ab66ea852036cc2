#pragma once

#include "core/shared_ptr.h"
#include "scene/input/cursor.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kesto {

class Sprite;

// The cursors of documents by name. The entries are weak: the cache never
// keeps a cursor alive, and a dying cursor takes its entry out.
std::map<std::string, SharedPtr<Cursor>, std::less<>>& cursorNameMap();

// The cursor of that name: the one alive, or a new one whose document is
// requested at once. Null for an empty name, which no document has.
SharedPtr<Cursor> getCursor(const std::string& name);
// Keeps the cursor of that name alive: locked until shutdown, else until the
// next layer transition unless it is locked already.
void cacheCursor(const std::string& name, bool lock);
// The image of the cached cursor of that name; null when there is none.
Sprite* findCursorSprite(std::string_view name);
// A dying cursor of a document takes its name out of the cache.
void forgetCursor(const Cursor* cursor);

// Every tick, from the pointers' update: the cursors' documents and images
// load.
void advanceCursorLoads();
// Every tick: the images of the cursors that are ready step.
void updateCursors();

// Layer transitions drop the cursors cached without a lock; shutdown drops
// the locked ones too.
void connectCursorHooks();

} // namespace kesto
