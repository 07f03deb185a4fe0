// The style the program's windows are drawn in: the platform's own, with the
// changes that make its controls readable at the sizes this design uses.
#pragma once

class QApplication;

namespace platform {

// Wraps the application's style (the platform's, or the one -style named):
// - a focused control shows one ring two pixels wide in its text's colour,
//   in place of the style's own focus frame; a push button, combo box or
//   spin box shows it in place of any other mark of the style's too, and a
//   text box, combo box or spin box on its border (see platform/Focus.h for
//   when focus shows at all);
// - bold text drawn from the Ming face's bitmaps (captions of buttons and
//   links at 1x) keeps its strokes apart.
// Call once the application object exists.
void InstallProgramStyle(QApplication& app);

}  // namespace platform
