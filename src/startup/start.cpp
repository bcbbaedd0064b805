/*
 * Creates the Qt application object from the command-line arguments and returns zero.
 */
#include "startup/start.h"

#include <QApplication>

namespace startup {

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}

} // namespace startup
