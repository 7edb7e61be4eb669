#pragma once

namespace testing_support {

// VELLUMO_TEST_RENDERER picks how the windows of a test program draw: "software" (the software renderer, offscreen)
// or "opengl" (OpenGL on the X display, as on a desktop). Unset, the program runs offscreen and Qt chooses.
// Call before the application object is made.
void chooseRenderer();

// With a renderer chosen, a Qt Quick window that draws with any other fails the test that showed it, so that a run
// meant for OpenGL cannot pass on the software renderer. Call once the application object exists.
void checkRendererOfEveryWindow();

} // namespace testing_support
