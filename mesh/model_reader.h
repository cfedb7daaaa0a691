// The 3DS chunk walker that fills a MeshModel's materials and objects.
#pragma once

#include <cstddef>

class MeshModel;
struct ModelDamage;

// The most objects and materials a model file may hold; one more marks the
// file damaged.
constexpr std::size_t MAX_MODEL_OBJECTS = 65535;
constexpr std::size_t MAX_MODEL_MATERIALS = 65535;

// Opens `path`, reads it into `model` and closes it again. Messages go to
// message boxes and every failure sets sceneFailed. Returns false when the
// reading stopped (no file, no primary chunk, a damaged file): the model then
// holds what was read before, and the derived data are not to be built. A
// list that found no memory sets sceneFailed but does not stop the reading.
// `damage`, when given, receives what made the file damaged (mesh/model_damage.h).
bool readModelFile(MeshModel& model, const char* path, ModelDamage* damage = nullptr);
