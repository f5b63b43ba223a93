/*
 * Merges the tree under new/ into the target folder by renames that can be undone. The moves are
 * collected without touching the target, written down as a plan, then carried out one by one;
 * removing the plan commits them. RollBack serves both a failure during the run and a plan left by
 * an earlier one, judging each move by which entries exist, not by a progress record. Staging and
 * target must be on one file system, since rename does not cross file systems.
 */
#include "tools/winrar/staged_move.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

struct Move {
    QString path;          // relative to the folders
    // Recorded before anything moves: later the target alone does not show whether an entry is old
    // or new.
    bool replaces = false; // the target folder had an entry of that name
};

QString NewPath(const QString& staging, const QString& path)
{
    return staging + QStringLiteral("/new/") + path;
}

QString OldPath(const QString& staging, const QString& path)
{
    return staging + QStringLiteral("/old/") + path;
}

QString PlanFile(const QString& staging)
{
    return staging + QStringLiteral("/plan");
}

// lstat looks at a link itself, so a dangling link also counts as an entry to be kept aside.
bool Exists(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// A link to a folder does not count: in the target it is replaced like a file, not merged through.
bool IsRealFolder(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Rename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Folders are merged; every other entry of the update replaces the entry of its name.
QString CollectMoves(const QString& staging, const QString& target, const QString& folder,
                     QList<Move>& moves)
{
    const QStringList names = QDir(NewPath(staging, folder))
                                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                 | QDir::NoDotAndDotDot,
                                             QDir::Name);
    for (const QString& name : names) {
        const QString path = folder.isEmpty() ? name : folder + u'/' + name;
        const QString to = target + u'/' + path;
        const bool stagedFolder = IsRealFolder(NewPath(staging, path));
        // With lib/ on both sides, new/lib/a.so becomes the move lib/a.so; a docs/ that the target
        // lacks becomes the single move docs, which carries its whole subtree in one rename.
        if (stagedFolder && IsRealFolder(to)) {
            const QString conflict = CollectMoves(staging, target, path, moves);
            if (!conflict.isEmpty())
                return conflict;
        } else if (IsRealFolder(to)) {
            return QStringLiteral("a folder stands where the archive has a file: ") + to;
        } else {
            moves << Move{path, Exists(to)};
        }
    }
    return {};
}

// One record per move: "R" (replaces) or "N", the path, NUL.
bool WritePlan(const QString& staging, const QList<Move>& moves)
{
    QByteArray plan;
    // A replaced lib/a.so and a new docs give "Rlib/a.so", NUL, "Ndocs", NUL.
    for (const Move& move : moves)
        plan += (move.replaces ? "R" : "N") + QFile::encodeName(move.path) + '\0';
    // Written under another name and renamed once complete, so that a half-written plan is not
    // taken for a whole one.
    const QString part = PlanFile(staging) + QStringLiteral(".part");
    const int fd = ::open(QFile::encodeName(part).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, plan.constData(), plan.size()) == plan.size() && ::fsync(fd) == 0;
    ::close(fd);
    return written && Rename(part, PlanFile(staging));
}

QList<Move> ReadPlan(const QString& staging)
{
    QFile file(PlanFile(staging));
    QList<Move> moves;
    if (!file.open(QIODevice::ReadOnly))
        return moves;
    for (const QByteArray& record : file.readAll().split('\0')) {
        // The split leaves an empty piece after the last NUL, which is dropped here.
        if (record.size() > 1)
            moves << Move{QFile::decodeName(record.mid(1)), record.at(0) == 'R'};
    }
    return moves;
}

// Undoes the moves, last first. Each step looks at what is there, so a move that was cut short
// anywhere is undone as far as it went.
bool RollBack(const QString& staging, const QString& target, const QList<Move>& moves)
{
    bool restored = true;
    for (auto move = moves.crbegin(); move != moves.crend(); ++move) {
        const QString staged = NewPath(staging, move->path);
        const QString placed = target + u'/' + move->path;
        const QString kept = OldPath(staging, move->path);
        // Gone from new/ but present in the target means the entry was placed; a move not yet
        // reached still has its staged entry and is left alone.
        if (!Exists(staged) && Exists(placed))
            restored = Rename(placed, staged) && restored;
        // rename overwrites an existing file silently, so the old entry goes back only when its
        // place is free.
        if (move->replaces && Exists(kept))
            restored = !Exists(placed) && Rename(kept, placed) && restored;
    }
    return restored;
}

bool MoveOne(const QString& staging, const QString& target, const Move& move, QString& error)
{
    const QString placed = target + u'/' + move.path;
    const QString kept = OldPath(staging, move.path);
    // The old entry goes aside before the new one takes its name; old/ gets the parent folders
    // first, such as old/lib for lib/a.so.
    const bool moved = (!move.replaces
                        || (QDir().mkpath(QFileInfo(kept).path()) && Rename(placed, kept)))
        && Rename(NewPath(staging, move.path), placed);
    if (!moved)
        error = QStringLiteral("cannot replace ") + placed + QStringLiteral(": ")
            + QString::fromLocal8Bit(std::strerror(errno));
    return moved;
}

} // namespace

MoveResult MoveIntoPlace(const QString& staging, const QString& target,
                         const std::function<void(int)>& afterEachMove)
{
    QList<Move> moves;
    const QString conflict = CollectMoves(staging, target, QString(), moves);
    if (!conflict.isEmpty())
        return {MoveOutcome::Unchanged, conflict};
    if (afterEachMove)
        afterEachMove(0);
    // The plan has to be there before the first rename, or a kill in between would leave moves
    // with no record to undo them from.
    if (!WritePlan(staging, moves))
        return {MoveOutcome::Unchanged, QStringLiteral("cannot write into ") + staging};
    QString error;
    for (int done = 0; done < moves.size(); ++done) {
        if (!MoveOne(staging, target, moves.at(done), error)) {
            // The whole list can be passed, since moves that were not reached are skipped.
            const bool restored = RollBack(staging, target, moves);
            return {restored ? MoveOutcome::Unchanged : MoveOutcome::Incomplete, error};
        }
        if (afterEachMove)
            afterEachMove(done + 1);
    }
    QFile::remove(PlanFile(staging)); // from here on the update stands
    return {MoveOutcome::Moved, {}};
}

bool HasMovePlan(const QString& staging)
{
    return QFileInfo::exists(PlanFile(staging));
}

bool RollBackInterruptedMove(const QString& staging, const QString& target)
{
    if (!HasMovePlan(staging))
        return true; // nothing had been moved yet, or the move had finished
    if (!RollBack(staging, target, ReadPlan(staging)))
        return false;
    // Removed only after a full roll-back, so a failed one can be tried again from the same plan.
    return QFile::remove(PlanFile(staging));
}

} // namespace vantrel
