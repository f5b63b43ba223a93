#pragma once
// Where the results of one run go. Rows are named after their sources ("clip.avi" and
// "b/clip.mp4" both want "clip.mp4"), and an output folder may be a source's own folder, so
// a run hands out each output path through one RunOutputNames: no result lands on a source
// file, and no row writes over (or, when it fails, deletes) the result of an earlier row of the
// same run. Files from earlier runs are not protected: a new run overwrites its own names.

#include <QString>
#include <QStringList>

namespace vantrel {

class RunOutputNames {
public:
    // The run's source files (every file that the run reads and must never write).
    explicit RunOutputNames(const QStringList& sources);

    // The path for a row's result: desired when it names no source and no path claimed earlier
    // in this run, else the first free "NAME(1).EXT", "NAME(2).EXT", ... in the same folder.
    // The path returned stays reserved for the rest of the run. A file that an earlier run left
    // there is removed, so the row's verdict judges only what its own job writes.
    QString Claim(const QString& desired);

    // The same choice for a work file, without reserving it: a work file next to the results
    // must not replace a source or a result of this run.
    QString Avoiding(const QString& desired) const;

private:
    bool IsTaken(const QString& path) const;

    QStringList taken_; // resolved paths (see the .cpp)
};

} // namespace vantrel
