/*
 * Turns the program's arguments into fields, picks the mode from field 0 and fills in the update
 * request.
 */
#include "restarter/command_line.h"

namespace vantrel {

QStringList CommandFields(const QStringList& argumentsAfterProgram)
{
    if (argumentsAfterProgram.size() > 1)
        return argumentsAfterProgram;
    return argumentsAfterProgram.value(0).split(u'\t');
}

RestarterMode ModeOf(const QStringList& fields)
{
    const QString first = fields.value(0);
    if (first == u"close")
        return RestarterMode::Close;
    if (first == u"DoFails")
        return RestarterMode::Restart;
    return RestarterMode::Update;
}

UpdateRequest ParseUpdateRequest(const QStringList& fields)
{
    // The extra field makes at(1) valid for a lone archive path. "a.zip" reads as two fields and
    // takes both defaults; "a.zip TAB 1 TAB Vantrel" reads as four, so the program is Vantrel.exe
    // and the title is empty, not the default.
    const QStringList read = fields + QStringList{QString()};
    UpdateRequest request;
    request.archivePath = read.at(0);
    request.restart = read.at(1) == u"1";
    request.programFile = read.size() > 2 ? read.at(2) + QStringLiteral(".exe")
                                          : QStringLiteral("ZevraFilesDoFactory.exe");
    request.title = read.size() > 3 ? read.at(3) : QStringLiteral("Quorlin文件批量处理工厂");
    return request;
}

} // namespace vantrel
