#include "window/startup.h"

#include "automation/kill_process.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/executable_names.h"
#include "platform/process_end.h"
#include "platform/process_list.h"
#include "platform/termination_signals.h"
#include "runs/media_tool.h"
#include "runs/result_file.h"
#include "runs/scratch_folder.h"
#include "runs/work_file_journal.h"
#include "services/font_family.h"
#include "services/imaging.h"
#include "services/tool_jobs.h"
#include "window/form1.h"
#include "window/form1_list_items.h"
#include "window/position_lists.h"
#include "window/update_command.h"
#include "window/version_test.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace vantrel {

namespace {

// Start-up and closing end the helpers by name, not through the runs' jobs: tools left by an
// editor that was killed or crashed belong to no job of this one, the restarter runs in a
// session of its own, and closing ends the editor with _Exit in the middle of a run, so the
// run's job group never gets to end its jobs. Only this installation's helpers are ended: those
// whose program file lies in its program folder (the restarter, the frame tool) or its data
// folder (the media tool's copy), never another program's process of the same name.
const QString kFrameTool = QStringLiteral("ZevraJpgToAviCom.exe");
const QString kRestarter = QStringLiteral("Rolvane.exe");
constexpr int kCancelButton = 2;

// The folders whose helpers start-up and closing end; set by start-up.
QStringList& HelperFolders()
{
    static QStringList folders;
    return folders;
}

QString WithFinalSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString OwnExecutableName()
{
    return LogicalProcessName(QCoreApplication::arguments(), QString());
}

class MachineLifecycle : public EditorLifecycle {
public:
    pid_t OtherInstance() override
    {
        const QString own = OwnExecutableName();
        for (const ProcessInfo& process : RunningProcesses()) {
            if (process.pid != ::getpid() && process.uid == ::getuid()
                && process.logicalName.compare(own, Qt::CaseInsensitive) == 0)
                return process.pid;
        }
        return 0;
    }

    void EndInstance(pid_t pid) override { EndProcess(pid); }
    void KillProcessByName(const QString& executableName) override
    {
        KillProcessByNameIn(executableName, HelperFolders());
    }
    void ImageLibraryStartUp() override { ImageWizardStartUp(); }
    void ImageLibraryShutDown() override { ImageWizardShutDown(); }

    // The editor keeps nothing that needs saving, and a run that is still going must not go on
    // behind a closed window: the process ends here, as a killed one would.
    void EndEditor() override
    {
        std::fflush(nullptr);
        std::_Exit(0);
    }
};

EditorLifecycle* installedLifecycle = nullptr;

// Another instance runs: offer to end it; this one ends either way, without a window.
bool EndedAsSecondInstance(EditorLifecycle& lifecycle)
{
    const pid_t other = lifecycle.OtherInstance();
    if (other == 0)
        return false;
    if (AppDialogs().Message(QString::fromUtf16(kSecondInstanceQuestion), MessageIcon::Critical,
                             MessageButtons::OkCancel) == MessageAnswer::Ok)
        lifecycle.EndInstance(other);
    lifecycle.EndEditor();
    return true;
}

void SetFolders(Form1& form)
{
    FormState& state = form.state;
    if (state.ProgramDir.isEmpty())
        state.ProgramDir = WithFinalSlash(ProgramFolder());
    state.ProgramFilesDir = ProgramFilesDir();
    const QString programData = ProgramDataDir();
    state.HasProgramData = !programData.isEmpty();
    // Folders given to the window (tests, the scenario driver) come before the computed ones.
    if (state.AppDataDir.isEmpty())
        state.AppDataDir = DataFolderFor(state.ProgramDir, programData);
}

void SetScratchDriveRoot(Form1& form)
{
    FormState& state = form.state;
    if (state.ScratchDriveRoot.isEmpty())
        state.ScratchDriveRoot = LargestDriveRoot(ReadyDrives());
}

void TitleGrid(FlexGrid* grid)
{
    const QStringList titles = GridTitles();
    const QVector<int> widths = GridColumnTwips();
    for (int c = 0; c < grid->Cols(); ++c) {
        grid->SetTextMatrix(0, c, titles.at(c));
        grid->SetColWidth(c, widths.at(c));
    }
}

void FillFontLists(Form1& form)
{
    Form1Controls& ui = form.ui;
    const auto add = [&ui](const FontEntry& entry) {
        ui.CmbFontFile->AddItem(entry.file);
        ui.CmbFont->AddItem(entry.name);
    };
    for (const FontEntry& entry : FixedFontEntries())
        add(entry);
    const int defaultFont = ui.CmbFont->findText(QString::fromUtf16(kDefaultFontName));
    ui.CmbFont->SetListIndex(defaultFont);
    for (const FontEntry& entry : InstalledFontEntries(QFontDatabase::families()))
        add(entry);
}

// Steps that set a list index, an option or a box raise that control's handler at once, so
// their order matters.
void Form_Load(Form1& form)
{
    EditorLifecycle& lifecycle = AppLifecycle();
    if (EndedAsSecondInstance(lifecycle))
        return;
    Form1Controls& ui = form.ui;
    emit ui.TBlank->Change(); // the marker line takes the margin's length
    form.state.VideoCodecArgs = kDefaultVideoCodecArgs;
    SetFolders(form);
    HelperFolders() = {form.state.ProgramDir, form.state.AppDataDir};
    lifecycle.KillProcessByName(kMediaTool);
    for (QWidget* control : std::initializer_list<QWidget*>{ui.ChBat, ui.TNewMax, ui.UpDown3})
        control->setEnabled(true);
    ui.CmbName->SetListIndex(0);
    lifecycle.ImageLibraryStartUp();
    for (ComboBox* list : {ui.CmbFontColor, ui.CmbPads, ui.CmbColor})
        list->SetListIndex(0);
    form.state.VideoFilterPatterns = VideoFilterPatternText();
    // An editor killed mid-run left its results' hidden work files: they go now (those of another
    // editor still running on this data folder stay).
    if (!UseWorkFileJournal(form.state.AppDataDir))
        ui.Stb->SetPanelText(kStatusPanel, QString::fromUtf16(kNoWorkFileJournalText) + form.state.AppDataDir);
    RestoreInterruptedUpdate(form.state.ProgramDir);
    RunVersionTest(form);
    SetScratchDriveRoot(form);
    ui.LOutDir->SetCaption(form.state.AppDataDir);
    TitleGrid(ui.MSF);
    ui.CmbSYPic->SetListIndex(0);
    ui.CmbPosSY->SetListIndex(0);
    ui.CmbRotate->SetListIndex(kFirstAllowedRotation);
    ui.CmbSize->SetListIndex(0);
    ui.OptEdit->SetValue(true);
    ui.ChFrames->SetValue(1);
    FillFontLists(form);
    lifecycle.KillProcessByName(kFrameTool);
    lifecycle.KillProcessByName(kRestarter);
}

void ClosingSequence()
{
    EditorLifecycle& lifecycle = AppLifecycle();
    lifecycle.ImageLibraryShutDown();
    // A run may be going on: its tools end first, so that none writes on into the work files
    // that go next.
    ToolJobGroup::EndEveryRunningJob();
    DeleteScratchInUse();
    DiscardEveryUnsettledResult();
    for (const QString& helper : {kMediaTool, kFrameTool, kRestarter})
        lifecycle.KillProcessByName(helper);
    lifecycle.EndEditor();
}

void Form_Unload(bool& cancel)
{
    if (AppDialogs().Message(QString::fromUtf16(kCloseQuestion), MessageIcon::Information,
                             MessageButtons::OkCancel, kCancelButton) != MessageAnswer::Ok) {
        cancel = true;
        return;
    }
    ClosingSequence();
}

// The editor ends without its close button: nothing is asked, but the tool jobs must not run on
// orphaned.
void Form_Terminate()
{
    ClosingSequence();
}

} // namespace

EditorLifecycle& AppLifecycle()
{
    static MachineLifecycle machine;
    return installedLifecycle ? *installedLifecycle : machine;
}

void SetAppLifecycle(EditorLifecycle* lifecycle)
{
    installedLifecycle = lifecycle;
}

void AttachStartup(Form1& form)
{
    Form1* window = &form;
    QObject::connect(window, &Form1::FormLoad, window, [window] { Form_Load(*window); });
    QObject::connect(window, &Form1::FormUnload, window, [](bool& cancel) { Form_Unload(cancel); });
}

void AttachTermination(Form1& form)
{
    OnTerminationSignal(&form, [] { Form_Terminate(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &form, [] { Form_Terminate(); });
}

QString VideoFilterPatternText()
{
    return QStringLiteral("*.mpeg;*.wmv;*.divx;*.dat;*.mpx;*.asf;*.avi;*.mov;")
        + QStringLiteral("*.mpg;*.rm;*.rmvb;*.mp4;*.mkv;*.ogg;*.vob;*.mka;*.mks;*.ogm;*.mpgv;*.mpv;*.m1v;")
        + QStringLiteral("*.m2v;*.qt;*.ra;*.ifo;*.dts;*.ape;*.mac;*.au;*.iff;*.svx8;*.sv16;")
        + QStringLiteral("*.paf;*.sd2;*.irca;*.w64;*.mat;*.pvf;*.xi;*.sds;*.avr;*.flv|其他文件(慎用，可能出错或无结果)|*.*");
}

QString LargestDriveRoot(const QList<ReadyDrive>& drives)
{
    QString root;
    double largest = 0;
    for (const ReadyDrive& drive : drives) {
        const double available = static_cast<double>(drive.availableBytes);
        if (available > largest) {
            largest = available;
            root = drive.root;
        }
    }
    return root;
}

QList<FontEntry> FixedFontEntries()
{
    static const std::pair<const char16_t*, const char16_t*> kEntries[] = {
        {u"/Windows/Fonts/arial.ttf", u"arial"},
        {u"/Windows/Fonts/SIMYOU.TTF", u"SIMYOU"},
        {u"/Windows/Fonts/verdana.TTF", u"verdana"},
        {u"/Windows/Fonts/times.ttf", u"Times New Roman"},
        {u"/Windows/Fonts/STXINWEI.TTF", u"华文新魏"},
        {u"/Windows/Fonts/STXINGKA.TTF", u"华文行楷"},
        {u"/Windows/Fonts/STXIHEI.TTF", u"华文细黑"},
        {u"/Windows/Fonts/STLITI.TTF", u"华文隶书"},
        {u"/Windows/Fonts/STKAITI.TTF", u"华文楷体"},
        {u"/Windows/Fonts/STHUPO.TTF", u"华文琥珀"},
        {u"/Windows/Fonts/STFANGSO.TTF", u"华文仿宋"},
        {u"/Windows/Fonts/SURSONG.TTF", u"宋体"},
        {u"/Windows/Fonts/simhei.ttf", u"黑体"},
        {u"/Windows/Fonts/STCAIYUN.TTF", u"华文彩云"},
        {u"/Windows/Fonts/msyh.ttc", u"微软雅黑"},
        {u"/Windows/Fonts/simkai_0.ttf", u"楷体_GB2312"},
        {u"/Windows/Fonts/simkai.ttf", u"楷体"},
        {u"/Windows/Fonts/FZYTK.TTF", u"方正姚体"},
        {u"/Windows/Fonts/FZLTCXHJW.TTF", u"方正兰亭超细黑简体"},
        {u"/Windows/Fonts/simfang_0.ttf", u"仿宋_GB2312"},
    };
    QList<FontEntry> entries;
    for (const auto& [file, name] : kEntries)
        entries << FontEntry{QString::fromUtf16(file), QString::fromUtf16(name)};
    return entries;
}

QList<FontEntry> InstalledFontEntries(const QStringList& families)
{
    QList<FontEntry> entries;
    for (const QString& family : families) {
        if (family.startsWith(u'@'))
            continue;
        const QString file = FontFileOfFamily(family);
        if (file.isEmpty() || !QFileInfo(file).isFile() || GetFontFamilyName(file).isEmpty())
            continue;
        entries << FontEntry{file, family};
    }
    return entries;
}

} // namespace vantrel
