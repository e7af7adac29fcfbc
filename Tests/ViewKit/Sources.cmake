# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  AccessibleComponentTests.cpp
  AnimationTests.cpp
  ControlKitTests.cpp
  DarkPreferenceTests.cpp
  HostTests.cpp
  InputAndEnvironmentTests.cpp
  JoinedCopiesTests.cpp
  KeyboardFocusTests.cpp
  LayoutTests.cpp
  LiveFrameTests.cpp
  RenderTests.cpp
  StackAllocationTests.cpp
  SteadyLayoutAllocationTests.cpp
  VocabularyTests.cpp
)
