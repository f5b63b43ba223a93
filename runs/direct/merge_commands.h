#pragma once
// The merge run's media-tool commands and texts, as pure functions of the run settings and the
// merge group, so that every argument can be checked without running anything.

#include "runs/run_settings.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace vantrel {

// The source paths of a MergeGroup item: the paths each followed by a TAB.
QStringList MergeGroupSources(const QString& item);

// The joined file is compressed when the settings compress and the parts are
// re-encoded (never in a fast merge).
bool MergeCompresses(const RunSettings& options, bool fast);

// Whether parts with these stream layouts (StreamLayout of each source) can be joined by stream
// copy: all equal, none unreadable. A fast merge re-encodes a group that cannot.
bool LayoutsJoinByCopy(const QStringList& layouts);

// What the re-encoding of a source needs to know about it.
struct MergeSourceFacts {
    bool soundCopies = true;   // its sound can be copied into an MP4 (else AAC); fast merge only
    bool hasSound = true;      // it has a sound track; a part of one without gets silence
    double pictureSeconds = 0; // its video stream's length; 0 when unknown
};

// Turns one source into a part file: a stream copy when fast (the sound encoded to AAC when an
// MP4 cannot hold it), else re-encoded at the settings' size and bit rate (FittedPictureFilter, each clip in its own shape), with sound as long
// as the picture: the source's, started with the picture and padded, or silence for a source
// without sound, so that every part of a group has the sound track that the join copies.
QStringList MergePartArguments(const RunSettings& options, bool fast, const QString& source,
                               const QString& part, const MergeSourceFacts& facts = {});

// Joins the parts named in the list into the output file.
QStringList MergeJoinArguments(const RunSettings& options, bool fast, const QString& listPath,
                               const QString& output);

// The output of the group counter: the folder, the counter with four digits, ".mp4".
QString MergeOutputPath(const QString& outputFolder, int groupCounter);

// Status texts. Positions are 1-based: part of parts, group of the range's last group number.
QString MergePartStatus(int part, int parts, int group, int lastGroup);
QString MergePartSizeStatus(double megabytes, int group, int lastGroup);
QString MergeJoinStatus(std::int64_t outputBytes, int group, int lastGroup);
// A group whose joined file passed its verdict: "状态：视频合并Ok！" + size + "之" + group/last.
QString MergeJoinedStatus(std::int64_t outputBytes, int group, int lastGroup);
// How a failure note names the merge group `item` (0-based): "第1组".
QString MergeGroupLabel(int item);
inline const QString kMergeFinishedText = QStringLiteral("状态：视频合并完毕！");

} // namespace vantrel
