// The start of the program.
#pragma once

#include <QString>
#include <functional>

namespace startup {

// What the start routine shows; the program uses the defaults, tests replace the windows.
struct StartOptions {
    // How long the splash window stays when nothing closes it.
    int splashIntervalMs = 1000;
    // Shows the splash window modally (default: the splash window).
    std::function<void()> showSplash;
    // Shows the main window without waiting for it (default: the main editor window).
    std::function<void()> showMainWindow;
    // Whether the desktop's update tools may run after the file-type association changed.
    bool runDesktopTools = true;
};

// The start routine: sets the program-wide names and tables, makes the file-system object and shows
// the splash window (a failure there skips the rest of these steps silently), registers the document
// file type (failures ignored), then shows the main window. A failure to show the main window is
// reported as "Произошла непредвиденная ошибка. ", the error number, a blank and its description.
// Returns true when the main window was shown.
bool Main(const StartOptions& options = {});

// The message of an unexpected failure of the start.
QString UnexpectedErrorMessage(int number, const QString& description);

// Checks that there is a display, creates the application, runs the start routine and the event loop
// while the main window lives; returns the exit code. Without a display it says so on the standard
// error output and returns 1.
int RunProgram(int argc, char** argv);

} // namespace startup
