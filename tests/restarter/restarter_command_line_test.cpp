// The restarter's command line: its fields, the mode choice and the update fields with their
// defaults.

#include "restarter/command_line.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Each line of text goes through CommandFields and then ModeOf, so the split and the mode choice
// are tested together. A mode word counts only when it is the whole first field in exactly this
// letter case; everything else, empty text included, falls to Update.
TEST(RestarterCommandLine, ModeComesFromTheFirstFieldOnly)
{
    struct Case {
        QString text;
        RestarterMode mode;
    };
    // The near misses matter most here: "Close" and "dofails" differ only in case, and the two
    // paths merely contain "close", so a looser comparison would turn an update into another mode.
    const Case cases[] = {
        {u"close\tApp\tTitle"_qs, RestarterMode::Close},
        {u"DoFails\tVantrel.exe"_qs, RestarterMode::Restart},
        {u"close"_qs, RestarterMode::Close},
        {u"Close\tApp\tTitle"_qs, RestarterMode::Update},
        {u"dofails\tx"_qs, RestarterMode::Update},
        {u"/home/u/closed/Vantrel.rar\t1\tVantrel\tcaption"_qs, RestarterMode::Update},
        {u"/tmp/close\t1"_qs, RestarterMode::Update},
        {QString(), RestarterMode::Update},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModeOf(CommandFields({c.text})), c.mode) << c.text.toStdString();
}

// One argument is a line of TAB-separated fields; several arguments are the fields, each whole.
TEST(RestarterCommandLine, FieldsComeFromOneLineOrFromSeveralArguments)
{
    // The TABs inside the path and the title show that several arguments are not split again.
    const QStringList fields = {u"/home/u/my\tapps/Vantrel/Vantrel.rar"_qs, u"1"_qs, u"Vantrel"_qs, u"A\ttitle"_qs};
    EXPECT_EQ(CommandFields(fields), fields);
    EXPECT_EQ(CommandFields({u"close\tApp\tA title"_qs}), (QStringList{u"close"_qs, u"App"_qs, u"A title"_qs}));
    EXPECT_EQ(CommandFields({u"close"_qs, u"App"_qs, u"A title"_qs}), CommandFields({u"close\tApp\tA title"_qs}));
    // No arguments still give one empty field, so a first field exists for the mode choice.
    EXPECT_EQ(CommandFields({}), QStringList{QString()});
    const UpdateRequest request = ParseUpdateRequest(fields);
    EXPECT_EQ(request.archivePath, fields.at(0));
    EXPECT_TRUE(request.restart);
    EXPECT_EQ(request.title, fields.at(3));
    // Fewer arguments read as the line that joins them.
    EXPECT_EQ(ParseUpdateRequest(CommandFields({u"/a/V.rar"_qs, u"1"_qs})).programFile, u".exe"_qs);
}

// Which defaults apply depends on how many fields there are, not on whether a field is empty.
TEST(RestarterCommandLine, UpdateFieldsAndTheirDefaults)
{
    const QString defaultProgram = u"ZevraFilesDoFactory.exe"_qs;
    const QString defaultTitle = u"Quorlin文件批量处理工厂"_qs;
    struct Case {
        QString text;
        QString archive;
        bool restart;
        QString program;
        QString title;
    };
    // With the archive alone, both defaults apply. A second field turns the program into its empty
    // name plus ".exe", and from three fields on a missing title stays empty. Restart is true for
    // "1" but not for "0" or an empty field, and a fifth field is dropped.
    const Case cases[] = {
        {u"/a/V.rar\t1\tVantrel\tMy caption"_qs, u"/a/V.rar"_qs, true, u"Vantrel.exe"_qs, u"My caption"_qs},
        {u"/a/V.rar"_qs, u"/a/V.rar"_qs, false, defaultProgram, defaultTitle},
        {u"/a/V.rar\t1"_qs, u"/a/V.rar"_qs, true, u".exe"_qs, defaultTitle},
        {u"/a/V.rar\t0\tVantrel"_qs, u"/a/V.rar"_qs, false, u"Vantrel.exe"_qs, QString()},
        {u"/a/V.rar\t\t\t"_qs, u"/a/V.rar"_qs, false, u".exe"_qs, QString()},
        {u"/a/V.rar\t1\tVantrel\tcaption\textra"_qs, u"/a/V.rar"_qs, true, u"Vantrel.exe"_qs, u"caption"_qs},
        {QString(), QString(), false, defaultProgram, defaultTitle},
    };
    for (const Case& c : cases) {
        const UpdateRequest request = ParseUpdateRequest(CommandFields({c.text}));
        // The input text is printed on failure because all rows share these checks.
        EXPECT_EQ(request.archivePath, c.archive) << c.text.toStdString();
        EXPECT_EQ(request.restart, c.restart) << c.text.toStdString();
        EXPECT_EQ(request.programFile, c.program) << c.text.toStdString();
        EXPECT_EQ(request.title, c.title) << c.text.toStdString();
    }
}

} // namespace
} // namespace vantrel
