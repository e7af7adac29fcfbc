# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  AppModel.cpp
  AppModelBreakScreen.cpp
  AppModelCommands.cpp
  AppModelEvents.cpp
  AppModelNotices.cpp
  AppModelTick.cpp
  AppModelWelcome.cpp
  Copy.cpp
  DateTexts.cpp
  Format.cpp
  MainMenu.cpp
  MenuLines.cpp
  ModelStaging.cpp
  StatusTexts.cpp
  Toast.cpp
)
