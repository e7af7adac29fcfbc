# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  CalendarAgainstIcuTests.cpp
  CalendarTests.cpp
  TimeAndJsonTests.cpp
  TimeZoneRulesTests.cpp
)
