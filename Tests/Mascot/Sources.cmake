# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  FlavorsTests.cpp
  PlumiDayTests.cpp
  PlumiLifeJsonTests.cpp
  PlumiLifeTests.cpp
  RecapSumTests.cpp
  TodayPlumiTests.cpp
  TraitsTests.cpp
)
