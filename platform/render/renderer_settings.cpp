#include "platform/render/renderer_settings.h"

#include "core/config_events.h"

#include <algorithm>
#include "core/number_parse.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"
#include "scene/temp_textures.h"

namespace kesto {
namespace {

void readUnsigned(const XmlElement* section, const char* key, unsigned& value)
{
    if (const char* text = section->findAttribute(key))
        value = parseUnsigned32(text);
}

void onLoadSysConfig(const EventLoadSysConfigArgListType& args)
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
    if (!section)
        return;
    RendererSettings& settings = rendererSettings();
    readUnsigned(section, "default_temp_texture_width", settings.defaultTempTextureWidth);
    readUnsigned(section, "default_temp_texture_height", settings.defaultTempTextureHeight);
    readUnsigned(section, "preferred_full_screen_height", settings.preferredFullScreenHeight);
    resetTempTextureSize();
}

void resetTempTextureSize()
{
    const RendererSettings& settings = rendererSettings();
    TextureSettings& pages = textureSettings();
    pages.tempPageWidth = static_cast<int>(std::clamp(settings.defaultTempTextureWidth, 1u, 8192u));
    pages.tempPageHeight = static_cast<int>(std::clamp(settings.defaultTempTextureHeight, 1u, 8192u));
}

void connectRendererHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(onLoadSysConfig);
}

} // namespace kesto
