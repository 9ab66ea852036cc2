/*
 * Compares the machine's clock, main memory and video memory with recommended figures from the
 * configuration, and asks the player whether to go on when one falls short. The configuration
 * event fills a process-wide table with one record per Windows family, and the check later picks
 * the record for the running system. The section has to be read before the check, because records
 * still at 0 are met by every machine.
 */
#include "app/system_specs.h"

#include "core/config_events.h"
#include "core/startup_hooks.h"
#include "core/wait_until.h"
#include "core/xml_element.h"
#include "platform/caption_word.h"
#include "platform/compat/win32.h"
#include "platform/render/renderer.h"
#include "platform/system_info.h"
#include "platform/text/string_table.h"

#include <charconv>
#include <cstdlib>

namespace kesto {
namespace {

constexpr std::size_t kQuestionLength = 1023;

// Turns each char into one UTF-16 unit, which fits the ASCII digits and unit names passed here.
std::u16string widen(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

// A value below the unit is written whole; from the unit on it is divided and gets one decimal.
// With unit 1024, 512 gives "512 MB", 1024 gives "1.0 GB" and 1536 gives "1.5 GB".
std::u16string formatScaled(std::uint32_t value, std::uint32_t unit, std::string_view small, std::string_view large)
{
    char digits[32];
    char* end = nullptr;
    if (value < unit) {
        end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return widen(std::string_view(digits, static_cast<std::size_t>(end - digits))) + widen(small);
    }
    double scaled = static_cast<double>(value) / unit;
    end = std::to_chars(digits, digits + sizeof digits, scaled, std::chars_format::fixed, 1).ptr;
    return widen(std::string_view(digits, static_cast<std::size_t>(end - digits))) + widen(large);
}

// A missing attribute and text that does not start with a number both give 0, which fillGaps takes
// as not given.
std::uint32_t readDecimal(const XmlElement* element, const char* name)
{
    const char* text = element->findAttribute(name);
    return text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : 0;
}

void readRecord(const XmlElement* element, SpecRecord& record)
{
    record.clock = readDecimal(element, "clock");
    record.mainMemory = readDecimal(element, "main_mem");
    record.videoMemory = readDecimal(element, "video_mem");
}

void fillGaps(SpecRecord& record, const SpecRecord& from)
{
    if (record.clock == 0)
        record.clock = from.clock;
    if (record.mainMemory == 0)
        record.mainMemory = from.mainMemory;
    if (record.videoMemory == 0)
        record.videoMemory = from.videoMemory;
}

void onLoadSystemSpecsConfig(const EventLoadSysConfigArgListType& args)
{
    readSystemSpecsSection(args.root);
}

} // namespace

SystemSpecs& systemSpecs()
{
    static SystemSpecs specs;
    return specs;
}

std::u16string formatMegahertz(std::uint32_t value)
{
    return formatScaled(value, 1000, " MHz", " GHz");
}

std::u16string formatMegabytes(std::uint32_t value)
{
    return formatScaled(value, 1024, " MB", " GB");
}

void readSystemSpecsSection(const XmlElement* root)
{
    const XmlElement* section = root ? root->findChild("system_specs") : nullptr;
    if (!section)
        return;
    SystemSpecs& specs = systemSpecs();
    SpecRecord base;
    readRecord(section, base);
    struct Family {
        const char* name;
        SpecRecord& record;
    };
    // readRecord overwrites all three fields, so a figure the child leaves out becomes 0 and is
    // then inherited below.
    for (Family family : {Family{"xp", specs.xp}, Family{"vista", specs.vista}, Family{"win7", specs.win7}})
        if (const XmlElement* child = section->findChild(family.name))
            readRecord(child, family.record);
    // The order matters, since each family inherits from the one before it after that one is
    // complete. With main_mem 512 on the section and 1024 on "vista" alone, xp ends at 512, vista
    // at 1024 and win7 at 1024.
    fillGaps(specs.xp, base);
    fillGaps(specs.vista, specs.xp);
    fillGaps(specs.win7, specs.vista);
}

bool checkSystemSpecs()
{
    const SystemInformation& info = systemInformation();
    const SystemSpecs& specs = systemSpecs();
    const SpecRecord& wanted = info.isWindows7OrLater ? specs.win7 : info.isVistaOrLater ? specs.vista : specs.xp;
    Renderer* device = renderer();
    std::uint32_t videoMemory = device ? device->videoMemory() : 0;
    // Without a renderer the video memory is 0, and a 0 is left out of the comparison instead of
    // counting as too little.
    bool short_ = info.cpuClockMHz < wanted.clock || info.mainMemoryMB < wanted.mainMemory ||
                  (videoMemory != 0 && videoMemory < wanted.videoMemory);
    if (!short_)
        return true;

    auto loaded = [] { return !StringTable::instance().poll(); };
    if (!loaded())
        waitUntil(loaded, 100);

    std::u16string text = u"Your system does not meet the recommended specifications for this product:\n\n"
                          u"     CPU speed: " +
                          formatMegahertz(info.cpuClockMHz) + u" (recommended: " + formatMegahertz(wanted.clock) +
                          u")\n     Main Memory: " + formatMegabytes(info.mainMemoryMB) + u" (recommended: " +
                          formatMegabytes(wanted.mainMemory) + u")\n";
    if (videoMemory != 0)
        text += u"     Video Memory: " + formatMegabytes(videoMemory) + u" (rcommended: " +
                formatMegabytes(wanted.videoMemory) + u")\n";
    text += u"\nYou may experience performance problems running this product, do you want to continue?";
    if (text.size() > kQuestionLength)
        text.resize(kQuestionLength);
    // Only Yes lets the start go on; a message box that could not be shown returns 0 and so counts
    // as declined.
    return MessageBoxW(nullptr, text.c_str(), captionWord().c_str(), MB_YESNO) == IDYES;
}

void connectSystemSpecsHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(onLoadSystemSpecsConfig);
}

} // namespace kesto
