#include "window/version_test.h"

#include "services/update_server.h"
#include "window/form1.h"

#include <algorithm>

namespace vantrel {

namespace {

constexpr int kMaxVersionDigits = 9;

} // namespace

bool IsVersionNumber(const QString& text)
{
    return !text.isEmpty() && text.size() <= kMaxVersionDigits
        && std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool IsNewerVersion(const QString& published, const QString& builtIn)
{
    return IsVersionNumber(published) && IsVersionNumber(builtIn)
        && published.toLongLong() > builtIn.toLongLong();
}

void RunVersionTest(Form1& form)
{
    SignedManifest release;
    // Only a signed, newer version flags the update: a portal's page or an older file replayed
    // would otherwise lock the editor for an update that does not exist.
    // Into this user's own folder: a data folder shared with other users may not be writable.
    if (FetchSignedManifest(UserUpdateFolder(form.state.AppDataDir), kVersionTestDeadlineSeconds,
                            &release)
            != FetchResult::Done
        || !IsNewerVersion(release.manifest.version, form.ui.TV->Text()))
        return;
    form.ui.CmdUpdate->setEnabled(true);
    form.ui.CmdUpdate->SetBackColor(ColorFromValue(kUpdateWaitingColor));
}

} // namespace vantrel
