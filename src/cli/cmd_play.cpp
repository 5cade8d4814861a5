#include "commands.h"

#include <cstdio>

namespace tintora::cli {

int runPlay(int, char**)
{
    std::fputs("tintora-cli play: not available yet\n", stderr);
    return 2;
}

} // namespace tintora::cli
