# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  AppDelegate.cpp
  PageWindow.cpp
  SystemServices.cpp
  Windows/LegalPageWindow.cpp
  Windows/SettingsPageWindow.cpp
  Windows/WelcomePageWindow.cpp
  Windows/WindowRows.cpp
  Windows/WindowServices.cpp
)
