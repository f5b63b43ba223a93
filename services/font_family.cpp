#include "services/font_family.h"

#include <QFile>
#include <QFileInfo>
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

namespace {

enum class MatchRule { FamilyOnly, BestForText };

// fontconfig answers every request with some font: with FamilyOnly only a face of the family
// itself counts; with BestForText the closest font wins, one that holds the most of the text's
// characters first.
QString MatchFontFile(const QString& family, const QString& text, MatchRule rule)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return {};
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcCharSet* characters = nullptr;
    if (rule == MatchRule::BestForText && !text.isEmpty()) {
        characters = FcCharSetCreate();
        for (const char32_t c : text.toUcs4())
            FcCharSetAddChar(characters, c);
        FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString file;
    FcChar8* matchedFile = nullptr;
    FcChar8* matchedFamily = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch) {
        bool accepted = rule == MatchRule::BestForText;
        for (int i = 0; !accepted && FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i)
            accepted = QString::fromUtf8(reinterpret_cast<const char*>(matchedFamily))
                           .compare(family, Qt::CaseInsensitive) == 0;
        if (accepted)
            file = QFile::decodeName(reinterpret_cast<const char*>(matchedFile));
    }
    if (match)
        FcPatternDestroy(match);
    if (characters)
        FcCharSetDestroy(characters);
    FcPatternDestroy(pattern);
    return file;
}

} // namespace

QString FontFileOfFamily(const QString& family)
{
    return MatchFontFile(family, QString(), MatchRule::FamilyOnly);
}

QString ResolveFontFile(const QString& entryFile, const QString& entryFamily, const QString& text)
{
    if (QFileInfo(entryFile).isFile())
        return entryFile;
    if (QString file = FontFileOfFamily(entryFamily); !file.isEmpty())
        return file;
    const QString file = MatchFontFile(entryFamily, text, MatchRule::BestForText);
    return file.isEmpty() ? entryFile : file;
}

} // namespace vantrel
