#include "platform/executable_names.h"

namespace vantrel {

namespace {

const QString exeSuffix = QStringLiteral(".exe");

// The kernel keeps the first 15 bytes of the file name that was executed.
constexpr qsizetype kernelNameLength = 15;

QString LastComponent(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool IsKernelNameOf(const QString& fileName, const QString& kernelName)
{
    return QString::fromUtf8(fileName.toUtf8().left(kernelNameLength)) == kernelName;
}

// A script runs as "interpreter [option] script ...", but the kernel names it after the
// script: that file is the one it was started as.
QString StartedFile(const QStringList& arguments, const QString& kernelName)
{
    const QString first = LastComponent(arguments.first());
    if (kernelName.isEmpty() || IsKernelNameOf(first, kernelName))
        return first;
    for (qsizetype i = 1; i < qMin<qsizetype>(arguments.size(), 3); ++i) {
        const QString candidate = LastComponent(arguments.at(i));
        if (!arguments.at(i).startsWith(QLatin1Char('-')) && IsKernelNameOf(candidate, kernelName))
            return candidate;
    }
    return first;
}

} // namespace

QString ExecutableFileName(const QString& logicalName)
{
    if (logicalName.endsWith(exeSuffix, Qt::CaseInsensitive))
        return logicalName.left(logicalName.size() - exeSuffix.size());
    return logicalName;
}

QString LogicalProcessName(const QStringList& arguments, const QString& kernelName)
{
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return kernelName + exeSuffix;
    return StartedFile(arguments, kernelName) + exeSuffix;
}

} // namespace vantrel
