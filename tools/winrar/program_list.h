#pragma once
// The programs that an update must leave in the program folder as programs that start: the
// editor, the restarter and the archiver, which start one another on the update road. The
// restarter names them to the archiver, whose command line stays "x -y ARCHIVE FOLDER", in the
// environment variable WINRAR_PROGRAMS: their file names, separated by "/" (no file name holds
// one).

#include <QString>
#include <QStringList>

namespace vantrel {

inline constexpr char kProgramListVariable[] = "WINRAR_PROGRAMS";

inline QString JoinProgramList(const QStringList& fileNames)
{
    return fileNames.join(u'/');
}

inline QStringList SplitProgramList(const QString& text)
{
    QStringList names = text.split(u'/', Qt::SkipEmptyParts);
    names.removeAll(QStringLiteral("."));
    names.removeAll(QStringLiteral(".."));
    return names;
}

} // namespace vantrel
