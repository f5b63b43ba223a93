#include "window/version_test.h"

#include "services/download.h"
#include "services/update_server.h"
#include "window/form1.h"

#include <QFile>

namespace vantrel {

namespace {

QString TrimBlanks(QString text)
{
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == u' ')
        ++first;
    qsizetype last = text.size();
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

QString PublishedVersion(const QString& versionFile)
{
    QFile file(versionFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return TrimBlanks(QString::fromUtf8(line));
}

void RunVersionTest(Form1& form)
{
    const QString versionFile = form.state.AppDataDir + QStringLiteral("Vantrel.txt");
    const bool downloaded = DownloadFile(UpdateBaseUrl() + QStringLiteral("Vantrel.txt"),
                                         versionFile);
    const QString published = downloaded ? PublishedVersion(versionFile) : QString();
    QFile::remove(versionFile); // also an older one that a failed download left alone
    // A file without a version line announces nothing: it must not lock the editor.
    if (published.isEmpty() || published == form.ui.TV->Text())
        return;
    form.ui.CmdUpdate->setEnabled(true);
    form.ui.CmdUpdate->SetBackColor(ColorFromValue(kUpdateWaitingColor));
}

} // namespace vantrel
