#pragma once
// The folders a run test works in, side by side in one temporary folder: "program" (the media
// tool), "data", "scratch" (the scratch root), "in" (sources) and "out" (results).

#include <QString>
#include <QTemporaryDir>

namespace vantrel::test {

class RunFolders {
public:
    RunFolders();

    // Whether every folder was made.
    bool Ready() const { return ready_; }
    // A path inside the temporary folder, "in/a.mp4" for example.
    QString Path(const QString& relative) const;

private:
    QTemporaryDir dir_;
    bool ready_ = false;
};

} // namespace vantrel::test
