#pragma once

#include <array>
#include <memory>

#include "app/app_context.h"
#include "content/question_params.h"
#include "platform/scene/scene.h"
#include "scenes/hint_control.h"
#include "scenes/wrong_answer_marks.h"

namespace scenes {

// Question N of fifty, from its row of the per-question table: the question and four answers
// over the row's photo, with the hint control. A press tints the answer green or red; the
// first release decides the question: a right one goes to the result screen at once, a wrong
// one covers the screen with "WRONG!" and goes there 1200 ms later. Later releases change
// nothing, so the result screen is entered once per question.
class QuestionScene : public platform::Scene {
 public:
  QuestionScene(app::AppContext& ctx, const content::QuestionParams& params)
      : ctx_(ctx), params_(params), hints_(ctx, marks_, params.number) {}

  void load() override;
  void create(platform::Group& view) override;
  void enter(platform::Group& view) override;

 private:
  void answerA(int k, const platform::TouchEvent& event);
  void youLose();

  app::AppContext& ctx_;
  const content::QuestionParams& params_;
  WrongAnswerMarks marks_;
  HintControl hints_;
  std::weak_ptr<platform::Group> view_;
  std::array<std::weak_ptr<platform::ImageButton>, content::kAnswersPerQuestion> answers_;
  bool decided_ = false;  // the first release has decided the question
};

}  // namespace scenes
