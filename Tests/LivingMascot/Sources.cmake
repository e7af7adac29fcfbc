# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  JellyMemoryTests.cpp
  MoodAnimatorTests.cpp
  PlumiFrameCacheTests.cpp
  PlumiInkTests.cpp
  PlumiJellyTests.cpp
  PlumiLayerCacheTests.cpp
  PlumiStillTests.cpp
  PlumiViewFramesTests.cpp
  PlumiViewOnXvfbTests.cpp
  PlumiViewPaceTests.cpp
  PlumiViewPoseTests.cpp
  PlumiViewTests.cpp
  PokesAndNamesTests.cpp
  SteadyFrameAllocationTests.cpp
  WindowSightTests.cpp
)
