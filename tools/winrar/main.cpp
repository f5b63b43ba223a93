// WinRAR: the archiver of the program folder. It knows the one command the restarter gives it:
//
//     WinRAR x -y ARCHIVE FOLDER
//
// which unpacks the whole archive with its folders into FOLDER, replacing existing files without
// asking. Exit status 0 when everything was unpacked; 1 when the archive was refused or could
// not be unpacked (the folder is then as it was); 2 for any other command line; 3 when it failed
// and part of the update could not be taken back (the next run takes it back before it starts).
// The reason of a failure goes to standard error, one line.
//
// The restarter names the programs of the folder in WINRAR_PROGRAMS (tools/winrar/program_list.h):
// an update after which one of them would not be an executable regular file is refused.
//
// For tests: when the file named by WINRAR_TEST_STOP_FILE exists, it holds a number N and
// optionally a count of runs R (default 1): the archiver stops itself (SIGSTOP) after moving N
// entries into place (N = 0: once everything is unpacked, before the moves begin), so that a test
// can kill it there. The file then holds "N R-1", or is removed after the last of the R runs.

#include "tools/winrar/archive_unpack.h"
#include "tools/winrar/program_list.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>

namespace {

std::function<void(int)> StopForTests()
{
    const QString file = qEnvironmentVariable("WINRAR_TEST_STOP_FILE");
    QFile stop(file);
    if (file.isEmpty() || !stop.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = stop.readAll().simplified().split(' ');
    stop.close();
    const int stopAfter = fields.value(0).toInt();
    const int runs = fields.size() > 1 ? fields.at(1).toInt() : 1;
    if (runs > 1 && stop.open(QIODevice::WriteOnly | QIODevice::Truncate))
        stop.write(QByteArray::number(stopAfter) + ' ' + QByteArray::number(runs - 1));
    else
        stop.remove();
    return [stopAfter](int moved) {
        if (moved == stopAfter)
            std::raise(SIGSTOP);
    };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 4 || arguments.at(0).compare(u"x", Qt::CaseInsensitive) != 0
        || arguments.at(1).compare(u"-y", Qt::CaseInsensitive) != 0) {
        std::fprintf(stderr, "usage: WinRAR x -y ARCHIVE FOLDER\n");
        return 2;
    }
    vantrel::UnpackOptions options;
    options.programs = vantrel::SplitProgramList(qEnvironmentVariable(vantrel::kProgramListVariable));
    options.afterEachMove = StopForTests();
    const vantrel::UnpackResult result =
        vantrel::UnpackArchive(arguments.at(2), arguments.at(3), options);
    if (!result.ok) {
        std::fprintf(stderr, "WinRAR: %s\n", result.error.toLocal8Bit().constData());
        return result.incomplete ? 3 : 1;
    }
    return 0;
}
