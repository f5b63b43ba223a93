// The item start stage: a fresh frame folder, the row shown, and the row's source, size and
// result paths read once for every later stage.

#include "platform/numbers.h"
#include "runs/direct/plain_output_paths.h"
#include "runs/even_size.h"
#include "runs/frame/frame_files.h"
#include "runs/frame/frame_stages.h"
#include "runs/frame/frame_texts.h"
#include "runs/grid_cells.h"
#include "runs/scratch_folder.h"
#include "services/media_probes.h"

namespace vantrel {

namespace {

// A positive side of the source as the jobs crop it even (runs/even_size.h), or 0.
int EvenPixelCount(std::optional<int> pixels)
{
    return pixels && *pixels > 0 ? static_cast<int>(EvenSideCroppedFromSource(*pixels)) : 0;
}

// The item's frame folder made afresh, with the scratch cleaning texts shown meanwhile. False
// when it could not be emptied or made.
bool EmptyFrameFolder(FrameContext& context, int row)
{
    RunHost& host = context.host;
    host.SetStatusText(kScratchCleaningPanelText);
    host.SetRowStatus(row, kScratchCleaningCellText);
    return !RecreateScratchFolder(host.ScratchDriveRoot(), kItemFramesFolder).isEmpty();
}

} // namespace

// Without an empty frame folder there is nowhere to extract the frames; without a readable picture
// size there is no canvas to compose on.
std::optional<ItemSource> StartFrameItem(FrameContext& context, int row)
{
    RunHost& host = context.host;
    ItemSource source;
    source.jobs = context.run.jobs.JobsFromNow();
    source.row = row;
    const bool framesFolderReady = EmptyFrameFolder(context, row);
    source.startTime = SteadyMoment::Now();
    host.SelectRow(row);
    host.SetTopRow(TopRowShowingRowsAbove(row));
    // Frames left in a folder that could not be emptied would be assembled as this item's.
    if (!framesFolderReady) {
        host.SetRowStatus(row, VerdictText(false, 0, 0));
        context.run.failures.Note(host, RowLabel(row),
                                  ScratchFolderFailureCause(host.ScratchDriveRoot(), kItemFramesFolder));
        return std::nullopt;
    }

    source.duration = CellNumber(host, row, kColumnDuration);
    source.sourcePath = RowSourcePath(host, row);
    source.nonSquarePixels = HasNonSquarePixels(source.sourcePath);
    source.result = ResultFile(PlainOutputPath(context.run.outputNames, context.options.scope.outputFolder, host.Cell(row, kColumnName)));
    source.outputPath = source.result.WorkPath();
    // The H.264 encoder takes only even sides: an odd source (853x481) is worked on at 852x480,
    // the last column and row cropped away, as the plain run does.
    source.videoWidth = EvenPixelCount(CellWholeNumber(host, row, kColumnWidth));
    source.videoHeight = EvenPixelCount(CellWholeNumber(host, row, kColumnHeight));
    if (source.videoWidth > 0 && source.videoHeight > 0)
        return source;
    host.SetRowStatus(row, kBadSizeText);
    // A source that cannot be read has no size to show: say that, not only the size.
    context.run.failures.Note(host, RowLabel(row), UnreadableSourceCause(source.sourcePath));
    return std::nullopt;
}

} // namespace vantrel
