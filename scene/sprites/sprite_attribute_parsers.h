#pragma once

namespace kesto {

struct XmlElement;

// Click modes: how a point is tested against a sprite.
inline constexpr int kClickBounds = 1;
inline constexpr int kClickFirst = 2;
inline constexpr int kClickFirstLast = 3;
inline constexpr int kClickLast = 4;
inline constexpr int kClickNone = 5;
inline constexpr int kClickOnion = 6;
inline constexpr int kClickPixel = 7;
inline constexpr int kClickUpDown = 8;

// "click_mode": null or empty 6, "bounds" 1, "first" 2, "firstlast" and
// "first_last" 3, "last" 4, "none" 5, "onion" 6, "pixel" 7, "updown" 8, any
// other text 6. Keywords are compared exactly and whole.
int parseClickMode(const char* text);
// "filter_click_mask": empty 1, "1" and "smooth" 2, "grow" 3, any other text 0.
int parseMaskFilter(const char* text);
// "blend_mode", or "render_mode" when that is absent or empty: empty or
// absent 1, "normal" 1, "additive" 2, any other text 3.
int parseBlendMode(const XmlElement* element);

} // namespace kesto
