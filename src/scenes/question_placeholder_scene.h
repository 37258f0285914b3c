#pragma once

#include "platform/scene/scene.h"

namespace scenes {

// Stands in for the fifty question screens until they are built: the title's start button
// has a real scene to fade to.
class QuestionPlaceholderScene : public platform::Scene {};

}  // namespace scenes
