// The extraction stage: the audio and frame jobs started side by side, the canvas sized to the
// video and the foreground placed on it.

#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_stages.h"
#include "runs/media_tool.h"
#include "runs/scratch_folder.h"
#include "runs/text_fitting.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"
#include <QFile>

namespace vantrel {

StageOutcome ExtractionStage(FrameContext& context)
{
    RunHost& host = context.host;
    FrameItem& item = context.item;
    const QString root = host.ScratchDriveRoot();
    // An item without a sound track must not be assembled with an earlier item's audio.
    QFile::remove(ScratchPath(root, QStringLiteral("Tmp.mp3")));
    ToolJobGroup& jobs = context.run.jobs;
    const ToolJobHandle audio = jobs.StartToolJob(kMediaTool, AudioExtractionCommand(item, root), host.AppDataDir());
    // A source without sound gives no audio (the tool says so with its exit code); the assembly
    // puts silence in its place. A source with sound must deliver it.
    item.sourceHasSound = HasAudioStream(item.sourcePath);
    item.sourceSoundSeconds = GetStreamFacts(item.sourcePath).soundSeconds; // the same parse
    if (!item.sourceHasSound)
        audio.Excuse();
    const QStringList frameJob = FrameExtractionCommand(item, root, context.options);
    host.SetCanvasSize(item.videoWidth, item.videoHeight);
    item.foregroundOffset = ForegroundOffset({item.videoWidth, item.videoHeight},
                                             {item.foregroundWidth, item.foregroundHeight}, context.options);
    item.frameNumber = 1;
    jobs.StartToolJob(kMediaTool, frameJob, host.AppDataDir());
    return StageOutcome::Continue;
}

} // namespace vantrel
