#include "window/batch_driver.h"

#include "platform/desktop_open.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "runs/direct/merge_run.h"
#include "runs/direct/plain_edit.h"
#include "runs/direct/random_series_run.h"
#include "runs/frame/frame_edit.h"
#include "runs/scratch_folder.h"
#include "window/batch_dispatch.h"
#include "window/capture_run_settings.h"
#include "window/form1.h"
#include "window/run_host_impl.h"
#include "window/version_test.h"

#include <algorithm>

namespace vantrel {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kMillisecondsPerSecond = 1000;
// Each tick comes this long after a whole second has passed, so that the second it shows has
// really passed even when the timer fires a little early or the event loop is a little late.
constexpr std::int64_t kTickMarginMs = 20;

// Only the update gate, the merge list, the subtitle list and the series' source row keep a
// start from going on; an edit start without any edit only warns.
bool PassesStartTests(Form1& form, const RunSettings& settings, RunKind kind)
{
    Form1Controls& ui = form.ui;
    Dialogs& dialogs = AppDialogs();
    if (ui.CmdUpdate->BackColor() == ColorFromValue(kUpdateWaitingColor)) {
        dialogs.Message(QStringLiteral("请先更新到最新版方能使用！"), MessageIcon::Information, MessageButtons::Ok);
        ui.CmdUpdate->setFocus();
        return false;
    }
    const RunMode mode = settings.scope.mode;
    if (mode == RunMode::Merge && settings.merge.groups.isEmpty()) {
        dialogs.Message(QStringLiteral("请先自定义合并列表！"), MessageIcon::Critical, MessageButtons::Ok);
        ui.CmdAddTo->setFocus();
        return false;
    }
    // The speed change and the intro are edits too, outside the count: a run of either alone
    // is what the user asked for, not a missing choice.
    const bool anEdit = settings.scope.editCount >= 1 || settings.speed || settings.intro.on;
    if (mode == RunMode::Edit && !anEdit)
        dialogs.Message(QStringLiteral("至少选择一种编辑模式！"), MessageIcon::Critical, MessageButtons::Ok);
    if (mode == RunMode::Subtitles && settings.subtitles.files.isEmpty() && !settings.subtitles.pairByName) {
        dialogs.Message(QStringLiteral("请先加载字幕文件列表！"), MessageIcon::Critical, MessageButtons::Ok);
        return false;
    }
    // The series is cut from the grid's first data row (row 0 holds the titles).
    if (kind == RunKind::RandomSeries && ui.MSF->Rows() < 2) {
        dialogs.Message(QStringLiteral("文件列表为空，请先添加视频文件！"), MessageIcon::Information, MessageButtons::Ok);
        return false;
    }
    return true;
}

void SetLocked(Form1& form, bool locked)
{
    Form1Controls& ui = form.ui;
    for (QWidget* widget : {static_cast<QWidget*>(ui.Frame1), static_cast<QWidget*>(ui.Frame5),
                            static_cast<QWidget*>(ui.MSF), static_cast<QWidget*>(ui.List2),
                            static_cast<QWidget*>(ui.CmdDo)})
        widget->setEnabled(!locked);
    ui.CmdStop->setVisible(locked);
}

void ShowSeriesClosing(WindowRunHost& host, const SeriesClosing& closing)
{
    host.SetStatusText(closing.statusText);
    if (closing.rowVerdict)
        host.SetRowStatus(host.CurrentRow(), *closing.rowVerdict);
}

// The rows an edit run goes through (all with batch ticked, else the current one) start as not
// processed; the run replaces the text of each row it reaches.
void MarkRowsNotProcessed(WindowRunHost& host, const RunSettings& settings)
{
    const bool batch = settings.scope.allRows;
    const int first = batch ? 1 : host.CurrentRow();
    const int last = batch ? host.GridRows() - 1 : host.CurrentRow();
    for (int row = std::max(first, 1); row <= last; ++row)
        host.SetRowStatus(row, kRowNotProcessedText);
}

void RunChosen(Form1& form, RunKind kind, RunSettings& settings)
{
    WindowRunHost host(form);
    const ScratchInUse scratch(host.ScratchDriveRoot()); // removed if the editor closes mid-run
    switch (kind) {
    case RunKind::RandomSeries:
        ShowSeriesClosing(host, RunRandomSeriesOfFirstRow(host, settings));
        break;
    case RunKind::PlainEdit:
        MarkRowsNotProcessed(host, settings);
        RunPlainEdit(host, settings);
        break;
    case RunKind::Merge:
        RunMerge(host, settings);
        break;
    case RunKind::FrameEdit:
        MarkRowsNotProcessed(host, settings);
        RunFrameEdit(host, settings);
        ShowDrawnCrop(form, settings.crop);
        break;
    }
}

void AskToOpenOutputFolder(const RunSettings& settings)
{
    const MessageAnswer answer = AppDialogs().Message(QStringLiteral("处理完毕！\r\n要打开输出文件夹吗？"),
                                                      MessageIcon::Information, MessageButtons::YesNo);
    if (answer == MessageAnswer::Yes)
        OpenWithDesktop(settings.scope.outputFolder);
}

void ResetGrid(Form1& form)
{
    FlexGrid& grid = *form.ui.MSF;
    if (grid.SetRow(1) && grid.SetCol(0))
        grid.SetColSel(grid.Cols() - 1);
    grid.SetTopRow(1);
}

} // namespace

void CmdDo_Click(Form1& form)
{
    // One reading serves the dispatch and the run: the panels are locked before anything in
    // them can change.
    RunSettings settings = CaptureRunSettings(form);
    const RunKind kind = ChooseRun(settings);
    if (!PassesStartTests(form, settings, kind))
        return;
    form.state.StartTime.start();
    form.state.StopRequested = false;
    SetLocked(form, true);
    form.ui.Timer1->start(kMillisecondsPerSecond + kTickMarginMs);
    ApplyFrameModeRule(settings);
    ShowFrameMode(form, settings.scope);
    RunChosen(form, kind, settings);
    form.ui.Timer1->stop();
    AskToOpenOutputFolder(settings);
    SetLocked(form, false);
    form.state.StopRequested = false;
    ResetGrid(form);
}

void CmdStop_Click(Form1& form)
{
    const MessageAnswer answer = AppDialogs().Message(QStringLiteral("终止操作？"), MessageIcon::Exclamation,
                                                      MessageButtons::OkCancel, 2);
    if (answer != MessageAnswer::Ok)
        return;
    form.ui.CmdStop->setVisible(false);
    form.state.StopRequested = true;
}

void Timer1_Timer(Form1& form)
{
    const std::int64_t elapsedMs = form.state.StartTime.elapsed();
    form.ui.LTime->SetCaption(ElapsedCaption(elapsedMs / kMillisecondsPerSecond));
    // The next tick just after the next whole second, whenever this one came.
    form.ui.Timer1->start(kMillisecondsPerSecond - elapsedMs % kMillisecondsPerSecond + kTickMarginMs);
}

QString ElapsedCaption(std::int64_t elapsedSeconds)
{
    const std::int64_t days = elapsedSeconds / kSecondsPerDay;
    const std::int64_t rest = elapsedSeconds % kSecondsPerDay;
    QString caption = QStringLiteral("已耗时：");
    if (days > 0)
        caption += WholeText(days) + QStringLiteral("天");
    return caption + ElapsedText(rest, 2);
}

void AttachBatchDriver(Form1& form)
{
    Form1* window = &form;
    QObject::connect(form.ui.CmdDo, &CommandButton::Click, window, [window] { CmdDo_Click(*window); });
    QObject::connect(form.ui.CmdStop, &CommandButton::Click, window, [window] { CmdStop_Click(*window); });
    QObject::connect(form.ui.Timer1, &QTimer::timeout, window, [window] { Timer1_Timer(*window); });
}

} // namespace vantrel
