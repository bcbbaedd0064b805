// The start of the program.
#pragma once

namespace startup {

// Creates the application, runs the start routine and the event loop; returns the exit code.
int RunProgram(int argc, char** argv);

} // namespace startup
