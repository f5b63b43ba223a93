#pragma once

#include <QString>

namespace vantrel {

// The folder picker, opened at startFolder (given with or without its final "/"). Returns the
// chosen folder ending in exactly one "/", "" when the user cancels, or fallbackFolder (the
// editor passes AppDataDir) when the chosen path is not an existing folder. The picker belongs
// to the active window.
QString BrowseForFolder(const QString& title, const QString& startFolder,
                        const QString& fallbackFolder);

// A folder text with one final "/": appends "/" and then turns every "//" into "/".
QString WithOneFinalSlash(const QString& folder);

} // namespace vantrel
