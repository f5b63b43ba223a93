#pragma once

class QCoreApplication;

namespace vantrel {

// Loads Qt's own simplified-Chinese texts (dialog buttons, file dialogs), whatever the system's
// language: the window speaks Chinese everywhere. Returns whether they were found.
bool LoadQtChineseTranslations(QCoreApplication& application);

} // namespace vantrel
