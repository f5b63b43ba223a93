#include "restarter/command_line.h"

namespace vantrel {

QString RestarterCommandText(const QStringList& argumentsAfterProgram)
{
    return argumentsAfterProgram.join(u'\t');
}

QStringList CommandFields(const QString& commandText)
{
    return commandText.split(u'\t');
}

RestarterMode ModeOf(const QString& commandText)
{
    const QString first = CommandFields(commandText).first();
    if (first == u"close")
        return RestarterMode::Close;
    if (first == u"DoFails")
        return RestarterMode::Restart;
    return RestarterMode::Update;
}

UpdateRequest ParseUpdateRequest(const QString& commandText)
{
    const QStringList fields = CommandFields(commandText + u'\t');
    UpdateRequest request;
    request.archivePath = fields.at(0);
    request.restart = fields.at(1) == u"1";
    request.programFile = fields.size() > 2 ? fields.at(2) + QStringLiteral(".exe")
                                            : QStringLiteral("ZevraFilesDoFactory.exe");
    request.title = fields.size() > 3 ? fields.at(3) : QStringLiteral("Quorlin文件批量处理工厂");
    return request;
}

} // namespace vantrel
