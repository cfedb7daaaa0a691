// The frame rate shown in the status line. Frames faster than 25 a second
// are averaged over windows of just over 0.2 seconds, so the shown value
// changes about five times a second and does not flicker; a slower frame
// shows its own rate at once and starts a new window.
#pragma once

// Counts one frame of `frameTime` seconds into the window (`rateTime`
// seconds, `rateFrames` frames). Returns true when it set `shownRate`.
bool averageFrameRate(float frameTime, float& rateTime, float& rateFrames, float& shownRate);
