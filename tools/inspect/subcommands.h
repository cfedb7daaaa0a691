// The subcommands of penumbrix-inspect. Each gets the arguments after its
// name (argv[0] is the subcommand's name) and returns the exit status.
#pragma once

// penumbrix-inspect image FILE [--fit MAX]
int inspectImage(int argc, char** argv);
// penumbrix-inspect model FILE.3ds [--light X Y Z]
int inspectModel(int argc, char** argv);
