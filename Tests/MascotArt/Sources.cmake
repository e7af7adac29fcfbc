# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  ContactSheetTests.cpp
  FaceAndPropsTests.cpp
  LogoAndWordmarkTests.cpp
  MotionAndWarpTests.cpp
  PaletteTests.cpp
  PathLibraryTests.cpp
  PipelineTests.cpp
  SvgPathTests.cpp
)
