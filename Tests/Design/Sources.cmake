# This folder's sources, one a line: a new file is a reviewed line.
set(listed_sources
  AnnouncementTests.cpp
  ButtonTests.cpp
  ColorRoleTests.cpp
  DesignTestEnvironment.cpp
  DisplayTests.cpp
  FocusRingTests.cpp
  GalleryTests.cpp
  MotionTests.cpp
  NotePoseTests.cpp
  NoteStageTests.cpp
  StickerPictureTests.cpp
  StickerTests.cpp
  SystemLookTests.cpp
  TypeTokenTests.cpp
  ValueControlTests.cpp
)
