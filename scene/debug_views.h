// The debug views of held keys drawn over the finished picture after the
// count views: M the shadow volumes as wire frames, O the silhouette edges
// of the shown casters (I the same through everything), N the vertex normals.
#pragma once

struct ShownCasters;
struct Vector3;

// Under the frame's projection and view. Ends with culling off and the
// colour opaque white.
void drawDebugViews(const ShownCasters& casters, const Vector3& light);
