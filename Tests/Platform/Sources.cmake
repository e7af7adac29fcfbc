# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  CanvasTests.cpp
  FrameBufferTests.cpp
  GlyphCacheTests.cpp
  IdleSourceTests.cpp
  MonitorListTests.cpp
  PanelRoomTests.cpp
  PixelClipTests.cpp
  PngFileTests.cpp
  SymbolTests.cpp
  SystemClockTests.cpp
  TextBoundTests.cpp
  TextPictureTests.cpp
  TextTests.cpp
)
