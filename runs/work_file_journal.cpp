#include "runs/work_file_journal.h"

#include <QFile>
#include <QList>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

// One entry per work file: device, inode and path, separated by TAB, ended by NUL (a path may
// hold line breaks and TABs, never NUL; the path comes last, so its TABs do not matter).
constexpr char kEntryEnd = '\0';

QString& JournalPath()
{
    static QString path;
    return path;
}

// The paths noted since the journal was last emptied.
QSet<QString>& NotedPaths()
{
    static QSet<QString> paths;
    return paths;
}

void RemoveIfStillOurs(const QByteArray& entry)
{
    const QList<QByteArray> fields = entry.split('\t');
    if (fields.size() < 3)
        return;
    bool deviceRead = false;
    bool inodeRead = false;
    const qulonglong device = fields.at(0).toULongLong(&deviceRead);
    const qulonglong inode = fields.at(1).toULongLong(&inodeRead);
    const QByteArray path = entry.mid(fields.at(0).size() + fields.at(1).size() + 2);
    struct stat info {};
    if (deviceRead && inodeRead && ::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)
        && info.st_dev == device && info.st_ino == inode)
        ::unlink(path.constData());
}

} // namespace

void UseWorkFileJournal(const QString& path)
{
    JournalPath() = path;
    QFile journal(path);
    if (journal.open(QIODevice::ReadOnly)) {
        for (const QByteArray& entry : journal.readAll().split(kEntryEnd))
            RemoveIfStillOurs(entry);
        journal.close();
    }
    ForgetWorkFiles();
}

void NoteWorkFile(const QString& path, dev_t device, ino_t inode)
{
    if (JournalPath().isEmpty())
        return;
    QFile journal(JournalPath());
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    journal.write(QByteArray::number(static_cast<qulonglong>(device)) + '\t'
                  + QByteArray::number(static_cast<qulonglong>(inode)) + '\t' + QFile::encodeName(path) + kEntryEnd);
    journal.flush();
    NotedPaths().insert(path);
}

void NoteReplacedWorkFile(const QString& path)
{
    struct stat info {};
    if (NotedPaths().contains(path) && ::lstat(QFile::encodeName(path).constData(), &info) == 0)
        NoteWorkFile(path, info.st_dev, info.st_ino);
}

void ForgetWorkFiles()
{
    NotedPaths().clear();
    if (!JournalPath().isEmpty())
        QFile::remove(JournalPath());
}

} // namespace vantrel
