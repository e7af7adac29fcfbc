# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  AppModelBreakTests.cpp
  AppModelCommandsTests.cpp
  AppModelEventsTests.cpp
  AppModelLaunchTests.cpp
  AppModelNoticesTests.cpp
  AppModelTickTests.cpp
  AppModelWelcomeTests.cpp
  AwayBeforeStartTests.cpp
  CopyTests.cpp
  DateTextsTests.cpp
  FormatTests.cpp
  ObservedAndSchedulerTests.cpp
  ReviewedRulesTests.cpp
  StatusTextsTests.cpp
  ToastTests.cpp
)
