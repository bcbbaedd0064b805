/*
 * Converts between twips and pixels using the primary screen's logical DPI, and between the
 * program's numeric colours and QColor. The DPI is read once and kept until the primary screen
 * changes, is destroyed or changes its logical DPI. A colour number with bit 31 set is a system
 * colour picked by its low byte from the application palette; any other is read as 0x00BBGGRR.
 */
#include "platform/units.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <cmath>

namespace platform {

namespace {
// The primary screen's logical DPI, read once per screen: layout converts units for every control it moves.
struct DpiCache {
    QScreen* screen = nullptr;
    double x = 96.0, y = 96.0;
};

const DpiCache& dpi() {
    static DpiCache cache;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != cache.screen) {
        cache.screen = screen;
        // Resetting to 96 first means that no screen, or a DPI reported as zero or less, gives 96.
        cache.x = cache.y = 96.0;
        if (screen) {
            if (screen->logicalDotsPerInchX() > 0) cache.x = screen->logicalDotsPerInchX();
            if (screen->logicalDotsPerInchY() > 0) cache.y = screen->logicalDotsPerInchY();
            // Clearing cache.screen makes the next call read the DPI again.
            QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, screen, [] { cache.screen = nullptr; });
            QObject::connect(screen, &QObject::destroyed, [] { cache.screen = nullptr; });
        }
    }
    return cache;
}
double dpiX() {
    return dpi().x;
}
double dpiY() {
    return dpi().y;
}
} // namespace

double TwipsPerPixelX() {
    // 1440 twips make an inch, so at 96 DPI a pixel is 15 twips and 1440 twips give 96 pixels.
    return 1440.0 / dpiX();
}
double TwipsPerPixelY() {
    return 1440.0 / dpiY();
}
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
    // A negative number other than -1 is taken as its low 32 bits, so -2147483643 becomes
    // 0x80000005, whose low byte 5 picks the palette's Base colour.
    if (color < 0 && color != -1) color = static_cast<long>(static_cast<unsigned long>(color) & 0xFFFFFFFFUL);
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
        // Low bytes not listed, including that of -1, give the Window colour.
        default:
            return pal.color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(color & 255), static_cast<int>((color >> 8) & 255),
                  static_cast<int>((color >> 16) & 255));
}

long NumberFromColor(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

} // namespace platform
