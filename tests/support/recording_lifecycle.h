#pragma once
// A lifecycle for window tests: records what start-up, closing and the update command would do to
// other processes and to the editor itself, and does none of it.

#include "window/startup.h"

#include <QStringList>

namespace vantrel::test {

class RecordingLifecycle : public EditorLifecycle {
public:
    pid_t OtherInstance() override;
    void EndInstance(pid_t pid) override;
    void KillProcessByName(const QString& name) override;
    void ImageLibraryStartUp() override;
    void ImageLibraryShutDown() override;
    void EndEditor() override;

    pid_t otherInstance = 0;
    QStringList calls;
};

// Installs a RecordingLifecycle for the lifetime of the object.
class ScopedLifecycle {
public:
    ScopedLifecycle() { SetAppLifecycle(&lifecycle); }
    ~ScopedLifecycle() { SetAppLifecycle(nullptr); }
    ScopedLifecycle(const ScopedLifecycle&) = delete;
    ScopedLifecycle& operator=(const ScopedLifecycle&) = delete;

    RecordingLifecycle lifecycle;
};

} // namespace vantrel::test
