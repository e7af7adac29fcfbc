# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  ChildOutputTests.cpp
  PinnedFontsTests.cpp
  PrivateDisplayTests.cpp
  SkipPathTests.cpp
)
