/*
 * Turns each call into one line of a single shared list, so a test can check the order across
 * different kinds of calls; the search for another instance answers with the pid the test has set.
 */
#include "support/recording_lifecycle.h"

namespace vantrel::test {

pid_t RecordingLifecycle::OtherInstance()
{
    calls << QStringLiteral("find other instance");
    return otherInstance;
}

void RecordingLifecycle::EndInstance(pid_t pid)
{
    calls << QStringLiteral("end instance %1").arg(pid);
}

void RecordingLifecycle::KillProcessByName(const QString& name)
{
    calls << QStringLiteral("kill ") + name;
}

void RecordingLifecycle::ImageLibraryStartUp()
{
    calls << QStringLiteral("image library up");
}

void RecordingLifecycle::ImageLibraryShutDown()
{
    calls << QStringLiteral("image library down");
}

void RecordingLifecycle::EndEditor()
{
    calls << QStringLiteral("end editor");
}

} // namespace vantrel::test
