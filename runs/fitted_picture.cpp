/*
 * Only builds filter text; the fit starts with the square-pixel step so that its ratio is taken
 * from the displayed shape.
 */
#include "runs/fitted_picture.h"

namespace vantrel {

QString SquarePixelsFilter()
{
    return QStringLiteral("scale=trunc(iw*sar/2)*2:ih,setsar=1");
}

QString FittedPictureFilter(const QString& width, const QString& height)
{
    const QString size = width + QLatin1Char(':') + height;
    // A square-pixel 640x480 picture in 1280x720 becomes 960x720 with 160 black columns on each
    // side.
    return SquarePixelsFilter() + QStringLiteral(",scale=") + size
           + QStringLiteral(":force_original_aspect_ratio=decrease,pad=") + size
           + QStringLiteral(":(ow-iw)/2:(oh-ih)/2,setsar=1");
}

} // namespace vantrel
