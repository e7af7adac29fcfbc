# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  CrewMascotTests.cpp
  CrewReadingTests.cpp
  CrewRenderTests.cpp
  NumbersFoldTests.cpp
  RecapCopyTests.cpp
  ShareBookcaseTests.cpp
  ShareExportTests.cpp
  ShareScriptTests.cpp
  ShareSheetTests.cpp
  ShelfTests.cpp
)
