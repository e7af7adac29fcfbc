# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  ChoreographyTests.cpp
  HeadsUpAndPillTests.cpp
  LeaveStripTests.cpp
  NoteReadingTests.cpp
  NoteRulesTests.cpp
  PanelAndCountdownTests.cpp
  PanelRoomOnXvfbTests.cpp
  PlacementTests.cpp
  RenderTests.cpp
  ToastOnXvfbTests.cpp
  ToastPresenterTests.cpp
)
