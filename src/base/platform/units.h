// Twips (1440 to the inch) and colour numbers (R + 256·G + 65536·B) as the program reckons them.
#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

namespace platform {

// Twips per pixel across and down, from the screen's logical DPI (15 at 96 DPI).
double TwipsPerPixelX();
double TwipsPerPixelY();
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);

// A colour number as a QColor; system colours (&H80000000 + index) map to the palette.
QColor ColorFromNumber(long color);
long NumberFromColor(const QColor& color);
// A number of twips as a whole number (halves to the even neighbour), held within the range of an int;
// 0 for a value that is not finite.
inline int RoundTwips(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(std::nearbyint(value), -2147483647.0, 2147483647.0));
}

inline long RGB(int r, int g, int b) {
    return (r & 255) + 256L * (g & 255) + 65536L * (b & 255);
}

// System colours.
constexpr long vbScrollBars = 0x80000000L;
constexpr long vbWindowBackground = 0x80000005L;
constexpr long vbWindowText = 0x80000008L;
constexpr long vbButtonFace = 0x8000000FL;
constexpr long vbButtonShadow = 0x80000010L;
constexpr long vbGrayText = 0x80000011L;
constexpr long vbButtonText = 0x80000012L;
constexpr long vbHighlight = 0x8000000DL;
constexpr long vbHighlightText = 0x8000000EL;
constexpr long vbInfoBackground = 0x80000018L;

} // namespace platform
