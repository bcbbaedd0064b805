/*
 * Builds the splash window and runs it. The constructor lays out every control in twips, styles
 * the labels and wires the handlers. FormLoad fills in the texts and the logo, then starts the
 * timer. A timer tick, a key press with a non-zero character or a click on Frame1 each calls
 * Close, which stops the timer and unloads the form if it is still loaded. ShowSplash keeps the
 * form on the stack and shows it modally.
 */
#include "startup/splash.h"

#include "startup/logo.h"

#include "platform/app.h"
#include "platform/units.h"

namespace startup {

using platform::RGB;

namespace {

const QString kFont = QStringLiteral("Arial");

// The container is set before Move, so the position is taken within that container; Метка1 at 60,
// 90 lies inside Рамка1.
void place(platform::Control& c, platform::Control& container, int left, int top, int width, int height) {
    c.SetContainer(&container);
    c.Move(left, top, width, height);
}

void styleLabel(platform::Label& l, double size, bool bold, long color, int alignment) {
    l.SetFontName(kFont);
    l.SetFontSize(size);
    l.SetFontBold(bold);
    l.SetForeColor(color);
    l.SetAlignment(alignment);
    // BackStyle 0 makes the label's background transparent, so the white of the frame shows
    // through.
    l.SetBackStyle(0);
}

} // namespace

frmSplash::frmSplash(int intervalMs)
    : Form(QStringLiteral("frmSplash")), Frame1(QStringLiteral("Frame1")), lblSubtitle(QStringLiteral("lblSubtitle")),
      lblCompanyProduct(QStringLiteral("lblCompanyProduct")), Line1(QStringLiteral("Line1")),
      imgLogo(QStringLiteral("imgLogo")), lblProductName(QStringLiteral("lblProductName")),
      Label1(QStringLiteral("Label1")), lblVersion(QStringLiteral("lblVersion")), Рамка1(QStringLiteral("Рамка1")),
      Метка1(QStringLiteral("Метка1")), lblWarning(QStringLiteral("lblWarning")), Часы1(QStringLiteral("Часы1")) {
    const long white = RGB(255, 255, 255);
    const long brown = RGB(128, 64, 0);
    const long teal = RGB(40, 96, 95);
    // KeyPreview lets the form's KeyPress see keys before the controls do.
    KeyPreview = true;
    // A bare frame without title bar and buttons, kept out of the task bar, centred on the screen.
    SetBorderStyle(platform::vbBSNone);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(platform::vbStartUpScreen);
    // The window's dialog frame: a thin grey edge around the white frame that fills it.
    SetBackColor(RGB(128, 128, 128));
    // 7380 × 4245 leaves a 30-twip grey edge on every side of Frame1: 30 + 7320 + 30 = 7380 and 30
    // + 4185 + 30 = 4245.
    Move(0, 0, 7380, 4245);

    place(Frame1, *this, 30, 30, 7320, 4185);
    Frame1.SetBackColor(white);

    place(lblSubtitle, Frame1, 120, 150, 7140, 270);
    // Alignment 2 centres the text, 1 aligns it right and 0 aligns it left.
    styleLabel(lblSubtitle, 9, false, RGB(64, 64, 64), 2);

    place(lblCompanyProduct, Frame1, 240, 480, 6900, 330);
    styleLabel(lblCompanyProduct, 12, true, brown, 0);

    Line1.SetContainer(&Frame1);
    Line1.SetPoints(240, 840, 7140, 840);
    Line1.SetBorderColor(brown);

    place(imgLogo, Frame1, 420, 1080, 1800, 1800);
    imgLogo.SetBorderStyle(0);

    place(lblProductName, Frame1, 2520, 1140, 4500, 600);
    styleLabel(lblProductName, 20.25, true, teal, 0);

    place(Label1, Frame1, 2520, 1700, 4500, 600);
    styleLabel(Label1, 21, true, teal, 0);
    Label1.SetWordWrap(true);

    place(lblVersion, Frame1, 2520, 2400, 4500, 420);
    styleLabel(lblVersion, 14.25, true, RGB(64, 64, 64), 1);

    place(Рамка1, Frame1, 2520, 2940, 4500, 420);
    Рамка1.SetBackColor(white);
    place(Метка1, Рамка1, 60, 90, 4380, 270);
    styleLabel(Метка1, 9, false, RGB(64, 64, 64), 2);

    place(lblWarning, Frame1, 240, 3540, 6900, 540);
    styleLabel(lblWarning, 8, false, RGB(96, 96, 96), 0);
    lblWarning.SetWordWrap(true);
    lblWarning.SetCaption(QStringLiteral("Программа охраняется законодательством об авторском праве.\r\n"
                                         "Копирование и распространение без разрешения правообладателя "
                                         "запрещены."));

    Часы1.SetContainer(this);
    // The timer stays off until FormLoad starts it, so the interval is counted from the load
    // rather than from construction.
    Часы1.SetEnabled(false);
    Часы1.SetInterval(intervalMs);

    Load = [this] { FormLoad(); };
    Часы1.TimerEvent = [this] { Close(); };
    KeyPress = [this](int& keyAscii) {
        // A keyAscii of 0, a key that types no character, does not close the window.
        if (keyAscii != 0) Close();
    };
    Frame1.Click = [this] { Close(); };
}

void frmSplash::FormLoad() {
    lblSubtitle.SetCaption(QStringLiteral("Программа создания электронных документов для внесения в ГКН"));
    lblCompanyProduct.SetCaption(QStringLiteral("Подготовка документов для кадастрового учёта"));
    lblProductName.SetCaption(QStringLiteral("Гранвел:"));
    // Label1's size and position are set again here, with its top at 1780 instead of the 1700
    // given in the constructor.
    Label1.SetFontSize(21);
    Label1.SetAutoSize(false);
    Label1.SetWidth(4500);
    Label1.SetTop(1780);
    Label1.SetCaption(QStringLiteral("Зелентарь"));
    lblVersion.SetCaption(QStringLiteral("Версия ") + QString::number(platform::VersionMajor()) + QLatin1Char('.') +
                          QString::number(platform::VersionMinor()) + QLatin1Char('.') +
                          QString::number(platform::VersionRevision()));
    Метка1.SetCaption(QStringLiteral("Программа для сотрудников органов власти"));
    // The logo is drawn at the picture box's width in pixels, 1800 twips converted.
    imgLogo.SetPicture(DrawLogo(platform::TwipsToPixelsX(imgLogo.Width())));

    Часы1.SetEnabled(true);
}

void frmSplash::Close() {
    // The timer is stopped first, and IsLoaded guards against a second unload when a key and a
    // tick both call Close.
    Часы1.SetEnabled(false);
    if (IsLoaded()) Unload();
}

void ShowSplash(int intervalMs) {
    // Show(true) is modal, so the stack-allocated form stays alive until it has closed.
    frmSplash splash(intervalMs);
    splash.Show(true);
}

} // namespace startup
