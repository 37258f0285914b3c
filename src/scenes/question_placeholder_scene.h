#pragma once

#include "platform/scene/scene.h"

namespace scenes {

// Stands in for the question and result screens until they are built: every name the game
// asks for has a real scene behind it.
class QuestionPlaceholderScene : public platform::Scene {};

}  // namespace scenes
