#include "analyser/screen.h"

#include <string>

#include "analyser/run_state.h"
#include "platform/system/system.h"
#include "screen/primitives.h"
#include "screen/windows.h"

// Each window: top row, left column, height, width, text and frame
// attributes, border style, shadow attribute and type, explode.
void OpenAnalyserScreen(const AnalyserRun& run) {
  // The main frame over the whole screen, shaded between the panels.
  OpenWindow({1, 1, 25, 80}, {.text = 0x3B, .frame = 0x3B, .border = 2, .shadow = 2});
  WriteFrameTitle(2, 0x3F, "[ Tolvane " + run.versionText + " ]");
  for (int row = 9; row <= 17; ++row) WriteInWindow(row, 1, run.fillLine);
  // The settings panel (rows 2 to 9, no frame), where the progress lines go too.
  OpenWindow({2, 2, 8, 78}, {.text = 0x1F, .frame = 0x1F});
  // The banner box, with a shadow on its right.
  OpenWindow({11, 5, 4, 72}, {.text = 0x5E, .frame = 0x5F, .border = 2, .shadow = 0x07, .shadowType = 2});
  WriteCentred(12, 6, 76, "Tolvane  " + run.versionText + bannerCredit, 0x5F);
  WriteCentred(13, 6, 76, bannerSecondCredit, 0x5E);
  // The activity log window, rows 17 to 24: the scan's lines scroll in it.
  OpenWindow({17, 2, 8, 78}, {.text = 0x1F, .frame = 0x1A, .border = 2});
  WriteFrameTitle(2, 0x1E, "[ Activity Log Window ]");
}

// The red alert box, rows 5 to 7, over the settings panel.
void OpenAlertBox() {
  OpenWindow({5, 5, 3, 70}, {.text = 0x4F, .frame = 0x4F, .border = 2, .shadow = 0x0C, .shadowType = 2});
}

void CloseAnalyserScreen(int count, int pause) {
  for (int i = 0; i < count; ++i) {
    CloseWindow();
    if (pause != 0) Pause(pause);
  }
}
