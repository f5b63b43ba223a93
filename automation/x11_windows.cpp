/*
 * Reads and changes X11 windows over a connection the caller has already obtained and found
 * non-null. Queries mostly go through one property reader, which copies Xlib's data, and turn a
 * missing or vanished window into an empty value. Changes are sent inside an ErrorTrap, so their
 * result tells whether the server refused something, not whether a window manager has complied
 * yet. Stacking, state and focus depend on whether a window manager runs, since it then owns those
 * decisions. Callers keep windows as 32-bit handles, converted at the border of this code.
 */
#include "automation/x11_windows.h"

#include "automation/x11_display.h"

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <memory>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace vantrel::x11 {

namespace {

// Longest property we read, in 32-bit units (4 MiB).
constexpr long MaxPropertyLength = 1L << 20;

// Action codes of the _NET_WM_STATE message. Without a window manager ChangeWmState uses the same
// codes to decide whether to put the states back after removing them.
constexpr long NetWmStateRemove = 0;
constexpr long NetWmStateAdd = 1;
// EWMH source indication of requests from pagers and similar tools acting for the user.
constexpr long SourceIsTool = 2;

// A property copied out of Xlib's memory. `items` counts elements, not bytes: three format-32
// items fill 24 bytes where long has 8 bytes.
struct Property {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    QByteArray bytes;
};

// Accepts a property of whatever type and leaves the check of type and format to the caller.
// `property` is written only on success; a missing property counts as failure because the server
// then reports type None.
bool ReadProperty(Display* display, Window window, Atom name, Property* property)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, name, 0, MaxPropertyLength, False,
                                          AnyPropertyType, &type, &format, &items, &remaining,
                                          &data);
    if (status != Success || type == None) {
        if (data)
            XFree(data);
        return false;
    }
    // Xlib hands format-32 items as longs.
    const int itemSize = format == 32 ? int(sizeof(long)) : format / 8;
    property->type = type;
    property->format = format;
    property->items = items;
    // The deep copy must come before XFree, since `data` belongs to Xlib.
    property->bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(items) * itemSize);
    XFree(data);
    return true;
}

// Serves every format-32 property, so window ids and atoms are read through it too. A missing
// property, a wrong format and an empty list all give an empty result.
QList<long> ReadCardinals(Display* display, Window window, const char* name)
{
    Property property;
    QList<long> values;
    if (!ReadProperty(display, window, AtomNamed(display, name), &property) || property.format != 32)
        return values;
    const auto* items = reinterpret_cast<const long*>(property.bytes.constData());
    values = QList<long>(items, items + property.items);
    return values;
}

// Decodes by the property's type: Latin-1 for STRING, Xlib's converter for COMPOUND_TEXT, and
// UTF-8 for everything else, which includes UTF8_STRING. Text has 8-bit items, so other formats
// give an empty string.
QString DecodeText(Display* display, const Property& property)
{
    if (property.format != 8)
        return {};
    if (property.type == XA_STRING)
        return QString::fromLatin1(property.bytes);
    if (property.type == AtomNamed(display, "COMPOUND_TEXT")) {
        XTextProperty text{reinterpret_cast<unsigned char*>(const_cast<char*>(property.bytes.constData())),
                           property.type, property.format, property.items};
        char** list = nullptr;
        int count = 0;
        QString decoded;
        // A positive result counts characters that could not be converted, and the list is still
        // usable then; only negative results are errors.
        if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list) {
            for (int i = 0; i < count; ++i)
                decoded += QString::fromUtf8(list[i]);
            XFreeStringList(list);
        }
        return decoded;
    }
    return QString::fromUtf8(property.bytes);
}

Window RootOf(Display* display)
{
    return DefaultRootWindow(display);
}

// Gives the children bottom to top, as the server lists them. On failure the list is empty and
// `parent` stays untouched, so callers preset it to None; walks up or down the tree then simply
// end at a window that vanished.
QList<Window> ChildrenOf(Display* display, Window window, Window* parent = nullptr)
{
    Window root = None;
    Window parentWindow = None;
    Window* children = nullptr;
    unsigned int count = 0;
    QList<Window> list;
    if (XQueryTree(display, window, &root, &parentWindow, &children, &count)) {
        list = QList<Window>(children, children + count);
        if (parent)
            *parent = parentWindow;
    }
    if (children)
        XFree(children);
    return list;
}

// Only the presence of WM_STATE matters, not its value: window managers set it on the client
// windows they manage, which sets those apart from frames.
bool HasWmState(Display* display, Window window)
{
    Property property;
    return ReadProperty(display, window, AtomNamed(display, "WM_STATE"), &property);
}

// The client window inside a window manager's frame (the first window carrying WM_STATE,
// breadth first); the window itself when it is one or holds none.
Window ClientInside(Display* display, Window window)
{
    QList<Window> level{window};
    while (!level.isEmpty()) {
        QList<Window> next;
        for (Window candidate : level) {
            if (HasWmState(display, candidate))
                return candidate;
            next += ChildrenOf(display, candidate);
        }
        level = next;
    }
    return window;
}

// Sends a client message about `window` to the root window. The event mask is the one a window
// manager selects there, so the message reaches it although the root is the destination. True
// means only that the event was sent.
bool SendToRoot(Display* display, Window window, const char* messageType, long l0, long l1 = 0,
                long l2 = 0, long l3 = 0)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = AtomNamed(display, messageType);
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    return XSendEvent(display, RootOf(display), False,
                      SubstructureRedirectMask | SubstructureNotifyMask, &event) != 0;
}

// Changes _NET_WM_STATE: through the window manager when one runs (it owns the property of
// mapped windows), else on the window itself, where a later window manager will find it.
bool ChangeWmState(Display* display, Window window, long action, const char* first,
                   const char* second = nullptr)
{
    const Atom firstAtom = AtomNamed(display, first);
    const Atom secondAtom = second ? AtomNamed(display, second) : None;
    ErrorTrap trap(display);
    if (WindowManagerRuns(display)) {
        SendToRoot(display, window, "_NET_WM_STATE", action, long(firstAtom), long(secondAtom),
                   SourceIsTool);
        return !trap.failed();
    }
    const Atom stateName = AtomNamed(display, "_NET_WM_STATE");
    QList<long> states = ReadCardinals(display, window, "_NET_WM_STATE");
    for (Atom atom : {firstAtom, secondAtom}) {
        if (atom == None)
            continue;
        // Removing before appending keeps a state from being listed twice when it was already set,
        // and leaves the other states as they were.
        states.removeAll(long(atom));
        if (action == NetWmStateAdd)
            states.append(long(atom));
    }
    // Xlib expects format-32 data as an array of longs, which is why the atoms are held in a list
    // of long.
    XChangeProperty(display, window, stateName, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.constData()), int(states.size()));
    return !trap.failed();
}

// Runs the requests and waits for the server's answer. Xlib only queues most requests, so without
// the synchronising ErrorTrap a refusal would arrive after the function had returned.
template <typename Request>
bool Requested(Display* display, Request request)
{
    ErrorTrap trap(display);
    request();
    return !trap.failed();
}

// The window's area without its border, in root coordinates. On failure the rectangle is null and
// `border` is not written.
QRect InnerRectOnScreen(Display* display, Window window, int* border)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    int x = 0;
    int y = 0;
    Window child = None;
    // The x and y in the attributes are relative to the parent, which may be a window manager's
    // frame, so the window's own origin is translated to the root instead.
    XTranslateCoordinates(display, window, RootOf(display), 0, 0, &x, &y, &child);
    *border = attributes.border_width;
    return QRect(x, y, attributes.width, attributes.height);
}

struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The property's order is left, right, top, bottom, matching the struct. Fewer than four values
// count as no frame, giving zeros.
FrameExtents ExtentsOf(Display* display, Window window)
{
    const QList<long> values = ReadCardinals(display, window, "_NET_FRAME_EXTENTS");
    if (values.size() < 4)
        return {};
    return {int(values[0]), int(values[1]), int(values[2]), int(values[3])};
}

// Maps the window and sets or clears both maximised states.
bool MapWithMaximized(Display* display, Window window, bool maximized)
{
    return Map(display, window)
        && ChangeWmState(display, window, maximized ? NetWmStateAdd : NetWmStateRemove,
                         "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
}

} // namespace

// An id above 2147483647 would turn negative as a handle, so it becomes 0, the value callers take
// as no window.
std::int32_t HandleOf(Window window)
{
    // X11 window ids use at most 29 bits.
    return window <= Window(INT32_MAX) ? std::int32_t(window) : 0;
}

// Zero and negative handles become None, which Exists rejects without asking the server.
Window WindowOf(std::int32_t handle)
{
    return handle > 0 ? Window(handle) : None;
}

bool Exists(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return window != None && XGetWindowAttributes(display, window, &attributes) != 0;
}

// The root property names a check window, and that window must carry the same property pointing to
// itself. If root names window 50, window 50 must also say 50; otherwise the answer is no.
bool WindowManagerRuns(Display* display)
{
    const QList<long> check = ReadCardinals(display, RootOf(display), "_NET_SUPPORTING_WM_CHECK");
    if (check.isEmpty())
        return false;
    // A window manager that ended may leave its root property behind; its check window then is gone.
    const QList<long> own = ReadCardinals(display, Window(check[0]), "_NET_SUPPORTING_WM_CHECK");
    return !own.isEmpty() && own[0] == check[0];
}

namespace {

// A window list of the root window; any client may set these properties, so one that is not
// made of 32-bit items counts as missing.
bool ReadWindowList(Display* display, const char* name, QList<Window>* windows)
{
    Property list;
    if (!ReadProperty(display, RootOf(display), AtomNamed(display, name), &list)
        || list.format != 32)
        return false;
    const auto* items = reinterpret_cast<const long*>(list.bytes.constData());
    for (unsigned long i = 0; i < list.items; ++i)
        windows->append(Window(items[i]));
    return true;
}

} // namespace

// Lists windows front first where the stacking order is known. _NET_CLIENT_LIST is in mapping
// order and therefore not reversed. A readable but empty list is a valid answer; only a missing or
// malformed one leads to the next source, ending with the root's mapped children.
QList<Window> TopLevelWindows(Display* display)
{
    QList<Window> windows;
    if (WindowManagerRuns(display)) {
        if (ReadWindowList(display, "_NET_CLIENT_LIST_STACKING", &windows)) {
            std::reverse(windows.begin(), windows.end()); // it lists bottom to top
            return windows;
        }
        if (ReadWindowList(display, "_NET_CLIENT_LIST", &windows))
            return windows;
    }
    QList<Window> children = ChildrenOf(display, RootOf(display));
    std::reverse(children.begin(), children.end()); // XQueryTree lists bottom to top
    for (Window child : children) {
        XWindowAttributes attributes{};
        // An unmapped child is skipped, and a frame is replaced by the client inside it, because
        // title and class sit on the client.
        if (XGetWindowAttributes(display, child, &attributes) && attributes.map_state != IsUnmapped)
            windows.append(ClientInside(display, child));
    }
    return windows;
}

// Depth first, each child directly before its own descendants: children A and B, with A holding C,
// give A, C, B. The window itself is not in the list.
QList<Window> DescendantWindows(Display* display, Window window)
{
    QList<Window> all;
    for (Window child : ChildrenOf(display, window)) {
        all.append(child);
        all += DescendantWindows(display, child);
    }
    return all;
}

// _NET_WM_NAME wins whenever it exists, even if its text is empty; WM_NAME is read only when it is
// missing.
QString Title(Display* display, Window window)
{
    Property property;
    if (ReadProperty(display, window, AtomNamed(display, "_NET_WM_NAME"), &property))
        return DecodeText(display, property);
    if (ReadProperty(display, window, XA_WM_NAME, &property))
        return DecodeText(display, property);
    return {};
}

// Both properties are written so that programs reading either one see the same title. Storing them
// as UTF8_STRING makes Title decode them as UTF-8.
bool SetTitle(Display* display, Window window, const QString& title)
{
    const QByteArray utf8 = title.toUtf8();
    const Atom utf8String = AtomNamed(display, "UTF8_STRING");
    return Requested(display, [&] {
        for (Atom name : {Atom(XA_WM_NAME), AtomNamed(display, "_NET_WM_NAME")}) {
            XChangeProperty(display, window, name, utf8String, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(utf8.constData()),
                            int(utf8.size()));
        }
    });
}

// Returns the class part of WM_CLASS, not the instance name. Xlib allocates both strings, so both
// have to be freed although one is used.
QString ClassName(Display* display, Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return {};
    const QString name = QString::fromUtf8(hint.res_class ? hint.res_class : "");
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return name;
}

// Adds border and frame to the inner area. An inner area of 800 by 600 at (105, 130) with extents
// 5, 5, 30, 5 and no border gives 810 by 635 at (100, 100). `rect` is unchanged on failure.
bool OuterRect(Display* display, Window window, QRect* rect)
{
    int border = 0;
    const QRect inner = InnerRectOnScreen(display, window, &border);
    if (inner.isNull())
        return false;
    const FrameExtents frame = ExtentsOf(display, window);
    *rect = inner.adjusted(-border - frame.left, -border - frame.top, border + frame.right,
                           border + frame.bottom);
    return true;
}

// Reverses OuterRect's size calculation: an outer 810 by 635 with extents 5, 5, 30, 5 and no
// border asks for 800 by 600. The size is kept at 1 or more because the server refuses a zero
// width or height.
bool SetOuterRect(Display* display, Window window, const QRect& rect)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    const FrameExtents frame = ExtentsOf(display, window);
    const int border = attributes.border_width;
    const int width = std::max(1, rect.width() - frame.left - frame.right - 2 * border);
    const int height = std::max(1, rect.height() - frame.top - frame.bottom - 2 * border);
    int x = rect.x();
    int y = rect.y();
    Window parent = None;
    ChildrenOf(display, window, &parent);
    // A managed window's requests are in screen terms (the window manager places its frame there);
    // any other window is placed relative to its parent.
    if (parent != RootOf(display) && !HasWmState(display, window)) {
        int parentBorder = 0;
        const QRect parentInner = InnerRectOnScreen(display, parent, &parentBorder);
        x -= parentInner.x();
        y -= parentInner.y();
    }
    return Requested(display, [&] {
        XMoveResizeWindow(display, window, x, y, unsigned(width), unsigned(height));
    });
}

// Climbs from the window towards the root until an ancestor carries _NET_WM_PID, so a child window
// finds its program too. Returns 0 when none does.
pid_t OwnerProcess(Display* display, Window window)
{
    const Window root = RootOf(display);
    for (Window current = window; current != None && current != root;) {
        const QList<long> pid = ReadCardinals(display, current, "_NET_WM_PID");
        if (!pid.isEmpty()) {
            Property machine;
            if (ReadProperty(display, current, XA_WM_CLIENT_MACHINE, &machine)) {
                char host[256] = {};
                gethostname(host, sizeof host - 1);
                // A process id means something only on its own machine. For a remote client the id
                // could match an unrelated local process, which CloseApp would then end.
                if (DecodeText(display, machine) != QString::fromLocal8Bit(host))
                    return 0;
            }
            return pid_t(pid[0]);
        }
        Window parent = None;
        ChildrenOf(display, current, &parent);
        current = parent;
    }
    return 0;
}

// Clearing the state leaves the stacking as it is; only setting it also raises the window.
bool KeepAbove(Display* display, Window window, bool above)
{
    if (!Exists(display, window))
        return false;
    if (!ChangeWmState(display, window, above ? NetWmStateAdd : NetWmStateRemove,
                       "_NET_WM_STATE_ABOVE"))
        return false;
    return !above || Raise(display, window);
}

bool Raise(Display* display, Window window)
{
    return Exists(display, window) && Requested(display, [&] { XRaiseWindow(display, window); });
}

bool Lower(Display* display, Window window)
{
    return Exists(display, window) && Requested(display, [&] { XLowerWindow(display, window); });
}

// Iconifying is a request to the window manager, so without one it has no effect even when no
// error is reported.
bool Iconify(Display* display, Window window)
{
    return Exists(display, window) && Requested(display, [&] {
        XIconifyWindow(display, window, DefaultScreen(display));
    });
}

bool Maximize(Display* display, Window window)
{
    return MapWithMaximized(display, window, true);
}

// Clears the maximised states and also maps the window, which brings an iconified window back.
bool Restore(Display* display, Window window)
{
    return MapWithMaximized(display, window, false);
}

bool Map(Display* display, Window window)
{
    return Exists(display, window) && Requested(display, [&] { XMapWindow(display, window); });
}

// Unlike a plain unmap, XWithdrawWindow also notifies the root window, so a window manager lets go
// of a window that was already unmapped, such as an iconified one.
bool Withdraw(Display* display, Window window)
{
    return Exists(display, window) && Requested(display, [&] {
        XWithdrawWindow(display, window, DefaultScreen(display));
    });
}

// Mapping comes first because the server refuses the input focus to a window that is not viewable.
// With a window manager the focus is requested from it rather than set directly.
bool Activate(Display* display, Window window)
{
    if (!Map(display, window) || !Raise(display, window))
        return false;
    if (WindowManagerRuns(display))
        return Requested(display, [&] {
            SendToRoot(display, window, "_NET_ACTIVE_WINDOW", SourceIsTool, CurrentTime);
        });
    return Requested(display, [&] {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
    });
}

// Asks the owning program to close the window if it supports WM_DELETE_WINDOW; it may still ask
// its user or decline, so true does not mean the window is gone. Without that support the window
// is destroyed at once.
bool RequestClose(Display* display, Window window)
{
    if (!Exists(display, window))
        return false;
    const Atom deleteWindow = AtomNamed(display, "WM_DELETE_WINDOW");
    Atom* protocols = nullptr;
    int count = 0;
    bool takesPart = false;
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        takesPart = std::find(protocols, protocols + count, deleteWindow) != protocols + count;
        XFree(protocols);
    }
    if (!takesPart)
        return Requested(display, [&] { XDestroyWindow(display, window); });
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = AtomNamed(display, "WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    return Requested(display, [&] { XSendEvent(display, window, False, NoEventMask, &event); });
}

bool IsMapped(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return window != None && XGetWindowAttributes(display, window, &attributes)
        && attributes.map_state != IsUnmapped;
}

// Sends a press and a release straight to the window without moving the pointer, so the window may
// be covered. Programs can recognise such sent events and ignore them.
bool ClickCentre(Display* display, Window window)
{
    int border = 0;
    const QRect inner = InnerRectOnScreen(display, window, &border);
    if (inner.isNull())
        return false;
    XEvent event{};
    event.xbutton.window = window;
    event.xbutton.root = RootOf(display);
    event.xbutton.x = inner.width() / 2;
    event.xbutton.y = inner.height() / 2;
    // The same point is given in both coordinate systems: an inner area of 800 by 600 at (105,
    // 130) gives (400, 300) in the window and (505, 430) on the root.
    event.xbutton.x_root = inner.x() + event.xbutton.x;
    event.xbutton.y_root = inner.y() + event.xbutton.y;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    event.xbutton.time = CurrentTime;
    return Requested(display, [&] {
        event.xbutton.type = ButtonPress;
        XSendEvent(display, window, True, ButtonPressMask, &event);
        event.xbutton.type = ButtonRelease;
        // The state field describes the buttons just before the event, so the release reports
        // button 1 as held while the press does not.
        event.xbutton.state = Button1Mask;
        XSendEvent(display, window, True, ButtonReleaseMask, &event);
    });
}

// Moves the real pointer and clicks through the XTest extension, so the click goes to whatever
// lies at that point. With `clicks` at 0 only the pointer moves; 2 gives two press and release
// pairs without a pause between them.
bool ClickAtPoint(Display* display, int x, int y, int clicks)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        return false;
    return Requested(display, [&] {
        // Screen -1 stands for the screen the pointer is on, and the coordinates are relative to
        // its root window.
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        for (int i = 0; i < clicks; ++i) {
            XTestFakeButtonEvent(display, Button1, True, CurrentTime);
            XTestFakeButtonEvent(display, Button1, False, CurrentTime);
        }
    });
}

} // namespace vantrel::x11
