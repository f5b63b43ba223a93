/*
 * Edits the media tool's speed arguments chain by chain: the -filter_complex graph is split at its
 * semicolons, each chain goes through a small change function, and the graph is joined again. The
 * rewriting functions differ in the chains they touch, those that read the sound input or those
 * that begin at the picture input, and each returns a new list. SpeedLengthFactor reads the length
 * change back out of the same arguments, which gives the frame rate after the speed change.
 */
#include "runs/speed_filter_args.h"

#include "platform/numbers.h"
#include "runs/even_size.h"
#include "runs/mp4_streams.h"
#include "runs/picture_timing.h"

#include <QRegularExpression>

namespace vantrel {

namespace {

const QString kPictureInput = QStringLiteral("[0:v]");

// The bracket is left open so that a numbered stream such as "[0:a:0]" counts too.
bool ReadsSound(const QString& chain)
{
    return chain.trimmed().startsWith(QStringLiteral("[0:a"));
}

// The label a chain ends with: "[a]" of "[0:a]atempo=2.0[a]".
QString OutputLabel(const QString& chain)
{
    static const QRegularExpression trailingLabel(QStringLiteral("(\\[[^\\]]*\\])\\s*$"));
    return trailingLabel.match(chain).captured(1);
}

// The arguments with every chain of their -filter_complex graph passed through change(chain);
// a chain that comes back empty is left out.
template <typename Change>
QStringList WithChainsChanged(const QStringList& speedFilterArgs, Change change)
{
    QStringList result = speedFilterArgs;
    for (qsizetype i = 0; i + 1 < result.size(); ++i)
        if (result[i] == QLatin1String("-filter_complex")) {
            QStringList kept;
            for (const QString& chain : result[i + 1].split(QLatin1Char(';')))
                if (const QString changed = change(chain); !changed.isEmpty())
                    kept << changed;
            result[++i] = kept.join(QLatin1Char(';'));
        }
    return result;
}

} // namespace

QStringList SpeedFilterWithoutSound(const QStringList& speedFilterArgs)
{
    QStringList droppedLabels;
    const QStringList pictureOnly = WithChainsChanged(speedFilterArgs, [&](const QString& chain) {
        if (!ReadsSound(chain))
            return chain;
        droppedLabels << OutputLabel(chain);
        return QString();
    });
    QStringList result;
    for (qsizetype i = 0; i < pictureOnly.size(); ++i) {
        // A -map of a dropped label goes together with its value, since the tool fails on a label
        // that the graph no longer makes: "-map [a]" goes once "[0:a]atempo=2.0[a]" is out.
        if (pictureOnly[i] == QLatin1String("-map") && i + 1 < pictureOnly.size()
            && droppedLabels.contains(pictureOnly[i + 1]))
            ++i;
        else
            result << pictureOnly[i];
    }
    return result;
}

QStringList SpeedFilterCroppedToEven(const QStringList& speedFilterArgs)
{
    return WithChainsChanged(speedFilterArgs, [](const QString& chain) {
        if (!chain.startsWith(kPictureInput))
            return chain;
        return kPictureInput + kEvenSizeCrop + QLatin1Char(',') + chain.mid(kPictureInput.size());
    });
}

QStringList SpeedFilterSoundFromPictureStart(const QStringList& speedFilterArgs)
{
    return WithChainsChanged(speedFilterArgs, [](const QString& chain) {
        if (!ReadsSound(chain))
            return chain;
        // The new filter goes right behind the input label, ahead of the chain's own filters: in
        // "[0:a]atempo=2.0[a]" it lands between "[0:a]" and "atempo".
        const qsizetype inputEnd = chain.indexOf(QLatin1Char(']')) + 1;
        return chain.first(inputEnd) + kSoundFromPictureStartFilter + QLatin1Char(',') + chain.sliced(inputEnd);
    });
}

QStringList SpeedFilterAtChangedRate(const QStringList& speedFilterArgs)
{
    // A factor of 0.5 halves the length, so source_fps/0.5 asks for twice the source's rate and
    // the frames need not be thinned out.
    const QString rate = QStringLiteral("source_fps/") + DoubleText(SpeedLengthFactor(speedFilterArgs));
    return WithChainsChanged(speedFilterArgs, [&](const QString& chain) {
        if (!chain.startsWith(kPictureInput))
            return chain;
        const QString label = OutputLabel(chain);
        return chain.chopped(label.size()) + QLatin1Char(',') + FrameRateFilter(rate) + label;
    });
}

double SpeedLengthFactor(const QStringList& speedFilterArgs)
{
    static const QString kSetpts = QStringLiteral("setpts=");
    // The first factor above 0 wins; an argument without one is passed over, and 1 stands for an
    // unchanged length.
    for (const QString& argument : speedFilterArgs)
        if (const qsizetype at = argument.indexOf(kSetpts); at >= 0)
            if (const double factor = LeadingNumber(QStringView(argument).sliced(at + kSetpts.size())); factor > 0)
                return factor;
    return 1;
}

} // namespace vantrel
