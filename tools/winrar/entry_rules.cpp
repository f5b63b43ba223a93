/*
 * Judges archive entries one at a time, then their symbolic links together. Check decodes and
 * cleans the name, refuses climbing, reserved or repeated paths, and passes the entry on to
 * CheckType and CheckSize. Along the way it fills a map of staged paths, a list of links and
 * running totals. CheckLinks reads that map and the target folder on disk, so it gives a full
 * answer only after the last entry has been checked. The first refusal text returned ends the
 * judgement, and an empty string means accepted.
 */
#include "tools/winrar/entry_rules.h"

#include <QFile>
#include <QStringDecoder>

#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

// More links on one path than the system follows (its limit is 40) is a loop.
constexpr int kMostLinksOnAPath = 40;

QString Refused(const QString& why, const QString& path)
{
    return QStringLiteral("refused ") + why + QStringLiteral(": ") + path;
}

// The path without "." components and with ".." applied; "" for the folder itself.
QString CleanRelative(const QString& path)
{
    QStringList kept;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part != u".")
            kept << part;
    }
    return kept.join(u'/');
}

} // namespace

// Tries strict UTF-8 first and GBK only on a decoding error, since plain ASCII names are valid in
// both. A null pathname is treated as an empty name.
std::optional<QString> EntryPath(archive_entry* entry)
{
    const char* raw = archive_entry_pathname(entry);
    const QByteArray bytes(raw ? raw : "");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString path = utf8(bytes);
    if (utf8.hasError()) {
        QStringDecoder gbk("GBK", QStringDecoder::Flag::ConvertInitialBom);
        path = gbk(bytes);
        if (!gbk.isValid() || gbk.hasError())
            return std::nullopt;
        // Replaced after decoding, because the byte of "\" can also be the second half of a GBK
        // character.
        if (!path.contains(u'/'))
            path.replace(u'\\', u'/');
    }
    return path;
}

QString EntryRules::Check(archive_entry* entry, QString& relativePath)
{
    const std::optional<QString> decoded = EntryPath(entry);
    if (!decoded)
        return Refused(QStringLiteral("name that is neither UTF-8 nor GBK"),
                       QString::fromUtf8(archive_entry_pathname(entry)));
    const QString& path = *decoded;
    // Whole components are compared, so "a/../b" is refused while "a..b" passes.
    if (path.startsWith(u'/') || path.split(u'/').contains(QStringLiteral("..")))
        return Refused(QStringLiteral("path outside the folder"), path);
    relativePath = CleanRelative(path);
    // A folder entry such as "./" cleans to nothing and is accepted without being counted or
    // remembered.
    if (relativePath.isEmpty())
        return archive_entry_filetype(entry) == AE_IFDIR ? QString()
                                                         : Refused(QStringLiteral("path"), path);
    // Only the first component matters, as staging folders are made directly in the target folder.
    if (relativePath.section(u'/', 0, 0).startsWith(QStringView(kStagingPrefix)))
        return Refused(QStringLiteral("name kept for the archiver"), path);
    // Compared after cleaning, so "a//b" and "a/./b" count as the same name "a/b".
    if (named_.contains(relativePath))
        return Refused(QStringLiteral("second entry of the same name"), path);
    named_.insert(relativePath);
    // The limit itself is still allowed: with 20000, the 20001st entry is refused.
    if (++entries_ > limits_.maxEntries)
        return QStringLiteral("refused: the archive holds more than %1 entries")
            .arg(limits_.maxEntries);
    QString refusal = CheckType(entry, relativePath);
    if (refusal.isEmpty())
        refusal = CheckSize(entry, relativePath);
    return refusal;
}

// Besides judging the type and mode, this records the path and its parent folders in staged_,
// which later entries and the link check rely on.
QString EntryRules::CheckType(archive_entry* entry, const QString& path)
{
    if (archive_entry_hardlink(entry))
        return Refused(QStringLiteral("hard link"), path);
    Staged staged;
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
        break;
    case AE_IFDIR:
        staged.folder = true;
        break;
    case AE_IFLNK: {
        const char* target = archive_entry_symlink(entry);
        staged.link = true;
        staged.linkTarget = target ? QFile::decodeName(target) : QString();
        if (staged.linkTarget.isEmpty() || staged.linkTarget.startsWith(u'/'))
            return Refused(QStringLiteral("link outside the folder"), path);
        links_ << path;
        break;
    }
    default:
        return Refused(QStringLiteral("device node, FIFO or socket"), path);
    }
    // A link's own mode means nothing; a file or folder keeps the mode it is unpacked with.
    const mode_t mode = archive_entry_perm(entry);
    if (!staged.link && (mode & (S_ISUID | S_ISGID)) != 0)
        return Refused(QStringLiteral("setuid or setgid mode"), path);
    if (!staged.link && (mode & S_IWOTH) != 0)
        return Refused(QStringLiteral("mode writable by every user"), path);
    // Repeated names were refused earlier, so a path already known here was recorded as the parent
    // of another entry. With "a/b" seen first, a file "a" is refused here; in the opposite order
    // the loop below refuses "a/b".
    const auto known = staged_.constFind(path);
    if (known != staged_.constEnd() && !staged.folder) // only a folder named by a deeper entry
        return Refused(QStringLiteral("entry that is both a folder and a file"), path);
    Remember(path, staged);
    // Visits each parent from the top: for "a/b/c" first "a", then "a/b". Parents without an entry
    // of their own are recorded as folders.
    for (qsizetype slash = path.indexOf(u'/'); slash > 0; slash = path.indexOf(u'/', slash + 1)) {
        const auto parent = staged_.constFind(path.left(slash));
        if (parent != staged_.constEnd() && !parent->folder)
            return Refused(QStringLiteral("entry below a file or link"), path);
        if (parent == staged_.constEnd())
            Remember(path.left(slash), Staged{true, false, {}});
    }
    return {};
}

QString EntryRules::CheckSize(archive_entry* entry, const QString& path)
{
    if (archive_entry_filetype(entry) != AE_IFREG)
        return {};
    if (!archive_entry_size_is_set(entry) || archive_entry_size(entry) < 0)
        return Refused(QStringLiteral("file without a size"), path);
    // Compared before it is added: a size near the largest number would overflow the sum.
    if (archive_entry_size(entry) > limits_.maxTotalBytes - totalBytes_)
        return QStringLiteral("refused: the archive unpacks to more than %1 bytes")
            .arg(limits_.maxTotalBytes);
    totalBytes_ += archive_entry_size(entry);
    return {};
}

void EntryRules::Remember(const QString& relativePath, const Staged& staged)
{
    staged_.insert(relativePath, staged);
}

// Tells whether the path will be a link once the update is in place, and where it points. The
// archive's entry wins over what is on disk.
bool EntryRules::LinkAt(const QString& targetFolder, const QString& relativePath,
                        QString& linkTarget) const
{
    const auto staged = staged_.constFind(relativePath);
    if (staged != staged_.constEnd()) {
        linkTarget = staged->linkTarget;
        return staged->link;
    }
    // Below a file of the archive nothing exists; the folders of the archive merge with the
    // folder's own, so what the archive does not name is the folder's.
    for (qsizetype slash = relativePath.lastIndexOf(u'/'); slash > 0;
         slash = relativePath.lastIndexOf(u'/', slash - 1)) {
        const auto parent = staged_.constFind(relativePath.left(slash));
        if (parent != staged_.constEnd() && !parent->folder)
            return false;
    }
    const QByteArray onDisk = QFile::encodeName(targetFolder + u'/' + relativePath);
    struct stat status {};
    if (::lstat(onDisk.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return false;
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(onDisk.constData(), target.data(), target.size());
    // A target that cannot be read becomes empty, which ResolvesInside refuses.
    linkTarget = length > 0 ? QFile::decodeName(target.left(length)) : QString();
    return true;
}

// Walks the path component by component as the system would, with `resolved` holding the real
// location so far and `left` what remains. For a link "a/b" to "../c", the walk reaches "a/b",
// drops "b", puts ".." and "c" in front, and ends at "c". With "../../c" the second ".." finds
// nothing left to drop and is refused.
QString EntryRules::ResolvesInside(const QString& targetFolder, const QString& relativePath) const
{
    QStringList resolved;
    QStringList left = relativePath.split(u'/', Qt::SkipEmptyParts);
    int linksFollowed = 0;
    while (!left.isEmpty()) {
        const QString part = left.takeFirst();
        if (part == u".")
            continue;
        if (part == u"..") {
            if (resolved.isEmpty())
                return Refused(QStringLiteral("link that leads outside the folder"), relativePath);
            resolved.removeLast();
            continue;
        }
        resolved << part;
        QString linkTarget;
        if (!LinkAt(targetFolder, resolved.join(u'/'), linkTarget))
            continue;
        // Counted across the whole walk, so links that point at each other end here instead of
        // running forever.
        if (++linksFollowed > kMostLinksOnAPath)
            return Refused(QStringLiteral("loop of links"), relativePath);
        if (linkTarget.isEmpty() || linkTarget.startsWith(u'/'))
            return Refused(QStringLiteral("link that leads outside the folder"), relativePath);
        // A relative target starts from the folder that holds the link, so the link's own name is
        // removed first.
        resolved.removeLast();
        left = linkTarget.split(u'/', Qt::SkipEmptyParts) + left;
    }
    return {};
}

QString EntryRules::CheckLinks(const QString& targetFolder) const
{
    for (const QString& link : links_) {
        const QString refusal = ResolvesInside(targetFolder, link);
        if (!refusal.isEmpty())
            return refusal;
    }
    return {};
}

} // namespace vantrel
