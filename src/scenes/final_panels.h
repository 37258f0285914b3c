#pragma once

#include <string>

#include "app/app_context.h"

namespace scenes {

// The message under the final score: the first two-line one for a full score.
std::string gradedMessage(int numberCorrect);

// Builds the final score panel (result_group) and, hidden under it, the review panel
// (reward_group) on the stage's overlay, above every scene and untouched by scene changes.
// The final panel gets its "yes" and "no" buttons 4000 ms later; "No" on the review panel
// leads back to the title. Each panel is removed only by the button that closes it.
void openFinalPanels(app::AppContext& ctx);

}  // namespace scenes
