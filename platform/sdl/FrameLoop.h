// What each target's frame loop supplies to the application: the loop itself
// (Application::RunFrames) and the clock of the start-up time. The desktop loop paces frames
// with sleeps; a browser page hands each frame to the browser's own loop.
#pragma once

namespace engine {

// Milliseconds since the program (the desktop process, the browser page) began; -1 when unknown.
long MillisecondsSinceStart();

struct ScreenFacts;
// What the target knows of its screen beyond SDL's sizes: whether it is touched, and the
// safe-area insets in points (the browser's env(safe-area-inset-*); none on a desktop).
void ReadTouchAndSafeArea(ScreenFacts& facts);

// Whether the window is a desktop's, with an icon in the task bar and a place and size that the
// next run may take again; a browser page's canvas has neither (the page has its own icons and
// sizes the canvas).
bool WindowHasIconAndPlace();

// Whether nothing of the window can be seen now (a page that covers its canvas with a notice):
// frames are stepped but not drawn until it shows again.
bool WindowCovered();

}  // namespace engine
