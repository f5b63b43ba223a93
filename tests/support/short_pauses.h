#pragma once
// Shortens the fixed pauses of the code under test (platform/pause_scale.h) to a tenth while the
// object lives: for tests that sit through a run's or the restarter's pauses. Programs that the
// test starts meanwhile inherit the setting.

#include "platform/pause_scale.h"
#include "support/scoped_variable.h"

namespace vantrel::test {

inline constexpr char kShortPauseScale[] = "0.1";

class ShortPauses {
public:
    ShortPauses() = default;

private:
    ScopedVariable variable_{kPauseScaleVariable, kShortPauseScale};
};

} // namespace vantrel::test
