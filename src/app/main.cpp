#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"

#ifdef __GLIBC__
#include <malloc.h>

namespace {
constexpr int kOwnPagesFrom = 256 * 1024;  // bytes
}
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Large blocks (pictures and sounds being made, meshes being built) come straight from the
    // system and go back to it when freed, at a size that does not grow as they are freed: made
    // content leaves no high water in the heap that play never uses again.
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::ParseCommandLine(args, options, error)) {
        std::cerr << "longshot: " << error << "\nsee longshot --help\n";
        return 2;
    }
    if (options.help) {
        std::cout << app::CommandLineHelp();
        return 0;
    }
    // On the heap: in the browser, play goes on from the page's frames after main's stack is
    // gone.
    const auto game = std::make_unique<app::Game>(std::move(options));
    return game->Run();
}
