#include "commands.h"

#include <cstdio>

namespace tintora::cli {

int runSchedule(int, char**)
{
    std::fputs("tintora-cli schedule: not available yet\n", stderr);
    return 2;
}

} // namespace tintora::cli
