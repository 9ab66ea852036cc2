#pragma once

#include "core/output_buffer.h"
#include "core/xml_writer.h"
#include "state/profile_section.h"

#include <string>

namespace kesto::test {

// The text a section writes into an open "section" element.
inline std::string writtenSection(ProfileSection& section)
{
    XmlWriter writer;
    writer.beginElement("section");
    section.write(writer);
    writer.endElement();
    return writer.buffer().joined();
}

} // namespace kesto::test
