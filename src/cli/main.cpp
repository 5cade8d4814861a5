#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::puts("Usage: tintora-cli COMMAND [ARGS]\n\nCommands will follow.");
        return 0;
    }
    std::fprintf(stderr, "tintora-cli: unknown command '%s'\n", argv[1]);
    return 2;
}
