#include "platform/executable_names.h"

namespace vantrel {

namespace {
const QString exeSuffix = QStringLiteral(".exe");
}

QString ExecutableFileName(const QString& logicalName)
{
    if (logicalName.endsWith(exeSuffix, Qt::CaseInsensitive))
        return logicalName.left(logicalName.size() - exeSuffix.size());
    return logicalName;
}

QString LogicalProcessName(const QString& argv0, const QString& kernelName)
{
    if (argv0.isEmpty())
        return kernelName + exeSuffix;
    return argv0.mid(argv0.lastIndexOf(QLatin1Char('/')) + 1) + exeSuffix;
}

} // namespace vantrel
