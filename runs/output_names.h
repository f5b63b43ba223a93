#pragma once
// Where the results of one run go. Rows are named after their sources ("clip.avi" and
// "b/clip.mp4" both want "clip.mp4"), and an output folder may be a source's own folder, so
// a run hands out each output path through one RunOutputNames: no result lands on a file that
// the run reads (a source, the intro clip, a picture, a subtitle file), no row writes over the
// result of an earlier row of the same run, and a name chosen to avoid one of those is never a
// file that exists. A file already at a row's own name that the run does not read (an earlier
// run's result, a file of the user's) keeps that name for the row: a run into the same folder
// again gets the same names. That file is replaced only by the row's accepted result, in one
// rename (runs/result_file.h); a row that fails, is stopped or is interrupted leaves it as it was.

#include <QString>
#include <QStringList>

namespace vantrel {

struct RunSettings;
class RunHost;

// Every file a run reads: the grid's sources and each file that the options name (the intro
// clip, the background and watermark pictures and their lists, the subtitle list, the merge
// groups), whether or not its box is ticked, since the user chose it.
QStringList RunInputFiles(const RunHost& host, const RunSettings& options);

class RunOutputNames {
public:
    // The files that the run reads and must never write (RunInputFiles).
    explicit RunOutputNames(const QStringList& inputs);

    // The path for a row's result: desired when it names no input and no path claimed earlier
    // in this run, else the first "NAME(1).EXT", "NAME(2).EXT", ... in the same folder that is
    // none of those and does not exist. The path returned stays reserved for the rest of the
    // run. Nothing is removed: the row's jobs write a work file (ResultFile), so its verdict
    // judges only what they wrote.
    QString Claim(const QString& desired);

    // The name for a work file (the picture watermark pass's "Tmp.mp4" in the data folder):
    // desired, or its first free "NAME(n).EXT", such that it is no input, no result of this run
    // and no existing file, so a user's file of that name is never written. Not reserved: the
    // caller removes the work file once it is done with it.
    QString Avoiding(const QString& desired) const;

private:
    bool IsTaken(const QString& path) const;
    QString FirstFreeVariant(const QString& desired) const;

    QStringList taken_; // resolved paths (see the .cpp)
};

} // namespace vantrel
