// The extraction stage: the audio and frame jobs started side by side, the canvas sized to the
// video, and the source's sound noted for the assembly and the verdict.

#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_files.h"
#include "runs/frame/frame_stages.h"
#include "runs/media_tool.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"
#include <QFile>

namespace vantrel {

SourceSound ExtractionStage(FrameContext& context, const ItemSource& source, const ItemTrim& trim,
                            const ExtractionFilters& filters)
{
    RunHost& host = context.host;
    const QString root = host.ScratchDriveRoot();
    // An item without a sound track must not be assembled with an earlier item's audio.
    QFile::remove(ItemSoundPath(root));
    ToolJobGroup& jobs = context.run.jobs;
    const ToolJobHandle audio = jobs.StartToolJob(kMediaTool, AudioExtractionCommand(source, trim, root), host.AppDataDir());
    // A source without sound gives no audio (the tool says so with its exit code); the assembly
    // puts silence in its place. A source with sound must deliver it.
    SourceSound sound;
    sound.present = HasAudioStream(source.sourcePath);
    sound.seconds = GetStreamFacts(source.sourcePath).soundSeconds; // the same parse
    if (!sound.present)
        audio.Excuse();
    const QStringList frameJob = FrameExtractionCommand(source, trim, filters, root, context.options);
    host.SetCanvasSize(source.videoWidth, source.videoHeight);
    jobs.StartToolJob(kMediaTool, frameJob, host.AppDataDir());
    return sound;
}

} // namespace vantrel
