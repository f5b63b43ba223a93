/*
 * Lets tests write commands and expected output as short strings and compares whole printouts.
 * CheckEditModeScenario runs one table row, and ExpectPrinted drops the unwanted kinds, fills the
 * wildcards from the real lines and compares complete lists.
 */
#include "support/scenario_lines.h"

#include "support/qt_printers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel::test {

QStringList BarLines(std::initializer_list<QString> lines)
{
    QStringList out;
    // Taken by value because replace changes the string in place and the list's elements are
    // const.
    for (QString line : lines)
        out << line.replace(u'|', u'\t');
    return out;
}

QStringList PrintedWithout(const ScenarioResult& result, const QStringList& kinds)
{
    QStringList printed;
    for (const QString& line : result.lines)
        if (!kinds.contains(line.section(u'\t', 0, 0)))
            printed << line;
    return printed;
}

QStringList WithWildcards(const QStringList& expected, const QStringList& printed)
{
    QStringList filled = expected;
    // Matching goes purely by position. Surplus lines or fields on either side stay as they are,
    // so the later comparison still fails on them: "value|*|1" against "value|A|2" becomes
    // "value|A|1", which is unequal.
    for (qsizetype line = 0; line < filled.size() && line < printed.size(); ++line) {
        QStringList fields = filled[line].split(u'\t');
        const QStringList actual = printed[line].split(u'\t');
        for (qsizetype f = 0; f < fields.size() && f < actual.size(); ++f)
            if (fields[f] == u'*')
                fields[f] = actual[f];
        filled[line] = fields.join(u'\t');
    }
    return filled;
}

ScenarioResult RunInEditMode(const QStringList& commands, const ScenarioFolders& folders)
{
    return RunScenario(BarLines({"set|OptEdit|1"}) + commands, folders);
}

void ExpectPrinted(const ScenarioResult& result, const QStringList& expected,
                   const QStringList& leftOutKinds)
{
    // A fatal failure leaves only this function; the calling test goes on.
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QStringList printed = PrintedWithout(result, leftOutKinds);
    EXPECT_EQ(printed, WithWildcards(expected, printed));
}

void CheckEditModeScenario(const EditModeScenario& scenario)
{
    SCOPED_TRACE(scenario.title);
    QTemporaryDir dir;
    ExpectPrinted(RunInEditMode(scenario.commands, {dir.filePath("program"), dir.filePath("data"), {}}),
                  scenario.expected);
}

} // namespace vantrel::test
