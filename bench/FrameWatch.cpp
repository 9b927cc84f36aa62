// Times what a user sees on an X server, frame-exactly: it reads a rectangle of the screen
// through MIT-SHM every half millisecond and drives the pointer through XTest.
//   frame_watch start X Y W H PROGRAM [ARGS...]  starts PROGRAM; prints its pid and the
//                                                milliseconds until the rectangle first changes
//   frame_watch drop FROM_X FROM_Y TO_X TO_Y X Y W H RRGGBB
//                                                drags from one point to another, reading the
//                                                drag source's reports on standard input; prints
//                                                the milliseconds from the release until the
//                                                rectangle's mean colour is RRGGBB
//   frame_watch click X Y                         a left click
// A wait that runs out prints -1 for the time.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPollPause = std::chrono::microseconds(500);
constexpr auto kGiveUpAfter = std::chrono::seconds(30);
constexpr int kColourTolerance = 40;  // a JPEG's flat colour comes back a little off

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class ScreenRectangle {
public:
    ScreenRectangle(Display* display, int x, int y, int width, int height)
        : display_(display), x_(x), y_(y) {
        const int screen = DefaultScreen(display);
        image_ = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                 nullptr, &segment_, width, height);
        segment_.shmid = shmget(IPC_PRIVATE, image_->bytes_per_line * image_->height, IPC_CREAT | 0600);
        segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        segment_.readOnly = False;
        XShmAttach(display, &segment_);
        shmctl(segment_.shmid, IPC_RMID, nullptr);  // gone once both sides detach
    }
    ~ScreenRectangle() {
        XShmDetach(display_, &segment_);
        shmdt(segment_.shmaddr);
        image_->data = nullptr;
        XDestroyImage(image_);
    }
    ScreenRectangle(const ScreenRectangle&) = delete;
    ScreenRectangle& operator=(const ScreenRectangle&) = delete;

    std::string grab() {
        XShmGetImage(display_, DefaultRootWindow(display_), image_, x_, y_, AllPlanes);
        return std::string(image_->data, static_cast<std::size_t>(image_->bytes_per_line) * image_->height);
    }

    bool meanIs(unsigned long rgb) {
        XShmGetImage(display_, DefaultRootWindow(display_), image_, x_, y_, AllPlanes);
        long sum[3] = {0, 0, 0};
        for (int y = 0; y < image_->height; ++y)
            for (int x = 0; x < image_->width; ++x) {
                const unsigned long pixel = XGetPixel(image_, x, y);
                sum[0] += static_cast<long>((pixel >> 16) & 0xFF);
                sum[1] += static_cast<long>((pixel >> 8) & 0xFF);
                sum[2] += static_cast<long>(pixel & 0xFF);
            }
        const long pixels = static_cast<long>(image_->width) * image_->height;
        for (int channel = 0; channel < 3; ++channel) {
            const long want = static_cast<long>((rgb >> (16 - 8 * channel)) & 0xFF);
            if (std::labs(sum[channel] / pixels - want) > kColourTolerance) return false;
        }
        return true;
    }

private:
    Display* display_;
    int x_;
    int y_;
    XShmSegmentInfo segment_{};
    XImage* image_ = nullptr;
};

double waitFor(Clock::time_point start, const std::function<bool()>& seen) {
    while (!seen()) {
        if (Clock::now() - start > kGiveUpAfter) return -1;
        usleep(static_cast<useconds_t>(kPollPause.count()));
    }
    return millisecondsSince(start);
}

int startProgram(Display* display, char** argv) {
    ScreenRectangle rectangle(display, std::atoi(argv[0]), std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]));
    const std::string before = rectangle.grab();
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    const double painted = waitFor(start, [&] { return rectangle.grab() != before; });
    std::printf("%d %.1f\n", static_cast<int>(child), painted);
    return 0;
}

void movePointer(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
}

// Waits until the drag source, whose report lines arrive on standard input, names the
// step; `meanwhile` runs between looks. False when the wait runs out.
bool sourceReports(const std::string& step, const std::function<void()>& meanwhile) {
    static std::string pending;
    const auto deadline = Clock::now() + kGiveUpAfter;
    while (Clock::now() < deadline) {
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == step) return true;
        }
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 20) > 0) {
            char chunk[256];
            const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0) return false;  // the source is gone
            pending.append(chunk, static_cast<std::size_t>(got));
        } else {
            meanwhile();
        }
    }
    return false;
}

// A user's drag: press on the source, move over the target until the target takes the
// drop, release. The drag source's own reports say when each step has happened.
int drop(Display* display, char** argv) {
    const int fromX = std::atoi(argv[0]), fromY = std::atoi(argv[1]);
    const int toX = std::atoi(argv[2]), toY = std::atoi(argv[3]);
    ScreenRectangle rectangle(display, std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]));
    const unsigned long colour = std::strtoul(argv[8], nullptr, 16);
    movePointer(display, fromX, fromY);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    if (!sourceReports("pressed", [] {})) return std::puts("-1"), 0;
    // The source offers the drop to the window under the pointer each time the pointer moves.
    int nudge = 0;
    const auto overTarget = [&] {
        nudge = 1 - nudge;
        movePointer(display, toX + nudge, toY);
    };
    if (!sourceReports("accepted", overTarget)) return std::puts("-1"), 0;
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    const auto released = Clock::now();
    const double shown = waitFor(released, [&] { return rectangle.meanIs(colour); });
    // The source may end only once the target has said it is done with the drop.
    if (shown >= 0 && !sourceReports("finished 1", [] {})) {
        std::fprintf(stderr, "frame_watch: the target never finished the drop\n");
        return std::puts("-1"), 0;
    }
    std::printf("%.1f\n", shown);
    return 0;
}

int click(Display* display, char** argv) {
    movePointer(display, std::atoi(argv[0]), std::atoi(argv[1]));
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "frame_watch: needs an X server with MIT-SHM\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "start" && argc >= 7) return startProgram(display, argv + 2);
    if (command == "drop" && argc == 11) return drop(display, argv + 2);
    if (command == "click" && argc == 4) return click(display, argv + 2);
    std::fprintf(stderr, "usage: frame_watch start X Y W H PROGRAM... | drop FX FY TX TY X Y W H RRGGBB | click X Y\n");
    return 2;
}
