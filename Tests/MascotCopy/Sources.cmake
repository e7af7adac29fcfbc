# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  BreakWordsTests.cpp
  DayStoryTests.cpp
  NudgeCopyTests.cpp
  RecapTests.cpp
  RevealCopyTests.cpp
)
