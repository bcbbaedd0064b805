/*
 * Runs the address import when the command line asks for it, and otherwise starts the program.
 */
#include "address/kladr_import.h"
#include "startup/start.h"

int main(int argc, char** argv) {
    if (address::IsImportCommand(argc, argv)) return address::RunImportCommand(argc, argv);
    return startup::RunProgram(argc, argv);
}
