#pragma once

#include "core/xml_element.h"

namespace kesto {

// Parses a whole document text into the root record: blanks, processing
// instructions ("<?...?>") and comments before the root element are skipped,
// and whatever follows the root element is not read. False on any syntax
// error; the records carved so far are then left to the caller's rollback.
bool parseXmlText(XmlElement& root, char*& at, char* end);

} // namespace kesto
