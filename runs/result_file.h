#pragma once
// Where a result is written until its verdict: a hidden work name beside its final name
// (".clip.work.mp4" for "clip.mp4"), which gets the final name only once the verdict accepted
// the file. A failed, stopped or interrupted row thus puts nothing under a final name.
//
// The run removes only what it wrote itself. The work name is created exclusively (it was no
// one's file before), and the output folder is held open from then on: the file is removed or
// renamed inside the folder the run began in, even when the folder's path has since been swapped
// for a link to another folder. A file that was at the final name when the result was begun (an
// earlier run's result, a file of the user's) is replaced by the accepted file in one rename,
// and by nothing else: a failed, stopped or interrupted row leaves it exactly as it was. A file
// that appeared at the final name during the run is not the run's to replace.

#include <QString>

namespace vantrel {

// The work path of a result whose final path is given, when no earlier work file of that name is
// left in its folder: ".NAME.work.mp4" beside it.
QString FirstWorkPath(const QString& finalPath);

class ResultFile {
public:
    ResultFile();
    // Makes a fresh work name for `finalPath` in its folder. When the folder cannot be opened or
    // written, WorkPath() still names where the work file would be, so that the jobs fail there
    // and the failure's cause shows; Made() is false then.
    explicit ResultFile(const QString& finalPath);
    ~ResultFile();
    ResultFile(ResultFile&& other) noexcept;
    ResultFile& operator=(ResultFile&& other) noexcept;
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    bool Made() const { return folder_ >= 0; }
    const QString& WorkPath() const { return workPath_; }
    const QString& FinalPath() const { return finalPath_; }

    // Whether the folder's path still leads to the folder the work file was made in and the
    // work name there is a plain file: only then did the jobs write into the run's own file.
    bool InPlace() const;
    // Empties the work file before a job writes it again: a job that writes nothing then leaves
    // nothing of an earlier pass behind.
    void Clear();
    // Moves another work file of the same folder (a pass's new result) over this one.
    bool TakeOver(ResultFile& other);
    // Gives the work file its final name, in place of the file that was there when the result was
    // begun. Returns an empty text, or why it could not (the work file is then discarded).
    QString Publish();
    // Removes the work file; a published one stays.
    void Discard();
    // Whether the work name is still the run's: made, and not yet published, taken over or removed.
    bool Unsettled() const { return Made() && !settled_; }

private:
    void HoldEarlierFile(const QString& finalName);
    void Close();
    // The work name is no longer the run's; the journal forgets it once its file is gone.
    void Settle(bool workFileGone);

    int folder_ = -1;
    QString folderPath_;
    QString workName_;
    QString workPath_;
    QString finalPath_;
    int earlier_ = -1; // the file at the final name when the result was begun, held open
    bool settled_ = false; // the work name is no longer the run's: published, taken over or removed
};

// Removes the work file of every result not yet settled: the editor closes in the middle of a
// run, whose rows never reach their verdict (its tools must have ended first).
void DiscardEveryUnsettledResult();

} // namespace vantrel
