// Set by any loader of the scene that failed (extension query, font, model
// reader, texture loads); never cleared. The window code tests it after
// building the scene and then gives up on scene and window.
#pragma once

extern bool sceneFailed;
