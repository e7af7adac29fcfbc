# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  AppRulesTests.cpp
  BackgroundQueryTests.cpp
  CaptureAttributionTests.cpp
  CaptureLogTests.cpp
  CaptureSocketWaitTests.cpp
  GameDetectionTests.cpp
  LinuxProcessTests.cpp
  LoginItemTests.cpp
  LogindTests.cpp
  PulseMicrophoneTests.cpp
  ReviewedRulesTests.cpp
  SensingModesTests.cpp
  SilentBusTests.cpp
  SmartPauseRulesTests.cpp
  SoundTests.cpp
)
