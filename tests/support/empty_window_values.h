#pragma once
// What every member of clsWindow gives when it has no window to act on (no target, a window that
// is gone, no display): -1 for geometry, 0 for requests, empty text, and nothing changed.

#include "automation/window.h"

#include <gtest/gtest.h>

namespace vantrel {

inline void ExpectEmptyValues(clsWindow& window)
{
    EXPECT_EQ(window.Left(), -1);
    EXPECT_EQ(window.Top(), -1);
    EXPECT_EQ(window.Width(), -1);
    EXPECT_EQ(window.Height(), -1);
    EXPECT_EQ(window.Move(1, 2, 30, 40), 0);
    EXPECT_EQ(window.SetPosFront(), 0);
    EXPECT_EQ(window.SetPosBottom(), 0);
    EXPECT_EQ(window.SetPosNormal(), 0);
    EXPECT_EQ(window.Minimized(), 0);
    EXPECT_EQ(window.Maximized(), 0);
    EXPECT_EQ(window.Hide(), 0);
    EXPECT_EQ(window.Show(), 0);
    EXPECT_EQ(window.Normal(), 0);
    window.Focus();
    window.Caption(QStringLiteral("changed"));
    EXPECT_EQ(window.Caption(), QString());
    EXPECT_EQ(window.ProcessID(), 0);
    EXPECT_EQ(window.AppPath(), QString());
    EXPECT_EQ(window.CloseApp(), 0);
    EXPECT_EQ(window.CloseWindow(), 0);
}

} // namespace vantrel
