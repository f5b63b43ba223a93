#pragma once

class QCoreApplication;

namespace vantrel {

// Loads Qt's own simplified-Chinese texts (dialog buttons, file dialogs) and makes Chinese the
// language of the texts Qt takes from the locale (the file types of the file dialogs), whatever
// the system's language: the window speaks Chinese everywhere. Returns whether the texts were
// found.
bool LoadQtChineseTranslations(QCoreApplication& application);

} // namespace vantrel
