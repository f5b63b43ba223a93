/*
 * Makes the run's folders inside a temporary folder that is removed with the object; the first
 * failure stops the making of the rest.
 */
#include "support/run_folders.h"

#include <QDir>

namespace vantrel::test {

RunFolders::RunFolders()
{
    ready_ = dir_.isValid();
    for (const char* folder : {"program", "data", "scratch", "in", "out"})
        ready_ = ready_ && QDir(dir_.path()).mkpath(QString::fromUtf8(folder));
}

QString RunFolders::Path(const QString& relative) const
{
    return dir_.path() + QLatin1Char('/') + relative;
}

} // namespace vantrel::test
