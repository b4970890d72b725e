#pragma once
// A GL 3.3 core window for the suites that draw and read the pixels back.
//
// The window needs an X display. Without DISPLAY it starts an Xvfb of its own (one per test
// process, on a display number Xvfb picks itself, so parallel ctest runs never collide) and stops
// it when closed. Open it in SetUpTestSuite and close it in TearDownTestSuite.

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/render/Gl.h"
#include "platform/window/SdlWindow.h"

namespace TestSupport {

// An Xvfb of this test process.
class VirtualDisplay {
public:
    // Starts Xvfb and points DISPLAY at it; false when it cannot be started.
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        pid = fork();
        if (pid == 0) {
            // Xvfb goes with this process even when a test crashes it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0) {
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1280x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return false;
        }
        // Xvfb writes the display number once it accepts clients; EOF means it failed.
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        close(fds[0]);
        if (number.empty()) return false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    // Stops Xvfb; the next suite finds no display and starts its own.
    ~VirtualDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            unsetenv("DISPLAY");
        }
    }

private:
    pid_t pid = -1;
};

// The game's own window (SdlWindow), on an Xvfb of the test's own where there is no display.
class TestWindow {
public:
    // Null, with `why` set, when there is no display and no Xvfb or the GL cannot be had. With
    // `samples`, multisampled as the game's window is where the display can, plain where not.
    static std::unique_ptr<TestWindow> Open(const char* title, glm::ivec2 size, std::string& why,
                                            int samples = 0) {
        auto opened = std::unique_ptr<TestWindow>(new TestWindow());
        if (!std::getenv("DISPLAY")) {
            opened->display = std::make_unique<VirtualDisplay>();
            if (!opened->display->Start()) {
                why = "no X display and no Xvfb";
                return nullptr;
            }
        }
        Engine::WindowSettings settings;
        settings.Size = size;
        settings.Title = title;
        settings.Vsync = false;
        settings.Samples = samples;
        opened->window = Engine::SdlWindow::Open(settings, why);
        if (!opened->window) return nullptr;
        PinLoadedLibraries();
        return opened;
    }

    SDL_Window* Handle() const { return window->Handle(); }
    SDL_GLContext Context() const { return window->GlContext(); }
    glm::ivec2 DrawableSize() const { return window->DrawableSize(); }
    int Samples() const { return window->Samples(); }

private:
    TestWindow() = default;

    // The GL driver is unloaded with the window; the leak checker could then no longer name the
    // library of the allocations it keeps, so every library loaded so far stays until exit.
    static void PinLoadedLibraries() {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line)) {
            const size_t path = line.find('/');
            if (path == std::string::npos || line.find(".so", path) == std::string::npos) continue;
            dlopen(line.c_str() + path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
    }

    // Declared first, so it stops after the window is gone.
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<Engine::SdlWindow> window;
};

}  // namespace TestSupport
