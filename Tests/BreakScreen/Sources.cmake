# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  BreakViewRenderTests.cpp
  ControllerTests.cpp
  FocusUnderWindowManagersTests.cpp
  FullScreenAppsTests.cpp
  KeyboardProbe.cpp
  LiveFramesTests.cpp
  MonitorSplit.cpp
  MotionStripTests.cpp
  NotesUnderBreakOnXvfbTests.cpp
  OnXvfbTests.cpp
  OverlayLogSafetyTests.cpp
  PiecesTests.cpp
  SeeThroughOnXvfbTests.cpp
  TwoMonitorsOnXvfbTests.cpp
  WindowsFollowTheRowsTests.cpp
)
