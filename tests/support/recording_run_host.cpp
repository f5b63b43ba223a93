/*
 * Keeps the run's view of the window in plain fields: each setter stores the latest value, and
 * most also append it to a history. Row numbers count the title row as 0, so data starts at 1, and
 * calls with a row out of range are ignored without a record. Pumping is where a test gets its
 * turn during a run.
 */
#include "support/recording_run_host.h"

#include "platform/dialogs.h"
#include "platform/numbers.h"

#include <QCoreApplication>
#include <algorithm>

namespace vantrel {

namespace {

QString AsFolder(const QString& folder)
{
    // "/tmp/a" and "/tmp/a/" both give "/tmp/a/", so callers can append a file name directly.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

const QStringList kTitles = {
    QStringLiteral("文件名"), QStringLiteral("类型"), QStringLiteral("路径"), QStringLiteral("宽"),
    QStringLiteral("高"),     QStringLiteral("时长"), QStringLiteral("比特"), QStringLiteral("状态"),
};

} // namespace

RecordingRunHost::RecordingRunHost(const QString& programDir, const QString& appDataDir,
                                   const QString& scratchDriveRoot)
    : grid{kTitles},
      programDir_(AsFolder(programDir)),
      appDataDir_(AsFolder(appDataDir)),
      scratchDriveRoot_(AsFolder(scratchDriveRoot))
{
}

void RecordingRunHost::AddRow(const QString& name, const QString& extension, const QString& folder,
                              const QString& width, const QString& height, const QString& duration,
                              const QString& bitRate)
{
    // The eighth cell is the status, empty until SetRowStatus fills it. Grid row 1 belongs to
    // sourcePaths[0], as the title row has no path.
    grid.append({name, extension, folder, width, height, duration, bitRate, QString()});
    sourcePaths.append(folder + QLatin1Char('/') + name + QLatin1Char('.') + extension);
}

QString RecordingRunHost::Cell(int row, int column) const
{
    if (row < 0 || row >= grid.size() || column < 0 || column >= grid[row].size())
        return QString();
    return grid[row][column];
}

void RecordingRunHost::SetRowStatus(int row, const QString& text)
{
    if (row < 0 || row >= grid.size())
        return;
    grid[row][kColumnStatus] = text;
    rowStatuses_.append({row, text});
}

void RecordingRunHost::SelectRow(int row)
{
    // Row 0 is refused because it holds the titles; a refused call changes neither the current row
    // nor the history.
    if (row < 1 || row >= grid.size())
        return;
    currentRow = row;
    selectedRows.append(WholeText(row));
}

void RecordingRunHost::SetTopRow(int row)
{
    if (row >= 1 && row < grid.size())
        topRow = row;
}

void RecordingRunHost::SetStatusText(const QString& text)
{
    statusText = text;
    statusHistory.append(text);
}

void RecordingRunHost::SetProgress(float percent)
{
    progress = percent;
    progressHistory.append(percent);
}

void RecordingRunHost::PumpMessages()
{
    // Counted first and called back last, so onPump sees a count that includes this pump, and any
    // state that the processed events have changed.
    ++pumps;
    QCoreApplication::processEvents();
    if (onPump)
        onPump(*this);
}

Dialogs& RecordingRunHost::MessageBoxes()
{
    return AppDialogs();
}

QStringList RecordingRunHost::RowStatusHistory(int row) const
{
    QStringList texts;
    for (const auto& [statusRow, text] : rowStatuses_)
        if (statusRow == row)
            texts.append(text);
    return texts;
}

void RecordingRunHost::SetCanvasSize(int width, int height)
{
    // A QImage with a zero side is null and cannot be painted on, so 0x50 becomes 1x50.
    canvas = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    canvas.fill(Qt::white);
}

} // namespace vantrel
