#include "runs/output_names.h"

#include "platform/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantrel {

namespace {

// The canonical form of a path whose file may not exist yet: links and "." / ".." resolved as
// far as the file or its folder exist, so one file written two ways compares equal.
QString ResolvedPath(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : folder + QLatin1Char('/') + info.fileName();
}

QString NumberedVariant(const QString& path, std::int64_t n)
{
    const QFileInfo info(path);
    const QString stem = path.left(path.size() - info.fileName().size()) + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return stem + QLatin1Char('(') + WholeText(n) + QLatin1Char(')') + suffix;
}

} // namespace

RunOutputNames::RunOutputNames(const QStringList& sources)
{
    taken_.reserve(sources.size());
    for (const QString& source : sources)
        taken_ << ResolvedPath(source);
}

QString RunOutputNames::Claim(const QString& desired)
{
    const QString path = Avoiding(desired);
    taken_ << ResolvedPath(path);
    QFile::remove(path);
    return path;
}

QString RunOutputNames::Avoiding(const QString& desired) const
{
    if (!IsTaken(desired))
        return desired;
    for (std::int64_t n = 1;; ++n)
        if (const QString candidate = NumberedVariant(desired, n); !IsTaken(candidate))
            return candidate;
}

bool RunOutputNames::IsTaken(const QString& path) const
{
    return taken_.contains(ResolvedPath(path));
}

} // namespace vantrel
