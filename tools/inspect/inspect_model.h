// The inspector's `model` subcommand.
#pragma once

#include <cstdio>

// penumbrix-inspect model FILE.3ds [--light X Y Z]: reads the file as the
// program reads a shadow-casting model and prints JSON to `out`. A file the
// program would reject prints the program's message to `err` and returns 1;
// wrong arguments return 2. `argv` holds the arguments after "model".
int inspectModel(int argc, char** argv, std::FILE* out, std::FILE* err);
