/*
 * Prepares what string sprites need before a test makes one: a clock, a font and string table on
 * disk, FreeType and a loaded language. The constructor's order matters, since the files have to
 * exist before the table is polled. Sprites are then built from element text and moved on by
 * advancing time.
 */
#include "tests/support/string_sprite_scene.h"

#include "core/clock.h"
#include "core/xml_document.h"
#include "platform/compat/testing.h"
#include "platform/text/freetype_library.h"
#include "platform/text/string_table.h"
#include "scene/sprites/sprite_kinds.h"
#include "tests/support/text_data.h"
#include "tests/support/xml_documents.h"

namespace kesto::test {
namespace {

constexpr const char* kTable = "<t><language code=\"en\" font=\"sans\" size=\"16\">"
                               "<string key=\"word\" value=\"abc\"/>"
                               "<string key=\"ten\" value=\"abcdefghij\"/>"
                               "<string key=\"name\" value=\"Name\"/>"
                               "<string key=\"pre\" value=\"[\"/>"
                               "<string key=\"post\" value=\"]\"/>"
                               "<string key=\"spaced\" value=\"ab cd\"/>"
                               "<string key=\"bare\" value=\"no font\" font=\"\"/>"
                               "<menu key=\"menu\"><item name=\"a\" value=\"Play\"/>"
                               "<item name=\"b\" value=\"Quit\" size=\"24\"/></menu>"
                               "</language></t>";

} // namespace

StringSpriteScene::StringSpriteScene()
{
    // Virtual time is set first, so that global time starts from it.
    compat::useVirtualTime(1000);
    updateGlobalTime();
    folder_.enter();
    writeTestFont(folder_, "sans");
    writeStringTable(folder_, kTable);
    startFreeType();
    registerSpriteKinds();
    StringTable& table = StringTable::instance();
    table.requestLanguage("en");
    // Polls until the table reports no more work, at most 100 times so that a stuck load ends.
    for (int polls = 0; polls < 100 && table.poll(); ++polls) {
    }
}

StringSpriteScene::~StringSpriteScene()
{
    // Teardown reverses the setup: the table goes while FreeType is still running.
    StringTable::destroyInstance();
    stopFreeType();
}

std::unique_ptr<StringSprite> StringSpriteScene::makeSprite(const char* elementText, SpriteContainer* container)
{
    XmlElement* element = parseDocumentText(elementText);
    auto sprite = std::make_unique<StringSprite>(container, element, Clock::get(""));
    // The element is gone once the sprite is returned, so the constructor has to take everything
    // it needs from it.
    freeXmlDocument(element);
    return sprite;
}

void StringSpriteScene::advance(unsigned milliseconds)
{
    compat::advanceVirtualTime(milliseconds);
    updateGlobalTime();
}

} // namespace kesto::test
