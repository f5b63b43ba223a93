#pragma once
// Documents, folders and web addresses are handed to the desktop (xdg-open), detached.

#include <QString>

namespace vantrel {

// Opens a file, a folder or a web address ("http://", "https://", "mailto:", "file://") with
// the desktop's default program. A local path is made absolute first, so that nothing the
// user typed can be read as an option. True when xdg-open started.
bool OpenWithDesktop(const QString& pathOrAddress);

// "Select" a file: opens the folder that holds it.
bool ShowInFolder(const QString& filePath);

} // namespace vantrel
