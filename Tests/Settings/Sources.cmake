# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  AppPickerRenderTests.cpp
  DropdownMenuRenderTests.cpp
  SettingsCodingTests.cpp
  SettingsRecordTests.cpp
  SidebarMotionTests.cpp
  SidebarStatusLineTests.cpp
  WindowAutoPauseTests.cpp
  WindowLabelsAndBindingsTests.cpp
  WindowPlumiPageTests.cpp
  WindowReadingTests.cpp
  WindowRedrawTests.cpp
  WindowRenderTests.cpp
  WindowTimePickerTests.cpp
  WorkHoursTests.cpp
)
