#pragma once
// The value of a check box as the window's code reads it.

namespace vantrel {

// State of a check box: 0 not ticked, 1 ticked, 2 greyed.
using CheckState = int;
inline constexpr CheckState kUnticked = 0;
inline constexpr CheckState kTicked = 1;
inline constexpr CheckState kGreyed = 2;

// A greyed box (`ChCut` starts that way) counts as ticked.
constexpr bool IsTicked(CheckState state) { return state != kUnticked; }

} // namespace vantrel
