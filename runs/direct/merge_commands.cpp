/*
 * Builds the commands and status texts of a merge, which works in two stages: each source becomes
 * a part file, then the listed parts are joined. The join normally copies streams, so the parts of
 * a group must agree in format; re-encoding brings them to one size, rate and sound format, while
 * a fast merge copies and relies on sources that already agree. Compression, if set, is applied at
 * the join and not to the parts.
 */
#include "runs/direct/merge_commands.h"

#include "platform/numbers.h"
#include "runs/concat_list.h"
#include "runs/direct/plain_commands.h"
#include "runs/fitted_picture.h"
#include "runs/mp4_streams.h"
#include "runs/picture_timing.h"
#include "runs/working_frame_rate.h"

#include <algorithm>

namespace vantrel {

namespace {

const QString kPreparing = QStringLiteral("状态：视频合并预处理中...");
const QString kJoining = QStringLiteral("状态：视频合并中...");

// Closes the status texts of a group, as in "之2/5".
QString GroupOf(int group, int lastGroup)
{
    return QStringLiteral("之") + WholeText(group) + QLatin1Char('/') + WholeText(lastGroup);
}

} // namespace

// "a TAB b TAB" splits into a, b and an empty piece. The last piece is dropped unseen, so an item
// without its final TAB would lose a real path; an empty item gives an empty list.
QStringList MergeGroupSources(const QString& item)
{
    QStringList pieces = item.split(QLatin1Char('\t'));
    pieces.removeLast(); // the piece after the final TAB
    return pieces;
}

bool MergeCompresses(const RunSettings& options, bool fast)
{
    return !fast && !CompressionFragment(options).isEmpty();
}

// Testing only the first layout for emptiness is enough, since the others must equal it. An empty
// list gives false.
bool LayoutsJoinByCopy(const QStringList& layouts)
{
    return !layouts.isEmpty() && !layouts.first().isEmpty()
           && std::all_of(layouts.cbegin(), layouts.cend(),
                          [&](const QString& layout) { return layout == layouts.first(); });
}

QStringList MergePartArguments(const RunSettings& options, bool fast, const QString& source,
                               const QString& part, const MergeSourceFacts& facts)
{
    const bool soundCopies = facts.soundCopies;
    QStringList arguments{QStringLiteral("-i"), source};
    if (fast) {
        // One video time scale for every part: the join takes the first part's and would play a
        // part stored at another scale too fast or too slow.
        arguments << QStringLiteral("-y") << QStringLiteral("-q:v") << QStringLiteral("0")
                  << QStringLiteral("-q:a") << QStringLiteral("0") << QStringLiteral("-c") << QStringLiteral("copy");
        // Has to follow "-c copy": the later, narrower option takes the sound out of the copy
        // while the picture is still copied.
        if (!soundCopies)
            arguments << SoundFragment(false);
        arguments << QStringLiteral("-video_track_timescale") << QStringLiteral("90000");
    } else {
        // Without "-q:a 0": it would switch the AAC encoder to its variable quality and "192k"
        // would give 90 to 140 kbit/s.
        if (!facts.hasSound)
            arguments << kSilentSoundInput;
        // The silent input follows the source's "-i" and is therefore input 1. "apad" adds silence
        // after the sound without an end of its own; the "-t" below sets the end.
        const QString sound = facts.hasSound ? QStringLiteral("[0:a]") + kSoundFromPictureStartFilter + QStringLiteral(",apad")
                                             : QStringLiteral("[1:a]anull");
        // Both filtered streams are labelled and mapped by name, so each part holds exactly one
        // picture and one sound stream, whatever else the source contains.
        arguments << QStringLiteral("-filter_complex")
                  << QStringLiteral("[0:v]") + FittedPictureFilter(options.size.width.typed, options.size.height.typed)
                         + QLatin1Char(',') + FrameRateFilter(WorkingFrameRateText()) + QStringLiteral("[v];") + sound
                         + QStringLiteral("[a]")
                  << QStringLiteral("-map") << QStringLiteral("[v]") << QStringLiteral("-map") << QStringLiteral("[a]");
        // As an output option this limits picture and sound alike: a 12.5 s picture with 11.9 s of
        // sound gives a part of 12.5 s with 0.6 s of silence at its end.
        if (facts.pictureSeconds > 0)
            arguments << QStringLiteral("-t") << DoubleText(facts.pictureSeconds);
        arguments << QStringLiteral("-y")
                  << QStringLiteral("-q:v") << QStringLiteral("0") << QStringLiteral("-b:v")
                  << options.merge.bitRateTyped + QLatin1Char('k') << QStringLiteral("-b:a") << QStringLiteral("192k")
                  << QStringLiteral("-ar") << QStringLiteral("44100") << QStringLiteral("-ac") << QStringLiteral("2")
                  << QStringLiteral("-r") << WorkingFrameRateText() << kPlayablePicture;
    }
    return arguments << part;
}

// The settings' compression re-encodes the joined file; otherwise the parts are only copied
// together, which needs them to share one stream layout.
QStringList MergeJoinArguments(const RunSettings& options, bool fast, const QString& listPath,
                               const QString& output)
{
    QStringList arguments = ConcatInputArguments(listPath) << QStringLiteral("-y");
    if (MergeCompresses(options, fast)) {
        arguments << QStringLiteral("-q:v") << QStringLiteral("0") << QStringLiteral("-q:a")
                  << QStringLiteral("0") << CompressionFragment(options);
    } else {
        arguments << QStringLiteral("-c") << QStringLiteral("copy") << QStringLiteral("-q:v")
                  << QStringLiteral("0") << QStringLiteral("-q:a") << QStringLiteral("0");
    }
    return arguments << output;
}

// The padding never shortens: 7 gives "0007.mp4" and 12345 gives "12345.mp4". The folder must
// already end with its separator, as none is added.
QString MergeOutputPath(const QString& outputFolder, int groupCounter)
{
    return outputFolder + WholeText(groupCounter).rightJustified(4, QLatin1Char('0'))
           + QStringLiteral(".mp4");
}

// Part 2 of 3 in group 1 of 4 reads "状态：视频合并预处理中...2/3之1/4".
QString MergePartStatus(int part, int parts, int group, int lastGroup)
{
    return kPreparing + WholeText(part) + QLatin1Char('/') + WholeText(parts)
           + GroupOf(group, lastGroup);
}

// Takes megabytes, whereas the two join texts below take bytes.
QString MergePartSizeStatus(double megabytes, int group, int lastGroup)
{
    return kPreparing + MegabytesText(megabytes) + GroupOf(group, lastGroup);
}

QString MergeJoinStatus(std::int64_t outputBytes, int group, int lastGroup)
{
    return kJoining + SizeText(outputBytes) + GroupOf(group, lastGroup);
}

QString MergeJoinedStatus(std::int64_t outputBytes, int group, int lastGroup)
{
    return QStringLiteral("状态：视频合并Ok！") + SizeText(outputBytes) + GroupOf(group, lastGroup);
}

// The item index counts from 0 and the label from 1, in step with the group numbers in the status
// texts.
QString MergeGroupLabel(int item)
{
    return QStringLiteral("第") + WholeText(item + 1) + QStringLiteral("组");
}

} // namespace vantrel
