// omenwise-cal: see cli/OmenwiseCal.h.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "cli/OmenwiseCal.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    cal::Context context;
    context.today = DateCn::Today();
    context.highlightToday = isatty(STDOUT_FILENO) == 1;
    const cal::Outcome outcome = cal::Run(args, context);
    std::fputs(outcome.err.c_str(), stderr);
    // A full disk or a closed pipe must not pass for a printed calendar.
    if (std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout) != outcome.out.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "omenwise-cal: write error: %s\n", std::strerror(errno));
        return 1;
    }
    return outcome.status;
}
