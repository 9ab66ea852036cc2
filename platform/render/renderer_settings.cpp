/*
 * Reads the renderer's settings from the window_directx section of the system configuration and
 * derives the temporary texture page size from them. connectRendererHooks() registers the handler
 * that does this when the configuration event arrives.
 */
#include "platform/render/renderer_settings.h"

#include "core/config_events.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"
#include "platform/render/temp_textures.h"

#include <algorithm>

namespace kesto {
namespace {

void onLoadRendererConfig(const EventLoadSysConfigArgListType& args)
{
    readWindowDirectXSection(args.root);
}

} // namespace

RendererSettings& rendererSettings()
{
    static RendererSettings settings;
    return settings;
}

void readWindowDirectXSection(const XmlElement* root)
{
    const XmlElement* section = root ? root->findChild("window_directx") : nullptr;
    // Without a root or section, both the settings and the page size stay untouched.
    if (!section)
        return;
    RendererSettings& settings = rendererSettings();
    // A key that is absent keeps its value.
    section->readUnsigned("default_temp_texture_width", settings.defaultTempTextureWidth,
                          settings.defaultTempTextureWidth);
    section->readUnsigned("default_temp_texture_height", settings.defaultTempTextureHeight,
                          settings.defaultTempTextureHeight);
    section->readUnsigned("preferred_full_screen_height", settings.preferredFullScreenHeight,
                          settings.preferredFullScreenHeight);
    // Runs after the reads so that the pages follow the new values.
    resetTempTextureSize();
}

void resetTempTextureSize()
{
    const RendererSettings& settings = rendererSettings();
    TextureSettings& pages = textureSettings();
    // Clamped while still unsigned, so a huge value cannot turn negative in the cast: 0 becomes 1
    // and 10000 becomes 8192.
    pages.tempPageWidth = static_cast<int>(std::clamp(settings.defaultTempTextureWidth, 1u, 8192u));
    pages.tempPageHeight = static_cast<int>(std::clamp(settings.defaultTempTextureHeight, 1u, 8192u));
}

void connectRendererHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(onLoadRendererConfig);
}

} // namespace kesto
