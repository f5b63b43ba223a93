// The assembly stage of an item: the composed frames and the extracted audio back into the
// output, with the intro in front when one is chosen. The alternative processing goes through
// JpgToAvi and a mux; the direct processing encodes the frames with the media tool.

#include "platform/numbers.h"
#include "runs/concat_list.h"
#include "runs/frame/frame_assembly_commands.h"
#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_files.h"
#include "runs/frame/frame_progress_texts.h"
#include "runs/frame/frame_stages.h"
#include "runs/frame/frame_tool_waits.h"
#include "runs/media_tool.h"
#include "services/tool_jobs.h"

#include <QFileInfo>

namespace vantrel {

namespace {

AssemblyCells CellsOf(const FrameContext& context, const ItemSource& source)
{
    return {WholeText(source.videoWidth), WholeText(source.videoHeight), context.host.Cell(source.row, kColumnBitRate)};
}

AssemblyJob StartMediaTool(FrameContext& context, const QStringList& arguments)
{
    return {arguments, context.run.jobs.StartToolJob(kMediaTool, arguments, context.host.AppDataDir())};
}

// A source (or an intro) without sound leaves no audio file, and every assembly joins one: the
// item would fail for want of it. Silence of the frames' length stands in, but never for sound
// that the source has and the extraction did not deliver: false then, the item is incomplete.
bool ProvideAudio(FrameContext& context, const QString& audioFile, const QString& framesFolder, bool soundExpected)
{
    if (QFileInfo(audioFile).size() > 0 || context.host.StopRequested())
        return true;
    if (soundExpected)
        return false;
    const double seconds = static_cast<double>(CountFiles(framesFolder)) / kWorkingFrameRate;
    context.run.jobs.StartToolJob(kMediaTool, SilentAudioCommand(seconds, audioFile), context.host.AppDataDir());
    context.run.jobs.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough, [&context] { context.host.PumpMessages(); });
    return true;
}

void JoinIntroInFront(FrameContext& context, const ItemSource& source, const QString& root)
{
    WriteConcatList(VideoJoinListPath(root), IntroVideoJoinParts(root));
    context.run.jobs.StartToolJob(kMediaTool, IntroVideoJoinCommand(root), context.host.AppDataDir());
    WriteConcatList(AudioJoinListPath(root), IntroAudioJoinParts(root));
    context.run.jobs.StartToolJob(kMediaTool, IntroAudioJoinCommand(root), context.host.AppDataDir());
    WaitShowingElapsed(context, source, kMediaTool, IntroJoinCellText, IntroJoinPanelText);
}

AssemblyJob AssembleThroughAvi(FrameContext& context, const ItemSource& source)
{
    RunHost& host = context.host;
    const QString root = host.ScratchDriveRoot();
    const bool withIntro = context.options.intro.on;
    if (withIntro)
        context.run.jobs.WaitForToolJobs(kJpgToAviTool, StopPolicy::WaitThrough, [&host] { host.PumpMessages(); });
    const AssemblyCells cells = CellsOf(context, source);
    const std::int64_t frameFiles = CountFiles(ItemFramesPath(root));
    context.run.jobs.StartToolJob(kJpgToAviTool, MainAviCommand(root, frameFiles, cells), host.ProgramDir());
    WaitShowingElapsed(context, source, kJpgToAviTool, MainAviCellText, MainAviPanelText);
    if (withIntro)
        JoinIntroInFront(context, source, root);

    const AssemblyJob mux =
        StartMediaTool(context, MuxCommand(root, withIntro, cells, context.options.derived.videoCodecArgs, source.outputPath));
    const ItemPosition position = context.run.Position();
    WaitForItemTool(context, source, source.outputPath, MuxCellText,
                    [position](double megabytes, std::int64_t elapsed) {
                        return MuxPanelText(megabytes, elapsed, position);
                    });
    const std::int64_t elapsed = ItemElapsedSeconds(source);
    host.SetRowStatus(source.row, MuxDoneCellText(elapsed));
    host.SetStatusText(MuxDonePanelText(elapsed));
    return mux;
}

AssemblyJob EncodeWithIntro(FrameContext& context, const ItemSource& source)
{
    const QString root = context.host.ScratchDriveRoot();
    const AssemblyCells cells = CellsOf(context, source);
    const QString& codec = context.options.derived.videoCodecArgs;
    StartMediaTool(context, IntroEncodeCommand(root, cells, codec));
    StartMediaTool(context, MainEncodeCommand(root, cells, codec));
    const ItemPosition position = context.run.Position();
    WaitForItemTool(context, source, QString(), [](double, std::int64_t elapsed) { return EncodesCellText(elapsed); },
                    [position](double, std::int64_t) { return EncodesPanelText(position); });
    WriteConcatList(VideoJoinListPath(root), EncodedParts(root));
    return StartMediaTool(context, EncodedPartsJoinCommand(root, source.outputPath));
}

} // namespace

AssemblyJob AssemblyStage(FrameContext& context, const FrameItem& item, bool framesArrived)
{
    const QString root = context.host.ScratchDriveRoot();
    // Nothing is assembled from what the extraction did not deliver, and no silence is made for
    // frames that are missing; the verdict fails the item.
    if (!framesArrived || !ProvideAudio(context, ItemSoundPath(root),
                                        ItemFramesPath(root), item.sound.present)) {
        AssemblyJob nothing;
        nothing.sourceIncomplete = true;
        return nothing;
    }
    if (context.options.intro.on)
        ProvideAudio(context, IntroSoundPath(root), IntroFramesPath(root),
                     false);
    if (context.options.alternativeAssembly)
        return AssembleThroughAvi(context, item.source);
    if (context.options.intro.on)
        return EncodeWithIntro(context, item.source);
    return StartMediaTool(context, item.assembly.directCommand);
}

} // namespace vantrel
