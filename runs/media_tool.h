#pragma once
// The media tool's logical name, under which every run starts its jobs and waits for them.

#include <QString>

namespace vantrel {

inline const QString kMediaTool = QStringLiteral("DuzEdeda.exe");

} // namespace vantrel
