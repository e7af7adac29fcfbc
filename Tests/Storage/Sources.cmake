# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  BrokenInvariantTests.cpp
  DataFileIOTests.cpp
  DataFolderLockTests.cpp
  DaySummaryTests.cpp
  DefaultDirectoryTests.cpp
  FuzzTests.cpp
  HistoryCacheTests.cpp
  StorageFilesTests.cpp
  StorageHistoryTests.cpp
)
