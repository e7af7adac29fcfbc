# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  AtSpiAppPickerTests.cpp
  AtSpiCrewTests.cpp
  AtSpiMenuWindowTests.cpp
  AtSpiSelectedStatesTests.cpp
  AtSpiStatementsTests.cpp
  AtSpiSettingsStatementsTests.cpp
  AtSpiTreeTests.cpp
  AtSpiWalkTests.cpp
)
