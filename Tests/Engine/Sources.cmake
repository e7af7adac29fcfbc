# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  BreakScenarioTests.cpp
  ClockStepTests.cpp
  PhaseChangeTests.cpp
  PresenceScenarioTests.cpp
  ScheduleAndQueryTests.cpp
  SnapshotTests.cpp
  SnapshotWorkBoundsTests.cpp
)
