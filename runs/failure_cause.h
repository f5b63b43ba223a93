#pragma once
// Why a row failed, where the file system, the source or the tool's own report shows it: an output
// folder that is gone or cannot be written, a name or path too long for the file system, a full
// disk, what the failed tool job said (ToolJob::FailureCause: its last error line, a full disk,
// too little memory, a missing file, a hang, a signal), a source that cannot be read or is no
// video; and what a row cannot do before its jobs (an intro without a picture, a watermark that
// cannot be made, a time cut of a source of unknown length). A failed row keeps its usual status
// text; the cause goes to the status bar, and the run's closing text repeats the last one, since
// later rows overwrite the step text.

#include <QString>
#include <QStringList>

namespace vantrel {

class RunHost;

// "源视频无法读取：PATH" (also for a source that is gone); empty while the source can be read.
QString UnreadableSourceCause(const QString& sourcePath);

// "片头视频没有画面：PATH" for an intro clip that holds sound without a picture (a sound file);
// empty otherwise (a file that is no media at all fails where its frames are missing).
QString IntroWithoutPictureCause(const QString& introPath);

// A picture watermark that a row cannot have: "水印图片无法使用：PATH" (it cannot be read, scaled
// or copied), "视频画面过小，放不下水印图片：2x2" (scaled to the video it is under one pixel).
QString UnusableWatermarkCause(const QString& picturePath);
QString WatermarkTooLargeCause(int videoWidth, int videoHeight);

// "源文件时长未知：PATH": a row that asks for a time cut of a source whose length the probes
// cannot tell (a GIF, an animated WebP that the tool cannot decode) has no cut to make.
QString UnknownLengthCause(const QString& sourcePath);

// The first cause found, in this order: a source cannot be read; the output folder is gone or
// cannot be written; the output's name or whole path is too long for its file system; the
// output folder's or a work folder's disk is full; a source holds no video; the tool's own
// cause (`toolCause`, from the row's first failed job: what the file system cannot show, such
// as too little memory or a hang). Empty when none is found. Call it before the failed output
// is removed: a full disk frees its space with it.
QString FailureCause(const QStringList& sourcePaths, const QString& outputPath,
                     const QStringList& workFolders = {}, const QString& toolCause = {});

// The failed rows (or merge groups) of one run whose cause is known.
class FailureNotes {
public:
    // Shows "状态：" + where + "失败：" + cause in the status bar (where: "第2行", "第1组") and
    // keeps it for the closing text; an empty cause notes nothing. A cause written as a status
    // text loses its "状态：".
    void Note(RunHost& host, const QString& where, const QString& cause);
    // The run's closing text followed by the last cause noted, with the number of failed rows
    // when several were noted.
    QString ClosingText(const QString& finishedText) const;
    bool Noted() const { return count_ > 0; }

private:
    QString last_;
    int count_ = 0;
};

// "第N行" for a grid row.
QString RowLabel(int row);

// A run that ends before its first row says why: the status bar ("状态：" + text) and the first
// row's status cell.
void ShowRunEndsBeforeFirstRow(RunHost& host, int firstRow, const QString& text);

} // namespace vantrel
