#include "commands.h"

#include <cstdio>

namespace tintora::cli {

int runRead(int, char**)
{
    std::fputs("tintora-cli read: not available yet\n", stderr);
    return 2;
}

} // namespace tintora::cli
