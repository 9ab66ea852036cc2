#pragma once

#include <cstdint>
#include <string>

namespace kesto {

struct XmlElement;

// The recommended machine for one Windows family; 0 means not given.
struct SpecRecord {
    std::uint32_t clock = 0;
    std::uint32_t mainMemory = 0;
    std::uint32_t videoMemory = 0;
};

struct SystemSpecs {
    SpecRecord xp;
    SpecRecord vista;
    SpecRecord win7;
};

SystemSpecs& systemSpecs();

// The "system_specs" section reader (connected at start-up).
void readSystemSpecsSection(const XmlElement* root);
// Compares the machine with the recommendation of its Windows family and,
// when it falls short, asks the player whether to go on; false when declined.
bool checkSystemSpecs();

// "%d MHz" below 1000, else "%3.1f GHz"; "%d MB" below 1024, else "%3.1f GB".
std::u16string formatMegahertz(std::uint32_t value);
std::u16string formatMegabytes(std::uint32_t value);

// Connects the section reader to the system configuration event.
void connectSystemSpecsHooks();

} // namespace kesto
