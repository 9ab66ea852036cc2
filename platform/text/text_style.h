#pragma once

#include <cstdint>

namespace kesto {

struct XmlElement;

// How a text is drawn: a set of the bits below.
using TextStyleFlags = std::uint32_t;
inline constexpr TextStyleFlags kStyleStrikeThrough = 1;
inline constexpr TextStyleFlags kStyleUnderline = 2;
inline constexpr TextStyleFlags kStyleMultiLine = 4;
inline constexpr TextStyleFlags kStyleInvert = 8;

// Alignments: horizontal 0 left, 1 centre, 2 right; vertical 0 top, 1 centre,
// 2 bottom.
inline constexpr int kAlignStart = 0;
inline constexpr int kAlignCentre = 1;
inline constexpr int kAlignEnd = 2;

// "strike_through", "underline" and "invert", each on when present with a
// value that is not 0.
TextStyleFlags parseTextStyle(const XmlElement& element);
// "strike_through", "underline", "multiline" and "invert": each present one
// sets its bit from its value; an absent one keeps the bit of the defaults.
TextStyleFlags parseTextStyleFlags(TextStyleFlags defaults, const XmlElement& element);

// By the first letter: 'L' or 'l' left, 'R' or 'r' right, any other centre;
// a null or empty text gives the default.
int parseHorizontalAlignment(const char* text, int defaultAlignment);
// 'T' or 't' top, 'B' or 'b' bottom, any other centre; null or empty gives
// the default.
int parseVerticalAlignment(const char* text, int defaultAlignment);

} // namespace kesto
