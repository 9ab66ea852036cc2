#pragma once

namespace kesto {

class Character;
class NameExpression;
class Pointer;
struct Context;

// The pointer a text names: the context's own for an empty text, else the
// first pointer whose kind matches one of the '|'-separated patterns of the
// evaluated text, tried in order; null when none matches.
Pointer* resolvePointer(const NameExpression& text, const Context& context);
// The character a text names: for an empty text or "(layer)" the character
// named like the context's container, for "(sprite)" the one named like the
// context's sprite, for "(top)", "(bottom)" and "(level)" that container when
// it is a character, else the character of the evaluated name; null when
// there is none.
Character* resolveCharacter(const NameExpression& text, const Context& context);

} // namespace kesto
