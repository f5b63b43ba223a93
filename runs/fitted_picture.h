#pragma once
// Pictures of one shape put into a frame of another, as media-tool filters.

#include <QString>

namespace vantrel {

// Non-square pixels made square at the picture's displayed width ("scale=trunc(iw*sar/2)*2:ih,
// setsar=1"); a picture of square pixels passes unchanged.
QString SquarePixelsFilter();

// The picture in its displayed shape (SquarePixelsFilter), as large as fits width x height,
// centred on black, with square pixels. Stretched to the frame, a picture of another shape was
// distorted, and a join by stream copy showed every part in the first part's shape.
QString FittedPictureFilter(const QString& width, const QString& height);

} // namespace vantrel
