#include "window/batch_driver.h"

#include "platform/desktop_open.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "runs/direct/merge_run.h"
#include "runs/direct/plain_edit.h"
#include "runs/direct/plain_row_texts.h"
#include "runs/direct/random_series_commands.h"
#include "runs/direct/random_series_run.h"
#include "runs/failure_cause.h"
#include "runs/frame/frame_edit.h"
#include "runs/scratch_folder.h"
#include "window/batch_dispatch.h"
#include "window/capture_edit_options.h"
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
bool PassesStartTests(Form1& form, RunKind kind)
{
    Form1Controls& ui = form.ui;
    Dialogs& dialogs = AppDialogs();
    if (ui.CmdUpdate->BackColor() == ColorFromValue(kUpdateWaitingColor)) {
        dialogs.Message(QStringLiteral("请先更新到最新版方能使用！"), MessageIcon::Information, MessageButtons::Ok);
        ui.CmdUpdate->setFocus();
        return false;
    }
    if (ui.OptMerger->Value() && ui.List1->ListCount() == 0) {
        dialogs.Message(QStringLiteral("请先自定义合并列表！"), MessageIcon::Critical, MessageButtons::Ok);
        ui.CmdAddTo->setFocus();
        return false;
    }
    // The speed change and the intro are edits too, outside the count: a run of either alone
    // is what the user asked for, not a missing choice.
    const bool anEdit = form.state.EditOptionCount >= 1 || IsTicked(ui.ChSpeed->Value()) || IsTicked(ui.ChHead->Value());
    if (ui.OptEdit->Value() && !anEdit)
        dialogs.Message(QStringLiteral("至少选择一种编辑模式！"), MessageIcon::Critical, MessageButtons::Ok);
    if (ui.OptZimu->Value() && ui.List3->ListCount() == 0 && ui.ChPaire->Value() == 0) {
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

void RunSeries(Form1& form, WindowRunHost& host, const EditOptions& options)
{
    host.SelectRow(1);
    const QString sourcePath = host.Cell(1, kColumnFolder) + QLatin1Char('/') + host.Cell(1, kColumnName)
                               + QLatin1Char('.') + host.Cell(1, kColumnExtension);
    const auto count = static_cast<std::int32_t>(RoundToWhole(LeadingNumber(options.TNewMax)));
    const SeriesOutcome outcome = RunRandomSeries(host, options, sourcePath, form.ui.LOutDir->Caption(),
                                     host.Cell(1, kColumnName), count,
                                     LeadingNumber(host.Cell(1, kColumnDuration)));
    // A refused source made nothing: its row keeps the refusal the run wrote.
    if (outcome.refused) {
        host.SetStatusText(kRunFinishedText);
        return;
    }
    // A stopped run did not make its series: nothing may read as finished.
    if (outcome.stopped) {
        host.SetStatusText(kRunFinishedText);
        host.SetRowStatus(host.CurrentRow(), QStringLiteral("状态：已终止！") + WholeText(outcome.copiesMade)
                                                 + QLatin1Char('/') + options.TNewMax);
        return;
    }
    // Copies that were not made say why: where the source or the output folder shows it, else
    // what the verdict found.
    FailureNotes failures;
    if (outcome.copiesMade < count) {
        QString cause = FailureCause({sourcePath}, SeriesOutputPath(form.ui.LOutDir->Caption(), host.Cell(1, kColumnName), 1),
                                     {host.ScratchDriveRoot()});
        failures.Note(host, WholeText(count - outcome.copiesMade) + QStringLiteral("个副本"),
                      cause.isEmpty() ? outcome.failureCause : cause);
    }
    host.SetStatusText(failures.ClosingText(QStringLiteral("状态：系列视频生成完毕！")));
    // A series without a single copy did not succeed.
    const QString verdict = outcome.copiesMade > 0 || count <= 0 ? QStringLiteral("状态：Ok！") : QStringLiteral("状态：失败！");
    host.SetRowStatus(host.CurrentRow(), verdict + WholeText(outcome.copiesMade) + QLatin1Char('/') + options.TNewMax);
}

// The rows an edit run goes through (all with batch ticked, else the current one) start as not
// processed; the run replaces the text of each row it reaches.
void MarkRowsNotProcessed(WindowRunHost& host, const EditOptions& options)
{
    const bool batch = IsTicked(options.ChBat);
    const int first = batch ? 1 : host.CurrentRow();
    const int last = batch ? host.GridRows() - 1 : host.CurrentRow();
    for (int row = std::max(first, 1); row <= last; ++row)
        host.SetRowStatus(row, kRowNotProcessedText);
}

void RunChosen(Form1& form, RunKind kind, EditOptions& options)
{
    WindowRunHost host(form);
    const ScratchInUse scratch(host.ScratchDriveRoot()); // removed if the editor closes mid-run
    switch (kind) {
    case RunKind::RandomSeries:
        RunSeries(form, host, options);
        break;
    case RunKind::PlainEdit:
        MarkRowsNotProcessed(host, options);
        RunPlainEdit(host, options);
        break;
    case RunKind::Merge:
        RunMerge(host, options, IsTicked(options.ChFast));
        break;
    case RunKind::FrameEdit:
        MarkRowsNotProcessed(host, options);
        RunFrameEdit(host, options);
        WriteBackCropValue(form, options);
        break;
    }
}

void AskToOpenOutputFolder(const Form1& form)
{
    const MessageAnswer answer = AppDialogs().Message(QStringLiteral("处理完毕！\r\n要打开输出文件夹吗？"),
                                                      MessageIcon::Information, MessageButtons::YesNo);
    if (answer == MessageAnswer::Yes)
        OpenWithDesktop(form.ui.LOutDir->Caption());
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
    const RunKind kind = ChooseRun(SettingsForDispatch(form));
    if (!PassesStartTests(form, kind))
        return;
    form.state.StartTime.start();
    form.state.StopRequested = false;
    SetLocked(form, true);
    form.ui.Timer1->start(kMillisecondsPerSecond + kTickMarginMs);
    ApplyFrameModeRule(form);
    EditOptions options = CaptureEditOptions(form);
    RunChosen(form, kind, options);
    form.ui.Timer1->stop();
    AskToOpenOutputFolder(form);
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
