#include "startup/start.h"

int main(int argc, char** argv) { return startup::RunProgram(argc, argv); }
