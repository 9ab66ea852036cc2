/*
 * Connects script elements to the display: actions change the window, conditions read its state
 * when they are tested. The two window actions take different paths, since a size is posted as an
 * event and applied later, while a mode change calls the display hook directly. As a result,
 * "if_window_size" can still see the old size when it follows "set_window_size" in the same list.
 */
#include "actions/display_actions.h"

#include "core/app_events.h"
#include "core/display_hooks.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "script/action_registry.h"

namespace kesto::actions {

SetWindowSize::SetWindowSize(const XmlElement* element)
{
    element->readUnsigned("width", width, 0);
    element->readUnsigned("height", height, 0);
}

int SetWindowSize::run(Context*, void**)
{
    // The values are read as unsigned but the event carries int, hence the casts.
    postEvent<EventSetWindowedSizeArgListType>(static_cast<int>(width), static_cast<int>(height));
    return kActionDone;
}

int SetFullscreenWindowed::run(Context*, void**)
{
    Display::setFullscreen(fullscreen);
    return kActionDone;
}

int SetLetterboxStretchDisplay::run(Context*, void**)
{
    return kActionDone;
}

IfWindowSize::IfWindowSize(const XmlElement* element) : ConditionalAction(element)
{
    element->readUnsigned("width", width, 0);
    element->readUnsigned("height", height, 0);
}

bool IfWindowSize::test(Context*)
{
    int storedWidth = 0;
    int storedHeight = 0;
    Display::windowedSize(storedWidth, storedHeight);
    // The stored size is signed, so it is cast to match the attributes. An absent attribute counts
    // as 0 and matches only a stored 0.
    return static_cast<std::uint32_t>(storedWidth) == width && static_cast<std::uint32_t>(storedHeight) == height;
}

bool IfLandscape::test(Context*)
{
    return Display::isLandscape();
}

bool IfFullscreen::test(Context*)
{
    return Display::isFullscreen();
}

} // namespace kesto::actions

namespace kesto {

void registerDisplayActions()
{
    using namespace actions;
    registerAction("set_window_size", createFromElement<SetWindowSize>);
    // These classes take a flag instead of the element, so each name needs a lambda that fixes its
    // value.
    registerAction("set_fullscreen", [](const XmlElement*) -> Action* { return new SetFullscreenWindowed(true); });
    registerAction("set_windowed", [](const XmlElement*) -> Action* { return new SetFullscreenWindowed(false); });
    registerAction("set_letterbox", [](const XmlElement*) -> Action* { return new SetLetterboxStretchDisplay(true); });
    registerAction("stretch_display",
                   [](const XmlElement*) -> Action* { return new SetLetterboxStretchDisplay(false); });
    registerAction("if_window_size", createFromElement<IfWindowSize>);
    registerAction("if_supports_letterbox", createFromElement<IfSupportsLetterbox>);
    registerAction("if_letterbox", createFromElement<IfLetterbox>);
    registerAction("if_landscape", createFromElement<IfLandscape>);
    registerAction("if_fullscreen", createFromElement<IfFullscreen>);
}

} // namespace kesto
