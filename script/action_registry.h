#pragma once

#include <functional>
#include <map>
#include <string>

namespace kesto {

class Action;
struct XmlElement;

// Builds the action of one data element; null when it cannot.
using ActionCreator = Action* (*)(const XmlElement* element);

// Element name to creator, filled at start-up and only read afterwards.
std::map<std::string, ActionCreator, std::less<>>& actionRegistry();

// The creator of an action class that is built from its element alone.
template <class T>
Action* createFromElement(const XmlElement* element)
{
    return new T(element);
}

// Enters the creator under the name; a later registration of the name wins.
void registerAction(const char* name, ActionCreator creator);
// The new action for the element's name (exact, case-sensitive); null when
// no creator is registered under it or the creator failed.
Action* createAction(const XmlElement* element);

} // namespace kesto
