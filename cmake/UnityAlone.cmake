# With TAMBORO_UNITY on, each library compiles its files eight to a batch:
# the headers they share are read once per batch instead of once per file,
# which is most of a file's compile time at -O2. From-scratch builds (the
# set-up scripts' and CI's) turn it on; day-to-day builds leave it off so a
# missing include stays visible and ccache keeps each file apart.
#
# Files whose file-local names clash with a neighbour's compile on their own
# (paths under Sources).
set(TAMBORO_UNITY_ALONE
  Platform/Color.cpp
  Platform/Host/XRequests.cpp
  Platform/Shell/BusIdleWatch.cpp
  PlumiCore/Mascot/PlumiGesture.cpp
  PlumiCore/Mascot/PlumiPersonality.cpp
  Tamboro/Plumi/PlumiPathsFace.cpp
  Tamboro/Plumi/PlumiPathsItems.cpp
  Tamboro/Plumi/SoftPlumiItems.cpp
  Tamboro/Plumi/SoftPlumiMotion.cpp
  Tamboro/Plumi/SoftPlumiProps.cpp
  Tamboro/System/Bus/LogindActivityMonitor.cpp
  Tamboro/Tools/EndToEnd/ReviewScript.cpp
  Tamboro/UI/Crew/CollageScene.cpp
)

# Files that clash with their library's batches but not with each other:
# each list below makes a batch of its own (TAMBORO_UNITY_APART names the
# lists; all of a list's files belong to one library).
set(TAMBORO_UNITY_APART ReviewTools SettingsParts WelcomeParts)
set(TAMBORO_UNITY_APART_ReviewTools
  Tamboro/Tools/Review/UxReview.cpp
  Tamboro/Tools/TokenSheet/TokenSheet.cpp
  Tamboro/Tools/TokenSheet/TokenSheetComponents.cpp
  Tamboro/Tools/TokenSheet/TokenSheetParts.cpp
)
set(TAMBORO_UNITY_APART_SettingsParts
  Tamboro/UI/BreakScreen/BreakViewWords.cpp
  Tamboro/UI/Crew/ShareClips.cpp
  Tamboro/UI/Crew/ShareExportGtk.cpp
  Tamboro/UI/Crew/ShareSheet.cpp
  Tamboro/UI/Crew/StoryPanel.cpp
  Tamboro/UI/Design/StickerSwitch.cpp
  Tamboro/UI/Notes/FloatingPanel.cpp
  Tamboro/UI/Settings/SettingsPagesMore.cpp
  Tamboro/UI/Settings/SettingsParts.cpp
)
set(TAMBORO_UNITY_APART_WelcomeParts
  Tamboro/UI/Design/AppearanceEnvironment.cpp
  Tamboro/UI/Settings/TimePicker.cpp
  Tamboro/UI/Welcome/WelcomeView.cpp
)
