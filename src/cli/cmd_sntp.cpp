#include "commands.h"

#include <cstdio>

namespace tintora::cli {

int runSntp(int, char**)
{
    std::fputs("tintora-cli sntp: not available yet\n", stderr);
    return 2;
}

} // namespace tintora::cli
