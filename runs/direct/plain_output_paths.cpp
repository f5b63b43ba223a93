#include "runs/direct/plain_output_paths.h"

#include "platform/numbers.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>

namespace vantrel {

namespace {

// The canonical form of a path whose file may not exist yet: its folder resolved, if that exists.
QString ResolvedPath(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + QLatin1Char('/') + info.fileName();
}

bool IsTaken(const QString& path, const QStringList& taken)
{
    return std::any_of(taken.cbegin(), taken.cend(), [&](const QString& other) { return SameFile(path, other); });
}

} // namespace

bool SameFile(const QString& a, const QString& b)
{
    return ResolvedPath(a) == ResolvedPath(b);
}

QString PathAvoiding(const QString& desired, const QStringList& taken)
{
    if (!IsTaken(desired, taken))
        return desired;
    const QFileInfo info(desired);
    const QString stem = desired.left(desired.size() - info.fileName().size()) + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (std::int64_t n = 1;; ++n) {
        const QString candidate = stem + QLatin1Char('(') + WholeText(n) + QLatin1Char(')') + suffix;
        if (!IsTaken(candidate, taken))
            return candidate;
    }
}

QString PlainOutputPath(const QString& outputFolder, const QString& name, const QStringList& sources)
{
    return PathAvoiding(outputFolder + name + QStringLiteral(".mp4"), sources);
}

QString SpeedWorkFile(const QString& outputPath, const QStringList& sources)
{
    const QString folder = outputPath.left(outputPath.lastIndexOf(QLatin1Char('/')) + 1);
    return PathAvoiding(folder + QStringLiteral("Tmp.mp4"), sources + QStringList{outputPath});
}

} // namespace vantrel
