#pragma once

namespace zr {

// The app's scenes by build index.
inline constexpr int kMainSceneIndex = 0;
inline constexpr int kOverviewSceneIndex = 1;  // landscape: devices, slots and names
inline constexpr int kGesturesSceneIndex = 2;  // landscape: gestures, keys and shortcuts
inline constexpr int kExitSceneIndex = 3;
inline constexpr int kPauseSceneIndex = 4;

}  // namespace zr
