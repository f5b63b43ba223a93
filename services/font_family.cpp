#include "services/font_family.h"

#include <QFile>
#include <QRawFont>

#include <fontconfig/fontconfig.h>

namespace vantrel {

QString GetFontFamilyName(const QString& fontFilePath)
{
    if (!QFile::exists(fontFilePath))
        return {};
    const QRawFont font(fontFilePath, 12);
    return font.isValid() ? font.familyName() : QString();
}

QString FontFileOfFamily(const QString& family)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return {};
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString file;
    FcChar8* matchedFile = nullptr;
    FcChar8* matchedFamily = nullptr;
    // fontconfig answers every request with some font; only a face of the family itself counts.
    if (match && FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch) {
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i) {
            if (QString::fromUtf8(reinterpret_cast<const char*>(matchedFamily))
                    .compare(family, Qt::CaseInsensitive) == 0) {
                file = QFile::decodeName(reinterpret_cast<const char*>(matchedFile));
                break;
            }
        }
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

} // namespace vantrel
