#pragma once

// The icon-font glyphs of the players' buttons.
#include <QChar>

namespace PlayerGlyphs {

constexpr QChar kGlyphFullSize(0xE720);
constexpr QChar kGlyphRestore(0xE71F);
constexpr QChar kGlyphPlay(0xE71C);
constexpr QChar kGlyphPause(0xE71E);
constexpr QChar kGlyphBack(0xE650);
constexpr QChar kGlyphClose(0xE673);
constexpr QChar kGlyphSound(0xE71D);
constexpr QChar kGlyphMuted(0xE721);
constexpr QChar kGlyphReplay(0xE6A7);

}  // namespace PlayerGlyphs
