/*
 * Keeps a profile's level results and turns them into save elements and back. Reading appends one
 * result per child, writing emits them in stored order, and recordResult replaces a stored result
 * when a better one comes in. Lookups and counts scan the whole list, which is in order of arrival
 * and not sorted by level index.
 */
#include "state/levels_section.h"

#include "core/xml_element.h"
#include "core/xml_writer.h"
#include "state/level_record.h"

namespace kesto::profileSections {
namespace {

// The first letters must stay those parseRankLetter knows, because readRank reads the saved text
// through it. For kRankNone the null makes write leave the attribute out, and reading then falls
// back to kRankNone.
const char* rankName(std::int32_t rank)
{
    switch (rank) {
    case kRankFail:
        return "fail";
    case kRankPass:
        return "pass";
    case kRankExpert:
        return "expert";
    case kRankMaster:
        return "master";
    default:
        return nullptr;
    }
}

std::int32_t readRank(const XmlElement* element)
{
    // When readInt reports a "passed" value, "rank" is not looked at.
    std::int32_t passed = 0;
    if (element->readInt("passed", passed, 0))
        return passed != 0 ? kRankPass : kRankFail;
    return parseRankLetter(element->findAttribute("rank"), kRankNone);
}

// The half millisecond makes the seconds read back, truncated, give the same
// whole millisecond; both constants are single precision, as the time is.
float secondsOf(std::uint32_t milliseconds)
{
    return static_cast<float>(milliseconds) * 0.001f + 0.0005f;
}

} // namespace

void Levels::read(const XmlElement* element)
{
    // Appends to what the section already holds; nothing is cleared first.
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        LevelResult result;
        std::uint32_t index = 0;
        child->readUnsigned("index", index, 0);
        result.levelIndex = static_cast<std::int32_t>(index);
        result.rank = readRank(child);
        child->readMilliseconds("time", result.time, 0);
        child->readUnsigned("score", result.score, 0);
        results.push_back(result);
    }
}

void Levels::write(XmlWriter& writer)
{
    for (const LevelResult& result : results) {
        writer.beginElement("score");
        writer.writeUIntAttribute("index", static_cast<std::uint32_t>(result.levelIndex));
        if (const char* rank = rankName(result.rank))
            writer.writeStringAttribute("rank", rank);
        // 1234 ms goes out as about 1.2345, which truncates back to 1234.
        writer.writeFloatAttribute("time", secondsOf(result.time));
        writer.writeUIntAttribute("score", result.score);
        writer.endElement();
    }
}

const LevelResult* Levels::findResult(std::int32_t levelIndex) const
{
    for (const LevelResult& result : results)
        if (result.levelIndex == levelIndex)
            return &result;
    return nullptr;
}

bool Levels::recordResult(const LevelResult& result)
{
    // The cast only removes the const that findResult adds; results is not const in this method.
    auto* stored = const_cast<LevelResult*>(findResult(result.levelIndex));
    if (!stored) {
        results.push_back(result);
        return true;
    }
    // A higher rank wins even with a lower score. At equal rank the score difference is read as
    // signed: 90 against a stored 100 gives -10 and keeps the old result, and an equal score gives
    // 0 and keeps it too.
    bool better = result.rank != stored->rank
                      ? result.rank > stored->rank
                      : static_cast<std::int32_t>(result.score - stored->score) > 0;
    if (better)
        *stored = result;
    return better;
}

std::uint32_t Levels::countAtLeast(std::int32_t rank) const
{
    // Counts entries, not distinct levels.
    std::uint32_t count = 0;
    for (const LevelResult& result : results)
        if (result.rank >= rank)
            ++count;
    return count;
}

std::int32_t Levels::highestPassedIndex() const
{
    // Starts below index 0 so that a pass on the first level is still noticed.
    std::int32_t highest = -1;
    for (const LevelResult& result : results)
        if (result.rank >= kRankPass && result.levelIndex > highest)
            highest = result.levelIndex;
    return highest;
}

} // namespace kesto::profileSections
