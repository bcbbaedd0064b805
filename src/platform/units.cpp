/*
 * Converts between twips and pixels at the primary screen's logical DPI, falling back to 96 when
 * there is no screen or a non-positive reading, and between packed colour numbers and QColor.
 */
#include "platform/units.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <cmath>

namespace platform {

namespace {
double dpiX() {
    if (auto* screen = QGuiApplication::primaryScreen()) {
        double dpi = screen->logicalDotsPerInchX();
        if (dpi > 0) return dpi;
    }
    return 96.0;
}
double dpiY() {
    if (auto* screen = QGuiApplication::primaryScreen()) {
        double dpi = screen->logicalDotsPerInchY();
        if (dpi > 0) return dpi;
    }
    return 96.0;
}
} // namespace

// 1440 twips make an inch: at 96 DPI a pixel is 15 twips, at 144 DPI it is 10.
double TwipsPerPixelX() {
    return 1440.0 / dpiX();
}
double TwipsPerPixelY() {
    return 1440.0 / dpiY();
}
// Rounded to the nearest pixel, halves away from zero: 1500 twips at 96 DPI give 100.
int TwipsToPixelsX(int twips) {
    return static_cast<int>(std::lround(twips / TwipsPerPixelX()));
}
int TwipsToPixelsY(int twips) {
    return static_cast<int>(std::lround(twips / TwipsPerPixelY()));
}
int PixelsToTwipsX(int pixels) {
    return static_cast<int>(std::lround(pixels * TwipsPerPixelX()));
}
int PixelsToTwipsY(int pixels) {
    return static_cast<int>(std::lround(pixels * TwipsPerPixelY()));
}

QColor ColorFromNumber(long color) {
    // Negative numbers other than -1 are cut to their low 32 bits, so the high-bit test below sees
    // them.
    if (color < 0 && color != -1) color = static_cast<long>(static_cast<unsigned long>(color) & 0xFFFFFFFFUL);
    // With the high bit set the low byte picks a palette role; unlisted values, -1 among them,
    // fall back to the window colour.
    if ((color & 0x80000000L) != 0) {
        QPalette pal = QGuiApplication::palette();
        switch (color & 0xFF) {
        case 0x00:
            return pal.color(QPalette::Button);
        case 0x05:
            return pal.color(QPalette::Base);
        case 0x08:
            return pal.color(QPalette::Text);
        case 0x0D:
            return pal.color(QPalette::Highlight);
        case 0x0E:
            return pal.color(QPalette::HighlightedText);
        case 0x0F:
            return pal.color(QPalette::Button);
        case 0x10:
            return pal.color(QPalette::Dark);
        case 0x11:
            return pal.color(QPalette::Disabled, QPalette::Text);
        case 0x12:
            return pal.color(QPalette::ButtonText);
        case 0x18:
            return pal.color(QPalette::ToolTipBase);
        default:
            return pal.color(QPalette::Window);
        }
    }
    // Otherwise the low byte is red, then green, then blue: 0x0000FF is pure red.
    return QColor(static_cast<int>(color & 255), static_cast<int>((color >> 8) & 255),
                  static_cast<int>((color >> 16) & 255));
}

long NumberFromColor(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

} // namespace platform
