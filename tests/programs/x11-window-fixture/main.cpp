// x11-window-fixture: opens native X11 windows as the command line describes them, reports
// their ids, then every click and close request they get, one line each on stdout.
//
//   --window TITLE CLASS     a top-level window (WM_CLASS "fixture" CLASS, _NET_WM_PID,
//                            WM_CLIENT_MACHINE, WM_DELETE_WINDOW), 200x100 at 10,10
//   --geometry X Y W H       position and size of the last top-level window
//   --legacy-title           the last top-level window has WM_NAME only (no _NET_WM_NAME)
//   --ignore-close           the last top-level window stays open on WM_DELETE_WINDOW
//   --no-delete-protocol     the last top-level window does not take part in WM_DELETE_WINDOW
//   --child CLASS TEXT       a 40x20 child of the last top-level window
//   --nested CLASS TEXT      a 20x10 child of the last child
//
// Output: "top ID" and "child ID" in creation order, then "ready" once every top-level window is
// mapped; later "press ID X Y SYNTHETIC TIME", "release ...", "close ID" (the window is then
// destroyed), "close-ignored ID". It ends when no top-level window is left.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct TopLevel {
    Window id = 0;
    bool ignoreClose = false;
};

Display* display = nullptr;
Atom deleteWindow = 0;

void SetText(Window window, const char* text, bool legacyOnly)
{
    char* list[] = {const_cast<char*>(text)};
    XTextProperty property{};
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &property) >= Success) {
        XSetWMName(display, window, &property);
        XFree(property.value);
    }
    if (!legacyOnly) {
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text), int(std::strlen(text)));
    }
}

void SetClass(Window window, const char* className)
{
    XClassHint hint{const_cast<char*>("fixture"), const_cast<char*>(className)};
    XSetClassHint(display, window, &hint);
}

Window MakeWindow(Window parent, int x, int y, int width, int height)
{
    const Window window = XCreateSimpleWindow(display, parent, x, y, unsigned(width), unsigned(height), 1,
                                              BlackPixel(display, 0), WhitePixel(display, 0));
    XSelectInput(display, window, ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
    return window;
}

Window MakeTopLevel(const char* title, const char* className)
{
    const Window window = MakeWindow(DefaultRootWindow(display), 10, 10, 200, 100);
    SetText(window, title, false);
    SetClass(window, className);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    XTextProperty machine{};
    char* hostList[] = {host};
    if (XStringListToTextProperty(hostList, 1, &machine)) {
        XSetWMClientMachine(display, window, &machine);
        XFree(machine.value);
    }
    return window;
}

Window MakeChild(Window parent, const char* className, const char* text, int width, int height,
                 int x)
{
    const Window window = MakeWindow(parent, x, 5, width, height);
    SetClass(window, className);
    SetText(window, text, false);
    return window;
}

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void Report(const char* what, const XButtonEvent& event)
{
    Say(std::string(what) + " " + std::to_string(event.window) + " " + std::to_string(event.x) + " "
        + std::to_string(event.y) + " " + std::to_string(event.send_event ? 1 : 0) + " "
        + std::to_string(event.time));
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-window-fixture: no display\n");
        return 2;
    }
    deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    std::vector<TopLevel> tops;
    Window lastChild = 0;
    int childX = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "x11-window-fixture: %s needs more arguments\n", option.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (option == "--window") {
            const char* title = next();
            tops.push_back({MakeTopLevel(title, next())});
            childX = 5;
            Say("top " + std::to_string(tops.back().id));
        } else if (tops.empty()) {
            std::fprintf(stderr, "x11-window-fixture: %s before --window\n", option.c_str());
            return 2;
        } else if (option == "--geometry") {
            const int x = std::atoi(next()), y = std::atoi(next());
            const int w = std::atoi(next()), h = std::atoi(next());
            XMoveResizeWindow(display, tops.back().id, x, y, unsigned(w), unsigned(h));
        } else if (option == "--legacy-title") {
            XDeleteProperty(display, tops.back().id, XInternAtom(display, "_NET_WM_NAME", False));
        } else if (option == "--ignore-close") {
            tops.back().ignoreClose = true;
        } else if (option == "--no-delete-protocol") {
            XDeleteProperty(display, tops.back().id, XInternAtom(display, "WM_PROTOCOLS", False));
        } else if (option == "--child" || option == "--nested") {
            const bool nested = option == "--nested";
            const char* className = next();
            const char* text = next();
            const Window parent = nested ? lastChild : tops.back().id;
            const Window child = nested ? MakeChild(parent, className, text, 20, 10, 5)
                                        : MakeChild(parent, className, text, 40, 20, childX);
            if (!nested) {
                lastChild = child;
                childX += 45;
            }
            Say("child " + std::to_string(child));
        } else {
            std::fprintf(stderr, "x11-window-fixture: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    for (const TopLevel& top : tops) {
        XMapSubwindows(display, top.id);
        XMapWindow(display, top.id);
    }
    size_t unmapped = tops.size();
    size_t open = tops.size();
    for (XEvent event; open > 0;) {
        XNextEvent(display, &event);
        const auto top = std::find_if(tops.begin(), tops.end(),
                                      [&](const TopLevel& t) { return t.id == event.xany.window; });
        switch (event.type) {
        case MapNotify:
            if (top != tops.end() && unmapped > 0 && --unmapped == 0)
                Say("ready");
            break;
        case ButtonPress:
            Report("press", event.xbutton);
            break;
        case ButtonRelease:
            Report("release", event.xbutton);
            break;
        case ClientMessage:
            if (top != tops.end() && Atom(event.xclient.data.l[0]) == deleteWindow) {
                if (top->ignoreClose) {
                    Say("close-ignored " + std::to_string(top->id));
                } else {
                    Say("close " + std::to_string(top->id));
                    XDestroyWindow(display, top->id);
                }
            }
            break;
        case DestroyNotify:
            if (top != tops.end() && event.xdestroywindow.window == top->id)
                --open;
            break;
        default:
            break;
        }
    }
    XCloseDisplay(display);
    return 0;
}
