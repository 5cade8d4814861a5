#include "commands.h"

#include <cstdio>

namespace tintora::cli {

int runDevices(int, char**)
{
    std::fputs("tintora-cli devices: not available yet\n", stderr);
    return 2;
}

} // namespace tintora::cli
