#pragma once
// The window's start-up (Form_Load, before the window shows) and its closing (Form_Unload):
// one running instance, left-over helper processes ended, the shared values and folders set,
// the option boxes in their start state, the font lists filled; closing asks first and then
// ends the helpers and the editor.

#include "platform/drives.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace vantrel {

class Form1;

// What start-up and closing do outside the window: other processes, the picture library and the
// editor's own end. The real one acts on this machine; tests and the scenario driver install
// their own, so that they neither end processes nor the test program.
class EditorLifecycle {
public:
    virtual ~EditorLifecycle() = default;

    // Another running instance of this editor (this user's, the same executable name); 0: none.
    virtual pid_t OtherInstance() = 0;
    virtual void EndInstance(pid_t pid) = 0;
    // Ends the first process of the executable name that this installation started (its program
    // file in the editor's program or data folder), as KillProcessByNameIn does.
    virtual void KillProcessByName(const QString& executableName) = 0;
    virtual void ImageLibraryStartUp() = 0;
    virtual void ImageLibraryShutDown() = 0;
    // Ends this editor's process at once.
    virtual void EndEditor() = 0;
};

// The lifecycle the window uses; the machine's own until a test or driver installs another.
EditorLifecycle& AppLifecycle();
void SetAppLifecycle(EditorLifecycle* lifecycle); // nullptr restores the machine's own

// Connects start-up and closing to the window's FormLoad and FormUnload.
void AttachStartup(Form1& form);

// Runs the closing sequence, without the question, when the editor ends other than by its close
// button: a termination signal (SIGTERM, SIGINT, SIGHUP: a kill, the session or terminal
// closing) or the application quitting. Installed by the program itself, not by every window.
void AttachTermination(Form1& form);

// The pattern list of the open-file dialogs and the folder scan: the video types, then a
// second entry for all files.
QString VideoFilterPatternText();

// The root of the drive with the most available space; the earlier drive wins a tie, and
// drives without available space never count. "" when there is none.
QString LargestDriveRoot(const QList<ReadyDrive>& drives);

// One entry of the font lists: the file the media tool receives and the name shown.
struct FontEntry {
    QString file;
    QString name;
};

// The fixed entries, listed whether or not their files exist.
QList<FontEntry> FixedFontEntries();

// The installed fonts among `families` (in their order) whose file fontconfig names, exists and
// holds a readable family; vertical variants ("@" names) are left out.
QList<FontEntry> InstalledFontEntries(const QStringList& families);

// The texts of the two questions.
inline constexpr const char16_t* kSecondInstanceQuestion =
    u"禁止重复运行！\r\n要强制终止正在运行的程序吗？";
inline constexpr const char16_t* kCloseQuestion = u"关闭程序？";

// The status bar at start-up when the data folder cannot hold this editor's work-file journal
// (runs/work_file_journal.h), followed by the folder.
inline constexpr const char16_t* kNoWorkFileJournalText =
    u"状态：数据文件夹无法写入，意外中断时留下的工作文件将不能自动清除：";

} // namespace vantrel
