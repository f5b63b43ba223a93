/*
 * Separate probes fill the facts; Cells turns them into text, which RowText joins.
 */
#include "services/source_file_row.h"

#include "platform/numbers.h"
#include "services/media_probes.h"

namespace vantrel {

SourceFacts ProbeSourceFacts(const QString& path)
{
    SourceFacts facts;
    // A failed probe and a real 0 look the same from here on.
    facts.bitRate = GetVideoBitRate(path).value_or(0);
    facts.duration = GetMediaDuration(path).value_or(0);
    // One probe gives both sides, so they are set together or not at all.
    if (const std::optional<MediaFacts> size = GetVideoInfo(path)) {
        facts.width = size->width;
        facts.height = size->height;
    }
    return facts;
}

QStringList SourceFileRow::Cells() const
{
    return {name,           type, folder, facts.width, facts.height, DoubleText(facts.duration),
            WholeText(facts.bitRate)};
}

QString SourceFileRow::RowText() const
{
    return Cells().join(u'\t');
}

} // namespace vantrel
