#include "runs/output_names.h"

#include "platform/numbers.h"
#include "runs/direct/merge_commands.h"
#include "runs/run_settings.h"
#include "runs/run_host.h"

#include <QDir>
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

// A dangling link counts too: a job writing there would write through it.
bool Occupied(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QStringList RunInputFiles(const RunHost& host, const RunSettings& options)
{
    QStringList files = host.SourcePaths();
    files << options.intro.file << options.background.picture << options.pictureWatermark.picture;
    files += options.subtitles.files + options.pictureWatermark.pictures + options.background.pictures;
    for (const QString& group : options.merge.groups)
        files += MergeGroupSources(group);
    // A path not chosen (empty) and one that names no file (gone, a folder) are no inputs.
    files.removeIf([](const QString& file) { return !QFileInfo(file).isFile(); });
    return files;
}

RunOutputNames::RunOutputNames(const QStringList& inputs)
{
    taken_.reserve(inputs.size());
    for (const QString& input : inputs)
        taken_ << ResolvedPath(input);
}

QString RunOutputNames::Claim(const QString& desired)
{
    if (IsTaken(desired)) {
        const QString path = FirstFreeVariant(desired);
        taken_ << ResolvedPath(path);
        return path;
    }
    taken_ << ResolvedPath(desired);
    return desired;
}

QString RunOutputNames::Avoiding(const QString& desired) const
{
    return IsTaken(desired) || Occupied(desired) ? FirstFreeVariant(desired) : desired;
}

QString RunOutputNames::FirstFreeVariant(const QString& desired) const
{
    for (std::int64_t n = 1;; ++n)
        if (const QString candidate = NumberedVariant(desired, n);
            !IsTaken(candidate) && !Occupied(candidate))
            return candidate;
}

bool RunOutputNames::IsTaken(const QString& path) const
{
    return taken_.contains(ResolvedPath(path));
}

} // namespace vantrel
