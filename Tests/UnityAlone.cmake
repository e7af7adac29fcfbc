# Test files that compile on their own under TAMBORO_UNITY (see
# CMakeLists.txt), paths under Tests: their file-local names clash with a
# neighbour's. (The text tests' fixture is named Text, as is the view kit's
# text view that other platform tests bring in with their using-directives.)
set(TAMBORO_TESTS_UNITY_ALONE
  BreakScreen/FocusUnderWindowManagersTests.cpp
  BreakScreen/FullScreenAppsTests.cpp
  BreakScreen/TwoMonitorsOnXvfbTests.cpp
  BreakScreen/SeeThroughOnXvfbTests.cpp
  MenuBar/MenuViewTests.cpp
  Notes/NoteReadingTests.cpp
  Settings/SettingsFadesOnXvfbTests.cpp
  Shell/AppDelegateTests.cpp
  Platform/TextTests.cpp
)

# Test files that include X11's headers: they batch with each other, apart
# from the files whose using-directives make X11's Time, Window and Font
# ambiguous with ours.
set(TAMBORO_TESTS_UNITY_X11
  BreakScreen/KeyboardProbe.cpp
  BreakScreen/MonitorSplit.cpp
  LivingMascot/WindowPlacementOnXvfbTests.cpp
  MenuBar/TrayIconOnXvfbTests.cpp
  Notes/PanelRoomOnXvfbTests.cpp
  Shell/ActivityInputTests.cpp
  Shell/AppPickerOnXvfbTests.cpp
  Shell/AppIntegrationTests.cpp
  Shell/FrontAppsTests.cpp
  Shell/SettingsInputOnXvfbTests.cpp
  Shell/ViewControlsOnXvfbTests.cpp
  Shell/WaylandSessionTests.cpp
  ViewKit/HostTests.cpp
)
