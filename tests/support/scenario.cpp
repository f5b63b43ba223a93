/*
 * Turns a list of command strings into one run of a separate driver process and its captured
 * output. The StartedScenario constructor writes the commands to a script in a temporary folder,
 * prepares arguments and environment and starts the driver; Finish then waits for it and gathers
 * the exit code and both streams. The folder belongs to the object, so the script lasts exactly as
 * long as the object does. The lookup functions at the end work only on the gathered lines, so
 * they can be called in any order once a result exists.
 */
#include "support/scenario.h"

#include "support/short_pauses.h"

#include <QFile>
#include <QProcessEnvironment>

namespace vantrel::test {

QString Cmd(std::initializer_list<QString> fields)
{
    return QStringList(fields).join(u'\t');
}

StartedScenario::StartedScenario(const QStringList& commands, const ScenarioFolders& folders,
                                 const QStringList& extraArguments, const QStringList& environment)
{
    QFile script(dir_.filePath(QStringLiteral("scenario.txt")));
    // On either failure started_ stays false, and Finish then returns exit code -1 at once instead
    // of waiting for a process that was never launched.
    if (!dir_.isValid() || !script.open(QIODevice::WriteOnly))
        return;
    script.write(commands.join(u'\n').toUtf8() + '\n');
    // Closing flushes the buffered text, so the driver, a separate process, finds the whole script
    // when it opens the file.
    script.close();

    QStringList arguments{QStringLiteral("--program-dir"),
                          folders.programDir.isEmpty() ? QStringLiteral(VANTREL_TEST_PROGRAM_DIR)
                                                       : folders.programDir};
    if (!folders.dataDir.isEmpty())
        arguments << QStringLiteral("--data-dir") << folders.dataDir;
    // The window's start-up picks the scratch drive and makes the data folder: without folders
    // of the test's own, both stay inside this run's temporary folder.
    arguments << QStringLiteral("--scratch-root")
              << (folders.scratchRoot.isEmpty() ? dir_.path() + u'/' : folders.scratchRoot);
    arguments << extraArguments << script.fileName();

    QProcessEnvironment driverEnvironment = QProcessEnvironment::systemEnvironment();
    driverEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    driverEnvironment.insert(QStringLiteral("programdata"), dir_.path());
    // Scenarios run whole batches: they sit through the runs' pauses in short form, unless the
    // test chose a pause scale itself.
    if (!driverEnvironment.contains(QString::fromLatin1(kPauseScaleVariable)))
        driverEnvironment.insert(QString::fromLatin1(kPauseScaleVariable), QString::fromLatin1(kShortPauseScale));
    // Applied last so that a test's settings win over the defaults above. Only the first "="
    // separates: "A=b=c" sets A to "b=c".
    for (const QString& setting : environment)
        driverEnvironment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    driver_.setProcessEnvironment(driverEnvironment);
    driver_.start(QStringLiteral(VANTREL_SCENARIO_PROGRAM), arguments);
    started_ = driver_.waitForStarted();
}

StartedScenario::~StartedScenario()
{
    // Ends a driver that no Finish call has waited for; it must be gone before dir_ is removed
    // with the script in it.
    if (driver_.state() != QProcess::NotRunning) {
        driver_.kill();
        driver_.waitForFinished();
    }
}

ScenarioResult StartedScenario::Finish(int timeoutMs)
{
    ScenarioResult result;
    if (!started_)
        return result;
    // Call Finish once: waitForFinished also returns false for a process already seen to have
    // ended, and the result then has no lines.
    if (!driver_.waitForFinished(timeoutMs)) {
        driver_.kill();
        driver_.waitForFinished();
        return result;
    }
    // A crash keeps -1, but what the driver printed before it is still collected below.
    if (driver_.exitStatus() == QProcess::NormalExit)
        result.exitCode = driver_.exitCode();
    result.lines = QString::fromUtf8(driver_.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    result.errors = QString::fromUtf8(driver_.readAllStandardError());
    return result;
}

ScenarioResult RunScenario(const QStringList& commands, const ScenarioFolders& folders, int timeoutMs)
{
    return StartedScenario(commands, folders).Finish(timeoutMs);
}

QStringList LinesOf(const ScenarioResult& result, const QString& kind)
{
    QStringList found;
    // The TAB keeps "value" from matching a longer kind that merely starts with it; the equality
    // test below admits a line without further fields.
    const QString prefix = kind + u'\t';
    for (const QString& line : result.lines) {
        if (line.startsWith(prefix) || line == kind)
            found << line;
    }
    return found;
}

QString ValueOf(const ScenarioResult& result, const QString& name)
{
    QString value;
    for (const QString& line : LinesOf(result, QStringLiteral("value"))) {
        const QStringList fields = line.split(u'\t');
        // Each match overwrites the one before, so the last print wins. "value", the name and the
        // value make three fields, hence the size check.
        if (fields.size() > 2 && fields.at(1) == name)
            value = fields.at(2);
    }
    return value;
}

QString RowStatusOf(const ScenarioResult& result, int row)
{
    // The closing TAB keeps row 1 from matching row 10. The status is field 9 with "grid" as field
    // 0, taken from the first line that matches.
    const QString prefix = QStringLiteral("grid\t") + QString::number(row) + u'\t';
    for (const QString& line : LinesOf(result, QStringLiteral("grid")))
        if (line.startsWith(prefix))
            return line.section(u'\t', 9, 9);
    return QString();
}

} // namespace vantrel::test
