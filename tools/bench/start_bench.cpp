// Time from starting a program to a colour on the screen: start_bench RUNS X Y is|isnot
// RRGGBB[,RRGGBB...] -- PROGRAM [ARGS...]. Runs the program RUNS times on $DISPLAY, each time
// watching the pixel at (X, Y) until it is (or is none) of the colours, then ends the program
// with SIGTERM. Prints the median and the fastest run in milliseconds; fails nothing.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

unsigned long pixelAt(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 8 || std::string(argv[6]) != "--") {
        std::fprintf(stderr, "usage: start_bench RUNS X Y is|isnot RRGGBB[,...] -- PROGRAM...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    const bool wantEqual = std::string(argv[4]) == "is";
    std::vector<unsigned long> colours;
    for (std::string list = argv[5]; !list.empty();) {
        colours.push_back(std::stoul(list.substr(0, 6), nullptr, 16));
        list = list.size() > 7 ? list.substr(7) : "";
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "start_bench: no X display\n");
        return 2;
    }
    const auto shows = [&] {
        const unsigned long pixel = pixelAt(display, x, y);
        const bool listed = std::find(colours.begin(), colours.end(), pixel) != colours.end();
        return listed == wantEqual;
    };

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto started = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execvp(argv[7], argv + 7);
            _exit(127);
        }
        bool seen = false;
        while (!(seen = shows()) && Clock::now() - started < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        if (!seen) {
            std::printf("timed out\n");
            return 0;
        }
        times.push_back(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the screen settles back
    }
    std::sort(times.begin(), times.end());
    std::printf("median %.0f ms, fastest %.0f ms over %d runs\n", times[times.size() / 2],
                times.front(), runs);
    XCloseDisplay(display);
    return 0;
}
