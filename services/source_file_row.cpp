#include "services/source_file_row.h"

#include "platform/numbers.h"

namespace vantrel {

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
