# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  MenuBarIconTests.cpp
  MenuLinesTests.cpp
  MenuRulesTests.cpp
  MenuViewTests.cpp
  PopoverPanelTests.cpp
  StatusItemTests.cpp
  StatusNotifierItemTests.cpp
  TrayIconOnXvfbTests.cpp
)
