// WinRAR: the archiver of the program folder. It knows the one command the restarter gives it:
//
//     WinRAR x -y ARCHIVE FOLDER
//
// which unpacks the whole archive with its folders into FOLDER, replacing existing files without
// asking. Exit status 0 when everything was unpacked, 1 when the archive was refused or could not
// be unpacked (the folder is then unchanged), 2 for any other command line.

#include "tools/winrar/archive_unpack.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 4 || arguments.at(0).compare(u"x", Qt::CaseInsensitive) != 0
        || arguments.at(1).compare(u"-y", Qt::CaseInsensitive) != 0) {
        std::fprintf(stderr, "usage: WinRAR x -y ARCHIVE FOLDER\n");
        return 2;
    }
    const vantrel::UnpackResult result = vantrel::UnpackArchive(arguments.at(2), arguments.at(3));
    if (!result.ok) {
        std::fprintf(stderr, "WinRAR: %s\n", result.error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
