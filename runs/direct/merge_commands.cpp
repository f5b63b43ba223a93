#include "runs/direct/merge_commands.h"

#include "platform/numbers.h"
#include "runs/direct/concat_list.h"
#include "runs/direct/plain_commands.h"

namespace vantrel {

namespace {

const QString kPreparing = QStringLiteral("状态：视频合并预处理中...");
const QString kJoining = QStringLiteral("状态：视频合并中...");

QString GroupOf(int group, int lastGroup)
{
    return QStringLiteral("之") + WholeText(group) + QLatin1Char('/') + WholeText(lastGroup);
}

} // namespace

QStringList MergeGroupSources(const QString& item)
{
    QStringList pieces = item.split(QLatin1Char('\t'));
    pieces.removeLast(); // the piece after the final TAB
    return pieces;
}

bool MergeCompresses(const EditOptions& options, bool fast)
{
    return !fast && !CompressionFragment(options).isEmpty();
}

QStringList MergePartArguments(const EditOptions& options, bool fast, const QString& source,
                               const QString& part)
{
    QStringList arguments{QStringLiteral("-i"), source};
    if (!fast)
        arguments << QStringLiteral("-s") << options.TW + QLatin1Char(':') + options.TH;
    arguments << QStringLiteral("-y") << QStringLiteral("-q:v") << QStringLiteral("0")
              << QStringLiteral("-q:a") << QStringLiteral("0");
    if (fast) {
        arguments << QStringLiteral("-c") << QStringLiteral("copy");
    } else {
        arguments << QStringLiteral("-b:v") << options.TBit + QLatin1Char('k')
                  << QStringLiteral("-b:a") << QStringLiteral("192k")
                  << QStringLiteral("-ar") << QStringLiteral("44100")
                  << QStringLiteral("-ac") << QStringLiteral("2")
                  << QStringLiteral("-r") << QStringLiteral("25");
    }
    return arguments << part;
}

QStringList MergeJoinArguments(const EditOptions& options, bool fast, const QString& listPath,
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

QString MergeOutputPath(const QString& outputFolder, int groupCounter)
{
    return outputFolder + WholeText(groupCounter).rightJustified(4, QLatin1Char('0'))
           + QStringLiteral(".mp4");
}

QString MergePartStatus(int part, int parts, int group, int lastGroup)
{
    return kPreparing + WholeText(part) + QLatin1Char('/') + WholeText(parts)
           + GroupOf(group, lastGroup);
}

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

QString MergeGroupLabel(int item)
{
    return QStringLiteral("第") + WholeText(item + 1) + QStringLiteral("组");
}

} // namespace vantrel
