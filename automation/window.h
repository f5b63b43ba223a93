#pragma once
// Automation of another program's top-level window on X11: one object holds one target window,
// MainHwnd (an X11 window id), which the title searches fill; the other members act on that
// window, on its child windows or on the process that owns it.
//
// Without a display, or when the display went away, every member gives its empty value (0, -1,
// false or empty text). The title searches keep their pacing even then: they wait 500 ms
// between tries (pumping events) as when no window matches, so a search with a wait, and every
// walk of the Ex and RegExp searches, takes its time without a display too. Errors reach the
// caller as AutomationError.

#include <QString>

#include <cstdint>
#include <optional>

namespace vantrel {

class clsWindow {
public:
    // The target window; 0 when none. Members that guard treat values below 1 as no window.
    std::int32_t MainHwnd = 0;
    // When true, the traced members append entries to "DEBUG.txt" in the current folder.
    bool DebugMe = false;
    // The child-line list that EnumChildProc appends to.
    QString strControlInfo;
    // Free for the caller; nothing in the class reads or writes it.
    QString strWindowInfo;

    // Geometry in screen pixels (the window's outer frame); -1 without a window. Move's missing
    // arguments keep the current value; values are rounded halves to even. Move gives non-zero on
    // success, 0 when there is no such window. A value beyond the 32-bit range throws.
    std::int32_t Move(std::optional<double> x = {}, std::optional<double> y = {},
                      std::optional<double> nWidth = {}, std::optional<double> nHeight = {});
    std::int32_t Left() const;
    void Left(double lngLeft);
    std::int32_t Top() const;
    void Top(double lngTop);
    std::int32_t Width() const;
    void Width(double lngWidth);
    std::int32_t Height() const;
    void Height(double lngHeight);

    // Stacking and show state: non-zero when the request was made, 0 without a window.
    std::int32_t SetPosFront();
    std::int32_t SetPosBottom();
    std::int32_t SetPosNormal();
    std::int32_t Minimized();
    std::int32_t Maximized();
    std::int32_t Hide();
    std::int32_t Show();
    std::int32_t Normal();
    // Brings the window to the front and gives it the input focus.
    void Focus();

    // The owning process (_NET_WM_PID); 0 when unknown.
    std::int32_t ProcessID() const;
    // The owner's executable path; empty without a window or when it cannot be read.
    QString AppPath() const;
    // The file name part of AppPath; empty without a window; throws when AppPath is empty.
    QString AppName() const;
    // One line (ending in CR LF) per running process of AppName's executable name, with its
    // command line; empty without a window; throws when AppPath is empty.
    QString AppCommandLine() const;

    // Title searches: each stores the window found (0 when none) in MainHwnd and returns it.
    // Exact title, tries 500 ms apart for intWaitSeconds seconds (one try when 0 or less).
    std::int32_t GetWindowHwndByTitle(const QString& strTitle, std::int32_t intWaitSeconds = 60);
    // Title containing strTitle (letter case kept), intWaitSeconds + 1 walks with a 500 ms wait
    // after each; checkPid (decimal text) limits it to one process, NotEqualhWnd is skipped.
    std::int32_t GetWindowHwndByTitleEx(const QString& strTitle, std::int32_t intWaitSeconds = 60,
                                        const QString& checkPid = {},
                                        std::int32_t NotEqualhWnd = -1);
    // As GetWindowHwndByTitleEx with strTitle a regular expression (see RegExpTest).
    std::int32_t GetWindowHwndByTitleRegExp(const QString& strTitle,
                                            std::int32_t intWaitSeconds = 60,
                                            const QString& checkPid = {});

    // Same as the module function of that name.
    bool writeToFile(const QString& strFileName, const QString& strContent,
                     bool isCover = true) const;

    // Child controls of MainHwnd, found by class (WM_CLASS) or by text (WM_NAME), literally
    // (letter case ignored) or as a regular expression; intIndex counts matches from 1. A
    // literal lookup with intIndex below 1 throws; a pattern lookup then gives the last match.
    bool SetElementTextByClassName(const QString& strClassName, const QString& strNewText,
                                   std::int32_t intIndex = 1, bool UseRegExp = false);
    QString GetElementTextByClassName(const QString& strClassName, std::int32_t intIndex = 1,
                                      bool UseRegExp = false);
    QString GetElementTextByText(const QString& strText, std::int32_t intIndex = 1,
                                 bool UseRegExp = false);
    std::int32_t GetElementHwndByClassName(const QString& strClassName,
                                           std::int32_t intIndex = 1, bool UseRegExp = false);
    std::int32_t GetElementHwndByText(const QString& strText, std::int32_t intIndex = 1,
                                      bool UseRegExp = false);
    bool SetElementTextByText(const QString& strText, const QString& strNewText,
                              std::int32_t intIndex = 1, bool UseRegExp = false);

    // The window title (_NET_WM_NAME, else WM_NAME); setting needs a window.
    void Caption(const QString& strNewText);
    QString Caption() const;

    // A left click at the control's centre; non-zero when sent, 0 when no control was found.
    std::int32_t ClickElementByClassName(const QString& strClassName, std::int32_t intIndex = 1,
                                         bool UseRegExp = false);
    std::int32_t ClickElementByText(const QString& strText, std::int32_t intIndex = 1,
                                    bool UseRegExp = false);

    // Appends the child line of hWnd to strControlInfo; always true.
    bool EnumChildProc(std::int32_t hWnd, std::int32_t lParam);

    // Asks the window to close (WM_DELETE_WINDOW) and waits, pumping events, until it is gone
    // or a few seconds passed. Non-zero when the window is gone, 0 otherwise.
    std::int32_t CloseWindow();
    // Ends the owning process at once (SIGKILL), never PID 1 or another user's process. Non-zero when it was ended, 0 otherwise.
    std::int32_t CloseApp();

    // Waits MilliSeconds while the caller's windows stay live (clsWaitableTimer).
    void WAIT(std::int32_t MilliSeconds);
    // Moves the pointer to the screen point and gives clickTimes left clicks there.
    void ClickPoint(std::int32_t x1, std::int32_t y1, std::int16_t clickTimes = 1);

private:
    std::int32_t getMatchHwndFromWindow(const QString& Pattern, std::int32_t intIndex,
                                        bool UseRegExp, bool byClass);
    void Trace(const QString& entry) const;
};

} // namespace vantrel
