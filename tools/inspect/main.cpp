// penumbrix-inspect: shows what the program makes of the files that people
// prepare for it. One subcommand per kind of file; see subcommands.h.
#include <cstdio>
#include <cstring>

#include "tools/inspect/subcommands.h"

namespace {

struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

const Subcommand subcommands[] = {
    {"image", inspectImage, "image FILE [--fit MAX]   the decoded image as a PAM file on standard output"},
    {"model", inspectModel, "model FILE.3ds [--light X Y Z]   the model as the program reads it, as JSON"},
};

int usage()
{
    std::fprintf(stderr, "usage: penumbrix-inspect SUBCOMMAND ...\n");
    for (const Subcommand& s : subcommands)
        std::fprintf(stderr, "  penumbrix-inspect %s\n", s.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    for (const Subcommand& s : subcommands) {
        if (std::strcmp(argv[1], s.name) == 0)
            return s.run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "penumbrix-inspect: unknown subcommand '%s'\n", argv[1]);
    return usage();
}
