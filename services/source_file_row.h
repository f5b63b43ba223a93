#pragma once
// One source file as the file grid holds it: seven cells (name, type, folder, width, height,
// duration, bit rate; the status column starts empty) and, beside the grid, the file's full path
// for the path list. Both ways of collecting files (the open dialog and the folder scan) build
// their rows here, so the cells always come out in the same form.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace vantrel {

// The media facts a new row shows. A probe that cannot read a fact leaves it empty (width,
// height) or 0 (duration, bit rate), never a value of another file.
struct SourceFacts {
    QString width;
    QString height;
    double duration = 0;
    std::int32_t bitRate = 0;
};

using SourceFactsProbe = std::function<SourceFacts(const QString& path)>;

// The three media probes of a file, each failure giving the empty value above.
SourceFacts ProbeSourceFacts(const QString& path);

struct SourceFileRow {
    QString name;   // file name without its extension
    QString type;   // extension without the dot, case kept
    QString folder; // folder of the file, no final separator (except the root "/")
    SourceFacts facts;
    QString path;   // the full path that goes into the path list

    // Columns 0 to 6 in grid order, numbers written by the number rules.
    QStringList Cells() const;
    // The same cells joined by one TAB each: the grid's AddItem form.
    QString RowText() const;
};

} // namespace vantrel
